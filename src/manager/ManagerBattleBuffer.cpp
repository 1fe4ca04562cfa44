/*
 * Holds the buffs of a battle in lists by duration kind and answers what they do to damage, health
 * limits and skills. isMutex() and isOverlay() judge a new package against the held ones;
 * addBuffer() and replaceBuffer() put it in. handleContinueBuffer() ages and ends buffs, and
 * handleBufferEffect() pays ticks from that age. handleTriggerState() records battle events in the
 * skill packages, and isSkillConditionOk() reads and consumes them. The battle is reached through
 * a weak link set by init(). Lists are settled before the battle's removal services run, since
 * services can lead back here.
 */
#include "manager/ManagerBattleBuffer.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "base/BaseGenerals.h"
#include "base/BaseMonster.h"
#include "base/BaseSkill.h"
#include "base/BaseSkillPackage.h"
#include "engine/Log.h"
#include "game/BattleFlags.h"
#include "game/BattleStageSide.h"
#include "game/Enemy.h"
#include "game/Player.h"
#include "game/SkillEffects.h"
#include "game/SkillTriggerState.h"
#include "util/ValueFunctions.h"

std::unique_ptr<ManagerBattleBuffer> g_managerbattlebuffer;

namespace {
namespace E = g_enum_n_skill_effect_type;
namespace L = g_enum_n_buffer_list_type;
namespace K = g_enum_n_skill_continued_type;
namespace C = g_enum_n_skill_condition_type;
namespace S = g_enum_n_skill_trigger_state;
namespace V = g_enum_n_skill_trigger_event_type;
namespace T = g_enum_n_skill_trigger_type;
namespace O = g_enum_n_skill_overlay_type;

// The walk order decides which buff wins where the first match counts, as in isMutex(),
// isOverlay() and the shields: lasting ones come before timed ones.
constexpr std::array<int, 4> kWalkOrder = {L::FOREVER, L::FOREVER_BATTLE_GENERALS, L::ROUND, L::CONTINUE};

// A number a query can hand on: NaN reads as 0 and the infinities as the largest finite values.
double saturate(double v) {
    if (std::isnan(v)) return 0;
    return std::clamp(v, -DBL_MAX, DBL_MAX);
}

// The stacks a package may hold: 0 up to its n_overlay_max (none for a negative maximum).
void capStacks(BaseSkillPackage& p) {
    p.n_overlay_count = std::clamp(p.n_overlay_count, 0, std::max(0, p.n_overlay_max));
}

// How getBufferValue() combines several buffs of one effect: Multiplier takes the largest rise
// over 1, Largest the largest value, the two HpLimit groups add up, Switch answers 1 or 0, and
// None reads as 0.
enum class Group { Multiplier, Largest, HpLimitPoint, HpLimitPercent, Switch, None };

Group groupOf(int effectType) {
    switch (effectType) {
    case E::ENEMY_DP_MULTIPLE_REDUCE:
    case E::ENEMY_AP_MULTIPLE_REDUCE:
    case E::GENERALS_AP_MULTIPLE_ADD:
    case E::GENERALS_AP_BASE_MULTIPLE_ADD:
        return Group::Multiplier;
    case E::PLAYER_HP_LIMIT_POINT_ADD:
        return Group::HpLimitPoint;
    case E::PLAYER_HP_LIMIT_PERCENT_ADD:
        return Group::HpLimitPercent;
    case E::PLAYER_ATTACK_WEAK_CHANGE_HEAVY:
    case E::PLAYER_DEF_CHANGE_PARRY_DEFENSE:
    case E::PLAYER_CHANGE_PARRY_DEFENSE:
    case E::GENERALS_INVINCIBLE:
    case E::GENERALS_DODGE:
    case E::GENERALS_PA_BODY:
    case E::ENEMY_VERTIGO:
    case E::ENEMY_ATTACK_OWN:
        return Group::Switch;
    case E::GENERALS_NEGATIVE_BUFFER_POISONINT_CLEAR:
    case E::GENERALS_NEGATIVE_BUFFER_CLEAR:
    case E::ENEMY_SECKILL:
    case E::PLAYER_RESURRECTION:
    case E::ENEMY_HURT_MULTIPLE:
    case E::ENEMY_HURT_MULTIPLE_AND_COBMO_PERCENT_REDUCE:
    case E::ENEMY_HP_POINT_REDUCE_AND_ENEMY_HURT_MULTIPLE_REDUCE:
    case E::GENERALS_ATTACK_COUNT_AND_ENEMY_HURT_POINT_REDUCE:
    case E::PLAYER_HP_LOSS_PERCENT_AND_AP_MULTIPLE_ADD:
        return Group::None;
    default:
        // Numbers 1 to 66 without a case above fall to Largest, so an effect that combines
        // differently needs its own case.
        return effectType >= 1 && effectType <= 66 ? Group::Largest : Group::None;
    }
}

bool isAttackEntry(int state) {
    return state == S::ATTACK_WEAK || state == S::ATTACK_HEAVY || state == S::RIPOSTE;
}

// Which histories a state empties first, and whether it is recorded.
struct StateRule {
    bool clearsContinue = false, clearsDiscontinuous = false, recorded = false;
};
// After weak, weak, HIT a CONTINUE history holds just HIT, since being hit breaks a run, while a
// DISCONTINUOUS tally still has two weak attacks. An enemy's death or a hero change empties both
// before it is recorded.
StateRule ruleOf(int state) {
    switch (state) {
    case S::ATTACK_WEAK:
    case S::ATTACK_HEAVY:
    case S::RIPOSTE:
    case S::RESURRECTION:
        return {false, false, true};
    case S::DEF_SUCCEED:
    case S::TREAT:
    case S::HIT:
    case S::HURT:
    case S::PARRY_DEFENSE:
    case S::INITIATIVE_SKILL:
    case S::ATTACK_HEAVY_ENEMY_HURT:
    case S::DEF:
        return {true, false, true};
    case S::ENEMY_DIE:
    case S::GENERALS_CHANGE:
    case S::PLAYER_DIE:
        return {true, true, true};
    default: // CRIT, BUFF, ATTACK_COMBO, ENEMY_HURT, ATTACK_2 and anything unknown
        return {};
    }
}

template <class F> void forEachPackage(const std::vector<std::shared_ptr<BaseGenerals>>& heroes, F f) {
    for (const auto& h : heroes) {
        if (!h) continue;
        for (const auto& skill : h->t_baseskill) {
            if (!skill) continue;
            for (const auto& p : skill->t_base_skill_page)
                if (p) f(*p);
        }
    }
}
} // namespace

// K::FOREVER goes to the FOREVER_BATTLE_GENERALS list, not to L::FOREVER, so removeBufferByType()
// can end such buffs. 0 means no list, and addBuffer() refuses the package.
int bufferListTypeOf(int continueType) {
    switch (continueType) {
    case K::CONTINUE:
        return L::CONTINUE;
    case K::ROUND:
        return L::ROUND;
    case K::FOREVER:
        return L::FOREVER_BATTLE_GENERALS;
    default:
        return 0;
    }
}

ManagerBattleBuffer& ManagerBattleBuffer::getInstance() {
    if (!g_managerbattlebuffer) g_managerbattlebuffer = std::make_unique<ManagerBattleBuffer>();
    return *g_managerbattlebuffer;
}

// --- the present state, read through the battle's SkillEffects ---

std::shared_ptr<SkillEffects> ManagerBattleBuffer::linked() const {
    auto fx = skilleffects.lock();
    if (!fx || !fx->getBattleScene()) return nullptr;
    return fx;
}

const BaseGenerals* ManagerBattleBuffer::heroOnStage(const SkillEffects& fx) const {
    auto p = fx.getPlayer();
    return p ? p->curGenerals.get() : nullptr;
}

// Goes by the actor's 1-based heroIndex rather than curGenerals: index 2 reads element 1, and an
// index outside the roster gives null.
const BaseGenerals* ManagerBattleBuffer::heroInCurrentSlot(const SkillEffects& fx) const {
    auto p = fx.getPlayer();
    if (!p) return nullptr;
    const int slot = p->heroIndex;
    if (slot < 1 || slot > int(fx.t_basegenerals.size())) return nullptr;
    return fx.t_basegenerals[size_t(slot - 1)].get();
}

std::shared_ptr<BaseMonster> ManagerBattleBuffer::currentMonster(const SkillEffects& fx) const {
    auto e = fx.getEnemy();
    if (!e) return nullptr;
    const int i = e->getEnemyIndex();
    if (i < 1 || i > int(e->currentEnemy.size())) return nullptr;
    return e->currentEnemy[size_t(i - 1)];
}

void ManagerBattleBuffer::noteNoMonster(const SkillEffects& fx) const {
    if (noMonsterLogged_) return;
    noMonsterLogged_ = true;
    auto e = fx.getEnemy();
    engine::logInfo("buff engine: no monster at the enemy actor's index %d; monster-side effects do not apply",
                    e ? e->getEnemyIndex() : 0);
}

// --- lists ---

std::vector<ManagerBattleBuffer::BufferPtr> ManagerBattleBuffer::allBuffers() const {
    // The snapshot holds shared pointers, so a caller may change the lists while it walks, and a
    // removed buff stays valid though its n_list_type is 0.
    std::vector<BufferPtr> out;
    for (int l : kWalkOrder)
        out.insert(out.end(), t_buffer_list[size_t(l)].begin(), t_buffer_list[size_t(l)].end());
    return out;
}

// A buff put in during a tick walk carries that walk's serial, by which handleBufferEffect()
// leaves it for the next frame.
void ManagerBattleBuffer::append(const BufferPtr& b, int listType) {
    b->n_list_type = listType;
    if (inTickWalk_) b->n_walk_serial = walkSerial_;
    t_buffer_list[size_t(listType)].push_back(b);
}

// n_list_type mirrors membership: 0 says held by no list, which makes a second detach do nothing
// and tells a running walk to skip the buff.
void ManagerBattleBuffer::detach(const BufferPtr& b) {
    if (b->n_list_type == 0) return;
    auto& list = t_buffer_list[size_t(b->n_list_type)];
    list.erase(std::remove(list.begin(), list.end(), b), list.end());
    b->n_list_type = 0;
}

template <class Pred> void ManagerBattleBuffer::removeWhere(std::initializer_list<int> lists, Pred pred, int mode) {
    // Three passes per list: the predicate judges every buff before the list changes, then the
    // chosen ones are collected and marked as unheld, then erased. A mode below 0 removes without
    // a notice.
    std::vector<BufferPtr> removed;
    for (int l : lists) {
        auto& list = t_buffer_list[size_t(l)];
        for (const auto& b : list)
            b->bRemove = pred(*b);
        for (const auto& b : list)
            if (b->bRemove) {
                removed.push_back(b);
                b->bRemove = false;
                b->n_list_type = 0;
            }
        list.erase(std::remove_if(list.begin(), list.end(), [](const BufferPtr& b) { return b->n_list_type == 0; }),
                   list.end());
    }
    // Called once every named list is settled, so a service that asks back finds none of the
    // removed buffs.
    if (auto fx = skilleffects.lock())
        for (const auto& b : removed) {
            if (mode >= 0)
                fx->notify("buff removed " + std::to_string(b->baseSkillPackage->n_id) + " " + std::to_string(mode));
            fx->removeSkillEffectArmByBaseSkillPackage(b->baseSkillPackage, 2);
        }
}

void ManagerBattleBuffer::init(const std::shared_ptr<SkillEffects>& fx) {
    for (auto& list : t_buffer_list) {
        for (const auto& b : list)
            b->n_list_type = 0;
        list.clear();
    }
    t_once_effect_value.clear();
    skilleffects = fx;
    noMonsterLogged_ = false;
    if (!fx) return;
    // Use counts belong to one battle; isSkillConditionOk() checks them against the limits.
    forEachPackage(fx->t_basegenerals, [](BaseSkillPackage& p) {
        p.n_battle_use_count = 0;
        p.n_round_use_count = 0;
    });
}

void ManagerBattleBuffer::addBuffer(const BaseSkillPackage& package, const SkillTargets& tTrigger) {
    const int listType = bufferListTypeOf(package.n_continue_type);
    if (listType == 0) {
        engine::logInfo("buff engine: package %d lasts no time (kind %d) and makes no buff", package.n_id,
                        package.n_continue_type);
        return;
    }
    auto b = BaseBuffer::create(package, tTrigger);
    BaseSkillPackage& copy = *b->baseSkillPackage;
    copy.n_overlay_count = 0;
    copy.reset();
    // A shield starts from its unstacked value; a value below 0 absorbs nothing.
    copy.n_invincible_value = std::max(0.0, saturate(copy.n_invincible_value));
    b->n_start_time = 0;
    append(b, listType);
    if (auto fx = skilleffects.lock()) fx->flushBufferLayerByBaseSkillPackage(b->baseSkillPackage);
}

// One value per effect type: a second call before it is read replaces the first. getBufferValue()
// adds it on top of the buffs and zeroes it, so it serves one query.
void ManagerBattleBuffer::addBufferOnce(const BaseSkillPackage& package) {
    t_once_effect_value[package.n_effect_type] = saturate(package.getEffectTypeValue1());
}

// Judges a new package against held ones of the same mutex type; the first one in walk order that
// gives a verdict decides. 2 means the new one wins and names the package to replace, 1 means the
// held one stays, and an empty answer means no verdict. The larger value wins: 1.5 beats 1.2.
ManagerBattleBuffer::MutexAnswer ManagerBattleBuffer::isMutex(const BaseSkillPackage& np) const {
    if (!np.buff_mutex_type) return {};
    const double newValue = np.getEffectTypeValue1();
    const int nk = np.n_continue_type;
    for (const auto& b : allBuffers()) {
        const BaseSkillPackage& bp = *b->baseSkillPackage;
        if (!bp.buff_mutex_type || *bp.buff_mutex_type != *np.buff_mutex_type) continue;
        const double oldValue = bp.getEffectTypeValue1();
        if (newValue > oldValue) return {2, b->baseSkillPackage};
        if (newValue < oldValue) return {1, nullptr};
        if (newValue != oldValue) continue; // NaN: no order either way
        const int bk = bp.n_continue_type;
        // Equal values are settled by duration, forever over round over timed; within forever or
        // round a higher priority wins and a tie keeps the held buff.
        if ((nk == K::FOREVER && bk == K::FOREVER) || (nk == K::ROUND && bk == K::ROUND)) {
            if (np.buff_mutex_priority > bp.buff_mutex_priority) return {2, b->baseSkillPackage};
            return {1, nullptr};
        }
        if (nk == K::FOREVER) return {2, b->baseSkillPackage};
        if (bk == K::FOREVER) return {1, nullptr};
        if (nk == K::ROUND) return {2, b->baseSkillPackage};
        if (bk == K::ROUND) return {1, nullptr};
        if (nk == K::CONTINUE && bk == K::CONTINUE) {
            const double full = np.getContinueTime();
            const double remaining = bp.getContinueTime() - b->n_start_time;
            if (full < remaining - kTimeEpsilon) return {2, b->baseSkillPackage};
            if (full > remaining + kTimeEpsilon) return {1, nullptr};
        }
    }
    return {};
}

// Rewrites the rival in place, so whoever shares the package sees the new values. With the same
// duration kind the buff keeps its place and its elapsed time.
void ManagerBattleBuffer::replaceBuffer(const PackagePtr& rival, const BaseSkillPackage& np) {
    if (!rival) return;
    BufferPtr holder;
    for (const auto& b : allBuffers())
        if (b->baseSkillPackage == rival) {
            holder = b;
            break;
        }
    const int oldKind = rival->n_continue_type;
    rival->copyFrom(np);
    capStacks(*rival);
    if (!holder) return;
    const int newList = bufferListTypeOf(rival->n_continue_type);
    if (rival->n_continue_type == oldKind || newList == 0 || newList == holder->n_list_type) return;
    // Another duration kind: the buff goes on in the new kind's list, from its start.
    detach(holder);
    holder->n_start_time = 0;
    // Tick count and age are reset together: with age 0 and an old count of 5 at interval 1, no
    // tick would come until the age passed 5.
    rival->n_buf_continue_count = 0;
    append(holder, newList);
    if (auto fx = skilleffects.lock()) fx->flushBufferLayerByBaseSkillPackage(nullptr);
}

// True when a held buff with the same package id took the new one in, so no second buff is needed.
// The three overlay kinds tested restart the buff; other kinds leave it alone and the search goes
// on.
bool ManagerBattleBuffer::isOverlay(const BaseSkillPackage& np) {
    for (const auto& b : allBuffers()) {
        BaseSkillPackage& bp = *b->baseSkillPackage;
        if (bp.n_id != np.n_id) continue;
        if (np.n_overlay_type != O::NON && np.n_overlay_type != O::FLUSH_TIME &&
            np.n_overlay_type != O::FLUSH_TIME_AND_EFFECT_OVERLAY)
            continue;
        bp.copyFrom(np);
        capStacks(bp);
        bp.n_buf_continue_count = 0;
        if (np.n_overlay_type == O::FLUSH_TIME_AND_EFFECT_OVERLAY) {
            bp.addOverlayCount(1);
            capStacks(bp);
        }
        b->n_start_time = 0;
        return true;
    }
    return false;
}

// Ages buffs in the four lists, since ticks in handleBufferEffect() are timed by age, but ends
// those in the CONTINUE list alone. Round buffs are left to removeBufferByType().
void ManagerBattleBuffer::handleContinueBuffer(double dt) {
    auto fx = linked();
    if (!fx) return;
    // Written as a negated test so that NaN is turned away along with zero and negative steps.
    if (!(dt > 0) || !std::isfinite(dt)) return;
    for (int l : kWalkOrder)
        for (const auto& b : t_buffer_list[size_t(l)])
            b->n_start_time += dt;
    auto& list = t_buffer_list[size_t(L::CONTINUE)];
    std::vector<BufferPtr> ended;
    // Walking backwards keeps the unvisited indexes valid across the erase. b refers into the
    // list, so it is read before the erase.
    for (size_t i = list.size(); i-- > 0;) {
        const auto& b = list[i];
        // A buff of 3 seconds is still held at age 3.0 and ends on the first step beyond that plus
        // the tolerance.
        if (b->n_start_time > b->baseSkillPackage->getContinueTime() + kTimeEpsilon) {
            ended.push_back(b);
            b->n_list_type = 0;
            list.erase(list.begin() + std::ptrdiff_t(i));
        }
    }
    for (const auto& b : ended) {
        fx->notify("buff end " + std::to_string(b->baseSkillPackage->n_id));
        fx->removeSkillEffectArmByBaseSkillPackage(b->baseSkillPackage, 2);
        fx->flushBufferLayerByBaseSkillPackage(nullptr);
    }
}

void ManagerBattleBuffer::handleBufferEffect() {
    auto fx = linked();
    if (!fx) return;
    // The walk goes over the buffs that exist now; one made or moved by a trigger the walk
    // raises (a heal's TREAT) waits for the next frame.
    const auto walk = allBuffers();
    // Nested calls are possible through payTick(), so the outermost walk alone drops the flag.
    const bool outer = !inTickWalk_;
    inTickWalk_ = true;
    const uint64_t serial = ++walkSerial_;
    for (const auto& b : walk) {
        // Skips a buff removed since the snapshot, or moved to another list during this walk.
        if (b->n_list_type == 0 || b->n_walk_serial == serial) continue;
        if (!isNeedGeneralsBattleOk(*b->baseSkillPackage)) continue;
        double interval = b->baseSkillPackage->getIntervalTime();
        // An interval of 0 would make a tick due on every call; that, a negative one and NaN
        // become 1.
        if (!(interval > 0)) interval = 1;
        // With interval 2 the ticks fall due once the age passes 0, 2 and 4, so the first comes
        // almost at once. A call pays one tick per buff even after a long frame; the rest follow
        // on later calls.
        if (b->n_start_time > b->baseSkillPackage->n_buf_continue_count * interval + kTimeEpsilon) {
            // Counted before it is paid, so a nested walk raised by the payment does not pay the
            // same tick again.
            ++b->baseSkillPackage->n_buf_continue_count;
            payTick(*fx, *b);
        }
    }
    if (outer) inTickWalk_ = false;
}

void ManagerBattleBuffer::payTick(SkillEffects& fx, BaseBuffer& b) {
    // Keep the package alive through the services, which may remove this buff.
    const auto pkg = b.baseSkillPackage;
    const double value1 = saturate(pkg->getEffectTypeValue1());
    switch (pkg->n_effect_type) {
    case E::ENEMY_ATTRIBUTE_HURT_FIRE_POINT:
    case E::ENEMY_MAX_HP_PERCENT_REDUCE:
    case E::ENEMY_HURT_POINT_POISONINT:
    case E::ENEMY_HURT_PERCENT_POISONINT:
    case E::PLAYER_HP_POINT_ADD:
    case E::PLAYER_HP_PERCENT_ADD:
        fx.notify("tick " + std::to_string(pkg->n_id));
        break;
    default:
        break;
    }
    switch (pkg->n_effect_type) {
    case E::ENEMY_ATTRIBUTE_HURT_FIRE_POINT:
        if (auto p = fx.getPlayer())
            fx.setEnemyHurt(saturate(p->handleEquationEnemyFireAttributeHurtPoint(value1)),
                            SkillEffects::HurtMode::Quiet);
        break;
    case E::ENEMY_MAX_HP_PERCENT_REDUCE: {
        auto e = fx.getEnemy();
        auto scene = fx.getBattleScene();
        if (!e || !scene || e->comeOnOver != false) break;
        const int i = e->getEnemyIndex();
        if (i < 1 || i > int(scene->t_monster_array.size()) || !scene->t_monster_array[size_t(i - 1)]) {
            noteNoMonster(fx);
            break;
        }
        // Goes by the scene's own monster record, not the actor: value 0.05 and getHp() of 2000
        // hurt for 100. The percent poison below uses the actor's getMaxHp().
        fx.setEnemyHurt(saturate(value1 * scene->t_monster_array[size_t(i - 1)]->getHp()),
                        SkillEffects::HurtMode::Flag);
        break;
    }
    case E::ENEMY_HURT_POINT_POISONINT:
        fx.setEnemyHurt(value1, SkillEffects::HurtMode::Flag);
        break;
    case E::ENEMY_HURT_PERCENT_POISONINT:
        if (auto e = fx.getEnemy()) fx.setEnemyHurt(saturate(value1 * e->getMaxHp()), SkillEffects::HurtMode::Flag);
        break;
    case E::PLAYER_HP_POINT_ADD:
    case E::PLAYER_HP_PERCENT_ADD: {
        // The selector is resolved anew at each tick, so a heal reaches whoever it matches then,
        // not the targets kept when the buff was made.
        std::vector<GeneralsPtr> heroes;
        for (const auto& t : getTargetObjArrayAndObjType(fx, *pkg).first)
            if (t.hero) heroes.push_back(t.hero);
        fx.addBufferHpAdd(heroes, value1, pkg->n_effect_type == E::PLAYER_HP_POINT_ADD ? 1 : 0);
        break;
    }
    default:
        break;
    }
}

// Mode 1 drops enemy-side round and timed buffs; mode 2, after a hero change, drops the previous
// hero's battle-bound lasting ones; mode 0 is the wide clearing, split by whether a current hero
// is known. Other modes just flush the buffer layer, and buffs in L::FOREVER are not touched by
// any.
void ManagerBattleBuffer::removeBufferByType(int mode, const BaseGenerals* previousHero) {
    auto fx = skilleffects.lock();
    if (mode == 1) {
        removeWhere({L::ROUND, L::CONTINUE},
                    [](const BaseBuffer& b) { return T::isEnemySide(b.baseSkillPackage->n_skill_trigger_type); }, mode);
    } else if (mode == 2) {
        const BaseGenerals* current = fx ? heroInCurrentSlot(*fx) : nullptr;
        if (current && previousHero && current != previousHero) {
            const int owner = previousHero->getId();
            removeWhere({L::FOREVER_BATTLE_GENERALS}, [owner](const BaseBuffer& b) {
                return b.baseSkillPackage->b_need_battle && b.baseSkillPackage->n_generals_id == owner;
            }, mode);
        }
    } else if (mode == 0) {
        const BaseGenerals* current = fx ? heroInCurrentSlot(*fx) : nullptr;
        // Without a current hero there is nobody to compare targets with, so timed buffs go too,
        // enemy-side ones included.
        if (!current) {
            removeWhere({L::FOREVER_BATTLE_GENERALS, L::ROUND, L::CONTINUE}, [](const BaseBuffer&) { return true; }, mode);
        } else {
            removeWhere({L::FOREVER_BATTLE_GENERALS, L::ROUND}, [](const BaseBuffer&) { return true; }, mode);
            removeWhere({L::CONTINUE}, [current](const BaseBuffer& b) {
                if (T::isEnemySide(b.baseSkillPackage->n_skill_trigger_type)) return false;
                // One hero target other than the current one keeps the buff; a buff with no hero
                // target at all goes.
                for (const auto& t : b.t_target_info)
                    if (t.hero && t.hero.get() != current) return false;
                return true;
            }, mode);
        }
    }
    if (fx) fx->flushBufferLayerByBaseSkillPackage(nullptr);
}

// --- queries ---

double ManagerBattleBuffer::getBufferValueAndHandle(int effectType, double damage) {
    // Spends shields on the damage and returns what gets through. Damage 100 against shields of 30
    // and 90: the first breaks, 70 remain, the second drops to 20 and the answer is 0. Other
    // effect types pass the damage through unchanged.
    if (effectType != E::GENERALS_HURT_SHIELD_POINT_REDUCE) return damage;
    auto fx = linked();
    if (!fx || !std::isfinite(damage)) return damage;
    double remaining = damage;
    std::vector<BufferPtr> broken;
    for (int l : kWalkOrder) {
        for (const auto& b : t_buffer_list[size_t(l)]) {
            BaseSkillPackage& p = *b->baseSkillPackage;
            if (p.n_effect_type != E::GENERALS_HURT_SHIELD_POINT_REDUCE || !isNeedGeneralsBattleOk(p)) continue;
            // Strictly less: damage equal to the shield uses it up and breaks it.
            if (remaining < p.n_invincible_value) {
                p.n_invincible_value -= remaining;
                if (remaining > 0) fx->notify("shield " + std::to_string(p.n_id) + " absorbs " + skillValueText(remaining));
                remaining = 0;
                break;
            }
            remaining -= p.n_invincible_value;
            if (p.n_invincible_value > 0)
                fx->notify("shield " + std::to_string(p.n_id) + " absorbs " + skillValueText(p.n_invincible_value));
            p.n_invincible_value = 0;
            fx->notify("shield " + std::to_string(p.n_id) + " breaks");
            broken.push_back(b);
        }
    }
    // Detached after the walk, because erasing inside it would invalidate the list being iterated.
    // The services follow once the broken shields are out of the lists.
    for (const auto& b : broken)
        detach(b);
    for (const auto& b : broken)
        fx->removeSkillEffectArmByBaseSkillPackage(b->baseSkillPackage, 2);
    if (!broken.empty()) fx->flushBufferLayerByBaseSkillPackage(nullptr);
    return remaining;
}

// Answers 2 for the enemy side, 1 for the hero side and 0 when the selector matches nobody at
// present.
int ManagerBattleBuffer::targetSide(const SkillEffects& fx, const BaseSkillPackage& p) const {
    const int selector = p.n_skill_trigger_type;
    if (T::isEnemySide(selector)) {
        const auto monster = currentMonster(fx);
        if (!monster) {
            noteNoMonster(fx);
            return 0;
        }
        if (selector == T::ENEMY) return 2;
        const auto nature = monster->getNatureTypeNumber();
        // The selector numbers run in blocks: nature n is 13 + n, hero kind 3 + n and hero
        // attribute 7 + n. So kind 2 answers to selector 5 and attribute 3 to selector 10.
        return nature && 13 + *nature == selector ? 2 : 0;
    }
    const BaseGenerals* onStage = heroOnStage(fx);
    if (selector >= T::GENERALS_TYPE_SWORD && selector <= T::GENERALS_TYPE_BOW) {
        const int kind = onStage ? onStage->getType() : 0;
        return kind >= 1 && kind <= 4 && 3 + kind == selector ? 1 : 0;
    }
    if (selector >= T::GENERALS_ATTRIBUTE_EARTH && selector <= T::GENERALS_ATTRIBUTE_DARK) {
        const int attr = onStage ? onStage->getAttributeType() : 0;
        return attr >= 1 && attr <= 6 && 7 + attr == selector ? 1 : 0;
    }
    if (selector == T::GENERALS_CUR_OTHER) {
        for (const auto& h : fx.t_basegenerals)
            if (h && h.get() != onStage) return 1;
        return 0;
    }
    return 1;
}

bool ManagerBattleBuffer::counts(SkillEffects& fx, const BaseBuffer& b, const BaseGenerals* hero) const {
    const BaseSkillPackage& p = *b.baseSkillPackage;
    const int side = targetSide(fx, p);
    if (side == 0) return false;
    // A timed effect on the enemy goes on after its owner leaves the stage; the other cases still
    // ask for the owner when the package needs it in battle.
    if (side == 2 && p.n_continue_type == K::CONTINUE) return true;
    return isNeedGeneralsBattleOk(p, hero);
}

// The share of the hero side's total health that is gone: a total of 1000 with 600 left over the
// slots gives 0.4. Four slots at most are read, and the clamp keeps a sum above the total from
// giving a negative loss.
double ManagerBattleBuffer::heroSideLoss(const SkillEffects& fx) const {
    auto scene = fx.getBattleScene();
    if (!scene || !(scene->n_player_total_hp > 0)) return 0;
    double sum = 0;
    for (size_t i = 0; i < fx.t_basegenerals.size() && i < 4; ++i)
        if (fx.t_basegenerals[i]) sum += scene->getSlotHp(int(i) + 1);
    const double loss = 1 - sum / scene->n_player_total_hp;
    return std::isfinite(loss) ? std::clamp(loss, 0.0, 1.0) : 0;
}

// A query with a side effect: for multipliers and largest-value effects it spends the one-time
// value of this type, so a second call for the same use answers without it.
double ManagerBattleBuffer::getBufferValue(int effectType, const BaseGenerals* hero) {
    const Group group = groupOf(effectType);
    const double base = group == Group::Multiplier ? 1 : 0;
    auto fx = linked();
    if (!fx) return base;
    if (group == Group::None) return 0;
    double best = 0, sum = 0;
    bool on = false;
    for (int l : kWalkOrder) {
        for (const auto& b : t_buffer_list[size_t(l)]) {
            const BaseSkillPackage& p = *b->baseSkillPackage;
            if (p.n_effect_type != effectType || !counts(*fx, *b, hero)) continue;
            if (group == Group::Switch) {
                on = true;
                break;
            }
            double v = p.getEffectTypeValue1();
            // Factors are reduced to their part above 1. Multipliers 1.3 and 1.5 leave 0.5, so the
            // answer is 1.5 and not the product; health limits 1.25 and 1.5 add up to 0.75.
            if (group == Group::Multiplier || group == Group::HpLimitPercent) v -= 1;
            if (!std::isfinite(v)) continue;
            best = std::max(best, v);
            sum += v;
        }
        if (on) break;
    }
    // These groups return before the one-time value is looked up, so it stays unspent for them.
    if (group == Group::Switch) return on ? 1 : 0;
    if (group == Group::HpLimitPoint || group == Group::HpLimitPercent) return saturate(sum);
    if (effectType == E::GENERALS_AP_MULTIPLE_ADD) {
        // The loss-driven effect scales with missing health and competes with the plain
        // multipliers instead of adding: value 0.5 at a loss of 0.4 gives 0.2, which counts if
        // nothing larger is held.
        const double loss = heroSideLoss(*fx);
        if (loss > 0)
            for (int l : kWalkOrder)
                for (const auto& b : t_buffer_list[size_t(l)]) {
                    const BaseSkillPackage& p = *b->baseSkillPackage;
                    if (p.n_effect_type != E::PLAYER_HP_LOSS_PERCENT_AND_AP_MULTIPLE_ADD || !isNeedGeneralsBattleOk(p))
                        continue;
                    const double v = p.getEffectTypeValue1() * loss;
                    if (std::isfinite(v)) best = std::max(best, v);
                }
    }
    if (auto it = t_once_effect_value.find(effectType); it != t_once_effect_value.end()) {
        // The one-time value is added as it stands, without taking off 1: a best of 0.2 and a
        // stored 0.5 make a multiplier of 1.7.
        best += it->second;
        it->second = 0;
    }
    return saturate(base + best);
}

// A skill needs at least 1 energy however large the reductions: 5 less 2 is 3, 5 less 9 is 1.
double ManagerBattleBuffer::getEnergyMax(const BaseSkill& skill) {
    const double need = skill.getEnergyMax() - getBufferValue(E::GENERALS_SKILL_ENERGY_POINT_ADD);
    return std::isnan(need) ? 1 : std::max(1.0, saturate(need));
}

// Health 1000 with a limit buff of 1.25 and 50 points gives 1000 + 250 + 50 = 1300; the percentage
// applies to base health, not to the points. The result is rounded down.
double ManagerBattleBuffer::getGeneralsHp(const BaseGenerals* hero) {
    if (!hero) return 0;
    const double hp = hero->getHp();
    const double P = getBufferValue(E::PLAYER_HP_LIMIT_PERCENT_ADD, hero);
    const double Q = getBufferValue(E::PLAYER_HP_LIMIT_POINT_ADD, hero);
    return saturate(std::floor(hp + P * hp + Q));
}

std::vector<std::string> ManagerBattleBuffer::getEffectBuffIconNameList(int side) const {
    std::vector<std::string> out;
    for (const auto& b : allBuffers())
        if (b->baseSkillPackage->n_buff_pos_type == side && !b->baseSkillPackage->s_buff_icon.empty())
            out.push_back(b->baseSkillPackage->s_buff_icon);
    return out;
}

std::vector<ManagerBattleBuffer::BufferPtr> ManagerBattleBuffer::getBaseBuffListCur(int side) const {
    std::vector<BufferPtr> out;
    for (const auto& b : allBuffers())
        if (b->baseSkillPackage->n_buff_pos_type == side) out.push_back(b);
    return out;
}

// --- triggers, conditions and targets ---

void ManagerBattleBuffer::handleTriggerState(const std::vector<GeneralsPtr>& heroes, int state) {
    // Clearing precedes recording, so a state that breaks a run is itself the first entry of the
    // new history.
    const StateRule rule = ruleOf(state);
    forEachPackage(heroes, [&](BaseSkillPackage& p) {
        if (p.n_condition_type1 == C::CONTINUE) {
            if (rule.clearsContinue) p.clearTriggerEventState();
            if (rule.recorded) {
                // Newest first, as continueConditionHolds() reads it; the oldest entry falls off
                // at the cap.
                p.t_trigger_event_state.push_front(state);
                if (p.t_trigger_event_state.size() > kContinueHistoryMax) p.t_trigger_event_state.pop_back();
            }
        } else if (p.n_condition_type1 == C::DISCONTINUOUS) {
            if (rule.clearsDiscontinuous) p.clearTriggerEventState();
            if (rule.recorded) {
                auto& c = p.t_trigger_event_counts;
                c.any = true;
                c.weak += state == S::ATTACK_WEAK;
                c.heavy += state == S::ATTACK_HEAVY;
                c.riposte += state == S::RIPOSTE;
            }
        }
    });
}

void ManagerBattleBuffer::clearSkillTriggerState(const std::vector<GeneralsPtr>& heroes, int conditionType) {
    forEachPackage(heroes, [conditionType](BaseSkillPackage& p) {
        if (p.n_condition_type1 == conditionType) p.clearTriggerEventState();
    });
}

bool ManagerBattleBuffer::isTriggerEventTypeOk(int eventType, int state) {
    return isSkillTriggerEventArmedBy(eventType, state);
}

// A null hero means the one on stage; with nobody there a battle-bound package fails.
bool ManagerBattleBuffer::isNeedGeneralsBattleOk(const BaseSkillPackage& p, const BaseGenerals* hero) const {
    if (!p.b_need_battle) return true;
    if (!hero) {
        auto fx = skilleffects.lock();
        hero = fx ? heroOnStage(*fx) : nullptr;
    }
    return hero && hero->getId() == p.n_generals_id;
}

int ManagerBattleBuffer::discontinuousCount(const BaseSkillPackage& p) const {
    const auto& c = p.t_trigger_event_counts;
    switch (p.n_skill_trigger_event_type1) {
    case V::ATTACK:
    case V::ENEMY_HURT:
        return c.weak + c.heavy + c.riposte;
    case V::ATTACK_WEAK:
        return c.weak;
    case V::ATTACK_HEAVY:
        return c.heavy;
    case V::ATTACK_COMBO:
        // The combo comes from the shared battle flags, but reads as 0 until some state was
        // recorded since the last clearing.
        return c.any ? g_battleFlags.attackCombo : 0;
    default:
        return 0;
    }
}

// Matches the history backwards in time: the second event must be the most recent run, the first
// event the run before it. With heavy, weak, weak (newest first), weak twice and then heavy once
// holds: the heavy match ends at position 1 and the search for the weak ones starts there.
bool ManagerBattleBuffer::continueConditionHolds(const BaseSkillPackage& p) const {
    const auto& h = p.t_trigger_event_state;
    // A run of one event from position `from`, newest first: where it ends, or nothing.
    auto run = [&](int event, int count, size_t from) -> std::optional<size_t> {
        if (event == V::ATTACK_COMBO) {
            if (h.empty()) return count <= 0 ? std::optional<size_t>(from) : std::nullopt;
            return g_battleFlags.attackCombo >= count ? std::optional<size_t>(from) : std::nullopt;
        }
        int n = 0;
        if (n >= count) return from;
        for (size_t i = from; i < h.size(); ++i) {
            const int s = h[i];
            bool counted = false;
            switch (event) {
            case V::ATTACK:
            case V::ENEMY_HURT:
                counted = isAttackEntry(s);
                break;
            case V::ATTACK_WEAK:
                counted = s == S::ATTACK_WEAK;
                break;
            case V::ATTACK_HEAVY:
                counted = s == S::ATTACK_HEAVY;
                break;
            default:
                return std::nullopt; // counts nothing: the run never reaches its count
            }
            // For ENEMY_HURT other entries are stepped over; for the attack events they end the
            // run.
            if (counted) {
                if (++n >= count) return i + 1;
            } else if (event != V::ENEMY_HURT) {
                return std::nullopt; // another kind breaks a run of attacks
            }
        }
        return std::nullopt;
    };
    if (p.n_skill_trigger_event_type1 == 0) return false;
    size_t from = 0;
    if (p.n_skill_trigger_event_type2 != 0) {
        auto second = run(p.n_skill_trigger_event_type2, p.n_skill_trigger_event_type2_count, 0);
        if (!second) return false;
        from = *second;
    }
    return run(p.n_skill_trigger_event_type1, p.n_skill_trigger_event_type1_count, from).has_value();
}

// Tests the use limits, then the package's condition. A yes can consume what it rests on, such as
// the history or the stored hurt, so asking twice may give two answers. Use counts are read here
// but not raised.
bool ManagerBattleBuffer::isSkillConditionOk(SkillEffects& fx, BaseSkillPackage& p, std::optional<double> value) {
    auto scene = fx.getBattleScene();
    const double hp = scene ? scene->getCurHeroHp() : 0;
    const double maxHp = getGeneralsHp(heroInCurrentSlot(fx));
    const auto monster = currentMonster(fx);
    const BaseGenerals* onStage = heroOnStage(fx);

    if (p.b_need_battle && !(onStage && onStage->getId() == p.n_generals_id)) return false;
    if (p.n_level == 0) return false;
    // A limit of 0 means unlimited, here and for the per-round limit.
    if (p.n_available_count != 0 && p.n_battle_use_count >= p.n_available_count) return false;
    if (p.buff_cancel_type_parm != 0 && p.n_round_use_count >= p.buff_cancel_type_parm) return false;
    if (p.n_effect_type == E::ENEMY_SECKILL && !(scene && scene->b_battle_normal)) return false;

    const std::optional<double> P = p.getConditionValue1();
    const bool hasValue = value && std::isfinite(*value);
    switch (p.n_condition_type1) {
    case C::RANDOM:
        return P && isRandomInRange(*P);
    case C::BUF:
        for (const auto& b : allBuffers())
            if (b->baseSkillPackage->n_effect_type == E::ENEMY_HURT_POINT_POISONINT ||
                b->baseSkillPackage->n_effect_type == E::ENEMY_HURT_PERCENT_POISONINT)
                return true;
        return false;
    case C::HURT_VALUE: {
        if (!P || !hasValue) return false;
        // Hurt gathers over calls: with a threshold of 100, 60 is stored and answers no, then 50
        // makes 110 and answers yes. The store restarts at 0; the surplus 10 is not carried over.
        const double total = *value + p.n_hurt_value;
        if (total >= *P) {
            p.n_hurt_value = 0;
            return true;
        }
        p.n_hurt_value = saturate(total);
        return false;
    }
    case C::PLAYER_HP_LESS_VALUE:
        return P && hp <= *P;
    case C::PLAYER_HP_LESS_PERCENT:
        return P && maxHp > 0 && hp / maxHp <= *P;
    case C::PLAYER_HP_MORE_PERCENT:
        return P && maxHp > 0 && hp / maxHp >= *P;
    case C::ENEMY_HURT:
        return P && hasValue && *value >= *P;
    case C::UNCONDITIONAL:
    case C::PLAYER_HP_LOSS_PERCENT:
        return true;
    case C::CONTINUE:
        if (!continueConditionHolds(p)) return false;
        // Emptied on success, so the same hits cannot satisfy the condition twice.
        p.clearTriggerEventState();
        return true;
    case C::DISCONTINUOUS:
        if (discontinuousCount(p) < p.n_skill_trigger_event_type1_count) return false;
        p.clearTriggerEventState();
        return true;
    case C::GENERALS_ATTRIBUTE:
        return P && onStage && onStage->getAttributeType() == *P;
    case C::ENEMY_ATTRIBUTE: {
        if (!monster) {
            noteNoMonster(fx);
            return false;
        }
        const auto nature = monster->getNatureTypeNumber();
        return P && nature && *nature == *P;
    }
    case C::GENERALS_TYPE:
        return P && onStage && onStage->getType() == *P;
    default:
        return false;
    }
}

// Resolves a selector into targets plus the side, 1 for heroes or 2 for the enemy. Side 1 may come
// with an empty list, for instance when a battle-bound package's owner is off stage.
std::pair<SkillTargets, int> ManagerBattleBuffer::getTargetObjArrayAndObjType(SkillEffects& fx,
                                                                              const BaseSkillPackage& p,
                                                                              const BaseGenerals* hero) const {
    const int side = targetSide(fx, p);
    if (side == 0) return {{}, 0};
    const int selector = p.n_skill_trigger_type;
    if (side == 2) return {{SkillTarget{nullptr, currentMonster(fx)}}, 2};
    GeneralsPtr onStage;
    if (auto pl = fx.getPlayer()) onStage = pl->curGenerals;
    SkillTargets targets;
    if (selector == T::GENERALS_CUR) {
        if (onStage &&
            (!p.b_need_battle || (onStage->getId() == p.n_generals_id && (!hero || hero->getId() == p.n_generals_id))))
            targets.push_back({onStage, nullptr});
    } else if (selector == T::GENERALS_ALL) {
        if (onStage)
            for (const auto& h : fx.t_basegenerals)
                if (h) targets.push_back({h, nullptr});
    } else if (selector >= T::GENERALS_TYPE_SWORD && selector <= T::GENERALS_ATTRIBUTE_DARK) {
        // targetSide() has already matched kind or attribute against the hero on stage, so onStage
        // is set here.
        targets.push_back({onStage, nullptr});
    } else if (selector == T::GENERALS_CUR_OTHER) {
        for (const auto& h : fx.t_basegenerals)
            if (h && h != onStage) targets.push_back({h, nullptr});
    }
    return {targets, side};
}
