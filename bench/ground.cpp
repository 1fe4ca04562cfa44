// The battle background's tile extension over a whole boss run: the six legs'
// extensions of every layer (sprites made, masks looked up, actions started),
// from a freshly built background of a shipped scene. Prints figures only.
#include <benchmark/benchmark.h>

#include "LoadGameData.h"
#include "engine/Backend.h"
#include "engine/Director.h"
#include "layer/BattleGround.h"
#include "load/LoadLoginData.h"
#include "platform/NativeUtil.h"
#include "support/BattleDriver.h"

namespace {

void setUp() {
    static bool done = false;
    if (done) return;
    done = true;
    testsupport::useGameData();
    engine::Director::getInstance().reset();
    engine::Director::getInstance().setBackend(std::make_shared<engine::HeadlessBackend>());
    engine::Director::getInstance().runWithScene(engine::Scene::create());
    g_nativeutil = NativeUtil::create();
    allScene = LoadGameData::getAllScenes();
}

// The boss run's legs as its extension sees them: the distances, and the container
// already moved by the legs before.
void BM_BossRunTileExtension(benchmark::State& state) {
    setUp();
    const float legs[6] = {1600, 2400, 4500, 720, 0, -200};
    size_t tiles = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto ground = BattleGround::create("battle_bg_1");
        state.ResumeTiming();
        float moved = 0;
        for (float d : legs) {
            ground->run(0.01f, d, std::nullopt, nullptr);
            ground->getParallaxNode()->stopAllActions();
            ground->getFgLayer()->stopAllActions();
            moved += d;
            ground->getParallaxNode()->setPositionX(-moved);
            ground->getFgLayer()->setPositionX(-moved * 1.2f);
        }
        state.PauseTiming();
        tiles = 0;
        for (const auto& rec : ground->getLayerManagerArray()) tiles += rec.spriteArray.size();
        ground.reset();
        state.ResumeTiming();
    }
    state.counters["tiles"] = double(tiles);
}
BENCHMARK(BM_BossRunTileExtension)->Unit(benchmark::kMicrosecond);

// One leg's extension alone, the first leg of a run to the next monster.
void BM_FirstLegExtension(benchmark::State& state) {
    setUp();
    for (auto _ : state) {
        state.PauseTiming();
        auto ground = BattleGround::create("battle_bg_1");
        state.ResumeTiming();
        ground->run(2, 1600, std::nullopt, nullptr);
        state.PauseTiming();
        ground->getParallaxNode()->stopAllActions();
        ground->getFgLayer()->stopAllActions();
        ground.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FirstLegExtension)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
