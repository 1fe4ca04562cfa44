// An activity screen's refill after a refresh of its limit info: the reply read,
// written into the scene data, and the tiles built again (the biographies' four,
// the most a screen has). Prints its mean beside its share of the 16.7 ms frame
// ("frame_%"). Target: under 1 ms.
#include <benchmark/benchmark.h>

#include <chrono>

#include "SceneSequence.h"
#include "UserData.h"
#include "engine/Director.h"
#include "engine/HttpClient.h"
#include "http/HttpJson.h"
#include "manager/ManagerGood.h"
#include "manager/ManagerUserData.h"
#include "support/TestGame.h"
#include "ui/level/ActivityArea.h"

namespace {

using engine::Json;
using velmora::test::TestGame;
using velmora::test::TestGameOptions;

constexpr double kFrameMs = 1000.0 / 60;

void BM_ActivityRefillAfterRefresh(benchmark::State& state) {
    TestGame game(TestGameOptions{.startServer = false});
    g_scenesequence = SceneSequence::getInstance();
    ManagerUserData::getInstance();
    ManagerGood::getInstance();
    UserData::getInstance().setUserLevel(30);
    // Due again at once, so that every round asks and refills.
    const Json time{{"week", 5}, {"openTime", 0}, {"201", {{"sum", 1}}}, {"202", {{"sum", 5}}}};
    const std::string text = Json{{"status", 200}, {"time", time}}.dump();
    setIpAndPort("127.0.0.1", 1); // the responder answers; no server is asked
    engine::HttpClient::getInstance().setResponder(
        [text](const std::string&, const std::string&) { return engine::HttpResponse{true, 200, text, ""}; });
    auto data = std::make_shared<ActivitySceneData>();
    data->mode = 2;
    data->limitCountNum = 5;
    data->limit = ActivityLimitInfo::fromJson(time, 0);
    auto screen = Biographies::create(SceneValue(data));
    engine::Director::getInstance().replaceScene(screen->getScene());
    game.frames(2);

    std::chrono::duration<double, std::milli> total{0};
    long long refills = 0;
    for (auto _ : state) {
        const engine::ui::Widget* before = screen->tileWidget(0).get();
        screen->updateLimitInfo();
        const auto t0 = std::chrono::steady_clock::now();
        engine::HttpClient::getInstance().poll(); // the reply's completion: the refill
        total += std::chrono::steady_clock::now() - t0;
        refills += screen->tileWidget(0).get() != before;
    }
    const double mean = total.count() / double(state.iterations());
    state.counters["mean_ms"] = mean;
    state.counters["frame_%"] = 100.0 * mean / kFrameMs;
    state.counters["tiles"] = double(screen->tiles().size());
    // Every round must have rebuilt the tiles, or the figure is of something else.
    state.counters["refilled_%"] = 100.0 * double(refills) / double(state.iterations());
    engine::HttpClient::getInstance().setResponder(nullptr);
    ManagerGood::clear();
    ManagerUserData::clear();
    SceneSequence::clear();
}
BENCHMARK(BM_ActivityRefillAfterRefresh)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
