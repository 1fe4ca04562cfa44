// The hero roster on the sample game: filling it at login (tables read, every
// hero built, owned or not), and recomputing every owned hero's equipment slots,
// which runs after every change of the inventory.
#include <benchmark/benchmark.h>

#include "GameGlobal.h"
#include "JsonConfig.h"
#include "manager/ManagerGood.h"
#include "manager/ManagerWeapon.h"
#include "support/RecordTables.h"
#include "util/ValueFunctions.h"

namespace {
using engine::Json;

// All twelve heroes owned at the given grade, nothing worn.
Json loginReply(const char* grade) {
    Json heros = Json::array();
    for (int id = 101; id <= 112; ++id)
        heros.push_back({{"heroid", id},
                         {"grade", grade},
                         {"star", 2},
                         {"level", 30},
                         {"exp", 10},
                         {"hp", 900},
                         {"ap", 90},
                         {"dp", 40},
                         {"skill_1", 5},
                         {"skill_2", 3},
                         {"skill_3", 1},
                         {"skill_4", 1}});
    return {{"heros", heros}};
}

// Some of every kind of good, so that recipes are walked to their ends.
Json inventory() {
    Json props = Json::object();
    namespace T = g_enum_n_json_file_name_id;
    for (const int table : {int(T::GOOD_EQUIPMENT), int(T::GOOD_SCROLL), int(T::GOOD_FRAGMENT)}) {
        const Json rows = getJsonData(table);
        for (auto& [key, row] : rows.items())
            if (initJsonField<int>(row, "id", 0) % 3 == 0) props[key] = {{"num", 4}};
    }
    return {{"props", props}};
}

void BM_FillTheRosterAtLogin(benchmark::State& state) {
    testsupport::useRepoData();
    const Json reply = loginReply("blue");
    for (auto _ : state) {
        ManagerWeapon::clear();
        ManagerWeapon::getInstance().iniWeaponPlayerList(reply);
        benchmark::DoNotOptimize(g_managerweapon.get());
    }
    state.counters["heroes"] = double(ManagerWeapon::getInstance().getAllGeneralsNum());
    ManagerWeapon::clear();
}
BENCHMARK(BM_FillTheRosterAtLogin)->Unit(benchmark::kMillisecond);

void BM_SlotStatesOfEveryHero(benchmark::State& state) {
    testsupport::useRepoData();
    ManagerWeapon::clear();
    ManagerGood::clear();
    auto& roster = ManagerWeapon::getInstance();
    roster.iniWeaponPlayerList(loginReply(state.range(0) == 1 ? "white" : "purple1"));
    ManagerGood::getInstance().initHoldGoods(inventory());
    for (auto _ : state)
        roster.updateAllGeneralsEquitmentState();
    state.counters["heroes"] = double(roster.getHoldGeneralsNum());
    ManagerGood::clear();
    ManagerWeapon::clear();
}
// Grade 1 needs dropped pieces only; grade 8 pieces are made through several levels of recipes.
BENCHMARK(BM_SlotStatesOfEveryHero)->Arg(1)->Arg(8)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
