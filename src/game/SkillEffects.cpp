/*
 * Turns battle triggers, such as a hit or a fallen hero, into the effects of the heroes' skill
 * packages. setSkillTriggerState picks the packages that answer a state, presentPackage decides
 * whether an animation goes first, and applyPackage then acts at once or hands the package to the
 * buff manager. Behind an animation, the application can run later from a callback, which holds
 * this object weakly and has no results list to fill. The steps share the hero slots, the energy
 * meters and the registry of effect armatures, which init sets up and update moves along each
 * frame.
 */
#include "game/SkillEffects.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "ResPath.h"
#include "base/BaseGenerals.h"
#include "base/BaseSkill.h"
#include "base/BaseSkillPackage.h"
#include "engine/Action.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "game/AnimateBar.h"
#include "game/BattleFlags.h"
#include "game/BattleStageSide.h"
#include "game/Enemy.h"
#include "game/Player.h"
#include "game/ResurrectionParameter.h"
#include "game/SkillTriggerState.h"
#include "manager/ManagerBattleBuffer.h"
#include "platform/NativeUtil.h"
#include "sound/Sound.h"
#include "util/ValueFunctions.h"

namespace {
namespace E = g_enum_n_skill_effect_type;
namespace S = g_enum_n_skill_trigger_state;
namespace V = g_enum_n_skill_trigger_event_type;
namespace K = g_enum_n_skill_continued_type;
namespace A = g_enum_n_skill_armature_type;
namespace R = g_enum_n_skill_return_value_type;
namespace W = g_enum_n_skill_energy_add_type;

// Searched in both directions by the two lookup functions below. The size must equal the number of
// rows: a larger one would leave zeroed rows at the end, and an empty name would then be found as
// state 0.
constexpr std::array<std::pair<int, std::string_view>, 20> kStateNames = {{
    {S::ATTACK_WEAK, "ATTACK_WEAK"},
    {S::ATTACK_HEAVY, "ATTACK_HEAVY"},
    {S::RIPOSTE, "RIPOSTE"},
    {S::CRIT, "CRIT"},
    {S::DEF_SUCCEED, "DEF_SUCCEED"},
    {S::TREAT, "TREAT"},
    {S::HIT, "HIT"},
    {S::HURT, "HURT"},
    {S::ENEMY_DIE, "ENEMY_DIE"},
    {S::PARRY_DEFENSE, "PARRY_DEFENSE"},
    {S::GENERALS_CHANGE, "GENERALS_CHANGE"},
    {S::PLAYER_DIE, "PLAYER_DIE"},
    {S::BUFF, "BUFF"},
    {S::INITIATIVE_SKILL, "INITIATIVE_SKILL"},
    {S::ATTACK_COMBO, "ATTACK_COMBO"},
    {S::ATTACK_HEAVY_ENEMY_HURT, "ATTACK_HEAVY_ENEMY_HURT"},
    {S::DEF, "DEF"},
    {S::ENEMY_HURT, "ENEMY_HURT"},
    {S::ATTACK_2, "ATTACK_2"},
    {S::RESURRECTION, "RESURRECTION"},
}};

constexpr const char* kAnimation = "Animation1";
// placeOnBone asks the player's skeleton for this bone and the monster for the next one, so both
// names have to match the bones in the animation data.
constexpr const char* kFieldedBone = "heroeffect";
constexpr const char* kMonsterBone = "monstereffect";
constexpr const char* kCountSound = "skill/wanjianqifa_att";
// The largest amount a damage or a heal is taken as: what a whole number holds.
constexpr double kWholeMax = 2147483647.0;

// A table amount as the battle takes it: not a number or below 0 counts as 0, and it
// stays within what a whole number holds.
double amountOf(double v) {
    // Written as a negated comparison because NaN fails every comparison; testing v <= 0 instead
    // would let it through to std::min.
    if (!(v > 0)) return 0;
    return std::min(v, kWholeMax);
}

// Unlike amountOf this keeps the sign: -5 stays -5 here but becomes 0 there. NaN turns into 0, and
// an infinity into the largest finite double of its sign.
double finiteOr0(double v) {
    if (std::isnan(v)) return 0;
    return std::clamp(v, -std::numeric_limits<double>::max(), std::numeric_limits<double>::max());
}

std::string numberText(double v) {
    return skillValueText(finiteOr0(v));
}

// Skips targets that carry no hero, such as the monster. Order and duplicates are kept, so a hero
// listed twice is acted on twice.
std::vector<std::shared_ptr<BaseGenerals>> heroesOf(const SkillTargets& targets) {
    std::vector<std::shared_ptr<BaseGenerals>> out;
    for (const auto& t : targets)
        if (t.hero) out.push_back(t.hero);
    return out;
}

const NativeUtil& nativeUtil() {
    // Built on the first call, whether or not the global is set, and kept from then on. The global
    // itself is read again on each call, so setting it later takes effect.
    static const auto fallback = NativeUtil::create();
    return g_nativeutil ? *g_nativeutil : *fallback;
}

// Keeps the package marked as under way for as long as its application runs.
class ApplyingMark {
public:
    ApplyingMark(std::set<const BaseSkillPackage*>& set, const BaseSkillPackage* p) : set_(set), p_(p) {
        set_.insert(p_);
    }
    // Erasing in the destructor also covers early returns and exceptions. It erases by key, so a
    // nested mark on the same package would end the outer one too soon; applyPackage therefore
    // tests the set before it makes a mark.
    ~ApplyingMark() { set_.erase(p_); }
    ApplyingMark(const ApplyingMark&) = delete;
    ApplyingMark& operator=(const ApplyingMark&) = delete;

private:
    std::set<const BaseSkillPackage*>& set_;
    const BaseSkillPackage* p_;
};
} // namespace

// The view points at a string literal, so it stays valid for the whole run. A state outside the
// table gives an empty view.
std::string_view skillTriggerStateName(int state) {
    for (const auto& [n, name] : kStateNames)
        if (n == state) return name;
    return {};
}

// The match is exact, including case; an unknown name gives nullopt, which keeps it apart from any
// real state number.
std::optional<int> skillTriggerStateByName(std::string_view name) {
    for (const auto& [n, text] : kStateNames)
        if (text == name) return n;
    return std::nullopt;
}

std::shared_ptr<SkillEffects> SkillEffects::create() {
    return std::make_shared<SkillEffects>();
}

void SkillEffects::initVariable(const std::shared_ptr<Player>& p, const std::shared_ptr<Enemy>& e,
                                const std::shared_ptr<BattleStageSide>& s,
                                std::vector<std::shared_ptr<BaseGenerals>> heroes) {
    // The player, the enemy and the scene are held weakly, which is why each use further down
    // locks them first and copes with null.
    player = p;
    enemy = e;
    battle_scene = s;
    t_basegenerals = std::move(heroes);
    // A short team is padded with null heroes and a longer one is cut, so slot n always sits at
    // index n - 1 and an empty slot is a null pointer.
    t_basegenerals.resize(4);
}

void SkillEffects::init(const engine::NodePtr& sceneRoot, const std::shared_ptr<Player>& p,
                        const std::shared_ptr<Enemy>& e, const engine::NodePtr& hud, double groundY,
                        std::vector<std::shared_ptr<BaseGenerals>> heroes,
                        const std::shared_ptr<BattleStageSide>& battleScene) {
    // Goes first because initWeapon reads the player and the heroes stored here, and the triggers
    // reported near the end of init walk those same heroes.
    initVariable(p, e, battleScene, std::move(heroes));
    scene = sceneRoot;
    widget = hud;
    n_scene_bottom_y = groundY;
    // Detaches armatures left from an earlier init while the registry still lists them. Clearing
    // the list alone would leave them on their parent with nothing here to find them by.
    for (const auto& entry : t_skill_arm_array)
        if (entry.arm) entry.arm->removeFromParent();
    t_skill_arm_array.clear();
    b_skill_animation_doing = false;
    b_weapon_touch_enable = true;
    n_buff_tips_state = 0;
    t_skill_show_ui.clear();
    t_skill_show_icon_name.clear();
    if (auto s = battleScene) node_buff_ui = s->getBuffTipTemplate();
    initWeapon(hud);
    loadArmature();
    initArmature(sceneRoot);
    createUILayerSkill(sceneRoot, groundY);
    // Reports BUFF twice: the buffs that stand from the start of the battle.
    initWeaponNodes(hud, sceneRoot);
    weaponOnTouchHandle(sceneRoot, hud);
}

void SkillEffects::initWeapon(const engine::NodePtr& hud) {
    auto p = player.lock();
    const double playerHp = p ? p->getHeroMaxHp() : 0;
    for (size_t i = 0; i < 4; ++i) {
        // Dropped before the checks, so a slot that now has no hero or no active skill does not
        // keep the meter of the hero who stood there before.
        weapon_array[i].reset();
        const auto& h = i < t_basegenerals.size() ? t_basegenerals[i] : nullptr;
        if (!h) continue;
        // The skill index enum is one higher than the array index, hence the - 1.
        const auto& skill = h->t_baseskill[g_enum_n_generals_skill_index::INITIATIVE - 1];
        if (!skill) {
            engine::logInfo("skill energy: hero %d in slot %zu has no active skill and gets no meter", h->getId(),
                            i + 1);
            continue;
        }
        skill->init();
        auto w = Weapon::create(1, playerHp, skill, hud);
        // The meter is kept in weapon_array, so a strong pointer in its callback would form a
        // cycle and keep both alive. weak_from_this works only when a shared_ptr owns the object,
        // as create provides.
        std::weak_ptr<SkillEffects> self = weak_from_this();
        const int slot = int(i) + 1;
        w->onFull = [self, slot] {
            if (auto fx = self.lock()) fx->notify("energy full " + std::to_string(slot));
        };
        weapon_array[i] = std::move(w);
    }
}

// --- the dispatcher ---

std::vector<SkillReturnInfo> SkillEffects::setSkillTriggerState(int state, const SkillTriggerParam& param) {
    // The returned list holds just the answers given before this call ends. A package that waits
    // for an animation frame applies later and adds nothing to it.
    SkillSystem::setSkillTriggerState(state, param);
    if (observer) notify("trigger " + std::string(skillTriggerStateName(state)));
    std::vector<SkillReturnInfo> results;
    auto& buffs = ManagerBattleBuffer::getInstance();
    // The buff manager gets the state before the walk, so a buff that the walk below starts has
    // not yet been passed the state that started it.
    buffs.handleTriggerState(t_basegenerals, state);
    // The walk holds the hero, skill and package it is at and re-reads the lists by index: an
    // application may change the battle's heroes or a skill's packages under it.
    for (size_t i = 0; i < t_basegenerals.size() && i < 4; ++i) {
        const std::shared_ptr<BaseGenerals> hero = t_basegenerals[i];
        if (!hero) continue;
        for (size_t k = 0; k < hero->t_baseskill.size(); ++k) {
            const std::shared_ptr<BaseSkill> skill = hero->t_baseskill[k];
            if (!skill) continue;
            for (size_t j = 0; j < skill->t_base_skill_page.size(); ++j) {
                const std::shared_ptr<BaseSkillPackage> pkg = skill->t_base_skill_page[j];
                // Stops a package from setting itself off. A heal that answers TREAT shows why:
                // addBufferHpAdd reports TREAT while the heal is still applying, and without this
                // test the two would call each other without end.
                if (!pkg || applying_.count(pkg.get())) continue;
                if (!ManagerBattleBuffer::isTriggerEventTypeOk(pkg->n_skill_trigger_event_type1, state)) continue;
                // A revive acts on a fallen hero's report, with what the scene handed over for it.
                if (pkg->n_effect_type == E::PLAYER_RESURRECTION && (state != S::PLAYER_DIE || !param.revive))
                    continue;
                if (!buffs.isSkillConditionOk(*this, *pkg, param.value)) continue;
                auto [targets, kind] = buffs.getTargetObjArrayAndObjType(*this, *pkg);
                // Kind 0 or an empty list means there is nobody to act on, so nothing is shown and
                // no use is counted.
                if (kind == 0 || targets.empty()) continue;
                // The application carries its own copies of the shared pointers, the state and the
                // parameter, because animation callbacks may need them long after this walk has
                // moved on.
                presentPackage(Application{pkg, skill, std::move(targets), kind, state, param, int(i) + 1}, &results);
            }
        }
    }
    return results;
}

SkillReturnInfo SkillEffects::getReturnInfo(int kind, int effectType, double value) {
    return SkillReturnInfo{kind, effectType, value};
}

// Clears the round count alone; n_battle_use_count keeps running, so limits counted over the whole
// battle survive a new round.
void SkillEffects::resetRoundInfo() {
    record("resetRoundInfo", 0);
    for (const auto& h : t_basegenerals) {
        if (!h) continue;
        for (const auto& skill : h->t_baseskill) {
            if (!skill) continue;
            for (const auto& p : skill->t_base_skill_page)
                if (p) p->n_round_use_count = 0;
        }
    }
}

// Goes further than resetRoundInfo by leaving the reset to each package's own resetAll.
void SkillEffects::resetBaseSkillPackage() {
    for (const auto& h : t_basegenerals) {
        if (!h) continue;
        for (const auto& skill : h->t_baseskill) {
            if (!skill) continue;
            for (const auto& p : skill->t_base_skill_page)
                if (p) p->resetAll();
        }
    }
}

// Both indices move together, so the touched hero and the touched skill name the same slot. No
// slot means slot 1; a revive passes the slot it has just put on the field.
void SkillEffects::resetTouchIndex(std::optional<int> slot) {
    n_touch_change_generals_index = n_touch_skill_index = slot.value_or(1);
}

// --- the buff clock and the frame ---

void SkillEffects::pauseSkillTime() {
    n_pause_time = engine::clock().wallSeconds();
    // A clock stopped at the epoch's second 0 must still read as stopped.
    if (n_pause_time == 0) n_pause_time = -1;
}

void SkillEffects::resetEnergyValue(int slot) {
    SkillSystem::resetEnergyValue(slot);
    // The base class is told about any slot number, but only 1 to 4 lead to a meter. The range is
    // checked before the cast, since slot 0 minus 1 would otherwise wrap to a huge index.
    if (slot < 1 || slot > static_cast<int>(weapon_array.size())) return;
    if (const auto& w = weapon_array[static_cast<size_t>(slot - 1)]) w->resetEnergyValue();
}

void SkillEffects::update(float dt) {
    if (isSkillTimeRunning()) {
        auto& buffs = ManagerBattleBuffer::getInstance();
        buffs.handleContinueBuffer(dt);
        buffs.handleBufferEffect();
        updateShowBuffUITips(dt);
    }
    // These two stay outside the time check, so effects keep following their bones and keep the
    // right visibility while skill time is stopped.
    updateEffectArmPos();
    updateEffectArmVisible();
}

double SkillEffects::getBufferValue(int effectType) {
    record("getBufferValue", effectType);
    return ManagerBattleBuffer::getInstance().getBufferValue(effectType);
}

double SkillEffects::getBufferValueAndHandle(int effectType, double damage) {
    record("getBufferValueAndHandle", effectType, damage);
    return ManagerBattleBuffer::getInstance().getBufferValueAndHandle(effectType, damage);
}

void SkillEffects::removeBufferByType(int kind, int heroId) {
    record("removeBufferByType", kind, heroId);
    // The hero id matters for kind 2 only, where it is turned into the first hero with that id.
    // For other kinds, or when no hero matches, the manager gets null.
    const BaseGenerals* previous = nullptr;
    if (kind == 2)
        for (const auto& h : t_basegenerals)
            if (h && h->getId() == heroId) {
                previous = h.get();
                break;
            }
    ManagerBattleBuffer::getInstance().removeBufferByType(kind, previous);
}

// --- the application step ---

bool SkillEffects::monsterDown() const {
    // An enemy that no longer exists counts as down, the same as one whose getMaxHp is 0 or less.
    auto e = enemy.lock();
    return !e || e->getMaxHp() <= 0;
}

// Compares pointers, not ids, and counts slots from 1. The result 0 means null or not in the team,
// so callers must test for it before they subtract 1 to get an index.
int SkillEffects::slotOf(const BaseGenerals* hero) const {
    if (!hero) return 0;
    for (size_t i = 0; i < t_basegenerals.size() && i < 4; ++i)
        if (t_basegenerals[i].get() == hero) return int(i) + 1;
    return 0;
}

// The guards come before everything else, so a refused application raises neither use count, sends
// no message and queues no name tip.
void SkillEffects::applyPackage(const Application& app, std::vector<SkillReturnInfo>* results) {
    const auto& pkg = app.package;
    if (!pkg) return;
    // The target was chosen when the trigger came, and an animation may have run since, so the
    // monster is checked again. Packages of the BUFF event type are exempt and apply even with the
    // monster down.
    if (app.targetKind == 2 && pkg->n_skill_trigger_event_type1 != V::BUFF && monsterDown()) return;
    if (applying_.count(pkg.get())) return;
    // Has to live until the end of the function, because both branches below can report further
    // triggers that come back to this package.
    ApplyingMark mark(applying_, pkg.get());
    ++pkg->n_battle_use_count;
    ++pkg->n_round_use_count;
    if (observer) notify("apply " + std::to_string(pkg->n_id) + " " + std::to_string(app.slot));
    if (app.skill) pushShowBuffNameTips(*app.skill, *pkg);
    if (pkg->n_continue_type == K::ONCE)
        applyOnce(app, results);
    else
        applyBuff(app);
}

void SkillEffects::applyOnce(const Application& app, std::vector<SkillReturnInfo>* results) {
    const auto& pkg = *app.package;
    const double value1 = finiteOr0(pkg.getEffectTypeValue1());
    const double value2 = finiteOr0(pkg.getEffectTypeValue2());
    // Damage from an active skill is taken and shown at once; from any other state it goes through
    // the Blow path of setEnemyHurt, unless a case below picks its own mode.
    const HurtMode mode = app.state == S::INITIATIVE_SKILL ? HurtMode::Shown : HurtMode::Blow;
    auto answer = [&](int kind, double value) {
        // From an animation callback results is null and the answer is dropped, since the report
        // that could have returned it has already ended.
        if (results) results->push_back(getReturnInfo(kind, pkg.n_effect_type, value));
    };
    auto p = player.lock();
    switch (pkg.n_effect_type) {
    case E::GENERALS_AP_POINT_ADD:
        ManagerBattleBuffer::getInstance().addBufferOnce(pkg);
        break;
    case E::PLAYER_HP_POINT_ADD:
        addBufferHpAdd(heroesOf(app.targets), value1, 1);
        break;
    case E::PLAYER_HP_PERCENT_ADD:
        addBufferHpAdd(heroesOf(app.targets), value1, 0);
        break;
    // These four change nothing themselves. Their whole effect is the answer 1, which the code
    // that reported the trigger has to act on.
    case E::PLAYER_ATTACK_WEAK_CHANGE_HEAVY:
    case E::PLAYER_DEF_CHANGE_PARRY_DEFENSE:
    case E::GENERALS_DODGE:
    case E::ENEMY_ATTACK_OWN:
        answer(R::BOOL, 1);
        break;
    case E::GENERALS_SKILL_ENERGY_POINT_ADD:
        for (const auto& h : heroesOf(app.targets)) {
            // A fallen hero's meter stays empty until he is revived.
            if (!h->getIsAlive()) continue;
            // Finds the meter by the hero's place in the team, because heroes and meters share the
            // same index. A slot without a meter passes null, which addGeneralsEnergy accepts.
            for (size_t i = 0; i < t_basegenerals.size() && i < 4; ++i)
                if (t_basegenerals[i] == h) addGeneralsEnergy(weapon_array[i].get(), value1);
        }
        break;
    case E::ENEMY_SECKILL: {
        double hp = 0;
        if (auto s = battle_scene.lock()) hp = s->getMonsterHp();
        // A scene HP below 0 is not used as damage; the enemy's own getMaxHp takes its place.
        if (hp < 0)
            if (auto e = enemy.lock()) hp = e->getMaxHp();
        setEnemyHurt(hp, mode);
        answer(R::BOOL, 1);
        break;
    }
    case E::PLAYER_RESURRECTION: {
        // The walk already filters on this parameter, but the case depends on it as well, so it is
        // tested again before any hero is changed.
        if (!app.param.revive) break;
        auto& buffs = ManagerBattleBuffer::getInstance();
        auto s = battle_scene.lock();
        int fielded = 0;
        for (const auto& h : heroesOf(app.targets)) {
            const int slot = slotOf(h.get());
            if (slot == 0) continue;
            // Read before setIsAlive, since afterwards every hero reads as alive and the HP would
            // never be refilled. A hero who was still standing keeps the HP he has.
            const bool fallen = !h->getIsAlive();
            h->setIsAlive(true);
            // A hero brought back comes with his full battle HP, as a paid revive gives.
            if (fallen && s) s->setSlotHp(slot, buffs.getGeneralsHp(h));
            // With several targets the last one ends up on the field: for heroes in slots 1 and 3
            // both are set alive, and heroIndex and fielded finish at 3.
            if (p) p->heroIndex = slot;
            fielded = slot;
        }
        // No target belonged to the team, so no answer is given and the reporter does not take the
        // fall as undone.
        if (fielded == 0) break;
        resetTouchIndex(fielded);
        setResurrection(app.param.revive);
        notify("revive " + std::to_string(fielded));
        answer(R::BOOL, 1);
        break;
    }
    case E::GENERALS_HURT_PERCENT_REDUCE:
    case E::GENERALS_ATTACK_COMBO_HURT_PERCENT_ADD:
    case E::PLAYER_HP_PERCENT_ADD_BY_ENEMY_HURT:
        answer(R::NUMBER, value1);
        break;
    case E::ENEMY_HURT_POINT:
        // With target kind 1 the amount is handed to the enemy as a skill blow instead of being
        // dealt here. Otherwise it is dealt now, as a Blow after a parry or a hurt and as Shown in
        // the remaining states.
        if (app.targetKind == 1) {
            if (auto e = enemy.lock()) e->raiseSkillBlow(amountOf(value1));
        } else {
            setEnemyHurt(value1, app.state == S::PARRY_DEFENSE || app.state == S::HURT ? HurtMode::Blow : HurtMode::Shown);
        }
        break;
    case E::ENEMY_HURT_MULTIPLE:
        // The player works out the damage from the multiple. The answer below is given even when
        // the player is gone and no damage was dealt.
        if (p) setEnemyHurt(p->handleEquationEnemyHurtMultiple(getReturnInfo(R::NUMBER, pkg.n_effect_type, value1)), mode);
        answer(R::BOOL, 1);
        break;
    case E::ENEMY_HURT_MULTIPLE_AND_COBMO_PERCENT_REDUCE:
        if (p) setEnemyHurt(p->handleEquationEnemyHurtMultipleAndCobmoPercent(value1, value2), mode);
        answer(R::BOOL, 1);
        break;
    case E::ENEMY_HP_POINT_REDUCE_AND_ENEMY_HURT_MULTIPLE_REDUCE:
        if (p) setEnemyHurt(p->handleEquationEnemyHurtMultipleAndGenralsHpReduce(amountOf(value1), value2),
                            HurtMode::Shown);
        break;
    case E::GENERALS_ATTACK_COUNT_AND_ENEMY_HURT_POINT_REDUCE:
        // The damage of this effect is the second value; the first one plays no part here.
        setEnemyHurt(value2, mode);
        break;
    default:
        break;
    }
}

void SkillEffects::applyBuff(const Application& app) {
    auto& buffs = ManagerBattleBuffer::getInstance();
    const auto& pkg = app.package;
    const int id = pkg->n_id;
    const bool hpLimit =
        pkg->n_effect_type == E::PLAYER_HP_LIMIT_POINT_ADD || pkg->n_effect_type == E::PLAYER_HP_LIMIT_PERCENT_ADD;
    // Taken before the buff list changes, because addGeneralsHpLimit compares these maxima with
    // the ones it reads afterwards. Read later, both sets would be equal and no rise would be
    // seen.
    std::array<double, 3> before{};
    if (hpLimit)
        for (size_t i = 0; i < 3 && i < t_basegenerals.size(); ++i)
            before[i] = t_basegenerals[i] ? buffs.getGeneralsHp(t_basegenerals[i]) : 0;
    // Answer 0 means no standing buff excludes the new one, 1 means the new one is dropped, and
    // any other value means it takes the place of the buff named in the verdict.
    const auto verdict = buffs.isMutex(*pkg);
    if (verdict.answer == 0) {
        if (buffs.isOverlay(*pkg)) {
            if (pkg->n_overlay_type == g_enum_n_skill_overlay_type::FLUSH_TIME_AND_EFFECT_OVERLAY) {
                // Looks up the count on the standing buff with the same id, since the new package
                // is a separate object. The message says 0 if none is found.
                int stacks = 0;
                for (const auto& b : buffs.allBuffers())
                    if (b->baseSkillPackage->n_id == id) {
                        stacks = b->baseSkillPackage->n_overlay_count;
                        break;
                    }
                notify("buff stack " + std::to_string(id) + " " + std::to_string(stacks));
            } else {
                notify("buff refresh " + std::to_string(id));
            }
        } else if (bufferListTypeOf(pkg->n_continue_type) != 0) {
            buffs.addBuffer(*pkg, app.targets);
            notify("buff start " + std::to_string(id));
        }
    } else if (verdict.answer == 1) {
        notify("buff drop " + std::to_string(id));
    } else {
        const int old = verdict.package ? verdict.package->n_id : 0;
        buffs.replaceBuffer(verdict.package, *pkg);
        notify("buff replace " + std::to_string(old) + " " + std::to_string(id));
    }
    // Runs after each verdict, but a dropped buff leaves the maxima as they were, so the
    // comparison inside ends it without touching any HP.
    if (hpLimit) addGeneralsHpLimit(pkg.get(), &before);
    if (pkg->n_effect_type == E::ENEMY_VERTIGO)
        if (auto e = enemy.lock()) e->setAiVertigo();
}

void SkillEffects::setEnemyHurt(double damage, HurtMode mode) {
    record("setEnemyHurt", static_cast<int>(mode), damage);
    auto p = player.lock();
    auto e = enemy.lock();
    // Damage is a whole number from 0 up: 12.7 becomes 12 and -3 becomes 0.
    const double d = std::floor(amountOf(damage));
    // Stored before the mode is handled, because steps such as updateEnemyHpFunction are called
    // without an amount.
    if (p) p->setEnemyDamageValue(d);
    // An enemy in the middle of an attack overrides the mode the caller asked for. The Flag path
    // raises the damage but does not put the enemy into the HURT state.
    if (e && e->isEnemyAttack()) mode = HurtMode::Flag;
    auto& f = g_battleFlags;
    auto s = battle_scene.lock();
    switch (mode) {
    // No HP bar is moved on this path. It sets the hurt state and the key frame and update flags,
    // and leaves the rest to the code that watches them.
    case HurtMode::Blow:
        f.isPlayHurtEffect = true;
        f.startStackScreen = true;
        if (e) e->setEnemyState(enemyState::HURT);
        if (p) {
            p->isHeroKeyFrame = true;
            p->isUpdateUI = true;
        }
        break;
    case HurtMode::Shown:
    // Quiet updates the HP and shows the number like Shown, but leaves out the hurt effect, the
    // screen flag and the HURT state.
    case HurtMode::Quiet:
        if (s) {
            s->updateEnemyHpFunction();
            if (s->enemyHp) s->enemyHp->playDamage(d);
        }
        if (e) e->showEnemyDamage(std::nullopt, false);
        if (mode == HurtMode::Shown) {
            f.isPlayHurtEffect = true;
            f.startStackScreen = true;
            if (e) e->setEnemyState(enemyState::HURT);
        }
        break;
    case HurtMode::Flag:
        raiseStartDamageEnemy(d);
        if (e) e->showEnemyDamage();
        break;
    }
    // The red hurt tint goes 0.7 s later.
    if (e && e->armature) {
        // The delayed action can fire after the enemy is gone, so it holds him weakly and does
        // nothing in that case.
        std::weak_ptr<Enemy> we = e;
        e->armature->runAction(engine::Sequence::create(engine::DelayTime::create(0.7f), engine::CallFunc::create([we] {
                                                            if (auto en = we.lock()) en->turnRedHurt(false);
                                                        })));
    }
}

void SkillEffects::addBufferHpAdd(const std::vector<std::shared_ptr<BaseGenerals>>& targets, double value, int kind) {
    SkillSystem::addBufferHpAdd(targets, value, kind);
    // Reported once per call, not once per hero, and before any HP is added, so packages that
    // answer TREAT act on the old HP. It is sent even when there is no scene to add HP to.
    setSkillTriggerState(S::TREAT);
    auto s = battle_scene.lock();
    if (!s) return;
    for (const auto& h : targets) {
        if (!h) continue;
        // Kind 0 takes the value as a share of the hero's HP, any other kind as points. A share of
        // 0.15 for a hero with 333 HP gives 49.95, which is rounded down to 49; a negative result
        // heals 0.
        const double amount = std::floor(amountOf(kind == 0 ? finiteOr0(value) * h->getHp() : finiteOr0(value)));
        s->addHeroHp(h, amount);
    }
}

void SkillEffects::addGeneralsHpLimit(const BaseSkillPackage*, const std::array<double, 3>* before) {
    auto& buffs = ManagerBattleBuffer::getInstance();
    auto s = battle_scene.lock();
    std::array<double, 3> maxima{};
    // Without a snapshot the refill is forced; with one, at least one maximum has to have risen.
    bool raised = before == nullptr;
    for (size_t i = 0; i < 3 && i < t_basegenerals.size(); ++i) {
        if (!t_basegenerals[i]) continue;
        maxima[i] = buffs.getGeneralsHp(t_basegenerals[i]);
        if (before && maxima[i] > (*before)[i]) raised = true;
    }
    if (!raised || !s) return;
    // One raised slot is enough to set each hero in the first three slots to his maximum. If the
    // maxima go from 1000 and 800 to 1100 and 800, slot 1 is set to 1100 and slot 2 to 800.
    for (size_t i = 0; i < 3 && i < t_basegenerals.size(); ++i)
        if (t_basegenerals[i]) s->setSlotHp(int(i) + 1, maxima[i]);
    auto p = player.lock();
    if (!p || !p->curGenerals) return;
    // The bar, the texts and the copies in the scene and the player describe the hero on the field
    // only, so they change just when he stands in slots 1 to 3, the range maxima covers.
    const int slot = slotOf(p->curGenerals.get());
    if (slot < 1 || slot > 3) return;
    const double max = maxima[size_t(slot - 1)];
    auto ui = s->getGeneralsHpUI();
    if (ui.bar) {
        ui.bar->setMaxHp(max);
        ui.bar->setHp(max);
    }
    if (ui.left) ui.left->setString(numberText(max));
    if (ui.total) ui.total->setString(numberText(max));
    s->heroMaxHp = max;
    p->setHeroMaxHp(max);
}

void SkillEffects::addGeneralsEnergy(Weapon* weapon, double value) {
    if (weapon) weapon->addEnergyValue(W::ADD_VALUE, value);
}

void SkillEffects::setResurrection(const std::shared_ptr<ResurrectionParameter>& param) {
    if (auto s = battle_scene.lock()) s->setSkillResurrection(*this, param);
}

void SkillEffects::payHeroHpCost(double cost) {
    auto s = battle_scene.lock();
    auto p = player.lock();
    // The cost needs both objects, to take the HP and to know whose it is. If either is gone, the
    // base class handles the payment instead.
    if (!s || !p) {
        SkillSystem::payHeroHpCost(cost);
        return;
    }
    if (s->playerHpBar) s->playerHpBar->playDamage(cost);
    s->updatePlayerHpFunction(cost);
    s->updatePlayerSingleHpFunction(p->heroIndex);
}

// --- the presentation step ---

engine::ArmaturePtr SkillEffects::makeEffectArm(const std::string& name) {
    ::loadArmature(getResPathStringSkillEffectArmature(name));
    return engine::Armature::create(name);
}

// False means that no callback can be expected from this node. playSkillAnimation and playOnce
// then go on at once, since an application that waited for a frame would never come.
bool SkillEffects::startArm(const engine::ArmaturePtr& node) {
    if (!node || node->isEmpty()) return false;
    node->setVisible(true);
    return node->getAnimation().play(kAnimation);
}

// Tries the forms in a fixed order: the skill's own animation, then the package's once effect,
// then its continue effect, then no effect at all. In all but the first form the package is
// applied before this call returns, so its answers reach results.
void SkillEffects::presentPackage(const Application& app, std::vector<SkillReturnInfo>* results) {
    const auto& pkg = *app.package;
    const auto& skill = app.skill;
    // A revive never waits for its animations: the battle scene stops its own handling of
    // the fall on the answer of this very report.
    const bool now = pkg.n_effect_type == E::PLAYER_RESURRECTION;
    if (skill && !skill->getArmatureName().empty() && app.state != S::INITIATIVE_SKILL &&
        pkg.b_is_play_base_effect == g_enum_n_is_play_base_effect::PLAY) {
        // Without an event name no frame could ever set the application off, so it is done at the
        // start, as it is for sequence type 1 and for revives.
        const bool atStart = now || pkg.n_sequence_handle_type == 1 || skill->getArmatureEventName().empty();
        if (atStart) applyPackage(app, results);
        playSkillAnimation(app, results, atStart);
        return;
    }
    if (!pkg.s_once_effect_name.empty()) {
        playOnce(app, false, nullptr);
        applyPackage(app, results);
        return;
    }
    if (!pkg.s_continue_effect_name.empty()) {
        playContinue(app, false, nullptr);
        applyPackage(app, results);
        return;
    }
    applyPackage(app, results);
    if (pkg.n_effect_type == E::GENERALS_ATTACK_COUNT_AND_ENEMY_HURT_POINT_REDUCE && g_sound)
        g_sound->playEffect(kCountSound);
}

void SkillEffects::playSkillAnimation(const Application& app, std::vector<SkillReturnInfo>* results,
                                      bool appliedAtStart) {
    const auto& skill = app.skill;
    const std::string name = skill->getArmatureName();
    auto node = makeEffectArm(name);
    const bool plays = startArm(node);
    setArmaturePos(skill->getArmatureType(), *node);
    // Refused when this skill's armature is already showing. It returns before callbacks are set,
    // so such a report gets no second animation and no application from an event frame.
    if (!addSkillEffectArm(node, skill, skill->getId(), name, app.package, 0, skill->getArmatureType())) return;
    std::weak_ptr<SkillEffects> self = weak_from_this();
    const std::string eventName = skill->getArmatureEventName();
    if (!plays) {
        // An animation that cannot play counts as played through at once.
        if (!eventName.empty() && !appliedAtStart) onSkillEventFrame(app, results);
        removeSkillEffectArmByBaseSkillPackage(app.package, 0);
        return;
    }
    // Captures the application by value, which keeps the skill and the package alive while the
    // animation runs. The registry may drop its own pointers earlier.
    node->getAnimation().setFrameEventCallFunc(
        [self, app, eventName, appliedAtStart](engine::Bone*, const std::string& event, int, int) {
            auto fx = self.lock();
            if (!fx) return;
            if (event == eventName) {
                if (appliedAtStart) {
                    // Applied at the start: the animations still show, without applying again.
                    if (!app.package->s_once_effect_name.empty())
                        fx->playOnce(app, false, nullptr);
                    else if (!app.package->s_continue_effect_name.empty())
                        fx->playContinue(app, false, nullptr);
                } else {
                    fx->onSkillEventFrame(app, nullptr);
                }
            }
            // Checked for every named event, the application event included, because one frame may
            // both apply the package and play the sound.
            fx->soundStep(app, 0, event);
        });
    node->getAnimation().setMovementEventCallFunc(
        [self, pkg = app.package](engine::Armature*, engine::MovementEventType type, const std::string&) {
            if (type != engine::MovementEventType::COMPLETE) return;
            if (auto fx = self.lock()) fx->removeSkillEffectArmByBaseSkillPackage(pkg, 0);
        });
}

// Passes the application down the chain once effect, continue effect, apply. A package with both
// effect names starts the once effect here, the continue effect when that completes, and is
// applied there. Further along nothing is applied unless the sequence type is 0.
void SkillEffects::onSkillEventFrame(const Application& app, std::vector<SkillReturnInfo>* results) {
    const auto& pkg = *app.package;
    if (!pkg.s_once_effect_name.empty())
        playOnce(app, true, results);
    else if (!pkg.s_continue_effect_name.empty())
        playContinue(app, true, results);
    else if (pkg.n_sequence_handle_type == 0)
        applyPackage(app, results);
}

void SkillEffects::playOnce(const Application& app, bool withApplication, std::vector<SkillReturnInfo>* results) {
    const auto& pkg = app.package;
    auto node = makeEffectArm(pkg->s_once_effect_name);
    const bool plays = startArm(node);
    setArmaturePos(pkg->n_once_align, *node);
    const int skillId = app.skill ? app.skill->getId() : 0;
    if (!addSkillEffectArm(node, app.skill, skillId, pkg->s_once_effect_name, pkg, 1, pkg->n_once_align)) return;
    std::weak_ptr<SkillEffects> self = weak_from_this();
    // Shared by both ways the effect can end: called directly with the results when it cannot
    // play, or from the completion event with null. withApplication false means the package was
    // applied elsewhere and this is for show.
    auto completed = [self, app, withApplication](std::vector<SkillReturnInfo>* out) {
        auto fx = self.lock();
        if (!fx) return;
        if (withApplication) {
            if (!app.package->s_continue_effect_name.empty())
                fx->playContinue(app, true, out);
            else if (app.package->n_sequence_handle_type == 0)
                fx->applyPackage(app, out);
        }
        // The continue effect is started first, so the old armature leaves only after its
        // successor has been set up.
        fx->removeSkillEffectArmByBaseSkillPackage(app.package, 1);
    };
    if (!plays) {
        completed(results);
        return;
    }
    node->getAnimation().setFrameEventCallFunc([self, app](engine::Bone*, const std::string& event, int, int) {
        if (auto fx = self.lock()) fx->soundStep(app, 1, event);
    });
    node->getAnimation().setMovementEventCallFunc(
        [completed](engine::Armature*, engine::MovementEventType type, const std::string&) {
            if (type == engine::MovementEventType::COMPLETE) completed(nullptr);
        });
}

void SkillEffects::playContinue(const Application& app, bool withApplication,
                                std::vector<SkillReturnInfo>* results) {
    const auto& pkg = app.package;
    // The same test as in applyPackage, made earlier so that no lasting effect is put on a monster
    // that is already down.
    if (app.targetKind == 2 && pkg->n_skill_trigger_event_type1 != V::BUFF && monsterDown()) return;
    auto node = makeEffectArm(pkg->s_continue_effect_name);
    startArm(node);
    setArmaturePos(pkg->n_continue_align, *node);
    const int skillId = app.skill ? app.skill->getId() : 0;
    const bool shown =
        addSkillEffectArm(node, app.skill, skillId, pkg->s_continue_effect_name, pkg, 2, pkg->n_continue_align);
    // Done even when the registry refused the armature, so a repeated trigger can still refresh or
    // stack the buff while its effect is already on show.
    if (withApplication && pkg->n_sequence_handle_type == 0) applyPackage(app, results);
    if (!shown) return;
    std::weak_ptr<SkillEffects> self = weak_from_this();
    // There is no completion callback here, unlike for the other two kinds: the armature stays
    // registered until it is removed with kind 2 or init clears the list.
    node->getAnimation().setFrameEventCallFunc([self, app](engine::Bone*, const std::string& event, int, int) {
        if (auto fx = self.lock()) fx->soundStep(app, 2, event);
    });
}

// Kind 0 is the skill's own animation, 1 the once effect and 2 the continue effect. A skill maps
// an event name to a separate sound name; for the other two the event name is itself the sound to
// play.
void SkillEffects::soundStep(const Application& app, int kind, const std::string& eventName) const {
    if (!g_sound || eventName.empty()) return;
    if (kind == 0 && app.skill && eventName == app.skill->getEventPlaySoundName())
        g_sound->playEffect(app.skill->getSoundName());
    else if (kind == 1 && eventName == app.package->s_once_sound_name)
        g_sound->playEffect(app.package->s_once_sound_name);
    else if (kind == 2 && eventName == app.package->s_skill_effect_name)
        g_sound->playEffect(app.package->s_skill_effect_name);
}

// --- the registry ---

long long SkillEffects::getSkillPackageEffectArmIndex(const BaseSkillPackage& package) {
    // Serves as the key for adding, removing and showing an armature, so the same formula must be
    // used in all three. It rests on the package id, so packages with equal ids share a key.
    return package.n_id * nSkillPackageMultiple + nSkillPackageIndex;
}

bool SkillEffects::addSkillEffectArm(const engine::ArmaturePtr& node, const std::shared_ptr<BaseSkill>&, int skillId,
                                     const std::string& armName, const std::shared_ptr<BaseSkillPackage>& package,
                                     int kind, int align) {
    if (!node || !package) return false;
    for (const auto& e : t_skill_arm_array)
        if (e.nSkillId == skillId && e.sArmName == armName) return false;
    node->setVisible(true);
    t_skill_arm_array.push_back(
        SkillEffectArm{node, skillId, armName, getSkillPackageEffectArmIndex(*package), kind, align, package});
    static constexpr std::array<int, 3> kZ = {enum_n_node_order::EFFECT_ANIMATION, enum_n_node_order::ONCE_ANIMATION,
                                              enum_n_node_order::CONTINUE_ANIMATION};
    // The clamp keeps the kind inside the table of draw orders. Without a scene root the entry is
    // still registered, but the node is not shown.
    if (auto root = scene.lock()) root->addChild(node, kZ[size_t(std::clamp(kind, 0, 2))]);
    return true;
}

void SkillEffects::removeSkillEffectArmByBaseSkillPackage(const std::shared_ptr<BaseSkillPackage>& package, int kind) {
    record("removeSkillEffectArmByBaseSkillPackage", kind, package ? package->n_id : 0);
    if (!package) return;
    const long long index = getSkillPackageEffectArmIndex(*package);
    for (auto it = t_skill_arm_array.begin(); it != t_skill_arm_array.end(); ++it) {
        if (it->nSkillPackageId != index || it->type != kind) continue;
        // Copied out because erasing destroys the entry that holds it. Erasing also invalidates
        // the iterator, so the loop ends here and one call removes one armature.
        auto node = it->arm;
        t_skill_arm_array.erase(it);
        // The node goes at the next action update, never from inside its own callback.
        if (node) node->runAction(engine::RemoveSelf::create());
        return;
    }
}

// Gives the starting place only. MASTER and ENEMY are moved to their bones by placeOnBone on the
// next update, while MASTER_SCREEN stays at the centre, (640, 360) on a 1280 by 720 view. For any
// other align the node is left where it is.
void SkillEffects::setArmaturePos(int align, engine::Node& node) {
    auto root = scene.lock();
    // The node becomes a child of the scene root, so a world position has to be turned into the
    // root's space; without a root it is used unchanged.
    auto toScene = [&](engine::Vec2 world) { return root ? root->convertToNodeSpace(world) : world; };
    if (align == A::MASTER) {
        auto p = player.lock();
        if (p && p->getSkeleton()) node.setPosition(toScene(p->getSkeleton()->getWorldPosition()));
    } else if (align == A::MASTER_SCREEN) {
        const auto size = engine::Director::getInstance().getVisibleSize();
        node.setPosition(size.width / 2, size.height / 2);
    } else if (align == A::ENEMY) {
        auto e = enemy.lock();
        if (e && e->armature) node.setPosition(toScene(e->armature->getWorldPosition()));
    }
}

// When the skeleton or the bone cannot be found, the armature keeps its last position instead of
// jumping to the origin.
void SkillEffects::placeOnBone(SkillEffectArm& entry) {
    if (!entry.arm) return;
    auto root = scene.lock();
    auto toScene = [&](engine::Vec2 world) { return root ? root->convertToNodeSpace(world) : world; };
    if (entry.nAlign == A::MASTER) {
        auto p = player.lock();
        auto sk = p ? p->getSkeleton() : nullptr;
        if (!sk) return;
        // The bone position is relative to the skeleton, so it goes to world space first and from
        // there into the scene's. The other kind of monster animation below gives a world position
        // directly and needs one step less.
        entry.arm->setPosition(toScene(sk->convertToWorldSpace(nativeUtil().getOsselBonePos(kFieldedBone, sk.get()))));
    } else if (entry.nAlign == A::ENEMY) {
        auto e = enemy.lock();
        if (!e) return;
        if (e->getAniType_() == "ossel") {
            if (auto sk = e->getSkeleton())
                entry.arm->setPosition(
                    toScene(sk->convertToWorldSpace(nativeUtil().getOsselBonePos(kMonsterBone, sk.get()))));
        } else if (auto pavo = e->getPavo()) {
            if (auto* bone = pavo->getBone(kMonsterBone)) entry.arm->setPosition(toScene(bone->getWorldPosition()));
        }
    }
}

void SkillEffects::updateEffectArmPos() {
    for (auto& entry : t_skill_arm_array)
        placeOnBone(entry);
}

void SkillEffects::updateEffectArmVisible() {
    if (t_skill_arm_array.empty()) return;
    auto p = player.lock();
    auto e = enemy.lock();
    GeneralsPtr fielded;
    // An index outside the team leaves fielded null, and the effects of hero buffs are then
    // hidden, since no target can match.
    if (p && p->heroIndex >= 1 && p->heroIndex <= int(t_basegenerals.size()))
        fielded = t_basegenerals[size_t(p->heroIndex - 1)];
    for (const auto& b : ManagerBattleBuffer::getInstance().allBuffers()) {
        const auto& pkg = *b->baseSkillPackage;
        if (g_enum_n_skill_trigger_type::isEnemySide(pkg.n_skill_trigger_type)) {
            if (!e || e->getAniType_() != "pavo" || !e->getPavo()) continue;
            auto* bone = e->getPavo()->getBone(kMonsterBone);
            if (!bone) continue;
            // The opacity goes to each armature aligned to the enemy, not just to this buff's own,
            // so the effects fade together with the monster.
            for (auto& entry : t_skill_arm_array)
                if (entry.nAlign == A::ENEMY && entry.arm) entry.arm->setOpacity(bone->getOpacity());
            continue;
        }
        bool among = false;
        for (const auto& t : b->t_target_info)
            if (t.hero && fielded && t.hero->getId() == fielded->getId()) among = true;
        const long long index = getSkillPackageEffectArmIndex(pkg);
        // Matches the package key without looking at the kind, so once and continue armatures of
        // one package are shown and hidden together. Armatures whose package has no standing buff
        // are left alone.
        for (auto& entry : t_skill_arm_array)
            if (entry.nSkillPackageId == index && entry.arm) entry.arm->setVisible(among);
    }
}

void SkillEffects::pushShowBuffNameTips(const BaseSkill& skill, const BaseSkillPackage& package) {
    if (!package.b_show_name) return;
    // A name already in the list is not added again, so a skill that applies three packages gets
    // one tip.
    if (std::find(t_skill_show_icon_name.begin(), t_skill_show_icon_name.end(), skill.getName()) !=
        t_skill_show_icon_name.end())
        return;
    t_skill_show_icon_name.push_back(skill.getName());
}

// --- skill energy ---

void SkillEffects::addWeaponEnergyValue(int smallState, double value) {
    record("addWeaponEnergyValue", smallState, value);
    namespace P = PlayerState;
    int kind = 0;
    switch (smallState) {
    case P::WEAK:
        kind = W::ATTACK_LIGHT;
        break;
    case P::HEAVY:
        kind = W::ATTACK_HEAVY;
        break;
    case P::COMBO2:
        kind = W::ATTACK_TWO_BATTER;
        break;
    case P::COMBO3:
        kind = W::ATTACK_THREE_BATTER;
        break;
    case P::COMMON_DEFENSE:
        kind = W::DEFENSE_NORMAL;
        break;
    case P::HIT:
        kind = W::HURT;
        break;
    default:
        // A state outside the list gives no energy at all, not even the passed value.
        return;
    }
    for (size_t i = 0; i < 4; ++i) {
        const auto& h = i < t_basegenerals.size() ? t_basegenerals[i] : nullptr;
        // Needs a meter and a living hero: the fallen gain nothing, and a hero without an active
        // skill never got a meter in initWeapon.
        if (!weapon_array[i] || !h || !h->getIsAlive()) continue;
        weapon_array[i]->addEnergyValue(kind, value);
    }
}

void SkillEffects::addWeaponEnergyValue(std::string_view word) {
    record("addWeaponEnergyValue " + std::string(word), 0);
    int kind = 0;
    if (word == PlayerStateString::GUIDE)
        kind = W::GUIDE;
    else if (word == PlayerStateString::KILL_ENEMY)
        kind = W::KILL_ENEMY;
    else
        return;
    for (size_t i = 0; i < 4; ++i) {
        const auto& h = i < t_basegenerals.size() ? t_basegenerals[i] : nullptr;
        if (!weapon_array[i] || !h || !h->getIsAlive()) continue;
        // These two words come without an amount, so 0 is passed and the kind alone tells the
        // meter what happened.
        weapon_array[i]->addEnergyValue(kind, 0);
    }
}

void SkillEffects::setWeaponBarEnergy(int slot, engine::ui::LoadingBarPtr bar, engine::NodePtr glow) {
    Weapon* w = getWeapon(slot);
    // Without a meter in the slot the bar and the glow are simply released, so this has to be
    // called after initWeapon.
    if (!w) return;
    w->setBarEnergy(std::move(bar));
    w->setArmEnergyFullLight(std::move(glow));
}

bool SkillEffects::isWeaponBarEnergyFull(int slot) const {
    const Weapon* w = getWeapon(slot);
    return w && w->isFull();
}

// Gives null for a slot outside 1 to 4 or one without a meter. The pointer is borrowed from
// weapon_array and must not be kept across another initWeapon, which replaces the meters.
Weapon* SkillEffects::getWeapon(int slot) const {
    if (slot < 1 || slot > 4) return nullptr;
    return weapon_array[size_t(slot - 1)].get();
}
