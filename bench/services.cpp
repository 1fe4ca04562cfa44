// Figures for the engine's small services: file lookups (asked every frame), settings writes (each one reaches
// the disk), parsing a server-sized reply.
#include "engine/AudioEngine.h"
#include "engine/FileUtils.h"
#include "engine/Json.h"
#include "engine/UserDefault.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// A scratch tree: three search folders, the file only in the last one.
struct Tree {
    fs::path root;
    Tree() {
        // mkdtemp overwrites the six X's in place, so it needs a writable string, and each run
        // gets a directory of its own. Without one no figure would mean anything, hence the abort.
        std::string pattern = (fs::temp_directory_path() / "velmora-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        root = pattern;
        for (const char* dir : {"ui", "image", "sound"})
            fs::create_directories(root / dir);
        // The temporary stream closes at the end of the statement, so the file is complete before
        // any lookup.
        std::ofstream(root / "sound" / "hit.wav") << "x";
        engine::FileUtils& fu = engine::FileUtils::getInstance();
        fu.setRootDir(root.string());
        fu.setSearchPaths({"ui", "image", "sound/"});
    }
    // The shared FileUtils is reset first, so it no longer points into the tree when the files go.
    // The error_code form of remove_all reports a failure through ec instead of throwing, which in
    // a destructor would end the program.
    ~Tree() {
        engine::FileUtils::getInstance().setSearchPaths({});
        engine::FileUtils::getInstance().setRootDir("");
        std::error_code ec;
        fs::remove_all(root, ec);
    }
};

// Only the first pass has to search the folders; the later ones ask for the same name again with
// the cache left alone.
void BM_FullPathCachedHit(benchmark::State& state) {
    Tree tree;
    engine::FileUtils& fu = engine::FileUtils::getInstance();
    for (auto _ : state)
        benchmark::DoNotOptimize(fu.fullPathForFilename("hit.wav"));
}
BENCHMARK(BM_FullPathCachedHit);

void BM_FullPathUncachedHit(benchmark::State& state) {
    Tree tree;
    engine::FileUtils& fu = engine::FileUtils::getInstance();
    for (auto _ : state) {
        // Emptying the cache makes each lookup walk ui and image before it finds the file in
        // sound. The purge itself is part of the measured time.
        fu.purgeCachedEntries();
        benchmark::DoNotOptimize(fu.fullPathForFilename("hit.wav"));
    }
}
BENCHMARK(BM_FullPathUncachedHit);

// Nothing is purged between passes, so this is the cost of asking repeatedly for the same absent
// name.
void BM_FullPathMiss(benchmark::State& state) {
    Tree tree;
    engine::FileUtils& fu = engine::FileUtils::getInstance();
    for (auto _ : state)
        benchmark::DoNotOptimize(fu.fullPathForFilename("missing.png"));
}
BENCHMARK(BM_FullPathMiss);

void BM_UserDefaultSet(benchmark::State& state) {
    Tree tree;
    // The settings are redirected into the scratch tree before the reload, so the benchmark
    // neither starts from nor overwrites the player's own settings.
    engine::FileUtils::getInstance().setWritablePathForTests((tree.root / "data").string());
    engine::UserDefault& ud = engine::UserDefault::getInstance();
    ud.reloadForTests();
    // Twenty other settings are stored first, so the timed write is made to a store that already
    // has contents.
    for (int i = 0; i < 20; ++i)
        ud.setStringForKey("key" + std::to_string(i), "a typical setting value");
    int n = 0;
    for (auto _ : state)
        ud.setIntegerForKey("counter", ++n); // a changed value: a real write every time
    // Runs before tree is destroyed at the end of the function, so the writable path does not go
    // on naming a deleted folder.
    engine::FileUtils::getInstance().setWritablePathForTests("");
}
BENCHMARK(BM_UserDefaultSet)->Unit(benchmark::kMicrosecond);

void BM_UserDefaultGet(benchmark::State& state) {
    Tree tree;
    engine::FileUtils::getInstance().setWritablePathForTests((tree.root / "data").string());
    engine::UserDefault& ud = engine::UserDefault::getInstance();
    ud.reloadForTests();
    for (int i = 0; i < 20; ++i)
        ud.setIntegerForKey("key" + std::to_string(i), i);
    // The twenty writes above lie outside the loop; only reading back the last key stored is
    // timed.
    for (auto _ : state)
        benchmark::DoNotOptimize(ud.getIntegerForKey("key19"));
    engine::FileUtils::getInstance().setWritablePathForTests("");
}
BENCHMARK(BM_UserDefaultGet);

void BM_ParseReply(benchmark::State& state) {
    engine::Json reply = {{"code", 0}, {"msg", "ok"}};
    engine::Json heroes = engine::Json::array();
    for (int i = 0; i < 100; ++i)
        heroes.push_back({{"id", 1000 + i},
                          {"s_name", "英雄" + std::to_string(i)},
                          {"n_level", i % 60},
                          {"exp", i * 137},
                          {"skills", {1, 2, 3}},
                          {"star", 2.5}});
    reply["generals"] = heroes;
    // The reply is turned into text once, before the loop, so only parsing is measured.
    const std::string text = reply.dump();
    for (auto _ : state)
        benchmark::DoNotOptimize(engine::parseJson(text));
    // The library expects the total over all passes and divides it by the time: 5000 passes over
    // 10,000 bytes report 50,000,000. Both factors are widened first, so the product is computed
    // in 64 bits.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
    state.counters["reply_bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_ParseReply)->Unit(benchmark::kMicrosecond);

void BM_PlayEffectRecorded(benchmark::State& state) {
    Tree tree;
    engine::AudioEngine& audio = engine::AudioEngine::getInstance();
    audio.setBackend(nullptr);
    for (auto _ : state) {
        // The id from playEffect goes straight to stopEffect, so started effects do not pile up.
        // One pass is thus a play and a stop together.
        audio.stopEffect(audio.playEffect("hit.wav"));
        // The records grow with the passes, so they are dropped once there are more than 100,000.
        // This bounds the memory of a long run, and the clearing is rare enough to weigh little in
        // the mean.
        if (audio.recordingBackend()->records().size() > 100000) audio.recordingBackend()->clear();
    }
}
BENCHMARK(BM_PlayEffectRecorded);

} // namespace

BENCHMARK_MAIN();
