// Arbitrary effect-package rows and skill levels as the server could send them, then a
// sequence of buff operations, trigger states, hero changes, monster deaths, shield blows,
// revives and frame steps through the buff engine. A heal tick's TREAT applies further
// packages from inside the tick walk. Nothing may crash, and the invariants hold: stacks
// within 0 and n_overlay_max, at most one tick per buff a frame, no shield below 0, every
// query a finite number.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/BaseGenerals.h"
#include "base/BaseMonster.h"
#include "base/BaseSkill.h"
#include "base/BaseSkillPackage.h"
#include "engine/Clock.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "game/BattleFlags.h"
#include "game/BattleStageSide.h"
#include "game/Enemy.h"
#include "game/Player.h"
#include "game/SkillEffects.h"
#include "game/SkillTriggerState.h"
#include "FuzzSupport.h"
#include "manager/ManagerBattleBuffer.h"

namespace {

using Json = engine::Json;

// Writes straight to stderr because the log sink is muted at start-up, then aborts so that the
// fuzzer keeps the input that broke the rule. Unlike assert, it also works in a build with NDEBUG.
void require(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "buff engine invariant broken: %s\n", what);
    std::abort();
}

using Bytes = fuzzsupport::ByteReader;

// A package parameter: the two named targets, nothing, or a figure.
Json parm(Bytes& in) {
    // Cases 4 and 5 both reach the default, so a figure has two of the six outcomes. "x" is a
    // string that is neither of the two target names.
    switch (in.pick(6)) {
    case 0:
        return "A";
    case 1:
        return "B";
    case 2:
        return nullptr;
    case 3:
        return "x";
    default:
        return in.number();
    }
}

// The draws happen in a fixed order from one byte stream. Adding, removing or moving a draw shifts
// the meaning of every later byte, so saved inputs would then build other rows.
Json packageRow(Bytes& in) {
    Json r = Json::object();
    r["effect_id"] = 1 + in.pick(6);
    r["need_battle"] = in.pick(2);
    r["trigger_type"] = in.pick(22);
    r["trigger_event_type1"] = in.pick(22);
    r["trigger_event_type_count1"] = in.pick(70);
    // The second draw is made only when the first gives 0, so rows use up differing amounts of
    // input.
    r["trigger_event_type2"] = in.pick(3) == 0 ? Json(in.pick(22)) : Json(nullptr);
    r["trigger_event_type_count2"] = in.pick(70);
    r["condition_type1"] = in.pick(16);
    r["condition_type_parm1"] = parm(in);
    r["available_count"] = in.pick(4);
    r["buff_cancel_type"] = in.pick(3);
    r["effect_type"] = in.pick(68);
    r["effect_value1"] = in.number();
    r["effect_step_value1"] = in.number();
    r["effect_value2"] = in.number();
    r["continue_type"] = in.pick(6);
    r["continue_time"] = parm(in);
    r["buff_interval_time"] = parm(in);
    // Three shapes come out of this: an explicit null, a number from 0 to 3, and no key at all
    // when the second draw is 0.
    if (in.pick(3) == 0)
        r["buff_type"] = nullptr;
    else if (in.pick(4) != 0)
        r["buff_type"] = in.pick(4);
    r["buff_priority"] = in.pick(4);
    static const Json overlays[] = {nullptr, 1, 2, 100, 7, -1};
    r["overlay_type"] = overlays[in.pick(6)];
    // Ranges from -1 to 3, so a row can carry a negative or zero stack limit.
    r["overlay_max"] = in.pick(5) - 1;
    r["buff_pos_type"] = in.pick(3);
    r["buff_icon"] = in.pick(2) ? "i" : "";
    return r;
}

// A minimal stage that answers HP questions from a plain array. Slots count from 1, so slot 3
// reads hp[2], and a slot outside 1 to 4 reads 0. The player is held weakly, so the stage does not
// keep it alive.
class FuzzStage : public BattleStageSide {
public:
    std::vector<double> hp = std::vector<double>(4, 0);
    std::weak_ptr<Player> player;
    double getCurHeroHp() const override {
        auto p = player.lock();
        return p ? getSlotHp(p->heroIndex) : 0;
    }
    double getSlotHp(int slot) const override { return slot >= 1 && slot <= 4 ? hp[size_t(slot - 1)] : 0; }
};

// Turns a heal into a possible re-entry: the overridden heal call may apply another package from
// the pool while the engine is still inside the call that healed.
class FuzzEffects : public SkillEffects {
public:
    std::vector<std::shared_ptr<BaseSkillPackage>>* pool = nullptr;
    Bytes* in = nullptr;
    int depth = 0;
    void addBufferHpAdd(const std::vector<std::shared_ptr<BaseGenerals>>&, double value, int) override {
        require(std::isfinite(value), "heal value");
        // Bounds the recursion: calls at depth 0, 1 and 2 may go on, so at most three applications
        // nest. The coin toss comes last, so input is drawn only when a package could really be
        // applied. Before pool is set, the null test returns without touching in.
        if (depth > 2 || !pool || pool->empty() || in->pick(2)) return;
        ++depth;
        applyPackage(*(*pool)[size_t(in->pick(int(pool->size())))]);
        --depth;
    }
    // Answer 2 replaces the conflicting buff and then stops at the next line like any other
    // non-zero answer. Only answer 0 goes on to the stacking test, and a new buff is added only if
    // the package did not stack on an existing one.
    void applyPackage(const BaseSkillPackage& p) {
        auto& buffs = ManagerBattleBuffer::getInstance();
        const auto m = buffs.isMutex(p);
        if (m.answer == 2) buffs.replaceBuffer(m.package, p);
        if (m.answer != 0) return;
        if (!buffs.isOverlay(p)) buffs.addBuffer(p, buffs.getTargetObjArrayAndObjType(*this, p).first);
    }
};

void checkBuffs() {
    for (const auto& b : ManagerBattleBuffer::getInstance().allBuffers()) {
        const BaseSkillPackage& p = *b->baseSkillPackage;
        // A negative limit counts as 0: with n_overlay_max at -1 the stack count must be exactly
        // 0.
        require(p.n_overlay_count >= 0 && p.n_overlay_count <= std::max(0, p.n_overlay_max), "stacks");
        require(p.n_invincible_value >= 0, "shield below 0");
        require(std::isfinite(b->n_start_time), "elapsed time");
    }
}

void checkQueries(SkillEffects& fx) {
    auto& buffs = ManagerBattleBuffer::getInstance();
    // Covers the same 0 to 67 that packageRow draws for effect_type; widen both together. Each
    // type is asked once without a hero and once for each hero present.
    for (int t = 0; t <= 67; ++t) {
        require(std::isfinite(buffs.getBufferValue(t)), "modifier");
        for (const auto& h : fx.t_basegenerals)
            if (h) require(std::isfinite(buffs.getBufferValue(t, h.get())), "modifier for a hero");
    }
    for (const auto& h : fx.t_basegenerals)
        if (h) {
            require(std::isfinite(buffs.getGeneralsHp(h)), "battle HP");
            for (const auto& s : h->t_baseskill)
                if (s) require(std::isfinite(buffs.getEnergyMax(*s)) && buffs.getEnergyMax(*s) >= 1, "energy");
        }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::setLogSink([](std::string_view) {});
    // A fixed clock keeps a replayed input from depending on the real time.
    engine::installClock(std::make_shared<engine::FakeClock>(1'767'225'600.0));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Bytes in{data, size};
    // The flags are global and outlive an input, so they are reset here and again at the end;
    // otherwise a crash could depend on the inputs run before it.
    g_battleFlags = BattleFlags{};
    auto fx = std::make_shared<FuzzEffects>();
    auto stage = std::make_shared<FuzzStage>();
    auto player = std::make_shared<Player>();
    auto enemy = std::make_shared<Enemy>();
    stage->player = player;
    player->skilleffects = fx;
    fx->in = &in;

    // The team: up to four heroes, each with one skill of a level the server could send.
    static const int levels[] = {0, 1, 5, 70, 1000000, -3};
    std::vector<std::shared_ptr<BaseSkillPackage>> pool;
    // Holds the skills that belong to no hero. Nothing else in this function owns them, so they
    // would be released at the end of their loop turn while pool still keeps their packages.
    std::vector<std::shared_ptr<BaseSkill>> keep;
    fx->t_basegenerals.assign(4, nullptr);
    for (int slot = 1; slot <= 4; ++slot) {
        // Leaves a null in the team, which is why the loops over heroes test each entry. All four
        // slots can stay empty.
        if (in.pick(4) == 0) continue;
        auto h = BaseGenerals::create();
        h->setId(10 + slot);
        h->enum_n_type = in.pick(6);
        h->enum_n_attribute_type = in.pick(8);
        h->setHp(in.number());
        // Drawn apart from the hero's own HP above, so the slot's current HP may exceed it.
        stage->hp[size_t(slot - 1)] = in.number();
        stage->n_player_total_hp += h->getHp();
        auto skill = BaseSkill::create();
        skill->setEnergyMax(in.number());
        const int packages = 1 + in.pick(3);
        for (int i = 0; i < packages; ++i) {
            auto p = skill->addPackage();
            p->initWithConfig(packageRow(in));
            // Hero ids are 11 to 14. One draw in three outcomes takes an id from 10 to 14 instead:
            // 10 matches no hero, and the others may name a teammate or an empty slot.
            p->n_generals_id = in.pick(3) ? h->getId() : 10 + in.pick(5);
            pool.push_back(p);
        }
        // Set after the packages exist, whereas the heroless rows below set the level first, so
        // both orders are run.
        skill->setLevel(levels[in.pick(6)]);
        h->t_baseskill[0] = skill;
        fx->t_basegenerals[size_t(slot - 1)] = h;
    }
    // Rows of no hero (a hired hero's, say), still fired through the engine.
    for (int i = in.pick(4); i > 0; --i) {
        auto skill = BaseSkill::create();
        skill->setLevel(levels[in.pick(6)]);
        auto p = skill->addPackage();
        p->initWithConfig(packageRow(in));
        p->n_generals_id = 10 + in.pick(5);
        pool.push_back(p);
        keep.push_back(skill);
    }
    for (int i = in.pick(4); i > 0; --i) {
        auto m = BaseMonster::create();
        static const char* natures[] = {"earth", "fire", "water", "wind", "light", "dark", "metal"};
        m->setNatureType(natures[in.pick(7)]);
        m->setHp(in.number());
        enemy->currentEnemy.push_back(m);
    }
    stage->t_monster_array = enemy->currentEnemy;
    enemy->setEnemyIndex(1);
    enemy->setMaxHp(enemy->currentEnemy.empty() ? 0 : enemy->currentEnemy[0]->getHp());
    stage->b_battle_normal = in.pick(2);
    player->holdWeapons = fx->t_basegenerals;
    fx->initVariable(player, enemy, stage, fx->t_basegenerals);
    fx->pool = &pool;

    auto& buffs = ManagerBattleBuffer::getInstance();
    buffs.init(fx);
    // Keeps the index and both hero pointers in step. Fielding an empty slot is allowed: heroIndex
    // then names it while the pointers are null.
    auto field = [&](int slot) {
        player->heroIndex = slot;
        player->curGenerals = player->weapon = slot >= 1 && slot <= 4 ? fx->t_basegenerals[size_t(slot - 1)] : nullptr;
    };
    field(1 + in.pick(4));

    for (int op = 0; op < 400 && in.n > 0; ++op) {
        switch (in.pick(12)) {
        case 0:
            if (!pool.empty()) fx->applyPackage(*pool[size_t(in.pick(int(pool.size())))]);
            break;
        case 1: {
            const int state = g_enum_n_skill_trigger_state::kValues[size_t(in.pick(20))];
            std::optional<double> value;
            if (in.pick(2)) value = in.number();
            buffs.handleTriggerState(fx->t_basegenerals, state);
            for (const auto& h : fx->t_basegenerals) {
                if (!h) continue;
                // The conditional yields a temporary copy of the package list, so the walk does
                // not depend on the skill's own vector staying unchanged while packages are
                // applied. A hero without a skill gives an empty list.
                for (const auto& p : h->t_baseskill[0] ? h->t_baseskill[0]->t_base_skill_page
                                                       : std::vector<std::shared_ptr<BaseSkillPackage>>{}) {
                    if (!ManagerBattleBuffer::isTriggerEventTypeOk(p->n_skill_trigger_event_type1, state)) continue;
                    if (!buffs.isSkillConditionOk(*fx, *p, value)) continue;
                    const auto [targets, side] = buffs.getTargetObjArrayAndObjType(*fx, *p);
                    if (side == 0 || targets.empty()) continue;
                    // Uses are counted only once event, condition and targets have all passed. A
                    // ONCE package then goes directly to addBufferOnce, skipping the conflict and
                    // stacking tests in applyPackage.
                    ++p->n_battle_use_count;
                    ++p->n_round_use_count;
                    if (p->n_continue_type == g_enum_n_skill_continued_type::ONCE)
                        buffs.addBufferOnce(*p);
                    else
                        fx->applyPackage(*p);
                }
            }
            break;
        }
        case 2: {
            // Slot and hero are saved before field overwrites them. Fielding the same slot again
            // is no change and removes nothing.
            const int previous = player->heroIndex;
            const auto leaving = player->curGenerals;
            field(1 + in.pick(4));
            if (leaving && previous != player->heroIndex) fx->removeBufferByType(2, leaving->getId());
            break;
        }
        case 3:
            fx->removeBufferByType(1);
            fx->resetRoundInfo();
            buffs.handleTriggerState(fx->t_basegenerals, g_enum_n_skill_trigger_state::ENEMY_DIE);
            // Repeated draws take the index past the monsters made above, of which there are at
            // most three.
            enemy->setEnemyIndex(enemy->getEnemyIndex() + 1);
            enemy->comeOnOver.reset();
            break;
        case 4: {
            static const float steps[] = {1.0f / 60, 1.0f / 30, 0.5f, 0.0f, 3.0f};
            const float dt = steps[in.pick(5)];
            std::map<const BaseBuffer*, int> before;
            // Shared copies keep removed buffs alive through the update. Otherwise a new buff
            // could be allocated at a freed address and be compared with the old one's count in
            // before.
            std::vector<std::shared_ptr<BaseBuffer>> alive = buffs.allBuffers();
            for (const auto& b : alive)
                before[b.get()] = b->baseSkillPackage->n_buf_continue_count;
            fx->update(dt);
            for (const auto& b : buffs.allBuffers()) {
                auto it = before.find(b.get());
                const int was = it == before.end() ? 0 : it->second;
                // A buff at 4 ticks may read at most 5 afterwards, even for the 3.0 step. One
                // added during the update has no earlier count, so it may read at most 1.
                require(b->baseSkillPackage->n_buf_continue_count <= was + 1 ||
                            b->baseSkillPackage->n_buf_continue_count <= 1,
                        "more than one tick a frame");
            }
            break;
        }
        case 5:
            checkQueries(*fx);
            break;
        case 6: {
            const double passed = buffs.getBufferValueAndHandle(
                g_enum_n_skill_effect_type::GENERALS_HURT_SHIELD_POINT_REDUCE, in.number());
            require(std::isfinite(passed), "shield pass");
            break;
        }
        case 7:
            buffs.removeBufferByType(0);
            break;
        case 8:
            if (in.pick(2))
                fx->pauseSkillTime();
            else
                fx->resetSkillTime();
            // The offset is from the fixed base, not from the current time, so the clock can also
            // go back: a draw of 4 followed by 1 moves it back by 3.
            engine::installClock(std::make_shared<engine::FakeClock>(1'767'225'600.0 + in.pick(5)));
            break;
        case 9: {
            const int k = in.pick(3);
            // Covers all three states: unset for 0, true for 1, false for 2.
            enemy->comeOnOver = k == 0 ? std::optional<bool>() : std::optional<bool>(k == 1);
            break;
        }
        case 10:
            g_battleFlags.attackCombo = in.pick(30);
            for (auto& hp : stage->hp)
                hp = in.pick(2) ? hp : in.number();
            break;
        default:
            // Restarts the engine with the same team, pool and enemy, so the packages come to it
            // already used.
            buffs.init(fx); // the next battle
            break;
        }
        checkBuffs();
    }
    checkQueries(*fx);
    // The manager is a singleton that outlives this call, while fx points at the locals in and
    // pool. It is detached here, after the last queries and before those locals go away.
    buffs.init(nullptr);
    g_battleFlags = BattleFlags{};
    return 0;
}
