// The home page as the switch frame builds it: both layouts, five set pages of
// three cards with their masked portraits (fifteen, every slot filled), the lead
// general's skeleton and the bottom menu; and one frame of its header refresh
// (currencies, stamina and its countdown, the two badges). Targets: the build
// under 8 ms (half of the 16.7 ms frame), the refresh under 0.05 ms.
#include <benchmark/benchmark.h>

#include <string>

#include "GameGlobal.h"
#include "UserData.h"
#include "manager/ManagerFightConfig.h"
#include "manager/ManagerGood.h"
#include "manager/ManagerMail.h"
#include "manager/ManagerUserData.h"
#include "manager/ManagerWeapon.h"
#include "support/TestGame.h"
#include "ui/home/HomePage.h"

namespace {

using engine::Json;
using velmora::test::TestGame;
using velmora::test::TestGameOptions;

struct Home {
    Home() : game(TestGameOptions{.startServer = false}) {
        ManagerGood::getInstance();
        ManagerUserData::getInstance();
        ManagerMail::getInstance();
        ManagerWeapon& roster = ManagerWeapon::getInstance();
        const int ids[] = {101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111, 112};
        for (int id : ids) roster.addGeneralsInfoById(id);
        Json sets = Json::object();
        for (int set = 1; set <= 5; ++set)
            sets[std::to_string(set)] = Json::array({ids[(set * 3) % 12], ids[(set * 3 + 1) % 12], ids[(set * 3 + 2) % 12]});
        ManagerFightConfig::getInstance().initConfigList({{"heroSets", sets}});
        ManagerFightConfig::getInstance().initConfigWeaponList();
        UserData::getInstance().setUserStamina(10);
        UserData::getInstance().setUserStaminaMax(60);
        GameGlobal::getInstance().setCurrentScene(g_enum_scene_id::HOME_PAGE_SCENE);
        game.frames(1);
    }
    ~Home() {
        ManagerFightConfig::clear();
        ManagerWeapon::clear();
        ManagerMail::clear();
        ManagerGood::clear();
        ManagerUserData::clear();
    }
    TestGame game;
};

void BM_HomePageBuild(benchmark::State& state) {
    Home home;
    int portraits = 0;
    for (auto _ : state) {
        auto page = HomePage::create();
        benchmark::DoNotOptimize(page->getScene());
        portraits = 0;
        for (int set = 1; set <= 5; ++set)
            for (int slot = 1; slot <= 3; ++slot)
                portraits += page->cardOf(set, slot) && page->cardOf(set, slot)->getChildByTag(HomePage::kPortraitTag);
    }
    state.counters["portraits"] = portraits;
}
BENCHMARK(BM_HomePageBuild)->Unit(benchmark::kMillisecond);

void BM_HomePageRefresh(benchmark::State& state) {
    Home home;
    auto page = HomePage::create();
    for (auto _ : state) page->updateFrame();
}
BENCHMARK(BM_HomePageRefresh)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
