// One headless frame of a busy scene: input, 200 timers, 500 running actions and
// the draw walk of 2,000 nodes into the null renderer.
#include <benchmark/benchmark.h>

#include <chrono>

#include "engine/Action.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Sprite.h"

using namespace engine;

namespace {

// Measures one director step on a scene whose load is fixed by construction. busyScene builds a
// two-level tree and spreads actions and timers over it by index; the benchmark steps it once to
// start the actions and then times single steps of 1/60 s. The timers hold a reference to the
// caller's counter, so that counter must outlive the scene.
ScenePtr busyScene(int& timerFirings) {
    auto scene = Scene::create();
    constexpr int kGroups = 40, kPerGroup = 49; // 40 + 40 * 49 = 2,000 nodes
    // Each group is followed by its 49 children, so group g sits at index 50 * g.
    std::vector<NodePtr> all;
    for (int g = 0; g < kGroups; ++g) {
        auto group = Node::create();
        group->setPosition(float(g % 8) * 90, float(g / 8) * 250);
        scene->addChild(group);
        all.push_back(group);
        for (int i = 0; i < kPerGroup; ++i) {
            NodePtr n;
            switch (i % 3) {
            case 0:
                n = Node::create();
                break;
            case 1:
                n = Sprite::create("bench/missing.png");
                break;
            default:
                n = Label::create("第 " + std::to_string(i) + " 行", "", 20);
                break;
            }
            n->setPosition(float(i % 7) * 12, float(i / 7) * 30);
            group->addChild(n);
            all.push_back(n);
        }
    }
    // Index a * 4 runs from 0 to 1996, so 500 different nodes get one action each. A round lasts
    // 1.9 s; its moves cancel out and the opacity ends at 255, so nodes do not drift however long
    // the run.
    for (int a = 0; a < 500; ++a) {
        auto seq = Sequence::create(MoveBy::create(0.5f, {10, 0}), RotateBy::create(0.3f, 45), FadeTo::create(0.4f, 80),
                                    MoveBy::create(0.5f, {-10, 0}), FadeTo::create(0.2f, 255));
        all[size_t(a * 4) % all.size()]->runAction(RepeatForever::create(seq));
    }
    // Indices 1, 11 and so on to 1991 are 200 different children, never a group; the intervals run
    // from 0.05 to 0.14 s, which spreads the firings over frames.
    for (int t = 0; t < 200; ++t)
        all[size_t(t * 10 + 1) % all.size()]->schedule([&timerFirings](float) { ++timerFirings; },
                                                       0.05f + float(t % 10) * 0.01f, "bench");
    return scene;
}

void BM_HeadlessFrame(benchmark::State& state) {
    Director& d = Director::getInstance();
    d.reset();
    int firings = 0;
    d.runWithScene(busyScene(firings));
    d.mainLoop(1.0f / 60); // first step of every action
    double totalUs = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        d.mainLoop(1.0f / 60);
        totalUs += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
    }
    double perFrame = totalUs / double(state.iterations());
    state.counters["us_per_frame"] = perFrame;
    state.counters["of_16.7ms_budget"] = perFrame / 16667.0;
    state.counters["actions"] = double(d.getActionManager().totalActions());
    state.counters["timers"] = double(d.getScheduler().timerCount());
    benchmark::DoNotOptimize(firings);
    // Resets the director while firings, which the timers refer to, still exists.
    d.reset();
}
BENCHMARK(BM_HeadlessFrame)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
