// The sweep result pop-up for ten sweeps of four goods each: every reward
// applied and the ten rows built from the row template with their figures (the
// goods icons come with the reveal's actions, which are not played). Prints its mean beside its share
// of the 16.7 ms frame ("frame_%"). Target: under 2 ms.
#include <benchmark/benchmark.h>

#include <chrono>

#include "UserData.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "manager/ManagerGood.h"
#include "manager/ManagerUserData.h"
#include "support/TestGame.h"
#include "ui/level/Sweeping.h"

namespace {

using engine::Json;
using velmora::test::TestGame;
using velmora::test::TestGameOptions;

constexpr double kFrameMs = 1000.0 / 60;

Json tenSweeps() {
    Json reply{{"status", 200}};
    for (int k = 1; k <= 10; ++k) {
        Json goods = Json::array();
        for (int id : {20113, 20114, 20120, 60001}) goods.push_back({{"propid", id}, {"num", 1}});
        reply[std::to_string(k)] = {
            {"award_list", goods}, {"extra_award", Json::array()}, {"gold_award", 70}, {"exp_award", 0}};
    }
    return reply;
}

void BM_ResultOfTenSweepsOfFourGoods(benchmark::State& state) {
    TestGame game(TestGameOptions{.startServer = false});
    ManagerUserData::getInstance();
    ManagerGood::getInstance();
    UserData::getInstance().setUserLevel(10);
    const Json reply = tenSweeps();
    auto stage = engine::Scene::create();
    std::chrono::duration<double, std::milli> total{0};
    for (auto _ : state) {
        UserData::getInstance().setUserGold(1000);
        const auto t0 = std::chrono::steady_clock::now();
        auto popup = Sweeping::create();
        engine::NodePtr layer = popup->showInfo(reply, 10);
        for (int k = 2; k <= 10; ++k) popup->showBattle(k, reply[std::to_string(k)]);
        benchmark::DoNotOptimize(layer.get());
        total += std::chrono::steady_clock::now() - t0;
        state.PauseTiming();
        stage->addChild(layer);
        layer->removeFromParent();
        state.ResumeTiming();
    }
    const double mean = total.count() / double(state.iterations());
    state.counters["mean_ms"] = mean;
    state.counters["frame_%"] = 100.0 * mean / kFrameMs;
}
BENCHMARK(BM_ResultOfTenSweepsOfFourGoods)->Unit(benchmark::kMillisecond);

} // namespace
BENCHMARK_MAIN();
