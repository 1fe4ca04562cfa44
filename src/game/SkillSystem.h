#pragma once
// What the battle actors ask of the battle's skill system (the trigger
// dispatcher) and of the battle buff engine. This class is the seam: its own
// answers are those of a battle with no skills and no buffs (multipliers 1,
// switches off, shields that let all damage through, triggers that fire
// nothing), and it notes every call so that a test can see what an actor asked.
// The skill system proper derives from it and answers for real.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class BaseGenerals;
struct ResurrectionParameter;

namespace g_enum_n_skill_return_value_type {
enum : int { NON = 1, BOOL = 2, NUMBER = 3 };
} // namespace g_enum_n_skill_return_value_type

// One result of a trigger: what kind of answer, which effect type gave it and its value
// (1 for a BOOL answer, the fired package's first value for a NUMBER answer).
struct SkillReturnInfo {
    int nReturnType = g_enum_n_skill_return_value_type::NON;
    int nEffectType = 0;
    double nValue = 0;
};

// What a trigger report carries beside its state: the damage of a HURT or an
// ENEMY_HURT, or the revive parameter of a PLAYER_DIE (shared, so that a revive
// skill can keep it past the report). Either may be absent.
struct SkillTriggerParam {
    std::optional<double> value;
    std::shared_ptr<ResurrectionParameter> revive;

    SkillTriggerParam() = default;
    SkillTriggerParam(double v) : value(v) {}
    SkillTriggerParam(std::optional<double> v) : value(v) {}
    SkillTriggerParam(std::shared_ptr<ResurrectionParameter> r) : revive(std::move(r)) {}
};

class SkillSystem {
public:
    // A call as it was made: the operation's name, its type or state argument, its value.
    struct Call {
        std::string what;
        int type = 0;
        double value = 0;
    };

    virtual ~SkillSystem() = default;

    // --- the trigger dispatcher ---
    // Fires a battle event (g_enum_n_skill_trigger_state) with its damage or revive
    // parameter; the results of the packages that fired, in the order they applied.
    virtual std::vector<SkillReturnInfo> setSkillTriggerState(int state, const SkillTriggerParam& param = {});
    // The first result of that effect type, if the list holds one.
    static std::optional<SkillReturnInfo> findSkillEffectInfo(const std::vector<SkillReturnInfo>& results,
                                                              int effectType);
    // Every package's use count for the current round back to 0 (a round ends at each monster's death).
    virtual void resetRoundInfo();

    // --- the buff engine ---
    // The modifier the active buffs give for an effect type: 0 or 1 for the on/off types,
    // a number for the others.
    virtual double getBufferValue(int effectType);
    bool isBufferOn(int effectType) { return getBufferValue(effectType) != 0; }
    // The damage that passes the hero's shields (GENERALS_HURT_SHIELD_POINT_REDUCE).
    virtual double getBufferValueAndHandle(int effectType, double damage);
    // Kind 1: the buffs aimed at the monster, at its death; kind 2: the previous hero's
    // buffs that need their hero on stage, at a hero change (heroId given).
    virtual void removeBufferByType(int kind, int heroId = 0);
    // Skill energy for the hero's current move (a small state) and the harm it took.
    virtual void addWeaponEnergyValue(int smallState, double value);
    // Skill energy for one of the battle scene's words (PlayerStateString: "guide", "killenemy").
    virtual void addWeaponEnergyValue(std::string_view word);
    // Fires TREAT, then heals each target: kind 0 by value x the target's base HP,
    // any other kind by value points (a life steal heals the hero on stage, kind 1).
    virtual void addBufferHpAdd(const std::vector<std::shared_ptr<BaseGenerals>>& targets, double value, int kind);
    // The fielded hero pays an HP cost a skill asks (effect 64): a battle without a skill
    // system hands it to the battle loop as hero damage.
    virtual void payHeroHpCost(double cost);
    // The skill system's own frame.
    virtual void update(float dt);

    // --- what the battle scene asks of it ---
    // The buff clock stops whenever the battle freezes and runs again when it goes on.
    virtual void pauseSkillTime();
    virtual void resetSkillTime();
    // A fallen slot's skill energy back to 0 (slots 1 to 4).
    virtual void resetEnergyValue(int slot);
    // The portraits' own touch (active skill, hero switch) on or off.
    virtual void setWeaponTouchEnable(bool on);
    // The highlight of the slots whose energy is full enough to strike the monster.
    virtual void setShowMonsterAbsorbLight(bool on);

    // What a battle without buffs answers for an effect type: 1 for the hero's attack
    // multipliers and the monster's attack and defence divisors, else 0.
    static double neutralBufferValue(int effectType);

    // Off for the stand-in an actor uses while no skill system is attached.
    bool b_record = true;
    std::vector<Call> calls;
    // How many recorded calls have that name and type argument.
    int countCalls(std::string_view what, int type) const;

protected:
    void record(std::string_view what, int type, double value = 0);
};
