// Figures for a login: the CPU time of the seventeen load steps over a new
// player's login reply from the local server (the loading screen's pacing
// frames left out; the tables the battle decodes and warms before the steps are
// a figure of their own), and the peak resident memory once a player has come
// through the loading screen to home. Targets: under 50 ms, under 100 MB.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>

#include "GameGlobal.h"
#include "SceneSwitcher.h"
#include "engine/HttpClient.h"
#include "engine/Log.h"
#include "http/HttpApi.h"
#include "http/HttpJson.h"
#include "load/ClearLoginData.h"
#include "load/LoadLoginData.h"
#include "support/TestGame.h"

namespace {

using velmora::test::TestGame;

void settle(TestGame& game) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (engine::HttpClient::getInstance().pendingCount() > 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::microseconds(200));
        game.frames(1);
    }
}

// A new player's login reply, as the local server gives it.
engine::Json newPlayerReply(TestGame& game) {
    setIpAndPort("127.0.0.1", game.server().ports().game);
    engine::Json reply;
    auto ask = [&](int api, const engine::Json& fields) {
        sendFinlaHttpJson(
            api, fields, [&reply](bool, const engine::Json& r) { reply = r; }, false, false);
        settle(game);
    };
    ask(g_enum_http_api_id::REGISTER, {{"name", "bench01"}, {"pwd", "bench01"}});
    ask(g_enum_http_api_id::LOGIN, {{"name", "bench01"}, {"pwd", "bench01"}});
    return reply;
}

long long peakResidentKiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::stoll(line.substr(6));
    return 0;
}

void BM_SeventeenLoadSteps(benchmark::State& state) {
    TestGame game;
    engine::setLogSink([](std::string_view) {});
    const engine::Json reply = newPlayerReply(game);
    for (auto _ : state) {
        state.PauseTiming();
        clearLoginData();
        LoadStepList steps = loadLoginData(reply);
        state.ResumeTiming();
        for (const LoadStep& step : steps)
            step.run();
        state.PauseTiming();
        settle(game); // the sign-in request the player data step sent
        state.ResumeTiming();
    }
    state.counters["steps"] = double(kLoginLoadStepCount);
    state.counters["heroes"] = double(reply.value("heros", engine::Json::object()).size());
    clearLoginData();
    engine::setLogSink(nullptr);
}
BENCHMARK(BM_SeventeenLoadSteps)->Unit(benchmark::kMillisecond);

// What the login reply's callback does before the loading screen shows: the battle's tables, the warm-up.
void BM_LoadLoginDataBeforeTheSteps(benchmark::State& state) {
    TestGame game;
    engine::setLogSink([](std::string_view) {});
    const engine::Json reply = newPlayerReply(game);
    for (auto _ : state) {
        LoadStepList steps = loadLoginData(reply);
        benchmark::DoNotOptimize(steps);
    }
    engine::setLogSink(nullptr);
}
BENCHMARK(BM_LoadLoginDataBeforeTheSteps)->Unit(benchmark::kMillisecond);

// A whole login through the panel, the loading screen and on to home; the process's peak resident size after it.
void BM_PeakMemoryAfterLogin(benchmark::State& state) {
    for (auto _ : state) {
        TestGame game;
        engine::setLogSink([](std::string_view) {});
        game.runFor(2.1);
        game.run("tap touch_login");
        game.runFor(0.4);
        game.run("tap registration_bt_land");
        game.runFor(0.4);
        game.run("type TextField_zh_lan peak01\ntype TextField_mm_land peak01\ntype TextField_mm_land_1 peak01");
        game.run("tap registration_bt_land");
        settle(game);
        settle(game);
        game.frames(200);
        settle(game);
        if (GameGlobal::getInstance().getCurrentSceneId() != g_enum_scene_id::HOME_PAGE_SCENE)
            state.SkipWithError("the login did not reach home");
        engine::setLogSink(nullptr);
    }
    const double mib = double(peakResidentKiB()) / 1024.0;
    state.counters["peak_rss_MiB"] = mib;
    std::printf("peak resident memory after login: %.1f MiB\n", mib);
}
BENCHMARK(BM_PeakMemoryAfterLogin)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
