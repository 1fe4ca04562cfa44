// Building the gold store's panel from a list of 12 offers, as the mall does
// when the store opens and every restock redraws it: the layout, twelve cells
// cloned with their goods icons, prices, currency icons and the grid.
// Target: under 4 ms.
#include <benchmark/benchmark.h>

#include "GameGlobal.h"
#include "SceneSwitcher.h"
#include "UserData.h"
#include "engine/Director.h"
#include "manager/ManagerGood.h"
#include "manager/ManagerUserData.h"
#include "support/TestGame.h"
#include "ui/mall/GoldStore.h"

namespace {

using engine::Json;
using velmora::test::TestGame;
using velmora::test::TestGameOptions;

Json twelveOffers() {
    const int ids[] = {20111, 20112, 20120, 20130, 30211, 30212, 40211, 40212, 50101, 50102, 60001, 60002};
    Json offers = Json::array();
    for (int k = 0; k < 12; ++k) {
        Json o{{"prop_id", ids[k]}, {"nums", 1 + k % 5}, {"price", 100 * (k + 1)}, {"money_type", k % 3 == 0 ? 1 : 2}};
        if (k % 4 == 3) o["isBuy"] = 1;
        offers.push_back(o);
    }
    return {{"props",
             {{"refreshNums", 2},
              {"updateTime", {{"leftTime", 3600}, {"arrivalTime", "21:00"}, {"isToday", 1}}},
              {"GoldProp", offers}}}};
}

void BM_GoldStorePanel12(benchmark::State& state) {
    TestGame game(TestGameOptions{.startServer = false});
    ManagerGood::getInstance();
    ManagerUserData::getInstance();
    UserData::getInstance().setUserGold(500);
    UserData::getInstance().setUserRmb(300);
    GameGlobal::getInstance().setCurrentScene(g_enum_scene_id::HOME_PAGE_SCENE);
    game.frames(1);
    const Json reply = twelveOffers();
    engine::Scene* scene = engine::Director::getInstance().getRunningScene();
    for (auto _ : state) {
        auto store = GoldStore::create();
        engine::NodePtr layer = store->initUI(reply);
        if (scene) scene->addChild(layer, 100);
        benchmark::DoNotOptimize(layer.get());
        state.PauseTiming();
        layer->removeFromParent();
        state.ResumeTiming();
    }
    state.counters["offers"] = 12;
    ManagerGood::clear();
    ManagerUserData::clear();
}
BENCHMARK(BM_GoldStorePanel12)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
