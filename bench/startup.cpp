// Figures for the start: reading every configuration table once, as the login load does
// (the tables of the time, through the game's search paths), and the start-up itself up to
// the first title frame, headless. The start-up's target is under 100 ms.
#include <benchmark/benchmark.h>

#include "GameGlobal.h"
#include "GameMain.h"
#include "JsonConfig.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/anim/ArmatureDataManager.h"
#include "support/TestGame.h"

namespace {

using velmora::test::TestGame;
using velmora::test::TestGameOptions;

void BM_ReadEveryConfigTable(benchmark::State& state) {
    TestGame game(TestGameOptions{.startServer = false}); // the game's root and search paths
    engine::setLogSink([](std::string_view) {});          // tables not there yet log each read
    size_t rows = 0;
    for (auto _ : state) {
        rows = 0;
        for (int id = 1; id <= g_enum_n_json_file_name_id::kCount; ++id) {
            engine::Json t = getJsonData(id);
            rows += t.size();
            benchmark::DoNotOptimize(t);
        }
    }
    state.counters["tables"] = g_enum_n_json_file_name_id::kCount;
    state.counters["rows"] = double(rows);
    engine::setLogSink(nullptr);
}
BENCHMARK(BM_ReadEveryConfigTable)->Unit(benchmark::kMillisecond);

// Cold each time: the title's animation files are read again, the file cache starts empty.
void BM_StartUpToFirstTitleFrame(benchmark::State& state) {
    TestGame game(TestGameOptions{.startServer = false, .boot = false});
    auto& director = engine::Director::getInstance();
    auto& armatures = engine::ArmatureDataManager::getInstance();
    for (auto _ : state) {
        state.PauseTiming();
        director.reset();
        armatures.removeArmatureFileInfo("res/Animation/fengmiandonghua/fengmiandonghua.ExportJson");
        armatures.removeArmatureFileInfo("click_to_start_the_game.ExportJson");
        state.ResumeTiming();
        startGame();
        director.mainLoop(1.0f / 60);
        benchmark::DoNotOptimize(director.getRunningScene());
    }
}
BENCHMARK(BM_StartUpToFirstTitleFrame)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
