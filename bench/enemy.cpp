// The enemy actor headless: its per-frame update with a monster engaged, a whole
// battle frame around it, and a scripted wave of ten monsters simulated to the
// victory. Prints microseconds per frame and simulated seconds per wall second.
#include <benchmark/benchmark.h>

#include <chrono>

#include "engine/Director.h"
#include "engine/Log.h"
#include "manager/ManagerMonster.h"
#include "support/BattleDriver.h"

using namespace testsupport;

namespace {

using Clock = std::chrono::steady_clock;

// A monster engaged against a hero that takes every blow and never falls.
std::unique_ptr<BattleDriver> engagedBattle(long long id) {
    BattleDriverOptions o;
    o.heroHp = 1e12;
    auto d = std::make_unique<BattleDriver>(o);
    d->hero = std::make_shared<ScriptedHero>();
    d->skills().b_record = false; // a long run would keep every query
    d->start(std::vector<long long>{id});
    d->runUntil([] { return g_battleFlags.g_enemy_play_other_action; }, 5);
    engine::Director::getInstance().setRenderEnabled(false);
    return d;
}

void quiet() {
    engine::setLogSink([](std::string_view) {});
}

void report(benchmark::State& state, double wallSeconds, long long frames, double simulated) {
    state.counters["us_per_frame"] = frames ? wallSeconds * 1e6 / double(frames) : 0;
    state.counters["sim_s_per_wall_s"] = wallSeconds > 0 ? simulated / wallSeconds : 0;
}

// The actor's own frame update, its animation node's update aside.
void BM_EnemyFrameUpdate(benchmark::State& state) {
    quiet();
    useGameData();
    ManagerMonster::clear();
    auto d = engagedBattle(state.range(0));
    auto& enemy = *d->enemy;
    const float dt = 1.0f / 60;
    long long frames = 0;
    const auto t0 = Clock::now();
    for (auto _ : state) {
        enemy.updateEnemyFrame(dt);
        ++frames;
    }
    report(state, std::chrono::duration<double>(Clock::now() - t0).count(), frames, frames * double(dt));
    d.reset();
    engine::setLogSink(nullptr);
}
BENCHMARK(BM_EnemyFrameUpdate)->Arg(1001)->Arg(1002)->ArgName("monster");

// One whole battle frame: the monster's animation, its behaviour and blows, the
// scripted hero and the battle scene's part.
void BM_BattleFrame(benchmark::State& state) {
    quiet();
    useGameData();
    ManagerMonster::clear();
    auto d = engagedBattle(state.range(0));
    long long frames = 0;
    const auto t0 = Clock::now();
    for (auto _ : state) {
        d->frame();
        ++frames;
    }
    report(state, std::chrono::duration<double>(Clock::now() - t0).count(), frames, d->time());
    d.reset();
    engine::setLogSink(nullptr);
}
BENCHMARK(BM_BattleFrame)->Arg(1001)->Arg(1002)->ArgName("monster");

// Ten monsters of every kind, the last a boss, to the victory.
void BM_WaveOfTen(benchmark::State& state) {
    quiet();
    useGameData();
    ManagerMonster::clear();
    const std::vector<long long> wave = {1001, 1002, 1003, 1004, 1005, 1006, 1007, 1008, 1009, 1101};
    long long frames = 0;
    double simulated = 0, wall = 0;
    for (auto _ : state) {
        BattleDriverOptions o;
        o.heroHp = 1e9;
        BattleDriver d(o);
        d.hero = std::make_shared<ScriptedHero>();
        d.hero->attackEvery = 0.6;
        d.hero->blowDamage = 120;
        d.skills().b_record = false;
        d.start(wave);
        engine::Director::getInstance().setRenderEnabled(false);
        const auto t0 = Clock::now();
        d.runUntil([&] { return d.over(); }, 600);
        wall += std::chrono::duration<double>(Clock::now() - t0).count();
        if (!d.won()) state.SkipWithError("the wave did not end in a victory");
        frames += d.frameCount();
        simulated += d.time();
    }
    report(state, wall, frames, simulated);
    state.counters["frames_per_wave"] = benchmark::Counter(double(frames), benchmark::Counter::kAvgIterations);
    state.counters["sim_s_per_wave"] = benchmark::Counter(simulated, benchmark::Counter::kAvgIterations);
    engine::setLogSink(nullptr);
}
BENCHMARK(BM_WaveOfTen)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
