// The result scene of a won battle, as the switch frame builds it: four hero rows
// (the first three levels up, the others one) and twelve merged goods of every
// kind, the fragments and souls cut by the goods mask; and the scene's per-frame
// update of the rows' bars while they climb (the count-ups run every 0.1 s, not
// every frame). Targets: the build under 8 ms (half the 16.7 ms frame), the
// per-frame update under 50 us.
#include <benchmark/benchmark.h>

#include "GameGlobal.h"
#include "manager/ManagerGood.h"
#include "manager/ManagerUserData.h"
#include "manager/ManagerWeapon.h"
#include "scene/BattleResultSample.h"
#include "support/TestGame.h"
#include "ui/battle/BattleResult.h"

namespace {

using velmora::test::TestGame;
using velmora::test::TestGameOptions;

struct Home {
    Home() : game(TestGameOptions{.startServer = false}) {
        ManagerGood::getInstance();
        ManagerUserData::getInstance();
        ManagerWeapon::getInstance();
        GameGlobal::getInstance().setCurrentScene(g_enum_scene_id::HOME_PAGE_SCENE);
        game.frames(1);
    }
    ~Home() {
        ManagerGood::clear();
        ManagerUserData::clear();
        ManagerWeapon::clear();
    }
    TestGame game;
};

void BM_ResultBuild(benchmark::State& state) {
    Home home;
    size_t goods = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto data = sampleBattleResult({101, 102, 103, 104}, 12);
        state.ResumeTiming();
        auto result = BattleResult::create(data);
        benchmark::DoNotOptimize(result->getScene());
        goods = result->getMergedGoods().size();
    }
    state.counters["goods"] = double(goods);
}
BENCHMARK(BM_ResultBuild)->Unit(benchmark::kMillisecond);

void BM_ResultBarsFrame(benchmark::State& state) {
    Home home;
    std::shared_ptr<BattleResult> result;
    int frame = 0;
    for (auto _ : state) {
        // A fresh scene every 300 frames, so that the bars are always climbing through their levels.
        if (frame++ % 300 == 0) {
            state.PauseTiming();
            result = BattleResult::create(sampleBattleResult({101, 102, 103, 104}, 12));
            state.ResumeTiming();
        }
        result->updateBars();
    }
    state.counters["rows"] = double(result ? result->getRows().size() : 0);
}
BENCHMARK(BM_ResultBarsFrame)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
