// Frame cost of the animation runtimes: many skeletons and armatures in one
// scene, each looping with events, driven through the director's frame loop.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "engine/Director.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/anim/Armature.h"
#include "engine/anim/ArmatureDataManager.h"
#include "engine/anim/SkeletonAnimation.h"

namespace {

// The process id in the file name keeps two runs at once from overwriting each other's
// descriptors. The stream is a temporary that closes at the end of its statement, so the text is
// fully written before the path is returned. The caller removes the file.
std::string writeDescriptor(const std::string& name, const engine::Json& j) {
    auto path = std::filesystem::temp_directory_path() / ("velmora-bench-" + std::to_string(::getpid()) + "-" + name);
    std::ofstream(path) << j.dump();
    return path.string();
}

// Builds bones "a" to "h", each with a track that starts and ends at (0, 0), so the 0.5 s loop
// closes without a jump.
engine::Json skeletonDescriptor() {
    engine::Json bones = engine::Json::array();
    engine::Json tracks = engine::Json::object();
    for (int b = 0; b < 8; ++b) {
        const std::string bone = std::string(1, static_cast<char>('a' + b));
        bones.push_back({{"name", bone}});
        tracks[bone] = {{{"time", 0}, {"x", 0}, {"y", 0}},
                        {{"time", 0.25}, {"x", 5}, {"y", 9}},
                        {{"time", 0.5}, {"x", 0}, {"y", 0}}};
    }
    engine::Json events = engine::Json::array();
    // Events "p" to "s" fall at 0, 0.1, 0.2 and 0.3 s, all inside the 0.5 s duration. One loop is
    // about 30 frames of 1/60 s, so a skeleton adds roughly 4/30 of an event to each frame.
    for (int e = 0; e < 4; ++e)
        events.push_back({{"name", std::string(1, static_cast<char>('p' + e))}, {"time", 0.1 * e}});
    return {{"bones", bones},
            {"boundingBox", {{"x", -50}, {"y", 0}, {"w", 100}, {"h", 200}}},
            {"animations", {{"loop", {{"duration", 0.5}, {"events", events}, {"bones", tracks}}}}}};
}

void BM_AnimationFrame(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    engine::setLogSink([](std::string_view) {}); // the placeholder notes for the missing atlas, once per node
    auto& director = engine::Director::getInstance();
    director.reset();
    // Drawing is switched off so that the figure covers the frame loop and the animation alone.
    director.setRenderEnabled(false);
    auto scene = engine::Scene::create();
    director.runWithScene(scene);

    const std::string skel = writeDescriptor("bench.skel.json", skeletonDescriptor());
    const std::string arm = writeDescriptor(
        "bench_arm.ExportJson",
        {{"name", "bench_arm"},
         {"boundingBox", {{"x", 0}, {"y", 0}, {"w", 10}, {"h", 10}}},
         {"movements", {{"m", {{"frames", 30}, {"loop", true}, {"frameEvents", {{{"name", "f"}, {"frame", 10}}}}}}}}});
    // The armatures below are created by name, not by path, so the descriptor must be registered
    // first, and its "name" must match the one passed to create.
    engine::ArmatureDataManager::getInstance().addArmatureFileInfo(arm);

    // The listeners hold a reference to this local, so no frame may run these nodes once the
    // function has returned.
    long events = 0;
    for (int i = 0; i < count; ++i) {
        auto s = engine::SkeletonAnimation::createWithFile(skel, "", 1);
        s->setEventListener([&events](int, const std::string&, const engine::SkeletonAnimation::Event&) { ++events; });
        s->setAnimation(0, "loop", true);
        scene->addChild(s);
        auto a = engine::Armature::create("bench_arm");
        a->getAnimation().setFrameEventCallFunc([&events](engine::Bone*, const std::string&, int, int) { ++events; });
        a->getAnimation().play("m");
        scene->addChild(a);
    }
    // The step is fixed, so the events per frame do not depend on how fast the machine runs.
    for (auto _ : state)
        director.mainLoop(1.0f / 60);
    // Each round above added one skeleton and one armature: an argument of 500 means 1000 nodes.
    state.counters["nodes"] = 2.0 * count;
    state.counters["events/frame"] = static_cast<double>(events) / static_cast<double>(state.iterations());
    director.reset();
    std::filesystem::remove(skel);
    std::filesystem::remove(arm);
    engine::setLogSink(nullptr);
}

BENCHMARK(BM_AnimationFrame)->Arg(10)->Arg(100)->Arg(500)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
