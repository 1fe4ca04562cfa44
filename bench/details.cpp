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
#include "support/TestGame.h"
#include "ui/hero/GeneralsDetails.h"
#include "ui/hero/UpgradeLayer.h"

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
    const fs::path dir = fs::temp_directory_path() / ("velmora-bench-details-" + std::to_string(::getpid()));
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

struct Player {
    Player() : game(TestGameOptions{.startServer = false}) {
        dir = writeHeroTables();
        std::vector<std::string> paths = {dir.string()};
        for (const std::string& p : gameSearchPaths())
            paths.push_back(p);
        engine::FileUtils::getInstance().setSearchPaths(paths);
        g_scenesequence = SceneSequence::getInstance();
        ManagerUserData::getInstance();
        UserData::getInstance().setUserLevel(65);
        UserData::getInstance().setHeroMaxLevel(70);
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
        Json props = twoHundredGoods();
        props["60001"] = {{"num", 999}};
        props["50101"] = {{"num", 40}};
        const Json reply{{"heros", heros}, {"props", props}};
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

std::shared_ptr<BaseGenerals> firstHero() {
    auto owned = g_managerweapon->getAllPlayerHeroList(0);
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
        if (++uses % 200 == 0) {
            state.PauseTiming(); // back to the start, so that no cap stops the uses
            hero->setLevelCurrent(1);
            hero->setExperienceCurrent(0);
            hero->setExperiencelMax(g_managerweapon->getLevelMaxExp(1));
            item->setHoldNumber(999);
            state.ResumeTiming();
        }
        popup->useItem();
        engine::Director::getInstance().mainLoop(1 / 60.f);
    }
}
BENCHMARK(BM_LevellingUseAndBarFrame)->Unit(benchmark::kMicrosecond);

} // namespace
BENCHMARK_MAIN();
