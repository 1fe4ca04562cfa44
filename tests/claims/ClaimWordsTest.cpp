// The local server's claim words, asked directly with a new player's login
// keys: every refusal of the error table, and what an accepted claim grants.
#include "ClaimsFixture.h"

namespace claims_test {
namespace {

// Sends requests straight to the local server as the account word01, with no claim screen in
// between, so a failure here points at the server's rules or the request path. enter() also stops
// the server's clock at 08:30, which keeps the meal refusal independent of the hour of the run.
class ClaimWordsTest : public ClaimsTest {
protected:
    void SetUp() override {
        ClaimsTest::SetUp();
        enter("word01");
    }
    // The reply's code: 200 for an accepted request, else its `msg`.
    Json ask(int api, const Json& body) {
        // Starts as null, which equals no code: if the callback never runs, the caller's
        // comparison fails instead of passing by accident.
        Json got;
        sendHttpJson(api, body, [&](bool ok, const Json& reply) { got = ok ? Json(200) : reply["msg"]; });
        // The callback writes into a local by reference, so the answer has to be in before this
        // method returns.
        settle();
        return got;
    }
};

// The rows run in order against one account and build on each other: task 5 is accepted with 200
// and then refused with 9004, and mail 2 can be claimed once, then answers 6330 to a claim and
// 6002 to a read. Moving or removing a row can change the code expected further down.
TEST_F(ClaimWordsTest, EachWordRefusesWithTheCodeOfItsTable) {
    using namespace g_enum_http_api_id;
    // Task 5 becomes claimable, while task 9 and achievement 3001 count as claimed before the
    // first request.
    changeAccount([](Json& p) {
        p["taskProgress"]["5"] = 1;
        p["taskClaimed"] = Json::array({9});
        p["achievementsClaimed"] = Json::array({3001});
    });
    struct Case {
        const char* name;
        int api;
        Json body;
        int code;
    } cases[] = {
        {"task: none given", GET_DAILY_AWARD, Json::object(), 9005},
        {"task: no such row", GET_DAILY_AWARD, {{"taskId", 999}}, 9005},
        {"task: above the level", GET_DAILY_AWARD, {{"taskId", 4}}, 9005},
        {"task: claimed today", GET_DAILY_AWARD, {{"taskId", 9}}, 9004},
        {"task: meal outside its window", GET_DAILY_AWARD, {{"taskId", 1}}, 9006},
        {"task: not finished", GET_DAILY_AWARD, {{"taskId", 3}}, 9003},
        {"task: finished", GET_DAILY_AWARD, {{"taskId", 5}}, 200},
        {"task: finished, again", GET_DAILY_AWARD, {{"taskId", 5}}, 9004},
        {"achievement: no such row", ACHIEVEMENT_AWARD, {{"id", 77}}, 11000},
        {"achievement: not open", ACHIEVEMENT_AWARD, {{"id", 2002}}, 11004},
        {"achievement: claimed", ACHIEVEMENT_AWARD, {{"id", 3001}}, 11002},
        {"achievement: not finished", ACHIEVEMENT_AWARD, {{"id", 1001}}, 11003},
        {"achievement: finished", ACHIEVEMENT_AWARD, {{"id", 2001}}, 200},
        {"achievement: finished, again", ACHIEVEMENT_AWARD, {{"id", 2001}}, 11002},
        {"read: no such mail", DO_COMMON_EMAIL, {{"emailId", 99}}, 6002},
        {"read: a mail", DO_COMMON_EMAIL, {{"emailId", 3}}, 200},
        {"claim: no such mail", DO_EMAIL_ANNEX, {{"emailId", 99}}, 6002},
        {"claim: no attachments", DO_EMAIL_ANNEX, {{"emailId", 3}}, 6331},
        {"claim: attachments", DO_EMAIL_ANNEX, {{"emailId", 2}}, 200},
        {"claim: again", DO_EMAIL_ANNEX, {{"emailId", 2}}, 6330},
        {"read: a claimed mail", DO_COMMON_EMAIL, {{"emailId", 2}}, 6002},
        {"redeem: no code", REDEEMACODE, Json::object(), 9001},
        {"redeem: unknown", REDEEMACODE, {{"redeem_code", "NOSUCHCODE00"}}, 9000},
        {"redeem: a code", REDEEMACODE, {{"redeem_code", "GIFTPACK0001"}}, 200},
        {"redeem: the same code", REDEEMACODE, {{"redeem_code", "GIFTPACK0001"}}, 9000},
        {"redeem: a code of the kind of one used", REDEEMACODE, {{"redeem_code", "VELMORA2026A"}}, 200},
        {"redeem: the other code of that kind", REDEEMACODE, {{"redeem_code", "VELMORA2026B"}}, 9002},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // EXPECT rather than ASSERT, so the remaining rows still run after a mismatch.
        EXPECT_EQ(ask(c.api, c.body), c.code);
    }
}

TEST_F(ClaimWordsTest, GrantsRaiseTheLevelCapStaminaAndStacksAndTheRedeemReplyNamesEveryKey) {
    // Stamina and the stack of 60002 start just under 999, so both grants would reach 1000 without
    // the cap: 990 + 10 and 998 + 2. Progress 3 finishes task 3, which is otherwise refused with
    // 9003.
    changeAccount([](Json& p) {
        p["stamina"] = 990;
        p["props"]["60002"] = Json{{"num", 998}};
        p["taskProgress"]["3"] = 3;
    });
    Json reply;
    // This reply and the next are ignored, because their effect is read from the account below.
    sendHttpJson(g_enum_http_api_id::GET_DAILY_AWARD, Json{{"taskId", 3}}, [](bool, const Json&) {});
    sendHttpJson(g_enum_http_api_id::DO_EMAIL_ANNEX, Json{{"emailId", 1}}, [](bool, const Json&) {});
    sendHttpJson(g_enum_http_api_id::REDEEMACODE, Json{{"redeem_code", "SKYGIFT 2026"}},
                 [&](bool, const Json& r) { reply = r; });
    settle();
    const Json player = serverPlayer();
    // 20 experience from level 1: levels 1 (10) and 2 (13 needed, 10 left) -> level 2 with 10.
    EXPECT_EQ(player["level"], 2);
    EXPECT_EQ(player["exps"], 10);
    EXPECT_EQ(player["stamina"], 999) << "990 + the level's 10 stops at 999";
    // Starting gold, then the task's 2000 and the mail's 1000; the code adds none.
    EXPECT_EQ(player["gold"], 20000 + 2000 + 1000);
    EXPECT_EQ(player["money"], 200 + 50 + 20);
    EXPECT_EQ(serverHeld(player, 60002), 999) << "998 + 2 stops at 999";
    // Whole-object equality: the empty props and the zero gold must be present as keys, though the
    // code grants money alone.
    EXPECT_EQ(reply["award"], (Json{{"props", Json::array()}, {"gold", 0}, {"money", 20}}));
}

} // namespace
} // namespace claims_test
