// The reward stores' per-frame work: the global tick's task update over 30
// daily tasks (twelve meals whose windows stay open, the rest of every other
// kind), and one achievement re-test over 100 achievements, which every read of
// the experience runs; apart, and together as one frame pays for them. The
// re-test ends in the bottom bar's refresh: once on a scene without the bar,
// once on one that carries it over the three heroes of a new player.
// Target: together under 20 us, 0.12% of the 16.7 ms frame.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "GameGlobal.h"
#include "GameMain.h"
#include "LoadgameUI.h"
#include "SceneSwitcher.h"
#include "UserData.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "manager/ManagerAchievement.h"
#include "manager/ManagerGood.h"
#include "manager/ManagerTask.h"
#include "manager/ManagerUserData.h"
#include "manager/ManagerWeapon.h"
#include "support/TestGame.h"

namespace {

namespace fs = std::filesystem;
using engine::Json;
using velmora::test::TestGame;
using velmora::test::TestGameOptions;

Json thirtyTasks() {
    Json section{{"uptime", 86000}};
    for (int id = 1; id <= 30; ++id) {
        const int kind = id <= 12 ? 1 : 2 + id % 8;
        Json t{{"id", id},
               {"type", kind},
               {"conditions", {{"min_level", 1}}},
               {"title", "任务"},
               {"desc", "说明"},
               {"icon", "task_battle"},
               {"sum", 5},
               {"processing", 1},
               {"nextStepId", id % 5 == 0 ? id + 1 : 0},
               {"reward", {{"gold", 100}, {"prop", {{{"id", 60001}, {"num", 2}}}}}}};
        if (kind == 1) t["time"] = {{"startTime", id % 2 ? 0 : 3600}, {"effectiveTime", 1'000'000'000}};
        section["task_" + std::to_string(id)] = t;
    }
    return {{"taskInfo", section}};
}

// A table of 100 rows, all six kinds, written where the game looks first; the login opens every fifth.
fs::path writeHundredAchievements(Json& open) {
    fs::path dir = fs::temp_directory_path() / ("velmora-bench-rewards-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    Json rows = Json::array();
    open = Json::object();
    for (int id = 1; id <= 100; ++id) {
        const int kind = 1 + id % 6;
        rows.push_back({{"id", id},
                        {"type", kind},
                        {"name", "成就"},
                        {"desc", ""},
                        {"icon", "sword"},
                        {"conditions_1", kind >= 5 ? 30000 : 50},
                        {"conditions_2", 4},
                        {"gold", 100},
                        {"money", nullptr},
                        {"exp", 5},
                        {"prop_id_1", 60001},
                        {"prop_num_1", 1}});
        if (id % 5 == 0) open["a" + std::to_string(id)] = {{"id", id}, {"completeNum", 0}};
    }
    std::ofstream(dir / "achievement_info.json") << rows.dump();
    return dir;
}

struct Stores {
    explicit Stores(bool withBar) : game(TestGameOptions{.startServer = false}) {
        Json open;
        dir = writeHundredAchievements(open);
        std::vector<std::string> paths = {dir.string()};
        for (const std::string& p : gameSearchPaths())
            paths.push_back(p);
        engine::FileUtils::getInstance().setSearchPaths(paths);
        ManagerGood::getInstance();
        ManagerUserData::getInstance();
        Json heros = Json::array();
        for (int id : {101, 104, 107})
            heros.push_back({{"heroid", id}, {"grade", "white"}, {"star", 1}, {"level", 1}});
        ManagerWeapon::getInstance().iniWeaponPlayerList({{"heros", heros}});
        UserData::getInstance().setUserLevel(20);
        UserData::getInstance().setTopBattleId(10101);
        ManagerTask::getInstance().initData(thirtyTasks());
        ManagerAchievement::getInstance().initData({{"achievementInfo", open}});
        GameGlobal::getInstance().setCurrentScene(g_enum_scene_id::HOME_PAGE_SCENE);
        game.frames(1);
        if (withBar) LoadgameUI::getInstance().addBottomMenu(engine::Director::getInstance().getRunningScene());
    }
    ~Stores() {
        ManagerTask::clear();
        ManagerAchievement::clear();
        ManagerWeapon::clear();
        ManagerGood::clear();
        ManagerUserData::clear();
        fs::remove_all(dir);
    }
    TestGame game;
    fs::path dir;
};

void BM_TaskUpdate30(benchmark::State& state) {
    Stores stores(false);
    for (auto _ : state)
        g_managertask->update();
    state.counters["tasks"] = double(g_managertask->getTaskList().size());
}
BENCHMARK(BM_TaskUpdate30)->Unit(benchmark::kMicrosecond);

void BM_AchievementUpdate100(benchmark::State& state) {
    Stores stores(state.range(0) != 0);
    for (auto _ : state)
        g_managerachievement->update();
    state.counters["achievements"] = double(g_managerachievement->getAchievementList().size());
}
BENCHMARK(BM_AchievementUpdate100)->Arg(0)->Arg(1)->ArgName("bar")->Unit(benchmark::kMicrosecond);

void BM_TaskAndAchievementUpdates(benchmark::State& state) {
    Stores stores(state.range(0) != 0);
    for (auto _ : state) {
        g_managertask->update();
        g_managerachievement->update();
    }
}
BENCHMARK(BM_TaskAndAchievementUpdates)->Arg(0)->Arg(1)->ArgName("bar")->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
