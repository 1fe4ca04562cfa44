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
#include "support/TestGame.h"
#include "ui/Backpack.h"
#include "ui/hero/GeneralsList.h"

namespace {

namespace fs = std::filesystem;
using engine::Json;
using velmora::test::TestGame;
using velmora::test::TestGameOptions;

Json readTable(const std::string& name) {
    std::ifstream in(fs::path(VELMORA_SOURCE_DIR) / "res/json" / name);
    return Json::parse(in);
}

// The sample game's twelve heroes and 200 more (ids 1001..1200, each a copy of one of the twelve), written
// where the game looks first.
fs::path writeHeroTables() {
    const fs::path dir = fs::temp_directory_path() / ("velmora-bench-herolist-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    Json heroes = readTable("AllHeros.json");
    Json growth = readTable("HeroGrowupTable.json");
    Json grades = readTable("HeroGradeTable.json");
    Json skills = readTable("HeroSkillBaseInfo.json");
    const Json baseGrowth = growth, baseGrades = grades, baseSkills = skills;
    for (int id = 1001; id <= 1200; ++id) {
        const int base = 101 + (id - 1001) % 12;
        Json row = heroes[std::to_string(base)];
        row["id"] = id;
        heroes[std::to_string(id)] = row;
        for (const Json& r : baseGrowth)
            if (r["heroid"] == base) growth.push_back(Json(r)), growth.back()["heroid"] = id;
        for (const Json& r : baseGrades)
            if (r["heroid"] == base) grades.push_back(Json(r)), grades.back()["heroid"] = id;
        for (const Json& r : baseSkills)
            if (r["generals_id"] == base) skills.push_back(Json(r)), skills.back()["generals_id"] = id;
    }
    std::ofstream(dir / "AllHeros.json") << heroes.dump();
    std::ofstream(dir / "HeroGrowupTable.json") << growth.dump();
    std::ofstream(dir / "HeroGradeTable.json") << grades.dump();
    std::ofstream(dir / "HeroSkillBaseInfo.json") << skills.dump();
    return dir;
}

// The first 200 goods of the five tables, each held in a few.
Json twoHundredGoods() {
    Json props = Json::object();
    for (const char* table :
         {"AllEquipments.json", "AllScrolls.json", "AllFragments.json", "AllSouls.json", "AllSupplys.json"}) {
        const Json rows = readTable(table);
        for (auto& [id, row] : rows.items())
            if (props.size() < 200) props[id] = {{"num", 1 + int(props.size()) % 7}};
    }
    return props;
}

// Every picture a screen's tree names that the data tree lacks yet (the art still to come) gets a stand-in in
// the folder searched first, so that the figures are those of a game with all its pictures.
void standInMissingPictures(const engine::NodePtr& root, const fs::path& dir) {
    const fs::path picture = fs::path(VELMORA_SOURCE_DIR) / "res/ui/bars/badge_dot.png";
    auto& files = engine::FileUtils::getInstance();
    std::vector<engine::NodePtr> todo = {root};
    while (!todo.empty()) {
        engine::NodePtr n = todo.back();
        todo.pop_back();
        std::string name;
        if (auto image = std::dynamic_pointer_cast<engine::ui::ImageView>(n)) name = image->getImage();
        if (auto sprite = std::dynamic_pointer_cast<engine::Sprite>(n)) name = sprite->getFileName();
        if (!name.empty() && !files.isFileExist(name)) {
            fs::create_directories((dir / name).parent_path());
            fs::copy_file(picture, dir / name, fs::copy_options::overwrite_existing);
        }
        for (const auto& child : n->getChildren())
            todo.push_back(child);
    }
    files.purgeCachedEntries();
}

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
        dir = writeHeroTables();
        std::vector<std::string> paths = {dir.string()};
        for (const std::string& p : gameSearchPaths())
            paths.push_back(p);
        engine::FileUtils::getInstance().setSearchPaths(paths);
        g_scenesequence = SceneSequence::getInstance();
        ManagerUserData::getInstance();
        UserData::getInstance().setUserLevel(20);
        ManagerGood::getInstance();
        Json heros = Json::array();
        for (int id = 1001; id <= 1200; ++id)
            heros.push_back({{"heroid", id},
                             {"grade", "white"},
                             {"star", 1 + id % 5},
                             {"level", 1 + id % 60},
                             {"ap", 50 + id % 37},
                             {"dp", 30},
                             {"hp", 700},
                             {"equipment_1", id % 2}});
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
