// The local server's settlement words on small player states: a battle's record
// settled once (a second report refused, the state left as it was), the stamina
// of a win and of a loss, progress advanced only by the next battle, the best
// result read back by "getBattleScore", the dragon-boss grant every N-th win and
// the dragon's own record settled once; the activity form of the scores.
#include "HttpTestSupport.h"

namespace httptest {
namespace {

// Starts a battle or activity, reports its result and checks what the settlement pays, charges and
// stores. SetUp gives each test one logged-in account at a fixed time; start opens a record and
// returns its id, finish reports on that id, and state reads the stored player back. A record must
// be open to be settled, and settling closes it, so a repeated report has nothing left to act on.
// Several tests compare the whole state before and after, which catches side effects that no
// single field would show.
constexpr std::int64_t kThursday = 1'767'250'000; // 2026-01-01, a Thursday in UTC+8

// Two heroes stand in formation 1, so a win has two heroes to update. Both start without
// experience, which makes any gain visible.
Json playerState() {
    return Json{{"level", 10},
                {"exps", 0},
                {"stamina", 60},
                {"staminaAt", kThursday},
                {"gold", 1000},
                {"top_battle", 0},
                {"top_extra", 0},
                {"heros", {{"101", {{"heroid", 101}, {"level", 3}, {"exp", 0}}},
                           {"102", {{"heroid", 102}, {"level", 5}, {"exp", 0}}}}},
                {"heroSets", {{"1", {101, 102, nullptr}}}},
                {"hero_set", 1},
                {"employInfo", {{"heros", {{"hero_id_1", 0}, {"hero_id_2", 0}}}}}};
}

class DevServerSettlementTest : public ServerTest {
protected:
    // The base SetUp runs first because server_ is used right after it. The order then matters
    // too: the account must exist before its player is replaced.
    void SetUp() override {
        ServerTest::SetUp();
        auto keys = server_->createAccount("settler", "pw1234");
        ASSERT_TRUE(keys);
        userId = keys->userId;
        loginKeys = Json{{"userId", keys->userId}, {"token", keys->token}};
        server_->updateAccount(userId, [](devserver::Account& a) { a.player = playerState(); });
        server_->clock().set(kThursday);
        // With 0 no win grants a dragon, so the other tests get plain battle results; the dragon
        // test turns it on itself.
        server_->setBailongEvery(0);
    }
    Json send(const std::string& word, Json body) {
        for (auto& [key, value] : loginKeys.items()) body[key] = value;
        return sendJson(gameUrl(word), body);
    }
    // A copy taken at this moment, good for comparing with a later one.
    Json state() {
        Json out;
        server_->updateAccount(userId, [&](devserver::Account& a) { out = a.player; });
        return out;
    }
    // Starts the battle; its history id.
    std::int64_t start(std::int64_t battleId) {
        // A refused start has no history_id: the expectation fails with the reply printed, and 0
        // is returned so that the test can go on.
        const Json r = send("userDoBattle", {{"battleId", battleId}, {"curSet", 1}});
        EXPECT_TRUE(r.contains("history_id")) << r.dump();
        return r.value("history_id", 0);
    }
    // The defaults describe a good win in stage 101, so a test names only what it changes. A loss
    // is reported with star 0.
    Json finish(std::int64_t history, int win, int star = 3, std::int64_t stage = 101, long long score = 900) {
        return send("finishBattle",
                    {{"history_id", history}, {"summary", {{"win", win}}}, {"score", score}, {"star", star},
                     {"stage", stage}});
    }
    std::int64_t userId = 0;
    Json loginKeys;
};

TEST_F(DevServerSettlementTest, AWinIsGrantedOnceAndASecondReportChangesNothing) {
    const std::int64_t history = start(10101);
    // Read before the report, because the settlement removes openBattle along with its monster
    // list.
    const std::size_t monsters = state()["openBattle"]["monsters"].size();
    ASSERT_GT(monsters, 0u);
    const Json won = finish(history, 1);
    ASSERT_FALSE(won.contains("status") && won["status"] != 200) << won.dump();
    // 10101: 10 gold a monster before the boss, 50 for the boss, 8 experience a monster.
    const std::int64_t gold = std::int64_t(monsters - 1) * 10 + 50;
    const std::int64_t exp = std::int64_t(monsters) * 8;
    EXPECT_EQ(won["awards"], (Json{{"gold", gold}, {"exps", exp}}));
    EXPECT_EQ(won["player"]["gold"], 1000 + gold);
    EXPECT_EQ(won["player"]["stamina"], 60 - 6); // stamina 5 + lose_stamina 1
    EXPECT_TRUE(won.contains("staminaRecover"));
    EXPECT_TRUE(won["props"].is_object());
    // One entry per hero of the formation, in formation order, so index 0 is hero 101.
    ASSERT_EQ(won["update_heros"].size(), 2u);
    // The check accepts either sign of growth, since a level gained may leave the experience at 0.
    EXPECT_EQ(won["update_heros"][0]["heroid"], 101);
    // Hero 101 (level 3, no experience) has gained: a level or experience within its level.
    EXPECT_TRUE(won["update_heros"][0]["level"].get<std::int64_t>() > 3 || won["update_heros"][0]["exp"] > 0);
    EXPECT_FALSE(won.contains("bailong"));
    EXPECT_FALSE(state().contains("openBattle"));

    const Json before = state();
    // The second report is tried as a win and as a loss: neither may pay again nor take the loss
    // stamina on top.
    for (int win : {1, 0}) {
        const Json again = finish(history, win);
        EXPECT_EQ(again.value("msg", 0), 5203) << again.dump();
    }
    EXPECT_EQ(state(), before);
}

TEST_F(DevServerSettlementTest, RefusedReports) {
    // All rows share this one open record. That works only because a refusal leaves it open, which
    // the state comparison after each row confirms.
    const std::int64_t history = start(10101);
    const struct {
        const char* what;
        // A callable, not a stored reply, so that the request goes out when its row is reached and
        // after before has been taken.
        std::function<Json()> send;
        int code;
    } cases[] = {
        {"an unknown record", [&] { return finish(history + 7, 1); }, 5203},
        {"another stage", [&] { return finish(history, 1, 3, 102); }, 1001},
        {"no star on a win", [&] { return finish(history, 1, 0); }, 1001},
        {"four stars", [&] { return finish(history, 1, 4); }, 1001},
        {"a battle record reported as an activity", [&] {
             // The id is a real open record, but of the other kind, so it is treated as unknown
             // (5203). The dragon row checks the same for the dragon's own record.
             return send("finishActivity", {{"type", "1"}, {"record_id", history}, {"score", 1}, {"star", 1},
                                            {"summary", {{"win", 1}}}, {"stage", 101}});
         }, 5203},
        {"a battle record reported as a dragon", [&] {
             return send("finishBailong", {{"bl_record_id", history}, {"summary", {{"win", 1}}}});
         }, 5203},
    };
    const Json before = state();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.send().value("msg", 0), c.code);
        EXPECT_EQ(state(), before);
    }
}

TEST_F(DevServerSettlementTest, ALossTakesTheLossStaminaAndClosesTheRecord) {
    const std::int64_t history = start(10101);
    // Star 0 is accepted on a loss, while a win with star 0 is refused with 1001.
    const Json lost = finish(history, 0, 0);
    EXPECT_FALSE(lost.contains("player"));
    // A loss costs 1 stamina, 60 to 59, where a win of the same battle costs 6. Gold and progress
    // stay as they were.
    EXPECT_EQ(state()["stamina"], 59);
    EXPECT_EQ(state()["gold"], 1000);
    EXPECT_EQ(state()["top_battle"], 0);
    EXPECT_EQ(finish(history, 0, 0).value("msg", 0), 5203);
    // The second report is refused before any charge, so the stamina is still 59 and not 58.
    EXPECT_EQ(state()["stamina"], 59);
}

TEST_F(DevServerSettlementTest, ProgressOnlyByTheNextBattleAndTheBestResultKept) {
    // The start is nested in the report because only the order counts here: a record is opened,
    // then settled at once.
    finish(start(10101), 1, 2, 101, 500);
    EXPECT_EQ(state()["top_battle"], 10101);
    // The same battle again: progress stays, the better star and score are kept.
    finish(start(10101), 1, 3, 101, 300);
    EXPECT_EQ(state()["top_battle"], 10101);
    const Json scores = send("getBattleScore", {{"stage", 101}});
    // Star and score are kept separately, each at its best: 2 stars with 500, then 3 stars with
    // 300, give 3 stars with 500, a pair that no single battle reached.
    EXPECT_EQ(scores["BattleScore"]["10101"], (Json{{"star", 3}, {"score", 500}})) << scores.dump();
    // This start is accepted only because 10101 is cleared; before that 10102 would be refused.
    finish(start(10102), 1);
    EXPECT_EQ(state()["top_battle"], 10102);
}

TEST_F(DevServerSettlementTest, TheActivityFormOfTheScoresReadsOnlyActivityResults) {
    // Activities ask for a minimum level, so it is raised before the start.
    server_->updateAccount(userId, [](devserver::Account& a) { a.player["level"] = 20; });
    // Leaves a campaign result in the state, so the activity form has something it must not
    // return.
    finish(start(10101), 1, 2, 101, 500);
    // The devil trial opens on a Thursday.
    const Json started = send("userDoActivity", {{"battleId", 102001}, {"curSet", 1}});
    ASSERT_TRUE(started.contains("record_id")) << started.dump();
    const Json won = send("finishActivity", {{"type", "1"}, {"record_id", started["record_id"]}, {"score", 700},
                                             {"star", 2}, {"summary", {{"win", 1}}}, {"stage", 102}});
    ASSERT_EQ(won.value("status", 0), 200) << won.dump();

    const Json activity = send("getBattleScore", {{"type", "1"}, {"stage", 102}});
    // The whole map is compared, so a campaign entry for 10101 slipping in would fail the test.
    EXPECT_EQ(activity["BattleScore"], (Json{{"102001", {{"star", 2}, {"score", 700}}}})) << activity.dump();
    EXPECT_FALSE(activity.contains("resetBattleSum"));
    struct Case {
        const char* what;
        Json body;
    } empty[] = {
        {"the campaign form of the activity's id", {{"stage", 102}}},
        {"the activity form of the campaign stage", {{"type", "1"}, {"stage", 101}}},
    };
    // Each form is asked for the other's stage. Both results exist in the state, yet the answer
    // must be an empty object, not a missing key.
    for (const Case& c : empty) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(send("getBattleScore", c.body)["BattleScore"], Json::object());
    }
}

TEST_F(DevServerSettlementTest, TheDragonEveryNthWinAndItsRecordSettledOnce) {
    // With 2, the second and the fourth win bring a dragon and the first and the third do not.
    server_->setBailongEvery(2);
    const Json first = finish(start(10101), 1);
    EXPECT_FALSE(first.contains("bailong"));
    const Json second = finish(start(10101), 1);
    ASSERT_TRUE(second.contains("bailong")) << second.dump();
    // Chapter 1's dragon.
    EXPECT_EQ(second["bailong"]["monster"]["id"], 8001);
    // The dragon has its own record id, separate from the battle's history_id, and only
    // finishBailong settles it.
    const std::int64_t record = second["bailong"]["record"]["id"].get<std::int64_t>();

    // Taken after both battle wins, so their gold is already included and the difference is the
    // dragon's 5000 alone.
    const Json before = state();
    const Json won = send("finishBailong", {{"bl_record_id", record}, {"summary", {{"win", 1}}}});
    ASSERT_TRUE(won.contains("award_props")) << won.dump();
    EXPECT_EQ(won["awards"]["gold"], 5000);
    EXPECT_EQ(won["player"]["gold"], before["gold"].get<std::int64_t>() + 5000);
    for (const auto& [id, entry] : won["award_props"].items()) EXPECT_GE(entry["num"].get<int>(), 1) << id;
    EXPECT_EQ(send("finishBailong", {{"bl_record_id", record}, {"summary", {{"win", 1}}}}).value("msg", 0), 5203);

    // A lost dragon takes its stamina.
    const Json third = finish(start(10101), 1);
    // Wins three and four: settling the dragon in between does not shift the count, so the fourth
    // brings the next one.
    const Json fourth = finish(start(10101), 1);
    ASSERT_TRUE(fourth.contains("bailong"));
    EXPECT_FALSE(third.contains("bailong"));
    // Read after the fourth win was charged, so the 10 missing afterwards is the lost dragon's
    // cost only.
    const std::int64_t stamina = state()["stamina"].get<std::int64_t>();
    send("finishBailong", {{"bl_record_id", fourth["bailong"]["record"]["id"]}, {"summary", {{"win", 0}}}});
    EXPECT_EQ(state()["stamina"], stamina - 10);

    // Back at 0, further wins bring no dragon, whatever the count has reached.
    server_->setBailongEvery(0);
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(finish(start(10101), 1).contains("bailong"));
}

} // namespace
} // namespace httptest
