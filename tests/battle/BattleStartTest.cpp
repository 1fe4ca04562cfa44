// The battle start every starter shares: the check of the start data before a
// battle is built, what a refused start leaves (no battle, the toast, the player
// where he was, the tick not held), the same check inside the set-up, and the
// completion of an accepted start reply.
#include "BattleTestSupport.h"

#include "LoadingFight.h"
#include "engine/HttpClient.h"
#include "layer/BattleGround.h"

namespace battle_test {
namespace {

// This text is compared whole against the toasts shown, so a refused start has to show exactly
// this string, and a running battle must not show it.
constexpr const char* kBattleError = "战斗错误";

struct StartCase {
    std::string name;
    Json sets;
    Json start;
    // True when a battle is built. A running start can still log a fault: the unknown drop good
    // and the unknown background are both named in the log and the battle goes on.
    bool runs;
    // A log line that names the fault (empty: none expected).
    std::string logged;
};

const Json kFull = {{"1", {101, 102, 103}}};
const Json kTwo = Json::array({{{"id", 1001}, {"props", Json::array()}}, {{"id", 1004}, {"props", Json::array()}}});

// Keys in extra are added to the base reply or replace its keys, so {"battle_scene":
// "no_such_scene"} swaps the background. The base names no monsters, which is why start({}) is
// itself a refused case.
Json start(const Json& extra) {
    Json j = {{"history_id", 7001}, {"battle_scene", "battle_bg_1"}, {"defaultBattle", true}};
    for (auto& [k, v] : extra.items())
        j[k] = v;
    return j;
}

// Uses kFull, kTwo and start() while it is initialised, so it must stay below them. In the
// EmptyFormation row set 2 is full, but login makes set 1 current, so the check has to look at the
// current set alone. An object in place of the monster list gets the same message as no list,
// while an empty list has its own.
const StartCase kStartCases[] = {
    {"NoMonsters", kFull, start({}), false, "the start names no monsters"},
    {"EmptyMonsterList", kFull, start({{"monsters", Json::array()}}), false, "monster list is empty"},
    {"MonstersNotAList", kFull, start({{"monsters", {{"id", 1001}}}}), false, "the start names no monsters"},
    {"UnknownMonster", kFull, start({{"monsters", {{{"id", 1001}}, {{"id", 999999}}}}}), false, "no monster 999999"},
    {"MonsterIdNotANumber", kFull, start({{"monsters", {{{"id", "boss"}}}}}), false, "no monster 0"},
    {"UnknownDragon", kFull, Json{{"monster", {{"id", 8999}}}, {"record", {{"id", 1}}}}, false, "no dragon 8999"},
    {"EmptyFormation", {{"1", {nullptr, nullptr, nullptr}}, {"2", {101, 102, 103}}}, start({{"monsters", kTwo}}), false,
     "holds no hero"},
    {"UnknownDropGood", kFull,
     start({{"monsters", {{{"id", 1001}, {"props", {60001, 424242}}}, {{"id", 1004}}}}}), true, "424242"},
    {"UnknownBackground", kFull, start({{"monsters", kTwo}, {"battle_scene", "no_such_scene"}}), true, "no_such_scene"},
    {"Accepted", kFull, start({{"monsters", kTwo}}), true, ""},
};

// GoogleTest finds this by argument lookup and prints the case name on a failure; without it the
// parameter would be dumped as raw bytes.
void PrintTo(const StartCase& c, std::ostream* os) { *os << c.name; }

class BattleStartCheckTest : public BattleTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(BattleStartCheckTest, RefusesWhatCannotMakeABattleAndRunsTheRest) {
    const StartCase& c = GetParam();
    login(c.sets);
    // Cleared so that an actor left by earlier work cannot pass for one built by this start; the
    // refused branch relies on it.
    g_player.reset();
    auto before = engine::Director::getInstance().getRunningScene();
    std::vector<std::string> lines;
    // The sink writes into a local vector by reference, so it is taken out again before the first
    // ASSERT can leave the test body early.
    engine::setLogSink([&](std::string_view line) { lines.emplace_back(line); });

    auto data = BattleStartData::fromJson(c.start);
    auto battle = startBattle(data, LoadingFight::create());
    game->frames(30);
    engine::setLogSink(nullptr);

    if (c.runs) {
        ASSERT_TRUE(battle);
        EXPECT_EQ(sceneId(), g_enum_scene_id::GAME_BATTLE_SCENE);
        // Still false after thirty frames although the player stands; the tests further down
        // expect true where the set-up breaks off.
        EXPECT_FALSE(battle->isSetupEnded());
        EXPECT_TRUE(battle->player) << "the set-up ran";
        EXPECT_THAT(toasts(), ::testing::Not(::testing::Contains(kBattleError)));
    } else {
        EXPECT_FALSE(battle);
        EXPECT_EQ(engine::Director::getInstance().getRunningScene(), before) << "the player stays where he was";
        EXPECT_THAT(toasts(), ::testing::Contains(kBattleError));
        EXPECT_FALSE(g_player) << "no actor was built";
    }
    EXPECT_FALSE(g_load_update_pause);
    if (!c.logged.empty()) {
        bool found = false;
        for (const auto& l : lines)
            found = found || l.find(c.logged) != std::string::npos;
        EXPECT_TRUE(found) << "no log line naming " << c.logged;
    }
    // This block and the next use battle without a check, so their rows must have runs set to
    // true: only then has the ASSERT above proved the pointer.
    if (c.name == "UnknownDropGood") {
        // One count for each monster: 1001 offers 60001 and 424242, of which only the first is
        // known, giving 1; 1004 has no props at all, giving 0.
        EXPECT_EQ(battle->t_drop_list, (std::vector<int>{1, 0})) << "the unknown good is left out of the count";
        ASSERT_EQ(battle->t_drop_good_array[0].size(), 1u);
        EXPECT_EQ(battle->t_drop_good_array[0][0]->getId(), 60001);
    }
    if (c.name == "UnknownBackground") {
        EXPECT_FALSE(battle->battleGround->hasSceneEntry());
    }
}

// The case name becomes part of the test name, so it has to be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, BattleStartCheckTest, ::testing::ValuesIn(kStartCases),
                         [](const auto& info) { return info.param.name; });

class BattleStartTest : public BattleTest {};

TEST_F(BattleStartTest, TheSetUpChecksAgainAndLeavesTheEmptyBattleScene) {
    // A starter that went straight to the scene switcher with an unknown monster.
    GameGlobal::getInstance().setCurrentScene(g_enum_scene_id::HOME_PAGE_SCENE);
    game->frames(2);
    // setUp goes to the switcher and not through startBattle, so the scene exists before anything
    // is refused and battle is not null. It also keeps calling the remaining steps after the
    // refusal, so the missing player and background show that those steps do nothing once the
    // set-up has ended.
    auto battle = setUp(BattleStartData::fromJson(start({{"monsters", {{{"id", 999999}}}}})));
    ASSERT_TRUE(battle);
    EXPECT_TRUE(battle->isSetupEnded());
    EXPECT_FALSE(battle->player) << "no later step ran";
    EXPECT_FALSE(battle->battleGround);
    game->frames(2);
    EXPECT_NE(sceneId(), g_enum_scene_id::GAME_BATTLE_SCENE) << "left by the way back from a battle";
    EXPECT_THAT(toasts(), ::testing::Contains(kBattleError));
    EXPECT_FALSE(g_load_update_pause);
}

TEST_F(BattleStartTest, AStepAfterAForcedLogoutEndsTheSetUp) {
    auto data = BattleStartData::fromJson(start({{"monsters", kTwo}}));
    auto loading = LoadingFight::create();
    auto battle = startBattle(data, loading);
    ASSERT_TRUE(battle);
    // Four frames must end before the step that makes the background; if that step came earlier,
    // the check for no battleGround would fail even with a correct stop.
    game->frames(4);
    clearLoginData();
    game->frames(30);
    EXPECT_TRUE(battle->isSetupEnded());
    EXPECT_FALSE(battle->battleGround) << "no step after the logout ran";
    EXPECT_FALSE(g_load_update_pause);
}

TEST_F(BattleStartTest, TheBattleSceneReplacedDuringTheSetUpLeavesTheFlagFalse) {
    auto battle = startBattle(BattleStartData::fromJson(start({{"monsters", kTwo}})), LoadingFight::create());
    ASSERT_TRUE(battle);
    game->frames(5);
    // Proves that the set-up really holds the tick at this point; otherwise the false expected
    // after the scene change would say nothing.
    EXPECT_TRUE(g_load_update_pause);
    GameGlobal::getInstance().setCurrentScene(g_enum_scene_id::HOME_PAGE_SCENE);
    game->frames(3);
    EXPECT_FALSE(g_load_update_pause);
}

TEST_F(BattleStartTest, TheCompletionTakesTheFeeAndTheFormationAndAddsTheBattlesKeys) {
    // Set 1 is current after this login, while the completion is given set 3, so the change of
    // formation can be seen.
    login({{"1", {101, 102, 103}}, {"3", {104, nullptr, nullptr}}});
    auto& user = ManagerUserData::getInstance();
    user.getUserData().setUserGold(5000);
    const Json row = {{"id", 10102}, {"stage", 101}, {"scene", "battle_bg_2"}, {"stamina", 6}, {"lose_stamina", 2},
                      {"normal_gold_bonus", 11}, {"boss_gold_bonus", 55}, {"exp_award", 9}};
    const Json reply = {{"history_id", 88}, {"monsters", kTwo}};

    // The two ways into a battle, with the request words each is expected to send: the campaign
    // sends nothing on completion, the activity sends the new formation.
    struct Road {
        bool activity;
        std::vector<std::string> words;
    };
    for (const Road& road : {Road{false, {}}, Road{true, {"setCurHeroSet"}}}) {
        SCOPED_TRACE(road.activity ? "activity" : "campaign");
        BattleStartCompletion with;
        with.battle = row;
        // The activity's 103 differs from the row's stage 101, so the stage_id check below shows
        // that the caller's value wins over the row's.
        with.stageId = road.activity ? 103 : 101;
        with.curSet = 3;
        with.activity = road.activity;
        with.elite = true;
        with.defaultBattle = !road.activity;
        with.countries = 2;
        with.hired = ManagerWeapon::getInstance().createGeneralsByNetData(heroRecord(102));
        with.hirePrice = 300;
        // Put back for each pass, as the one before has left the index at 3 and the check would
        // then pass without any change.
        ManagerFightConfig::getInstance().setCurrentFightIndex(1);
        const auto before = game->requestWords().size();
        // Read anew in each pass because the fee comes off the same player twice: 5000 to 4700,
        // then 4700 to 4400. The start data must carry the gold after the fee.
        const long long gold = user.getUserData().getUserGold();

        auto data = completeBattleStart(reply, with);
        // Lets a request sent by the completion reach the server before the words are counted.
        game->settleHttp();
        EXPECT_EQ(user.getUserData().getUserGold(), gold - 300);
        EXPECT_DOUBLE_EQ(data->gold, double(gold - 300));
        EXPECT_EQ(ManagerFightConfig::getInstance().getCurrentFightIndex(), 3);
        auto words = game->requestWords();
        EXPECT_EQ(std::vector<std::string>(words.begin() + long(before), words.end()), road.words);
        EXPECT_EQ(data->history_id, 88);
        EXPECT_EQ(data->battle_scene, "battle_bg_2");
        EXPECT_EQ(data->battleid, 10102);
        EXPECT_EQ(data->stage_id, with.stageId);
        EXPECT_DOUBLE_EQ(data->stamina, 6);
        EXPECT_DOUBLE_EQ(data->lose_stamina, 2);
        EXPECT_DOUBLE_EQ(data->monster_normal_gold, 11);
        EXPECT_DOUBLE_EQ(data->monster_boss_gold, 55);
        EXPECT_DOUBLE_EQ(data->exp_award, 9);
        EXPECT_EQ(data->friendHero, with.hired);
        EXPECT_EQ(data->defaultBattle, !road.activity);
        EXPECT_EQ(data->bElite, !road.activity) << "elite travels on the campaign road only";
        EXPECT_EQ(data->activities, road.activity);
        EXPECT_EQ(data->countries, road.activity ? std::optional<int>(2) : std::nullopt);
    }
}

// Start replies as a server might send them, whole or broken: reading never fails, and
// what it keeps decides the battle's kind.
TEST(BattleStartDataTest, ReadsAnyReplyAndDecidesTheKindOnce) {
    struct Row {
        const char* text;
        BattleStartData::Kind kind;
        bool hasMonsters;
    };
    // The checks after the loop pick rows by position (0, 1 and 5), so new rows belong at the end.
    // A record_id beside a monster list makes an activity, but a dragon reply stays a dragon even
    // with one, and a monster that is a bare number does not make a dragon.
    const Row rows[] = {
        {R"({"monsters":[{"id":1001,"props":[60001,"60002",null]}],"history_id":1})", BattleStartData::Kind::Campaign, true},
        {R"({"monsters":[],"record_id":"12","history_id":3})", BattleStartData::Kind::Activity, true},
        {R"({"monster":{"id":8001},"record":{"id":5},"record_id":9})", BattleStartData::Kind::Dragon, false},
        {R"({"monster":7,"monsters":"x","history_id":1e300})", BattleStartData::Kind::Campaign, false},
        {R"([1,2,3])", BattleStartData::Kind::Campaign, false},
        {R"({"monsters":[1,"a",null,{"id":{"x":1},"props":{"a":1}}],"countries":"2","stamina":"5"})",
         BattleStartData::Kind::Campaign, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        auto json = engine::parseJson(r.text);
        ASSERT_TRUE(json);
        auto data = BattleStartData::fromJson(*json);
        EXPECT_EQ(data->kind(), r.kind);
        EXPECT_EQ(data->monsters.has_value(), r.hasMonsters);
    }
    auto first = BattleStartData::fromJson(*engine::parseJson(rows[0].text));
    // A number written as a string is read, and null becomes 0 but keeps its place in the list.
    EXPECT_EQ((*first->monsters)[0].props, (std::vector<long long>{60001, 60002, 0}));
    auto activity = BattleStartData::fromJson(*engine::parseJson(rows[1].text));
    EXPECT_EQ(activity->record_id, 12);
    // None of the four entries is dropped; each is kept with id 0, which the start check then
    // refuses as "no monster 0". Unlike record_id, countries and stamina are not read from
    // strings: "2" gives no value and "5" gives 0.
    auto broken = BattleStartData::fromJson(*engine::parseJson(rows[5].text));
    ASSERT_EQ(broken->monsters->size(), 4u);
    for (const auto& m : *broken->monsters)
        EXPECT_EQ(m.id, 0) << "an entry without a readable id names no monster";
    EXPECT_FALSE(broken->countries);
    EXPECT_DOUBLE_EQ(broken->stamina, 0);
}

} // namespace
} // namespace battle_test
