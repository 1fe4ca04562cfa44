// Filling the hero list's all-kinds tab with 200 owned heroes and the 12 of
// the sample game to summon, and the inventory's "all" tab with 200 goods:
// the rows or cells made from their templates and filled, as a tab change
// does, with every picture present (stand-ins for the ones the art has not
// brought yet). Target: each under half of the 16.7 ms frame (8 ms).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "GameGlobal.h"
#include "GameMain.h"
#include "ResPath.h"
#include "SceneSequence.h"
#include "UserData.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Sprite.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/ScrollView.h"
#include "manager/ManagerFightConfig.h"
#include "manager/ManagerGood.h"
#include "manager/ManagerUserData.h"
#include "manager/ManagerWeapon.h"
#include "support/ManyHeroes.h"
#include "support/TestGame.h"
#include "ui/Backpack.h"
#include "ui/hero/GeneralsList.h"

namespace {

namespace fs = std::filesystem;
using engine::Json;
using velmora::test::TestGame;
using velmora::test::TestGameOptions;

using namespace bench_heroes;

// The list's pictures, its heads too, which are asked for before they are loaded.
void standInListPictures(GeneralsList& list, const fs::path& dir) {
    standInMissingPictures(list.getScene(), dir);
    for (const auto* heroes :
         {g_managerweapon->getAllPlayerHeroList(0).get(), g_managerweapon->getAllPlayerNoHeroList(0).get()})
        for (const auto& hero : *heroes) {
            const std::string head = getResPathStringHeroHead(hero->getIconName());
            if (engine::FileUtils::getInstance().isFileExist(head)) continue;
            fs::create_directories((dir / head).parent_path());
            fs::copy_file(fs::path(VELMORA_SOURCE_DIR) / "res/ui/bars/badge_dot.png", dir / head,
                          fs::copy_options::overwrite_existing);
        }
    engine::FileUtils::getInstance().purgeCachedEntries();
}

struct Player {
    Player() : game(TestGameOptions{.startServer = false}) {
        dir = writeHeroTables("herolist");
        searchFirst(dir);
        g_scenesequence = SceneSequence::getInstance();
        ManagerUserData::getInstance();
        UserData::getInstance().setUserLevel(20);
        ManagerGood::getInstance();
        const Json heros = copiedHeroRecords();
        const Json reply{{"heros", heros}, {"props", twoHundredGoods()}};
        ManagerWeapon::getInstance().iniWeaponPlayerList(reply);
        g_managergood->initHoldGoods(reply);
        ManagerFightConfig::getInstance().initConfigList(Json::object());
    }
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

void BM_HeroListAllKindsTab(benchmark::State& state) {
    Player player;
    auto list = GeneralsList::create();
    engine::Director::getInstance().replaceScene(list->getScene());
    player.game.frames(1);
    standInListPictures(*list, player.dir);
    for (auto _ : state) {
        state.PauseTiming(); // the rows of the last fill go, as a tab change removes them first
        list->listview->removeAllItems();
        state.ResumeTiming();
        list->scrollviewAll(nullptr, 0);
    }
    state.counters["owned"] = double(g_managerweapon->getHoldGeneralsNum());
    state.counters["rows"] = double(list->listview->getItems().size());
}
BENCHMARK(BM_HeroListAllKindsTab)->Unit(benchmark::kMillisecond);

// The whole of a tab change back to the same tab: the rows removed, then filled again.
void BM_HeroListTabChange(benchmark::State& state) {
    Player player;
    auto list = GeneralsList::create();
    engine::Director::getInstance().replaceScene(list->getScene());
    player.game.frames(1);
    standInListPictures(*list, player.dir);
    for (auto _ : state) {
        list->listview->removeAllItems();
        list->scrollviewAll(nullptr, 0);
    }
}
BENCHMARK(BM_HeroListTabChange)->Unit(benchmark::kMillisecond);

void BM_InventoryAllTab(benchmark::State& state) {
    Player player;
    auto backpack = Backpack::create();
    engine::Director::getInstance().replaceScene(backpack->getScene());
    player.game.frames(1);
    auto grid =
        engine::ui::findWidget<engine::ui::ScrollView>(backpack->widget_good_info, "scrollview", "beibao_2_1.json");
    standInMissingPictures(backpack->getScene(), player.dir);
    for (auto _ : state) {
        state.PauseTiming();
        grid->getInnerContainer()->removeAllChildren();
        state.ResumeTiming();
        backpack->scrollviewAll(grid, 0);
    }
    state.counters["cells"] = double(backpack->getCellCount());
}
BENCHMARK(BM_InventoryAllTab)->Unit(benchmark::kMillisecond);

} // namespace
BENCHMARK_MAIN();
