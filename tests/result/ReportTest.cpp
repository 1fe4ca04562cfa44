// The end report of a battle: its body by kind, what an accepted reply does
// (player, inventory, daily tasks, the result scene; a loss's stamina), what a
// refusal does, and that a battle is reported once. The server is answered in
// process, so each case chooses its reply.
#include <gmock/gmock.h>

#include <optional>

#include "engine/HttpClient.h"
#include "engine/UrlEncode.h"
#include "load/LoadLoginData.h"
#include "login/LoginFixture.h"
#include "manager/ManagerGood.h"
#include "manager/ManagerTask.h"
#include "manager/ManagerUserData.h"
#include "scene/BattleReport.h"

namespace result_test {
namespace {

using engine::Json;

// The override does not call the base class, so no real task progress changes. Pairs are kept in
// call order, and the tests compare that order as well.
class RecordingTasks : public ManagerTask {
public:
    void addTaskValueByType(int kind, int count) override { counted.push_back({kind, count}); }
    std::vector<std::pair<int, int>> counted;
};

// The base battle for every kind: the other builders copy it and change just what sets their kind
// apart. Changing a number here shifts the expected bodies and stamina in several tests.
SettlementBattle campaign() {
    SettlementBattle b;
    b.n_history_id = 31;
    b.stage_id = 101;
    b.firstMonsterId = 1001;
    b.n_stamina = 5;
    b.n_lose_stamina = 1;
    b.score = {60, 1, 12, 3, 1, 0};
    return b;
}
// Clearing the history id and setting the activity record makes this an activity report. The flag
// picks the task counted on a win: kind 8 with it, kind 7 without.
SettlementBattle activity(bool biography) {
    SettlementBattle b = campaign();
    b.n_history_id = 0;
    b.n_activities_record_id = 44;
    b.stage_id = 2;
    b.countries = biography;
    return b;
}
// The campaign's history id 31 stays set, so these cases also show that a dragon battle is
// reported as one despite it. Its stamina cost of 10 differs from the campaign's 1, so a loss
// charged at the wrong rate is noticed.
SettlementBattle dragon() {
    SettlementBattle b = campaign();
    b.firstMonsterId = 8001;
    b.n_record_id = 9;
    b.dragonStamina = 10;
    return b;
}

class ReportTest : public login_test::LoginTest {
protected:
    void SetUp() override {
        LoginTest::SetUp();
        registerAndEnter("report01", "pass01");
        // The raw pointer has to be taken before the move, which leaves the unique_ptr empty. The
        // global then owns the recorder, and the pointer is good until TearDown resets it.
        auto owned = std::make_unique<RecordingTasks>();
        tasks = owned.get();
        g_managertask = std::move(owned);
        engine::HttpClient::getInstance().setResponder([this](const std::string& url, const std::string& body) {
            const std::string word = url.substr(url.rfind('/') + 1);
            engine::HttpResponse r{true, 200, R"({"status":200})", ""};
            // Requests whose last path part does not start with "finish" get a plain success and
            // are not recorded, so the size of the list is the number of battle reports.
            if (word.rfind("finish", 0) != 0) return r;
            // The first five characters of the form body are skipped, and the decoded rest must be
            // JSON.
            sent.push_back({word, Json::parse(engine::formDecode(body.substr(5)))});
            // The reply is read when the request arrives, not when the responder is installed, so
            // a test can change it before each report.
            r.body = reply.dump();
            return r;
        });
        // Replaces the way back after a refusal with a counter, so a test can check how often it
        // is taken.
        BattleReport::setLeaveAfterRefusal([this] { ++leaves; });
        UserData::getInstance().setUserStamina(50);
    }
    void TearDown() override {
        // Both hooks capture this fixture and would dangle if they outlived it. Resetting the
        // manager destroys the recorder that the tasks pointer refers to.
        engine::HttpClient::getInstance().setResponder(nullptr);
        BattleReport::setLeaveAfterRefusal(nullptr);
        g_managertask.reset();
        LoginTest::TearDown();
    }
    // The body as the battle set it, without the login keys and the version every request carries.
    static Json own(Json body) {
        for (const char* k : {"userId", "token", "v"}) body.erase(k);
        return body;
    }
    // The reply is handled over the following frames rather than inside the report call, so
    // results are checked after this and the unchanged state before it.
    void answer() {
        for (int i = 0; i < 5; ++i) game->frames(1);
    }

    struct Sent {
        std::string word;
        Json body;
    };
    std::vector<Sent> sent;
    Json reply = {{"status", 200}};
    RecordingTasks* tasks = nullptr;
    int leaves = 0;
};

TEST_F(ReportTest, TheBodyOfEachKindKeyByKey) {
    const struct {
        const char* what;
        SettlementBattle battle;
        bool win;
        const char* word;
        Json body;
    } cases[] = {
        // 1200 time + 500 no-hurt + 240 combo + 150 riposte; one death: two stars.
        {"campaign win", campaign(), true, "finishBattle",
         {{"history_id", 31}, {"summary", {{"win", 1}}}, {"score", 2090}, {"star", 2}, {"stage", 101}}},
        {"campaign loss", campaign(), false, "finishBattle",
         {{"history_id", 31}, {"summary", {{"win", 0}}}, {"score", 2090}, {"star", 2}, {"stage", 101}}},
        {"activity win", activity(false), true, "finishActivity",
         {{"type", "1"}, {"record_id", 44}, {"score", 2090}, {"star", 2}, {"summary", {{"win", 1}}}, {"stage", 2}}},
        {"dragon win: only the record and the summary", dragon(), true, "finishBailong",
         {{"bl_record_id", 9}, {"summary", {{"win", 1}}}}},
    };
    // With these values the battle's time of 60 gives (180 - 60) * 10 = 1200, 12 combos give 12 *
    // 20 = 240 and 3 ripostes give 3 * 50 = 150. Together with the 500 that makes 2090.
    result_config = {{"basetimes", 180}, {"baseTimesReward", 10}, {"baseNoHurt", 500},
                     {"baseCombo", 20},  {"baseRipose", 50},     {"reurrection", 300}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        sent.clear();
        // A refusal is enough here, since the body is recorded before the reply is handled, and it
        // keeps the wins from opening the result scene between cases.
        reply = {{"status", 500}, {"msg", 1001}};
        BattleReport report(c.battle);
        ASSERT_TRUE(c.win ? report.reportWin() : report.reportLoss());
        answer();
        // ASSERT rather than EXPECT, because the next lines read the first element.
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].word, c.word);
        EXPECT_EQ(own(sent[0].body), c.body) << own(sent[0].body).dump();
    }
}

TEST_F(ReportTest, AWinAppliesTheReplyCountsItsTasksAndOpensTheResult) {
    const struct {
        const char* what;
        SettlementBattle battle;
        std::vector<std::pair<int, int>> tasks;
    } cases[] = {
        {"normal", campaign(), {{2, 1}}},
        {"elite: both", [] { auto b = campaign(); b.b_elite = true; return b; }(), {{3, 1}, {2, 1}}},
        {"biography", activity(true), {{8, 1}}},
        {"forbidden area", activity(false), {{7, 1}}},
        {"dragon: none", dragon(), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        tasks->counted.clear();
        // The previous case ended on the result scene. Without going home first, the scene check
        // at the end would pass even if this win opened nothing.
        GameGlobal::getInstance().setCurrentScene(g_enum_scene_id::HOME_PAGE_SCENE);
        game->frames(2);
        reply = {{"status", 200},
                 {"player", {{"gold", 4321}, {"stamina", 44}}},
                 {"props", {{"20111", {{"num", 3}}}}},
                 {"awards", {{"gold", 200}, {"exps", 90}}},
                 {"award_props", {{"20111", {{"num", 2}}}}}};
        BattleReport report(c.battle);
        ASSERT_TRUE(report.reportWin());
        answer();
        EXPECT_EQ(tasks->counted, c.tasks);
        // The player's gold is set to the 4321 of the reply, not raised by the 200 in its awards:
        // the server sends totals, and adding the awards would count them twice.
        EXPECT_EQ(UserData::getInstance().getUserGold(), 4321);
        ASSERT_TRUE(g_managergood);
        EXPECT_EQ(sceneId(), g_enum_scene_id::GAME_BATTLE_RESULT_SCENE);
    }
}

// The cost is the campaign's or the activity's 1, so 50 becomes 49, or the dragon's 10, so 50
// becomes 40. A refusal leaves 50.
TEST_F(ReportTest, ALossTakesItsStaminaOnlyOnceTheServerAccepts) {
    const struct {
        const char* what;
        SettlementBattle battle;
        bool accepted;
        long long stamina;
    } cases[] = {
        {"campaign accepted", campaign(), true, 49},
        {"campaign refused", campaign(), false, 50},
        {"activity accepted", activity(false), true, 49},
        {"dragon accepted: the dragon's cost", dragon(), true, 40},
        {"dragon refused", dragon(), false, 50},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // An accepted case lowers the stamina, so each one starts again from 50.
        UserData::getInstance().setUserStamina(50);
        game->runFor(1.5); // the last case's toast has gone
        reply = c.accepted ? Json{{"status", 200}} : Json{{"status", 500}, {"msg", 1001}};
        {
            // The battle and its report are gone before the reply comes.
            auto report = std::make_unique<BattleReport>(c.battle);
            ASSERT_TRUE(report->reportLoss());
            // Sending the report costs nothing yet; the deduction belongs to the reply. That reply
            // comes after the block has destroyed the report, so its handler must not rely on the
            // report object.
            EXPECT_EQ(UserData::getInstance().getUserStamina(), 50);
        }
        answer();
        EXPECT_EQ(UserData::getInstance().getUserStamina(), c.stamina);
        // Toasts and acceptance go together: an accepted loss is silent, a refused one tells the
        // player.
        EXPECT_EQ(toasts().empty(), c.accepted);
        EXPECT_EQ(leaves, 0) << "a refused loss report leaves nothing: the battle has gone already";
    }
}

TEST_F(ReportTest, OneReportPerBattleAndNoneForTheTutorial) {
    BattleReport report(campaign());
    reply = {{"status", 500}, {"msg", 4012}};
    EXPECT_TRUE(report.reportWin());
    // No reply has been handled at this point, so the report must be marked as used when it is
    // sent. Waiting for the answer would let a second victory signal through.
    EXPECT_FALSE(report.reportWin()) << "the victory raised again";
    EXPECT_FALSE(report.reportLoss());
    answer();
    EXPECT_EQ(sent.size(), 1u);
    // The refused win: its toast, then the way back from a battle, once; nothing sent again.
    EXPECT_FALSE(toasts().empty());
    EXPECT_EQ(leaves, 1);
    EXPECT_EQ(sceneId(), g_enum_scene_id::HOME_PAGE_SCENE);

    // For a tutorial both calls return false and the list keeps its one entry from the first
    // battle, so nothing goes to the server.
    auto tutorial = campaign();
    tutorial.tutorial = true;
    BattleReport first(tutorial);
    EXPECT_FALSE(first.reportWin());
    EXPECT_FALSE(first.reportLoss());
    answer();
    EXPECT_EQ(sent.size(), 1u);
}

} // namespace
} // namespace result_test
