#pragma once
// The skill-energy meter of one hero slot ("weapon" is this system's word for a
// hero): bound to the slot hero's active skill, whose current energy it fills as
// battle events come, up to the energy the skill needs to be cast (the buff
// engine's cap, which lasting effects lower). A full meter lets the player cast
// the active skill. The HUD's bar and full glow are handed over later; until then
// (and in a headless battle) the meter works without them.
#include <array>
#include <functional>
#include <memory>

#include "engine/Node.h"
#include "engine/anim/Armature.h"
#include "engine/ui/LoadingBar.h"

class BaseSkill;

// The kinds of energy gain; the amounts stand at the kind's index.
namespace g_enum_n_skill_energy_add_type {
enum : int {
    ATTACK_LIGHT = 1,
    ATTACK_HEAVY = 2,
    ATTACK_TWO_BATTER = 3,
    ATTACK_THREE_BATTER = 4,
    DEFENSE_NORMAL = 5,
    DEFENSE_PERFECT = 6,
    REBOUND_DEFENSE = 7,
    REBOUND_ATTACK = 8,
    HURT = 9,
    KILL_ENEMY = 10,
    GUIDE = 11,
    GUIDE_CHANGE = 12,
    ADD_VALUE = 13,
};
// Index 0 unused. HURT's amount is a factor; ADD_VALUE gains the value given.
inline constexpr std::array<double, 14> kAmounts = {0, 10, 50, 60, 70, 30, 150, 70, 70, 100, 250, 10000000, -10000, 0};
} // namespace g_enum_n_skill_energy_add_type

class Weapon {
public:
    // A meter of the skill: the multiplier of the fixed amounts (1 in every battle), the HP
    // damage taken is measured against, the slot's active skill and the battle HUD (may be
    // null). Loads and makes the skill's effect animation.
    static std::shared_ptr<Weapon> create(double sceneValue, double playerHp, std::shared_ptr<BaseSkill> skill,
                                          engine::NodePtr widget);

    const std::shared_ptr<BaseSkill>& getSkill() const { return baseskill_skill; }
    const engine::ArmaturePtr& getArmSkillEffects() const { return armature_skill_master; }
    void setBarEnergy(engine::ui::LoadingBarPtr bar) { bar_energy = std::move(bar); }
    void setArmEnergyFullLight(engine::NodePtr glow) { arm_energy_full_light = std::move(glow); }

    // The gain of one event added, capped at the meter's cap.
    void addEnergyValue(int kind, double value);
    // Empty: energy 0, glow hidden, bar at 0 percent.
    void resetEnergyValue();
    // The gain of one event: HURT the damage as a percentage of playerHp (nothing for a
    // reference HP of 0 or less), KILL_ENEMY 250, ADD_VALUE the value, any other kind its
    // amount × sceneValue. Never below 0, never infinite.
    static double formulaSkillEnergy(double sceneValue, double playerHp, double value, int kind);

    // The energy a cast needs now (the buff engine's cap, at least 1).
    double getEnergyCap() const;
    double getEnergy() const;
    bool isFull() const;

    // Called when the meter reaches its cap.
    std::function<void()> onFull;

    double n_scene_value = 1;
    double n_player_hp = 0;
    std::shared_ptr<BaseSkill> baseskill_skill;
    engine::NodePtr widget;
    engine::ui::LoadingBarPtr bar_energy;
    engine::NodePtr arm_energy_full_light;
    engine::ArmaturePtr armature_skill_master;

private:
    void initSkillData();
};
