// The tutorial battle as a new player plays it, headless, from its first step to
// the hand-back (the guide's dialogs tapped, its arrows followed), reported as
// simulated seconds per wall second. Target: at least 200 times faster than real
// time, so that a run through the whole tutorial stays a test of seconds.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "GameGlobal.h"
#include "base/BaseGenerals.h"
#include "JsonConfig.h"
#include "game/BattleFlags.h"
#include "support/BattleHarness.h"
#include "support/ScriptedGuide.h"
#include "support/TutorialPlayer.h"

namespace {

void BM_TutorialBattleToTheHandBack(benchmark::State& state) {
    double simulated = 0, wall = 0;
    int lastStep = 0;
    for (auto _ : state) {
        testsupport::BattleHarnessOptions o;
        o.startServer = false;
        testsupport::BattleHarness h(o);
        auto& guide = testsupport::installScriptedGuide(1);
        g_battleFlags.updateGuide = true;
        if (!h.start(BattleStartData::fromJson(getJsonData(g_enum_n_json_file_name_id::BATTLE_GUIDE)))) {
            state.SkipWithError("the tutorial battle did not start");
            return;
        }
        const auto t0 = std::chrono::steady_clock::now();
        const auto run = testsupport::playTutorialBattle(*h.battle, guide, [&] { h.frames(1); });
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        simulated += run.frames / double(o.fps);
        lastStep = run.lastStep;
        g_managerguide.reset();
    }
    if (lastStep != testsupport::ScriptedGuide::kLastStep) {
        const std::string why = "the run stopped at step " + std::to_string(lastStep) + ", before the hand-back";
        state.SkipWithError(why.c_str());
    }
    state.counters["simulated_s"] = simulated / double(state.iterations());
    state.counters["sim_per_wall"] = wall > 0 ? simulated / wall : 0;
}
BENCHMARK(BM_TutorialBattleToTheHandBack)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
