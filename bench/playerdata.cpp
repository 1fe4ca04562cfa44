// The player data's per-frame clocks, and building the campaign and its drop
// indexes at login. The tick runs every frame: while nothing is due it is a few
// comparisons, and a moment far in the past costs one step, not one per period.
#include <benchmark/benchmark.h>

#include <memory>

#include "UserData.h"
#include "engine/Clock.h"
#include "load/ClearLoginData.h"
#include "manager/ManagerDetailedActivities.h"
#include "manager/ManagerDrop.h"
#include "manager/ManagerLevel.h"
#include "manager/ManagerUserData.h"
#include "manager/UserDataHooks.h"
#include "support/RecordTables.h"

namespace {

constexpr double kStart = 1'767'225'600.0;

// A login whose clocks all lie ahead: the tick finds nothing due.
ManagerUserData& loggedIn(engine::FakeClock& clock) {
    testsupport::useRepoData();
    clock.set(kStart);
    clearLoginData();
    ManagerUserData& data = ManagerUserData::getInstance();
    engine::Json p{{"stamina", 30}, {"max_stamina", 64}, {"level", 5}, {"top_battle", 0}, {"top_extra", 0}};
    p["gachaInfo"] = {{"gole_one", {{"startTime", 600}, {"count", 0}, {"total_times", 5}}},
                      {"money_one", {{"startTime", 172800}}}};
    p["taskInfo"] = {{"uptime", 86400}};
    const engine::Json skill{{"new_point", 3}, {"next_time", 360}};
    data.initUserGameData(p, nullptr, &skill, true);
    return data;
}

void BM_TickWithNothingDue(benchmark::State& state) {
    auto clock = std::make_shared<engine::FakeClock>(kStart);
    engine::installClock(clock);
    ManagerUserData& data = loggedIn(*clock);
    for (auto _ : state)
        data.updateUserData();
    clearLoginData();
    engine::installClock(nullptr);
}
BENCHMARK(BM_TickWithNothingDue);

// Each tick finds the stamina clock a given number of periods late.
void BM_TickCatchingUpPeriods(benchmark::State& state) {
    auto clock = std::make_shared<engine::FakeClock>(kStart);
    engine::installClock(clock);
    ManagerUserData& data = loggedIn(*clock);
    const long long late = state.range(0) * 360;
    for (auto _ : state) {
        data.setStaminaAddStartTime(-late);
        UserData::getInstance().setUserStamina(0);
        data.updateUserData();
    }
    clearLoginData();
    engine::installClock(nullptr);
}
BENCHMARK(BM_TickCatchingUpPeriods)->Arg(1)->Arg(1000)->Arg(1000000);

// The login's campaign step: chapters, stages and battles read and sorted, the campaign drop index built.
void BM_BuildCampaignAndDrops(benchmark::State& state) {
    testsupport::useRepoData();
    for (auto _ : state) {
        ManagerLevel::clear();
        ManagerDrop::clear();
        benchmark::DoNotOptimize(&ManagerLevel::getInstance());
    }
    clearLoginData();
}
BENCHMARK(BM_BuildCampaignAndDrops)->Unit(benchmark::kMillisecond);

// The activity step: the activity monster lists read, the activity drop index built.
void BM_BuildActivityDrops(benchmark::State& state) {
    testsupport::useRepoData();
    for (auto _ : state) {
        ManagerDetailedActivities::clear();
        benchmark::DoNotOptimize(&ManagerDetailedActivities::getInstance());
    }
    clearLoginData();
}
BENCHMARK(BM_BuildActivityDrops)->Unit(benchmark::kMillisecond);

// What a goods drop-source pop-up asks: the battles that drop a good.
void BM_DropSourcesOfAGood(benchmark::State& state) {
    testsupport::useRepoData();
    clearLoginData();
    ManagerLevel::getInstance();
    for (auto _ : state)
        benchmark::DoNotOptimize(g_managerdrop->getBaseDropByGoodId(20111));
    clearLoginData();
}
BENCHMARK(BM_DropSourcesOfAGood);

} // namespace

BENCHMARK_MAIN();
