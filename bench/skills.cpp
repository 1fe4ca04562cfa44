// The skill dispatcher's cost. BM_HitFrameReports: the four reports of a hero's hit frame
// (ATTACK_2, CRIT, ENEMY_HURT, ATTACK_HEAVY_ENEMY_HURT) plus one DEF report, for a team of
// four heroes holding 48 packages with 40 active buffs; the target is under 100 us
// (0.6 % of the 16.7 ms frame). BM_ScriptedBattle: a whole battle with the shipped skills
// simulated headless (heroes 107, 108, 109 and 112 against a wave of five monsters,
// attacking and defending); the target is at least 1,000 simulated seconds per wall second.
#include <benchmark/benchmark.h>

#include <chrono>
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
#include "manager/ManagerBattleBuffer.h"
#include "support/SkillBattle.h"

namespace {
namespace S = g_enum_n_skill_trigger_state;

// Answers hit-point queries with constants, so no iteration changes what the next one reads: 800
// of the 1000 points each hero gets below, and for the monster the same 1e9 that Team gives it.
class Stage : public BattleStageSide {
public:
    double getCurHeroHp() const override { return 800; }
    double getSlotHp(int) const override { return 800; }
    double getMonsterHp() const override { return 1e9; }
};

// The objects a report passes through, wired together by the constructor. `keep` holds the skills
// of the forty extra buffs for as long as the Team lives, because the loop's own pointers to them
// end with each pass.
struct Team {
    std::shared_ptr<SkillEffects> fx = SkillEffects::create();
    std::shared_ptr<Stage> stage = std::make_shared<Stage>();
    std::shared_ptr<Player> player = std::make_shared<Player>();
    std::shared_ptr<Enemy> enemy = std::make_shared<Enemy>();
    std::vector<std::shared_ptr<BaseSkill>> keep;

    // Builds one package's configuration. The arguments from `id` to `condition` are all ints, so
    // two swapped ones still compile: `selector` lands in trigger_type and `cont` in
    // continue_type.
    static engine::Json row(int id, int event, int effect, int selector, int cont, int condition, double parm) {
        return {{"effect_id", id},          {"need_battle", 0},          {"trigger_type", selector},
                {"trigger_event_type1", event}, {"condition_type1", condition}, {"condition_type_parm1", parm},
                {"effect_type", effect},    {"effect_value1", 0.1},      {"continue_type", cont},
                {"continue_time", 1e9},     {"buff_interval_time", 0.05}, {"buff_type", nullptr},
                {"buff_pos_type", 2},       {"buff_icon", "buff"}};
    }

    Team() {
        engine::setLogSink([](std::string_view) {});
        // Nothing in the benchmark moves this clock on.
        engine::installClock(std::make_shared<engine::FakeClock>(1'767'225'600.0));
        std::vector<GeneralsPtr> heroes;
        // Per hero, 4 skills of 3 packages: those that answer a hit frame give entries (53, 61, 62)
        // or keep counts (HURT_VALUE), and the rest wait for other states, as a real team's do.
        static const int events[] = {20, 6, 5, 19, 9, 7, 10, 2, 3, 15, 11, 12};
        // Paired by index with events[]: index 0 joins event 20 to effect 61. Both tables need
        // twelve entries, the range of `j` below.
        static const int effects[] = {61, 62, 53, 13, 42, 37, 55, 35, 9, 12, 30, 8};
        int id = 1;
        for (int slot = 1; slot <= 4; ++slot) {
            auto h = BaseGenerals::create();
            h->setId(100 + slot);
            h->setHp(1000);
            h->setIsAlive(true);
            for (int k = 0; k < 4; ++k) {
                auto skill = BaseSkill::create();
                skill->setLevel(5);
                skill->setEnergyMax(1000);
                for (int i = 0; i < 3; ++i) {
                    // With k up to 3 and i up to 2 this runs from 0 to 11, so each hero gets every
                    // pair once; skill k = 1 takes indexes 3, 4 and 5, that is events 19, 9 and 7.
                    const int j = (k * 3 + i) % 12;
                    auto p = skill->addPackage();
                    // True for indexes 0 to 2, so the three entry packages all sit in a hero's
                    // first skill: 12 of the team's 48.
                    const bool entry = effects[j] == 61 || effects[j] == 62 || effects[j] == 53;
                    p->initWithConfig(row(id++, events[j], effects[j], entry ? 2 : 1, entry ? 1 : 2,
                                          entry ? 8 : 3, 1e12));
                    p->n_generals_id = h->getId();
                }
                h->t_baseskill[size_t(k)] = skill;
            }
            heroes.push_back(h);
        }
        auto m = BaseMonster::create();
        m->setNatureType("fire");
        m->setHp(1e9);
        enemy->currentEnemy = {m};
        enemy->setEnemyIndex(1);
        enemy->setMaxHp(1e9);
        enemy->comeOnOver = false;
        stage->t_monster_array = {m};
        // The four heroes' 1000 points each; change it together with setHp above.
        stage->n_player_total_hp = 4000;
        player->holdWeapons = heroes;
        // Counts from 1, while the vector counts from 0: index 1 goes with heroes[0].
        player->heroIndex = 1;
        player->curGenerals = player->weapon = heroes[0];
        player->setHeroMaxHp(1000);
        player->skilleffects = fx;
        fx->t_basegenerals = heroes;
        fx->initVariable(player, enemy, stage, heroes);
        // One instance serves the whole process, and the library may call the benchmark function
        // several times while it settles the iteration count, so each new Team has to hand in its
        // own effects object.
        auto& buffs = ManagerBattleBuffer::getInstance();
        buffs.init(fx);
        fx->initWeapon(nullptr);
        // Forty modifier buffs standing in the lists.
        for (int i = 0; i < 40; ++i) {
            auto skill = BaseSkill::create();
            skill->setLevel(10);
            auto p = skill->addPackage();
            // Ids start at 1000, clear of the 1 to 48 used above. Effects run from 1 to 28 and
            // then repeat from 1 to 12; i = 29 gives effect 2, selector 2 and continue type 4.
            p->initWithConfig(row(1000 + i, 15, 1 + i % 28, i % 2 ? 2 : 1, 2 + i % 3, 8, 0));
            keep.push_back(skill);
            // Adds the buff directly, without a trigger report, to the targets looked up for its
            // package.
            buffs.addBuffer(*p, buffs.getTargetObjArrayAndObjType(*fx, *p).first);
        }
    }
};

void BM_HitFrameReports(benchmark::State& state) {
    // Built ahead of the loop, so the set-up stays out of the measured time.
    Team t;
    size_t entries = 0;
    for (auto _ : state) {
        entries += t.fx->setSkillTriggerState(S::ATTACK_2).size();
        entries += t.fx->setSkillTriggerState(S::CRIT).size();
        entries += t.fx->setSkillTriggerState(S::ENEMY_HURT, 120.0).size();
        entries += t.fx->setSkillTriggerState(S::ATTACK_HEAVY_ENEMY_HURT).size();
        entries += t.fx->setSkillTriggerState(S::DEF).size();
        benchmark::DoNotOptimize(entries);
    }
    // Read after the loop, so it shows how many buffs stand at the end of the run, not how many
    // were added.
    state.counters["buffs"] = double(ManagerBattleBuffer::getInstance().allBuffers().size());
    state.counters["entries_per_frame"] = double(entries) / double(state.iterations());
}
BENCHMARK(BM_HitFrameReports)->Unit(benchmark::kMicrosecond);

// The battle is set up inside the loop, so the reported milliseconds include it, while `wall`
// covers the frames alone.
void BM_ScriptedBattle(benchmark::State& state) {
    double simulated = 0, wall = 0;
    for (auto _ : state) {
        testsupport::SkillBattle b;
        std::string why;
        b.setTeam({{107, 5}, {108, 5}, {109, 5}, {112, 5}}, why);
        b.setMonsters({1001, 1002, 1009, 1024, 1101}, why);
        b.start(why);
        b.attackEvery(0.5);
        b.defendBefore(0.3);
        const auto t0 = std::chrono::steady_clock::now();
        // Stops at 120 simulated seconds if neither side has ended the battle by then.
        while (b.time() < 120 && !b.driver->over())
            b.frame();
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        simulated += b.time();
        benchmark::DoNotOptimize(b.driver->events.size());
    }
    // A ratio of sums, so longer battles weigh more: 120 s in 0.1 s and 60 s in 0.05 s give 180 /
    // 0.15 = 1200.
    state.counters["simulated_s_per_wall_s"] = simulated / wall;
}
BENCHMARK(BM_ScriptedBattle)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
