// The mall while a ten-draw is being revealed: one frame of its refresh (free
// marks, badges, counts and countdowns from the player data) on its own, and a
// whole headless frame of the mall with the reveal's flights, veils and icons
// running; and applying a ten-draw's reply to the stores (ten goods, the totals,
// the counters). Target: the refresh under 0.1 ms (0.6 % of the 16.7 ms frame).
#include <benchmark/benchmark.h>

#include "GameGlobal.h"
#include "UserData.h"
#include "engine/Director.h"
#include "manager/ManagerGood.h"
#include "manager/ManagerTask.h"
#include "manager/ManagerUserData.h"
#include "manager/ManagerWeapon.h"
#include "SceneSwitcher.h"
#include "support/TestGame.h"
#include "ui/mall/LuckDrawLayer.h"
#include "ui/mall/Mall.h"

namespace {

using engine::Json;
using velmora::test::TestGame;
using velmora::test::TestGameOptions;

Json tenGoods() {
    Json awards = Json::array();
    const int goods[] = {60001, 60002, 60005, 20111, 20120, 30211, 40211, 40220, 50101, 50104};
    for (int id : goods) awards.push_back({{"goodid", id}, {"num", 2}, {"type", "prop"}});
    return {{"gold", 10000}, {"money", 300}, {"gold_one_count", 1}, {"awards", awards}, {"new_heros", Json::array()}};
}

struct MallStage {
    MallStage() : game(TestGameOptions{.startServer = false}) {
        ManagerGood::getInstance();
        ManagerUserData::getInstance();
        ManagerWeapon::getInstance();
        ManagerTask::getInstance();
        UserData::getInstance().setUserGold(1'000'000);
        UserData::getInstance().setMaxLuckdrawCount(5);
        g_manageruserdata->setLuckDrawStartTime(425);
        g_manageruserdata->setWingLuckDrawStartTime(90000);
        GameGlobal::getInstance().setCurrentScene(g_enum_scene_id::MALL_SCENE);
        game.frames(2);
        mall = std::static_pointer_cast<Mall>(getSceneScreen(engine::Director::getInstance().getRunningScene()));
    }
    ~MallStage() {
        ManagerTask::clear();
        ManagerWeapon::clear();
        ManagerGood::clear();
        ManagerUserData::clear();
    }
    // A ten-draw popup on the mall, its reply in and its reveal started.
    std::shared_ptr<LuckDrawLayer> startReveal() {
        if (auto old = mall->drawPopup()) mall->popFunctionLayer(old);
        mall->openLuckDraw(LuckDrawLayer::kWooden, 10);
        auto popup = mall->luckDraw();
        popup->onDrawReply(true, tenGoods());
        return popup;
    }
    TestGame game;
    std::shared_ptr<Mall> mall;
};

void BM_MallRefresh(benchmark::State& state) {
    MallStage stage;
    stage.startReveal();
    for (auto _ : state) stage.mall->timeInfo(stage.mall->widget);
}
BENCHMARK(BM_MallRefresh)->Unit(benchmark::kMicrosecond);

void BM_MallFrameWithTenReveal(benchmark::State& state) {
    MallStage stage;
    auto popup = stage.startReveal();
    for (auto _ : state) {
        if (popup->state() != LuckDrawLayer::State::Revealing) {
            state.PauseTiming();
            popup = stage.startReveal();
            state.ResumeTiming();
        }
        stage.game.frames(1);
    }
}
BENCHMARK(BM_MallFrameWithTenReveal)->Unit(benchmark::kMicrosecond);

void BM_ApplyTenDrawReply(benchmark::State& state) {
    MallStage stage;
    const Json reply = tenGoods();
    for (auto _ : state)
        benchmark::DoNotOptimize(LuckDrawLayer::applyDrawReply(reply, LuckDrawLayer::kWooden, 10, false));
}
BENCHMARK(BM_ApplyTenDrawReply)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
