// Building the records of the sample game: every hero (with its skills and effect
// packages), every monster and dragon boss, every good. Prints the time and the
// bytes allocated per run; allocations are counted by the global operator new below.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "GameGlobal.h"
#include "JsonConfig.h"
#include "manager/ManagerGood.h"
#include "manager/ManagerMonster.h"
#include "manager/ManagerSacred.h"
#include "support/RecordTables.h"
#include "util/ValueFunctions.h"

namespace {
// Both counters only ever grow, so a measurement is the difference between two reads. They are
// constant-initialised, which matters because operator new can run during static initialisation,
// before main.
std::atomic<size_t> g_bytes{0};
std::atomic<size_t> g_allocs{0};
} // namespace

// Kept out of line: inlined into a caller, the malloc/free pair inside looks to the
// compiler like a mismatch with the new/delete pair outside.
[[gnu::noinline]] void* operator new(std::size_t n) {
    // Relaxed order is enough, since the counters are plain totals and no other data is published
    // through them. The count is the size asked for, not what malloc rounds it up to, and a
    // request that then fails is counted too.
    g_bytes.fetch_add(n, std::memory_order_relaxed);
    g_allocs.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would look like exhausted memory here, so a request for
    // zero bytes asks for one.
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
// Nothing is subtracted on release: the figures are bytes handed out in total, not bytes still
// held.
[[gnu::noinline]] void operator delete(void* p) noexcept {
    std::free(p);
}
// The compiler may call this form when it knows the size. It has to end in free as well, because
// the memory came from malloc.
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {
// Construction takes the starting totals, so create it after the set-up and directly before the
// loop, and call report right after the loop. kAvgIterations divides by the iteration count: 3000
// bytes over 10 iterations print as 300.
struct Allocations {
    size_t bytes0 = g_bytes.load(), allocs0 = g_allocs.load();
    void report(benchmark::State& state) const {
        state.counters["bytes"] =
            benchmark::Counter(double(g_bytes.load() - bytes0), benchmark::Counter::kAvgIterations);
        state.counters["allocs"] =
            benchmark::Counter(double(g_allocs.load() - allocs0), benchmark::Counter::kAvgIterations);
    }
};

// Called only during set-up, before an Allocations is created, so reading the rows and growing the
// vector stay out of the figures.
std::vector<int> idsOf(int table) {
    std::vector<int> ids;
    for (auto& row : getJsonArrayData(table))
        ids.push_back(initJsonField<int>(row, "id", 0));
    return ids;
}

// The tables read and decoded, then every record built once.
void BM_ReadTablesAndBuildEverything(benchmark::State& state) {
    testsupport::useRepoData();
    Allocations a;
    for (auto _ : state) {
        // Without these clears only the first pass would build the three managers, and the
        // getInstance calls below would return the existing ones. The clears are inside the timed
        // loop, so releasing the previous pass's records is part of the figure.
        ManagerGood::clear();
        ManagerMonster::clear();
        ManagerSacred::clear();
        // Loaded anew in each pass and released at the end of it, so decoding the tables is
        // measured along with the building.
        auto tables = testsupport::RecordTables::load();
        for (int id : tables->heroIds())
            benchmark::DoNotOptimize(tables->buildHero(id));
        benchmark::DoNotOptimize(&ManagerGood::getInstance());
        benchmark::DoNotOptimize(&ManagerMonster::getInstance());
        benchmark::DoNotOptimize(&ManagerSacred::getInstance());
    }
    a.report(state);
}
BENCHMARK(BM_ReadTablesAndBuildEverything)->Unit(benchmark::kMillisecond);

// One iteration is a pass over all heroes; divide the time by the "heroes" counter for the cost of
// one. The tables are loaded before the snapshot, so only buildHero is charged.
void BM_BuildEveryHero(benchmark::State& state) {
    testsupport::useRepoData();
    auto tables = testsupport::RecordTables::load();
    const auto ids = tables->heroIds();
    Allocations a;
    for (auto _ : state)
        for (int id : ids)
            benchmark::DoNotOptimize(tables->buildHero(id));
    a.report(state);
    state.counters["heroes"] = double(ids.size());
}
BENCHMARK(BM_BuildEveryHero)->Unit(benchmark::kMicrosecond);

void BM_BuildEveryMonsterAndDragon(benchmark::State& state) {
    testsupport::useRepoData();
    // An earlier benchmark in the same process may have left these managers filled. They are
    // cleared before the references are taken, and nothing clears them later, so the references
    // hold through the loop.
    ManagerMonster::clear();
    ManagerSacred::clear();
    auto& monsters = ManagerMonster::getInstance();
    auto& dragons = ManagerSacred::getInstance();
    const auto monsterIds = idsOf(g_enum_n_json_file_name_id::ALL_MONSTERS);
    const auto dragonIds = idsOf(g_enum_n_json_file_name_id::ALL_SACRED);
    Allocations a;
    for (auto _ : state) {
        for (int id : monsterIds)
            benchmark::DoNotOptimize(monsters.createMonster(id));
        for (int id : dragonIds)
            benchmark::DoNotOptimize(dragons.createSacred(id));
    }
    a.report(state);
    state.counters["records"] = double(monsterIds.size() + dragonIds.size());
}
BENCHMARK(BM_BuildEveryMonsterAndDragon)->Unit(benchmark::kMicrosecond);

void BM_BuildEveryGood(benchmark::State& state) {
    testsupport::useRepoData();
    ManagerGood::clear();
    auto& goods = ManagerGood::getInstance();
    std::vector<int> ids;
    // The loop relies on the good tables having consecutive numbers from GOOD_EQUIPMENT to
    // GOOD_SUPPLY. A table numbered between them is picked up without a change here; one outside
    // the range is not.
    for (int t = g_enum_n_json_file_name_id::GOOD_EQUIPMENT; t <= g_enum_n_json_file_name_id::GOOD_SUPPLY; ++t)
        for (int id : idsOf(t))
            ids.push_back(id);
    Allocations a;
    for (auto _ : state)
        for (int id : ids)
            benchmark::DoNotOptimize(goods.getGoodById(id));
    a.report(state);
    state.counters["goods"] = double(ids.size());
}
BENCHMARK(BM_BuildEveryGood)->Unit(benchmark::kMicrosecond);

// The whole inventory rebuilt from a held-goods object naming every good.
void BM_InitHoldGoodsWithEveryGood(benchmark::State& state) {
    testsupport::useRepoData();
    ManagerGood::clear();
    auto& goods = ManagerGood::getInstance();
    engine::Json reply = {{"props", engine::Json::object()}};
    for (int t = g_enum_n_json_file_name_id::GOOD_EQUIPMENT; t <= g_enum_n_json_file_name_id::GOOD_SUPPLY; ++t)
        for (int id : idsOf(t))
            reply["props"][std::to_string(id)] = {{"num", 3}};
    Allocations a;
    // The inventory is cleared only once, before the loop: the first pass fills a new one, and
    // each later pass replaces what the pass before it left.
    for (auto _ : state)
        goods.initHoldGoods(reply);
    a.report(state);
    // Counted from the object and not from the ids: an id found in two tables is one key here, so
    // it counts once.
    state.counters["goods"] = double(reply["props"].size());
}
BENCHMARK(BM_InitHoldGoodsWithEveryGood)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
