// A frame of the duel scene drawn by the SDL window back end: the battle
// background, the hero and the monster figures, an effect and the damage digits,
// as the window test shows them. Needs an X display (run it under xvfb-run);
// without one it says so and measures nothing. Prints milliseconds per frame
// and the share of the 16.7 ms a frame has at 60 frames a second.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SdlBackend.h"
#include "game/BattleFlags.h"
#include "support/DuelStage.h"

using namespace testsupport;

namespace {

using Clock = std::chrono::steady_clock;

// What the duel looks like at its busiest: both figures moving, the guard's
// effect up, digits rising. The stage is driven into that moment first.
void BM_DuelFrameInAWindow(benchmark::State& state) {
    engine::setLogSink([](std::string_view) {});
    DuelStage stage;
    engine::SdlBackendOptions o;
    o.windowSize = {float(state.range(1)), float(state.range(1)) * 16 / 9};
    o.softwareRenderer = state.range(0) == 1;
    std::string why;
    auto backend = engine::SdlBackend::create(o, &why);
    if (!backend) {
        state.SkipWithError(("no window: " + why).c_str());
        return;
    }
    engine::Director::getInstance().setBackend(backend);
    stage.start();
    BattleDriver& d = *stage.driver;
    d.runUntil([] { return g_battleFlags.g_enemy_play_other_action; }, 5);
    d.defendNextStrike(0.3);
    d.runUntil([&] { return d.logged("guard"); }, 6);
    long long frames = 0;
    double wall = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        d.frame();
        wall += std::chrono::duration<double>(Clock::now() - t0).count();
        ++frames;
        // Keep the duel going: strike back now and then, guard the monster's blows.
        if (d.frameCount() % 20 == 0) d.press(HeroPress::Kind::Attack);
        if (d.frameCount() % 90 == 0) d.defendNextStrike(0.3);
    }
    const double ms = frames ? wall * 1e3 / double(frames) : 0;
    state.counters["ms_per_frame"] = ms;
    state.counters["share_of_16.7ms_%"] = ms / (1000.0 / 60.0) * 100;
    state.SetLabel(backend->rendererName());
    engine::setLogSink(nullptr);
}
// 1: SDL's software renderer (what the window tests use); 0: the renderer the game picks.
BENCHMARK(BM_DuelFrameInAWindow)->Args({0, 540})->Args({1, 540})->Args({0, 720})->Args({1, 720})->Iterations(600)->Unit(benchmark::kMillisecond);

// What any frame costs in the window before the scene draws anything: clearing, the copy
// to the window and presenting it. The duel's own drawing is the difference.
void BM_EmptyFrameInAWindow(benchmark::State& state) {
    engine::setLogSink([](std::string_view) {});
    engine::Director::getInstance().reset();
    engine::SdlBackendOptions o;
    o.windowSize = {float(state.range(1)), float(state.range(1)) * 16 / 9};
    o.softwareRenderer = state.range(0) == 1;
    std::string why;
    auto backend = engine::SdlBackend::create(o, &why);
    if (!backend) {
        state.SkipWithError(("no window: " + why).c_str());
        return;
    }
    engine::Director& director = engine::Director::getInstance();
    director.setBackend(backend);
    director.runWithScene(engine::Scene::create());
    long long frames = 0;
    double wall = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        director.mainLoop(1.0f / 60);
        wall += std::chrono::duration<double>(Clock::now() - t0).count();
        ++frames;
    }
    const double ms = frames ? wall * 1e3 / double(frames) : 0;
    state.counters["ms_per_frame"] = ms;
    state.counters["share_of_16.7ms_%"] = ms / (1000.0 / 60.0) * 100;
    state.SetLabel(backend->rendererName());
    director.reset();
    engine::setLogSink(nullptr);
}
BENCHMARK(BM_EmptyFrameInAWindow)->Args({0, 540})->Args({1, 540})->Args({0, 720})->Args({1, 720})->Iterations(600)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
