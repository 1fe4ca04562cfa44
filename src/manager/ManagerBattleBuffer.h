#pragma once
// The battle buff engine: one object for the whole run, emptied at every battle's
// set-up (init). It keeps the lasting effects of hero skills in four lists, decides
// whether a new buff replaces, loses to, refreshes or stacks on an active one, ages
// the buffs every frame, ends the timed ones and pays their periodic ticks, and
// removes buffs at a monster's death, a hero change and a paid revive. It answers
// the battle's questions (modifiers, shields, energy need, maximum HP, icon rows),
// keeps the trigger histories on the heroes' package records and tests a package's
// trigger event, gates, condition and targets for the skill dispatcher.
//
// It reaches the battle through the battle's SkillEffects, held weakly: before the
// first init, and once that object or the battle scene has gone, it answers as a
// battle without buffs. Everything runs on the game thread; a trigger raised from
// inside a walk (a heal tick's TREAT) may add, refresh, replace or remove buffs.
#include <array>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/BaseBuffer.h"

class BaseGenerals;
class BaseMonster;
class BaseSkill;
class BaseSkillPackage;
class SkillEffects;

// The four buff lists; every walk goes 1, 2, 3, 4 and each list first to last.
namespace g_enum_n_buffer_list_type {
enum : int { FOREVER = 1, FOREVER_BATTLE_GENERALS = 2, ROUND = 3, CONTINUE = 4 };
} // namespace g_enum_n_buffer_list_type

class ManagerBattleBuffer {
public:
    using PackagePtr = std::shared_ptr<BaseSkillPackage>;
    using GeneralsPtr = std::shared_ptr<BaseGenerals>;
    using BufferPtr = std::shared_ptr<BaseBuffer>;

    // Within this many seconds two battle times are the same: battle time is a sum of
    // float frame steps, so 60 steps of 1/60 s land a hair past 1 s.
    static constexpr double kTimeEpsilon = 1e-6;
    // The newest entries a CONTINUE trigger history keeps (a run never needs more).
    static constexpr size_t kContinueHistoryMax = 256;

    // The answer of isMutex: 0 no rival, 1 the new package loses, 2 it replaces the
    // rival, whose package copy comes with it.
    struct MutexAnswer {
        int answer = 0;
        PackagePtr package;
    };

    ManagerBattleBuffer() = default;
    virtual ~ManagerBattleBuffer() = default;

    // The instance in g_managerbattlebuffer, made on first use without initialising it.
    static ManagerBattleBuffer& getInstance();

    // --- a battle's buffs ---
    // At a battle's set-up, once its SkillEffects exists (with its heroes) and before the
    // actors are made: empty lists, no one-shot values, the link, and both use counts 0 on
    // every package of every present hero.
    void init(const std::shared_ptr<SkillEffects>& skilleffects);
    // Starts a buff of the package aimed at the targets (a non-ONCE package).
    void addBuffer(const BaseSkillPackage& package, const SkillTargets& tTrigger);
    // The package's value 1 becomes the pending one-shot value of its effect type.
    void addBufferOnce(const BaseSkillPackage& package);
    // Whether an active buff of the package's mutex group wins over it (1), loses to it (2,
    // with that buff's package copy) or neither (0).
    MutexAnswer isMutex(const BaseSkillPackage& package) const;
    // The replace of an answer 2: the rival buff takes the new package's configuration.
    void replaceBuffer(const PackagePtr& rival, const BaseSkillPackage& package);
    // Refreshes (and by overlay type stacks on) the first active buff of the same package
    // id; false when no buff was refreshed.
    bool isOverlay(const BaseSkillPackage& package);
    // Every frame, in this order: aging and the end of timed buffs, then the ticks.
    void handleContinueBuffer(double dt);
    void handleBufferEffect();
    // Mode 1 at a monster's death, 2 at a hero change (with the hero who left), 0 at a
    // paid revive.
    void removeBufferByType(int mode, const BaseGenerals* previousHero = nullptr);

    // --- queries ---
    // The damage that passes the heroes' shields (effect 55); other types pass it whole.
    double getBufferValueAndHandle(int effectType, double damage);
    // The modifier of an effect type (1 or 0 for the switch types), for the given hero or
    // the hero on stage.
    double getBufferValue(int effectType, const BaseGenerals* hero = nullptr);
    bool isBufferOn(int effectType, const BaseGenerals* hero = nullptr) {
        return getBufferValue(effectType, hero) != 0;
    }
    // The energy a skill needs to fire, at least 1.
    double getEnergyMax(const BaseSkill& skill);
    // A hero's maximum HP in this battle, a whole number (0 for no hero).
    double getGeneralsHp(const BaseGenerals* hero);
    double getGeneralsHp(const GeneralsPtr& hero) { return getGeneralsHp(hero.get()); }
    // The icons of one row (1 the monster's, 2 the heroes'), once per buff, empty names left
    // out; and the buffs of that row themselves.
    std::vector<std::string> getEffectBuffIconNameList(int side) const;
    std::vector<BufferPtr> getBaseBuffListCur(int side) const;

    // --- triggers, conditions and targets ---
    // Empties the histories the state ends, then records it, on every package of every
    // present hero whose first condition keeps a history.
    void handleTriggerState(const std::vector<GeneralsPtr>& heroes, int state);
    // Empties the history of every package of the heroes whose first condition is that.
    void clearSkillTriggerState(const std::vector<GeneralsPtr>& heroes, int conditionType);
    // Whether a package waiting for that event type fires on that battle state.
    static bool isTriggerEventTypeOk(int eventType, int state);
    // The owner test: true when the package works off stage, else when the hero (the hero
    // on stage when none is given) is its owner.
    bool isNeedGeneralsBattleOk(const BaseSkillPackage& package, const BaseGenerals* hero = nullptr) const;
    // The gates and the condition, with the number the trigger carries.
    bool isSkillConditionOk(SkillEffects& skilleffects, BaseSkillPackage& package, std::optional<double> value);
    // The targets and their side: 2 the monster, 1 heroes, 0 the selector does not apply now.
    std::pair<SkillTargets, int> getTargetObjArrayAndObjType(SkillEffects& skilleffects,
                                                             const BaseSkillPackage& package,
                                                             const BaseGenerals* hero = nullptr) const;

    // The lists by g_enum_n_buffer_list_type (index 1 to 4; 0 unused).
    const std::vector<BufferPtr>& bufferList(int type) const { return t_buffer_list[size_t(type)]; }
    // Every active buff in walk order.
    std::vector<BufferPtr> allBuffers() const;
    std::shared_ptr<SkillEffects> getSkillEffects() const { return skilleffects.lock(); }

    std::array<std::vector<BufferPtr>, 5> t_buffer_list;
    std::map<int, double> t_once_effect_value;
    std::weak_ptr<SkillEffects> skilleffects;

private:
    // The linked SkillEffects while it and its battle scene live.
    std::shared_ptr<SkillEffects> linked() const;
    const BaseGenerals* heroOnStage(const SkillEffects& fx) const;
    const BaseGenerals* heroInCurrentSlot(const SkillEffects& fx) const;
    std::shared_ptr<BaseMonster> currentMonster(const SkillEffects& fx) const;
    void noteNoMonster(const SkillEffects& fx) const;
    // The target side of a package's selector now, without its targets.
    int targetSide(const SkillEffects& fx, const BaseSkillPackage& p) const;
    // Whether a buff counts for a modifier query with the given hero.
    bool counts(SkillEffects& fx, const BaseBuffer& b, const BaseGenerals* hero) const;
    double heroSideLoss(const SkillEffects& fx) const;
    void append(const BufferPtr& b, int listType);
    void detach(const BufferPtr& b);
    // Takes the buffs out that the test marks, then removes their animations.
    // mode: the removal mode the buffs are reported with (-1: not reported).
    template <class Pred> void removeWhere(std::initializer_list<int> lists, Pred pred, int mode = -1);
    void payTick(SkillEffects& fx, BaseBuffer& b);
    bool continueConditionHolds(const BaseSkillPackage& p) const;
    int discontinuousCount(const BaseSkillPackage& p) const;

    uint64_t walkSerial_ = 0;
    bool inTickWalk_ = false;
    mutable bool noMonsterLogged_ = false;
};

// The duration kind's list (g_enum_n_buffer_list_type), 0 for ONCE and unknown kinds.
int bufferListTypeOf(int continueType);

// A logout keeps it.
extern std::unique_ptr<ManagerBattleBuffer> g_managerbattlebuffer;
