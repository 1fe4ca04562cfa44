// Building the hero details screen with 200 owned heroes in its page view, one
// refresh of it (updateInfo), and one use of an experience item in the
// levelling popup followed by one frame of its bar, with every picture present
// (stand-ins for any the data tree lacks). Targets: the build under one 16.7 ms
// frame, a refresh under 0.8 ms (5 % of it), a use and a bar frame under 1 %.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "GameGlobal.h"
#include "GameMain.h"
#include "ResPath.h"
#include "SceneSequence.h"
#include "UserData.h"
#include "base/BaseGood.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Sprite.h"
#include "engine/ui/Helper.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/ScrollView.h"
#include "manager/ManagerFightConfig.h"
#include "manager/ManagerGood.h"
#include "manager/ManagerUserData.h"
#include "manager/ManagerWeapon.h"
#include "support/ManyHeroes.h"
#include "support/TestGame.h"
#include "ui/hero/GeneralsDetails.h"
#include "ui/hero/UpgradeLayer.h"

namespace {

namespace fs = std::filesystem;
using engine::Json;
using velmora::test::TestGame;
using velmora::test::TestGameOptions;

using namespace bench_heroes;

struct Player {
    Player() : game(TestGameOptions{.startServer = false}) {
        dir = writeHeroTables("details");
        searchFirst(dir);
        g_scenesequence = SceneSequence::getInstance();
        ManagerUserData::getInstance();
        UserData::getInstance().setUserLevel(65);
        UserData::getInstance().setHeroMaxLevel(70);
        ManagerGood::getInstance();
        const Json heros = copiedHeroRecords();
        Json props = twoHundredGoods();
        // The levelling benchmark uses good 60001, hence the large stock; the assignment replaces
        // any entry twoHundredGoods made for that id.
        props["60001"] = {{"num", 999}};
        props["50101"] = {{"num", 40}};
        const Json reply{{"heros", heros}, {"props", props}};
        ManagerWeapon::getInstance().iniWeaponPlayerList(reply);
        g_managergood->initHoldGoods(reply);
        ManagerFightConfig::getInstance().initConfigList(Json::object());
    }
    // The body runs before the members are destroyed, so the managers are cleared while the
    // TestGame still exists, and the table directory goes after them.
    ~Player() {
        ManagerFightConfig::clear();
        ManagerWeapon::clear();
        ManagerGood::clear();
        ManagerUserData::clear();
        SceneSequence::clear();
        fs::remove_all(dir);
    }
    TestGame game;
    fs::path dir;
};

std::shared_ptr<BaseGenerals> firstHero() {
    auto owned = g_managerweapon->getAllPlayerHeroList(0);
    // Needs at least one owned hero, since front() of an empty list is undefined.
    return owned->front();
}

void BM_DetailsBuild(benchmark::State& state) {
    Player player;
    {
        auto details = GeneralsDetails::create(firstHero());
        standInMissingPictures(details->getScene(), player.dir);
    }
    for (auto _ : state) {
        auto details = GeneralsDetails::create(firstHero());
        benchmark::DoNotOptimize(details);
        // Tearing the screen down is left out of the build time; the firstHero() lookup above
        // stays in it.
        state.PauseTiming();
        details.reset();
        state.ResumeTiming();
    }
    state.counters["pages"] = double(g_managerweapon->getHoldGeneralsNum());
}
BENCHMARK(BM_DetailsBuild)->Unit(benchmark::kMillisecond);

void BM_DetailsUpdateInfo(benchmark::State& state) {
    Player player;
    auto details = GeneralsDetails::create(firstHero());
    engine::Director::getInstance().replaceScene(details->getScene());
    // One frame runs first, so the pictures are checked on the screen as it is shown.
    player.game.frames(1);
    standInMissingPictures(details->getScene(), player.dir);
    for (auto _ : state)
        details->updateInfo();
}
BENCHMARK(BM_DetailsUpdateInfo)->Unit(benchmark::kMicrosecond);

void BM_LevellingUseAndBarFrame(benchmark::State& state) {
    Player player;
    auto hero = firstHero();
    auto details = GeneralsDetails::create(hero);
    engine::Director::getInstance().replaceScene(details->getScene());
    player.game.frames(1);
    auto popup = UpgradeLayer::create();
    UpgradeLayer::Shown shown = popup->showUpgradeInfo(details, hero);
    details->pushFunctionLayer(shown.layer);
    player.game.frames(1);
    standInMissingPictures(details->getScene(), player.dir);
    auto item = g_managergood->getHoldBaseGoogById(60001);
    hero->setLevelCurrent(1);
    hero->setExperienceCurrent(0);
    int uses = 0;
    for (auto _ : state) {
        // The count is raised before the test, so 199 uses run before the first reset and 200
        // between later ones; the cost of pausing falls on one iteration in 200.
        if (++uses % 200 == 0) {
            state.PauseTiming(); // back to the start, so that no cap stops the uses
            hero->setLevelCurrent(1);
            hero->setExperienceCurrent(0);
            hero->setExperiencelMax(g_managerweapon->getLevelMaxExp(1));
            item->setHoldNumber(999);
            state.ResumeTiming();
        }
        popup->useItem();
        // Inside the timing, so the figure is one use plus a whole 1/60 s frame, not the bar
        // alone.
        engine::Director::getInstance().mainLoop(1 / 60.f);
    }
}
BENCHMARK(BM_LevellingUseAndBarFrame)->Unit(benchmark::kMicrosecond);

} // namespace
BENCHMARK_MAIN();
