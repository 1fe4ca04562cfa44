#pragma once
// The battle scene as the skill system sees it: the monsters of the battle, the
// heroes' HP as the scene keeps it, the kind of battle, and the scene's HP
// operations and revive through which skills act on the battle. The battle scene
// derives from it; the headless battle driver of the tests stands in for it. The
// operations' own answers are those of a scene that shows nothing and keeps no HP.
#include <memory>
#include <optional>
#include <vector>

#include "base/BaseMonster.h"
#include "engine/Node.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"

class AnimateBar;
class BaseGenerals;
class SkillEffects;
struct ResurrectionParameter;

class BattleStageSide {
public:
    // The fielded hero's HP labels and HP bar ("hime_hp_left", "hime_hp_total", playerHpBar);
    // any of them may be missing.
    struct GeneralsHpUI {
        engine::ui::TextPtr left, total;
        AnimateBar* bar = nullptr;
    };

    virtual ~BattleStageSide() = default;

    // The HP of the hero on stage: the scene's entry for the current slot.
    virtual double getCurHeroHp() const = 0;
    // The current HP of the hero in a slot 1..4; 0 for an empty slot or one outside.
    virtual double getSlotHp(int slot) const = 0;
    // Writes a slot's entry of small_blood_value (the HP-limit recompute).
    virtual void setSlotHp(int slot, double hp) {
        (void)slot;
        (void)hp;
    }

    // --- the scene's HP operations ---
    // Heals the slots that hold this hero and live, by amount, up to his battle maximum; the
    // fielded one shows the heal. Nothing while the fielded hero's HP figure is 0.
    virtual void addHeroHp(const std::shared_ptr<BaseGenerals>& hero, double amount) {
        (void)hero;
        (void)amount;
    }
    // The monster's HP as the scene keeps it; below 0 when the scene keeps none.
    virtual double getMonsterHp() const { return -1; }
    // The monster loses the hero actor's enemy damage value now (rounded up, never below 0).
    virtual void updateEnemyHpFunction() {}
    // heroMaxHp loses the damage (the enemy actor's hero damage value when none is given).
    virtual void updatePlayerHpFunction(std::optional<double> damage = std::nullopt) { (void)damage; }
    // The slot's small_blood_value loses the enemy actor's hero damage value (rounded down).
    virtual void updatePlayerSingleHpFunction(int slot) { (void)slot; }
    virtual GeneralsHpUI getGeneralsHpUI() { return {}; }
    // The revive a skill causes (no offer, no price, no count): the fielded slot is the
    // one the skill chose, and the heroes' HP is left as it stands.
    virtual void setSkillResurrection(SkillEffects& skills, const std::shared_ptr<ResurrectionParameter>& param) {
        (void)skills;
        (void)param;
    }

    // --- what the active-skill cast, the hero switch and the buff list ask of the scene ---
    // Where the fielded hero stands, and where the switch effect plays.
    virtual engine::Vec2 getPlayerPosition() const { return {152, 560}; }
    // The background's foreground layer to that z (16 during a cut-in), or back to its own.
    virtual void changeForegroundOrder(std::optional<int> z) { (void)z; }
    // The pause layer's z-order, which the buff list takes too.
    virtual int getPauseLayerZOrder() const { return 2000; }
    // The battle music, held while the buff list is open.
    virtual void pauseBattleMusic() {}
    virtual void resumeBattleMusic() {}
    // The click of a HUD icon ("dianji" through the battle's sound map).
    virtual void playClickSound() {}
    // The battle HUD's root widget, and its name tip template "Image_274"; null while there is none.
    virtual engine::NodePtr getHudWidget() const { return nullptr; }
    virtual engine::ui::WidgetPtr getBuffTipTemplate() const { return nullptr; }

    // The battle's monster records in wave order (the enemy actor's index 1 is the first).
    std::vector<std::shared_ptr<BaseMonster>> t_monster_array;
    // The fielded hero's maximum HP.
    double heroMaxHp = 0;
    // The heroes' base HP summed at the start of the battle (never 0 once set up).
    double n_player_total_hp = 0;
    // A battle started from the campaign battle list (the only kind an instant kill works in).
    bool b_battle_normal = false;
    // The hero and the monster HP bars, when the scene shows them.
    AnimateBar* playerHpBar = nullptr;
    AnimateBar* enemyHp = nullptr;
};
