// A battle as the player plays it: one whole battle frame mid-fight (the
// director's frame with the HUD's frame, the battle loop, both actors, the
// background and the skill system) with four heroes on the team; and a
// campaign battle of three monsters fought by autofight to its victory,
// headless, reported as simulated seconds per wall second. Targets: the frame
// under 0.2 ms (1.2 % of the 16.7 ms frame), the simulation at least 200 times
// faster than real time.
#include <benchmark/benchmark.h>

#include <chrono>

#include "base/BaseGenerals.h"
#include "game/BattleFlags.h"
#include "game/Enemy.h"
#include "game/Player.h"
#include "manager/ManagerWeapon.h"
#include "support/BattleHarness.h"

namespace {

using testsupport::BattleHarness;
using testsupport::BattleHarnessOptions;

std::shared_ptr<BattleStartData> fourHeroBattle() {
    auto data = BattleHarness::campaign({1001, 1004, 1007});
    data->friendHero = ManagerWeapon::getInstance().createGeneralsByNetData(
        engine::Json{{"heroid", 104},      {"grade", "white"},     {"star", 1},  {"level", 10},
                     {"exp", 0},           {"hp", 1100},           {"ap", 70},   {"dp", 30},
                     {"violence", 50},     {"health_recover", 20}, {"luck", 6},  {"magic_recover", 10},
                     {"skill_level", 1},   {"equip", engine::Json::object()}});
    return data;
}

void BM_BattleFrameMidFight(benchmark::State& state) {
    BattleHarnessOptions o;
    o.startServer = false;
    BattleHarness h(o);
    if (!h.start(fourHeroBattle()) || !h.runUntil([&] { return h.logged("engage 1"); }, 30)) {
        state.SkipWithError("the battle did not engage");
        return;
    }
    h.autofight(true);
    auto& b = *h.battle;
    for (auto _ : state) {
        // Neither side may end the fight while it is measured.
        b.monsterHp = 1e9;
        for (auto& hp : b.small_blood_value)
            if (hp > 0) hp = 1e9;
        h.game().frames(1);
    }
}
BENCHMARK(BM_BattleFrameMidFight)->Unit(benchmark::kMicrosecond);

void BM_AutofightCampaignToVictory(benchmark::State& state) {
    double simulated = 0, wall = 0;
    for (auto _ : state) {
        BattleHarnessOptions o;
        o.startServer = false;
        BattleHarness h(o);
        if (!h.start(fourHeroBattle())) {
            state.SkipWithError("the battle did not start");
            return;
        }
        h.autofight(true);
        const auto t0 = std::chrono::steady_clock::now();
        const double s0 = h.time();
        h.runUntil([&] { return h.logged("victory"); }, 600);
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        simulated += h.time() - s0;
    }
    state.counters["simulated_s"] = simulated / double(state.iterations());
    state.counters["sim_per_wall"] = wall > 0 ? simulated / wall : 0;
}
BENCHMARK(BM_AutofightCampaignToVictory)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
