// The hero actor headless against the enemy actor: one battle frame of both
// actors (their frame updates and animation nodes, the battle scene's part), and
// a whole scripted battle of three heroes in rotation against a wave of monsters,
// simulated to its end. Prints microseconds per frame and simulated seconds per
// wall second.
#include <benchmark/benchmark.h>

#include <chrono>

#include "GameGlobal.h"
#include "LoadGameData.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "manager/ManagerMonster.h"
#include "manager/ManagerWeapon.h"
#include "support/BattleDriver.h"
#include "support/RecordTables.h"

using namespace testsupport;

namespace {

using Clock = std::chrono::steady_clock;

void quiet() {
    engine::setLogSink([](std::string_view) {});
}

void report(benchmark::State& state, double wallSeconds, long long frames, double simulated) {
    state.counters["us_per_frame"] = frames ? wallSeconds * 1e6 / double(frames) : 0;
    state.counters["sim_s_per_wall_s"] = wallSeconds > 0 ? simulated / wallSeconds : 0;
}

std::vector<GeneralsPtr> team(const RecordTables& tables, double hp) {
    std::vector<GeneralsPtr> heroes;
    for (int id : {101, 104, 107}) {
        auto h = tables.buildHero(id);
        h->setIsAlive(true);
        h->setAttack(100);
        h->setDefense(20);
        h->setHp(hp);
        heroes.push_back(h);
    }
    return heroes;
}

std::unique_ptr<BattleDriver> battle(const RecordTables& tables, double heroHp, bool rotation,
                                     const std::vector<long long>& ids, double monsterHp = 0) {
    std::vector<std::shared_ptr<BaseMonster>> monsters;
    for (long long id : ids) {
        monsters.push_back(ManagerMonster::getInstance().createMonster(id));
        if (monsterHp > 0) monsters.back()->setHp(monsterHp);
    }
    BattleDriverOptions o;
    o.team = team(tables, heroHp);
    o.rotation = rotation;
    o.heroHp = heroHp;
    auto d = std::make_unique<BattleDriver>(o);
    d->start(std::move(monsters));
    d->skills().b_record = false; // a long run would keep every query
    engine::Director::getInstance().setRenderEnabled(false);
    return d;
}

// One frame of the battle with both actors engaged: the hero attacks, the monster strikes.
void BM_BattleFrameBothActors(benchmark::State& state) {
    quiet();
    useGameData();
    ManagerMonster::clear();
    g_data_config = LoadGameData::getDataConfig();
    auto tables = RecordTables::load();
    // Neither side can fall: the frames measured are all of the fight.
    auto d = battle(*tables, 1e12, false, {1001}, 1e12);
    d->runUntil([] { return g_battleFlags.g_enemy_play_other_action; }, 5);
    const float dt = 1.0f / d->options.fps;
    long long frames = 0;
    const auto t0 = Clock::now();
    for (auto _ : state) {
        if (frames % 20 == 0) d->press(HeroPress::Kind::Attack);
        d->frame();
        ++frames;
    }
    report(state, std::chrono::duration<double>(Clock::now() - t0).count(), frames, frames * double(dt));
    state.counters["fighting"] = d->over() ? 0 : 1;
    d.reset();
    engine::setLogSink(nullptr);
}
BENCHMARK(BM_BattleFrameBothActors);

// A whole battle: three heroes in rotation against five monsters, the hero attacking
// every third of a second and defending each strike (parrying and guarding in turn,
// the defence armed again once the last one has been pressed), to the victory or the defeat. Prints, beside the figures,
// the parries, guards and blows taken that it saw a battle.
void BM_ScriptedThreeHeroBattle(benchmark::State& state) {
    quiet();
    useGameData();
    ManagerMonster::clear();
    g_data_config = LoadGameData::getDataConfig();
    auto tables = RecordTables::load();
    long long frames = 0;
    double simulated = 0, wall = 0;
    int won = 0;
    long long parries = 0, guards = 0, hits = 0;
    for (auto _ : state) {
        auto d = battle(*tables, 400, true, {1001, 1002, 1001, 1002, 1001});
        const auto t0 = Clock::now();
        int strikes = 0;
        d->runUntil(
            [&] {
                // Each strike gets its defence, in turn a late press (a parry) and an early one (a
                // guard); no attack is begun while a strike is on its way.
                if (!d->defenceArmed()) d->defendNextStrike(++strikes % 2 ? 0.05 : 0.3);
                if (!d->strikeIncoming() && d->frameCount() % 20 == 0) d->press(HeroPress::Kind::Attack);
                return d->over();
            },
            600);
        wall += std::chrono::duration<double>(Clock::now() - t0).count();
        frames += d->frameCount();
        simulated += d->time();
        won += d->won();
        for (const BattleEvent& e : d->events) {
            parries += e.what == "parry";
            guards += e.what == "guard";
            hits += e.what == "hit";
        }
        state.PauseTiming();
        d.reset();
        state.ResumeTiming();
    }
    report(state, wall, frames, simulated);
    state.counters["frames_per_battle"] = double(frames) / double(state.iterations());
    state.counters["won"] = double(won) / double(state.iterations());
    state.counters["parries"] = double(parries) / double(state.iterations());
    state.counters["guards"] = double(guards) / double(state.iterations());
    state.counters["hits_taken"] = double(hits) / double(state.iterations());
    engine::setLogSink(nullptr);
}
BENCHMARK(BM_ScriptedThreeHeroBattle)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
