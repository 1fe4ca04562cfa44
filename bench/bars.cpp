// The bars' per-frame work and the goods icon: the top bar's counters and the
// bottom bar's badges refreshed on a scene that carries both, with twelve heroes
// held whose improvement tests the generals badge runs (the refresh runs every
// frame while a free draw is due), and one goods icon built, layout read and all,
// as lists of goods build one per row.
#include <benchmark/benchmark.h>

#include "GameGlobal.h"
#include "JsonConfig.h"
#include "LoadgameUI.h"
#include "SceneSwitcher.h"
#include "UserData.h"
#include "base/BaseGood.h"
#include "engine/Director.h"
#include "engine/ui/Layout.h"
#include "manager/ManagerGood.h"
#include "manager/ManagerUserData.h"
#include "manager/ManagerWeapon.h"
#include "support/TestGame.h"
#include "util/IconFunctions.h"
#include "util/ValueFunctions.h"

namespace {

using engine::Json;
using velmora::test::TestGame;
using velmora::test::TestGameOptions;

Json twelveHeroes() {
    Json heros = Json::array();
    for (int id = 101; id <= 112; ++id)
        heros.push_back({{"heroid", id}, {"grade", "blue"}, {"star", 2}, {"level", 30}});
    return {{"heros", heros}};
}

// A third of the equipment, scrolls and fragments, four of each.
Json someGoods() {
    Json props = Json::object();
    namespace T = g_enum_n_json_file_name_id;
    for (const int table : {int(T::GOOD_EQUIPMENT), int(T::GOOD_SCROLL), int(T::GOOD_FRAGMENT)}) {
        const Json rows = getJsonData(table);
        for (auto& [key, row] : rows.items())
            if (initJsonField<int>(row, "id", 0) % 3 == 0) props[key] = {{"num", 4}};
    }
    return {{"props", props}};
}

void BM_FlushBothBars(benchmark::State& state) {
    TestGame game(TestGameOptions{.startServer = false});
    ManagerUserData::getInstance();
    ManagerWeapon::getInstance().iniWeaponPlayerList(twelveHeroes());
    ManagerGood::getInstance().initHoldGoods(someGoods());
    GameGlobal::getInstance().setCurrentScene(g_enum_scene_id::MALL_SCENE);
    game.frames(1);
    engine::Scene* scene = engine::Director::getInstance().getRunningScene();
    LoadgameUI& ui = LoadgameUI::getInstance();
    ui.addTopInfo(scene, 9);
    ui.addBottomMenu(scene, "btnShop");
    long long gold = 0;
    for (auto _ : state) {
        UserData::getInstance().setUserGold(++gold);
        ui.flushTopInfo();
        ui.flushBottomMenu();
    }
    state.counters["heroes"] = double(ManagerWeapon::getInstance().getHoldGeneralsNum());
    ManagerGood::clear();
    ManagerWeapon::clear();
    ManagerUserData::clear();
}
BENCHMARK(BM_FlushBothBars)->Unit(benchmark::kMicrosecond);

void BM_GoodsIcon(benchmark::State& state) {
    TestGame game(TestGameOptions{.startServer = false});
    auto good = BaseGood::create();
    good->setType(int(state.range(0)));
    good->setGrade("purple");
    good->setRes("item_7");
    auto row = engine::ui::Layout::create();
    for (auto _ : state) {
        benchmark::DoNotOptimize(GoodsIconHandle(good, row.get(), 3));
        state.PauseTiming();
        row->removeAllChildren();
        state.ResumeTiming();
    }
}
// An equipment's plain picture, and a fragment's masked one.
BENCHMARK(BM_GoodsIcon)
    ->Arg(g_enum_n_good_type::EQUIPMENT)
    ->Arg(g_enum_n_good_type::FRAGMENT)
    ->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
