// The campaign road's builds, each done in a scene switch: the chapter map
// (three pages and both cloud rows), one frame of the cloud drift, a battle list
// of three cards, a hire choice of 30 rows and the confirmation's five pages.
// Each prints its mean beside its share of the 16.7 ms frame ("frame_%").
// Targets: every build under 4 ms (a quarter of a frame), the drift under 0.02 ms.
#include <benchmark/benchmark.h>

#include <chrono>

#include "GameGlobal.h"
#include "SceneSequence.h"
#include "UserData.h"
#include "engine/Director.h"
#include "engine/HttpClient.h"
#include "http/HttpJson.h"
#include "manager/ManagerFightConfig.h"
#include "manager/ManagerGood.h"
#include "manager/ManagerLevel.h"
#include "manager/ManagerUserData.h"
#include "manager/ManagerWeapon.h"
#include "support/TestGame.h"
#include "ui/level/AttackConfirm.h"
#include "ui/level/CombatLevel.h"
#include "ui/level/PreBattleData.h"
#include "ui/level/SelectFriends.h"
#include "ui/level/SelectLevel.h"

namespace {

using engine::Json;
using velmora::test::TestGame;
using velmora::test::TestGameOptions;

constexpr double kFrameMs = 1000.0 / 60;

// A hero row as the server sends it, used for the owned heroes, the offers for hire and the
// friend's hero. Callers add the fields that only an offer has.
Json hero(int id, int level) {
    return {{"heroid", id}, {"grade", "white"}, {"star", 1}, {"level", level}, {"exp", 0}, {"hp", 700}, {"ap", 70},
            {"dp", 30}};
}

// The signed-in player that each benchmark here starts from. The game member is built before the
// constructor's body and destroyed after the destructor's body, so the managers are filled and
// cleared while the game exists.
struct Player {
    Player() : game(TestGameOptions{.startServer = false}) {
        g_scenesequence = SceneSequence::getInstance();
        ManagerUserData::getInstance();
        UserData::getInstance().setUserLevel(20);
        UserData::getInstance().setUserGold(100000);
        UserData::getInstance().setTopBattleId(10201);
        UserData::getInstance().setTopExtraId(10104);
        ManagerGood::getInstance();
        const Json heros{{"101", hero(101, 5)}, {"104", hero(104, 5)}, {"107", hero(107, 5)}};
        // One reply feeds both the roster and the fight configuration, so the heroes named in set
        // 1 (101, 104, 107) are ones that the roster holds. Change the ids in both places
        // together.
        const Json reply{{"heros", heros}, {"heroSets", {{"1", {101, 104, 107}}}}, {"hero_set", 1}};
        ManagerWeapon::getInstance().iniWeaponPlayerList(reply);
        auto& config = ManagerFightConfig::getInstance();
        config.initConfigList(reply);
        config.initConfigWeaponList();
        // Thirty heroes for hire, answered at the next poll.
        Json offered = Json::array();
        for (int i = 0; i < 30; ++i) {
            // Ids run from 102 to 112 and then repeat, so i = 11 gives 102 again, while pid stays
            // distinct from 1000 to 1029. Levels go from 3 to 32 and fees from 300 to 3200.
            Json h = hero(102 + (i % 11), 3 + i);
            h["fee"] = 100 * (3 + i);
            h["nick"] = "雇主" + std::to_string(i);
            h["pid"] = 1000 + i;
            offered.push_back(h);
        }
        const std::string text = Json{{"status", 200}, {"EmployHero", offered}}.dump();
        setIpAndPort("127.0.0.1", 1); // the responder answers; no server is asked
        // The responder ignores its arguments and gives the same answer to any request. It
        // captures the text by value because the client keeps the function beyond this statement.
        engine::HttpClient::getInstance().setResponder(
            [text](const std::string&, const std::string&) { return engine::HttpResponse{true, 200, text, ""}; });
        // The order matters: the responder must be in place before the request is made, and the
        // frames must run before it is removed, because the answer is only delivered by a later
        // poll.
        config.setFriendsData();
        game.frames(3);
        engine::HttpClient::getInstance().setResponder(nullptr);
    }
    ~Player() {
        ManagerFightConfig::clear();
        ManagerWeapon::clear();
        ManagerGood::clear();
        ManagerUserData::clear();
        SceneSequence::clear();
    }
    TestGame game;
};

// Call it after the loop, when iterations() holds the number of passes made. With 8 ms over 4
// passes the mean is 2 ms, and 100 * 2 / 16.67 gives a "frame_%" of 12.
void share(benchmark::State& state, std::chrono::duration<double, std::milli> total) {
    const double mean = total.count() / double(state.iterations());
    state.counters["mean_ms"] = mean;
    state.counters["frame_%"] = 100.0 * mean / kFrameMs;
}

// Runs the benchmark loop with its own steady clock beside the library's, so that the mean can be
// set against the frame length.
template <class Build> void timed(benchmark::State& state, Build build) {
    std::chrono::duration<double, std::milli> total{0};
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        // The returned temporary dies at the end of this statement, before the clock is read
        // again. When build returns the only owner of a scene, tearing that scene down is
        // therefore part of the measured time.
        benchmark::DoNotOptimize(build());
        total += std::chrono::steady_clock::now() - t0;
    }
    share(state, total);
}

void BM_ChapterMap(benchmark::State& state) {
    Player player;
    timed(state, [] { return SelectLevel::create(SceneValue()); });
    // The timed maps are already gone, so one more is built, outside the measurement, to read the
    // counters from.
    auto map = SelectLevel::create(SceneValue());
    state.counters["pages"] = map->getPageCount();
    state.counters["clouds"] = double(map->getClouds(1).size() + map->getClouds(2).size());
}
BENCHMARK(BM_ChapterMap)->Unit(benchmark::kMillisecond);

void BM_CloudDriftFrame(benchmark::State& state) {
    Player player;
    auto map = SelectLevel::create(SceneValue());
    // One map serves all passes, so each drift step goes on from where the last one left the
    // clouds. A raw pointer is returned, so nothing is destroyed inside the timed part.
    timed(state, [&map] {
        map->handleCloud();
        return map.get();
    });
}
BENCHMARK(BM_CloudDriftFrame)->Unit(benchmark::kMicrosecond);

void BM_BattleListOfThreeCards(benchmark::State& state) {
    Player player;
    auto data = std::make_shared<PreBattleData>();
    // A missing stage gives an empty object and the benchmark still runs, so check the "cards"
    // counter: the time means what the name says only if it shows 3.
    data->tStage = ManagerLevel::getInstance().getStagesByKey("101").value_or(Json::object());
    data->nchapter = 1;
    data->battlscore = {{"BattleScore", Json::object()}};
    timed(state, [&data] { return CombatLevel::create(SceneValue(data)); });
    state.counters["cards"] = double(CombatLevel::create(SceneValue(data))->getCards().size());
}
BENCHMARK(BM_BattleListOfThreeCards)->Unit(benchmark::kMillisecond);

void BM_HireChoiceOf30Rows(benchmark::State& state) {
    Player player;
    auto data = std::make_shared<PreBattleData>();
    // The data carries only the stage. The thirty offers were put in place by Player, and the
    // "rows" counter shows how many rows came of them.
    data->tStage = {{"id", 101}, {"name", "1-1"}, {"icon", "stage_icon_1_1"}};
    timed(state, [&data] { return SelectFriends::create(SceneValue(data)); });
    state.counters["rows"] = double(SelectFriends::create(SceneValue(data))->getRows().size());
}
BENCHMARK(BM_HireChoiceOf30Rows)->Unit(benchmark::kMillisecond);

void BM_ConfirmationFivePages(benchmark::State& state) {
    Player player;
    auto data = std::make_shared<PreBattleData>();
    data->tStage = {{"id", 101}, {"name", "1-1"}, {"icon", "stage_icon_1_1"}};
    data->tBattle = {{"id", 10101}, {"name", "1-1-1"}};
    // Hero 102 is made directly from a row and is not one of the player's own three. It is created
    // before the timing starts, so only the confirmation itself is measured.
    data->friendHero = ManagerWeapon::getInstance().createGeneralsByNetData(hero(102, 5));
    data->pid = -1;
    timed(state, [&data] { return AttackConfirm::create(SceneValue(data)); });
}
BENCHMARK(BM_ConfirmationFivePages)->Unit(benchmark::kMillisecond);

} // namespace
BENCHMARK_MAIN();
