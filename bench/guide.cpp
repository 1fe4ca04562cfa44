// The tutorial's two heaviest calls: a BUTTON step on a screen of 2,000 named
// widgets (the lock walk over all of them, the arrow and the text box), and a
// guide's finish that reports it and chains into the next guide's first step (a
// BUTTON step on the same screen). Each prints its share of the 16.7 ms frame;
// the target is under 0.5 ms (3 %) each.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "http/HttpJson.h"
#include "manager/ManagerGuide.h"
#include "support/TestGame.h"

namespace {

using velmora::test::TestGame;
using velmora::test::TestGameOptions;

constexpr double kFrameMs = 1000.0 / 60;

engine::ScenePtr bigScreen() {
    auto scene = engine::Scene::create();
    // 40 panels of 50 buttons, as a long list would hold them.
    for (int p = 0; p < 40; ++p) {
        auto panel = engine::ui::Widget::create();
        panel->setName("panel_" + std::to_string(p));
        for (int i = 0; i < 49; ++i) {
            auto b = engine::ui::Button::create();
            b->setName("item_" + std::to_string(p * 49 + i));
            b->setContentSize({60, 60});
            panel->addChild(b);
        }
        scene->addChild(panel);
    }
    return scene;
}

engine::Json buttonRow(int id, int step, int position, const std::string& name) {
    return {{"id", id},          {"step_index", step},  {"type", 1}, {"step_type", 2},
            {"complete_type", position - 1}, {"button_name", name}, {"button_index", 1},
            {"arrow_position_type", 2}, {"text", "点这里，开始战斗！"}};
}

void report(benchmark::State& state) {
    // Seconds per call over a hundredth of a frame: the call's share of the frame in per cent.
    state.counters["frame_share_pct"] =
        benchmark::Counter(kFrameMs / 1000.0 / 100.0, benchmark::Counter::Flags(benchmark::Counter::kIsIterationInvariantRate |
                                                                              benchmark::Counter::kInvert));
}

void BM_GuideButtonStep(benchmark::State& state) {
    TestGame game(TestGameOptions{.startServer = false});
    auto scene = bigScreen();
    ManagerGuide guide;
    guide.initRows({buttonRow(1001, 1, 1, "item_1500"), buttonRow(1001, 2, 1, "item_1959")});
    for (auto _ : state) {
        state.PauseTiming();
        guide.s_complete_value = "0";
        guide.initData(engine::Json{{"guide", "0"}});
        state.ResumeTiming();
        guide.nextGuideStep(scene.get());
    }
    report(state);
}
BENCHMARK(BM_GuideButtonStep)->Unit(benchmark::kMicrosecond);

void BM_GuideFinishChainsIntoTheNextGuide(benchmark::State& state) {
    TestGame game;
    setIpAndPort("127.0.0.1", game.server().ports().game);
    auto scene = bigScreen();
    ManagerGuide guide;
    guide.initRows({buttonRow(1001, 1, 1, "item_10"), buttonRow(2001, 1, 2, "item_1959")});
    for (auto _ : state) {
        state.PauseTiming();
        guide.initData(engine::Json{{"guide", "00"}});
        guide.nextGuideStep(scene.get()); // guide 1001 at its only step
        state.ResumeTiming();
        guide.nextGuideStep(scene.get()); // finish, report, chain into 2001's step 1
        state.PauseTiming();
        // The replies are not read; they must not pile up.
        game.settleHttp();
        state.ResumeTiming();
    }
    report(state);
}
BENCHMARK(BM_GuideFinishChainsIntoTheNextGuide)->Unit(benchmark::kMicrosecond)->Iterations(400);

} // namespace

BENCHMARK_MAIN();
