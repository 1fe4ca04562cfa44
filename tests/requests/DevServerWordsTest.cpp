// The local server's answers to the words of this part of the game, from the
// account's state, as the client receives them.
#include <gmock/gmock.h>

#include "RequestsFixture.h"
#include "http/HttpApi.h"

namespace requests_test {
namespace {

// 2026-01-07 10:00 in China (UTC+8): a Wednesday.
constexpr std::int64_t kWednesdayMorning = 1'767'751'200;
constexpr std::int64_t kDay = 86400;

// Fixes the server's clock and gives the account a small history that mixes entries a request
// should report with ones it has to leave out: another stage, an earlier day, the other kind of
// result.
class DevServerWordsTest : public RequestsTest {
protected:
    void SetUp() override {
        RequestsTest::SetUp();
        game->server().clock().set(kWednesdayMorning);
        // The day number changes at midnight in UTC+8, hence the 8 hours added before dividing:
        // 1767780000 / 86400 = 20460. At 10:00 the result is the same without them, but before
        // 08:00 in China it would be the previous day.
        const std::int64_t today = (kWednesdayMorning + 8 * 3600) / kDay;
        game->server().updateAccount(keys.userId, [today](devserver::Account& a) {
            a.player["battleResults"] = {
                {"1010101", {{"stage", 101}, {"activity", false}, {"star", 3}, {"score", 9000}}},
                {"1010102", {{"stage", 101}, {"activity", false}, {"star", 2}, {"score", 7000}}},
                {"1010201", {{"stage", 102}, {"activity", false}, {"star", 1}, {"score", 100}}},
                {"5010101", {{"stage", 101}, {"activity", true}, {"star", 3}, {"score", 50}}},
            };
            // For stage 101 only 2010101 may be reported: the count of 2010102 is from yesterday,
            // and 2010201 belongs to stage 102.
            a.player["eliteChallenges"] = {
                {"2010101", {{"stage", 101}, {"day", today}, {"sum", 3}, {"reset", 1}}},
                {"2010102", {{"stage", 101}, {"day", today - 1}, {"sum", 2}, {"reset", 0}}},
                {"2010201", {{"stage", 102}, {"day", today}, {"sum", 1}, {"reset", 0}}},
            };
            a.player["activityEntries"] = {
                {"101", {{"day", today}, {"sum", 2}}},
                {"102", {{"day", today - 1}, {"sum", 1}}},
                {"202", {{"day", today}, {"sum", 4}}},
            };
        });
    }
    // A refusal comes back wrapped in a "failed" member, so it cannot equal an expected success.
    // EXPECT is used because gtest's ASSERT macros work only in functions that return void.
    Json reply(int api, const Json& fields) {
        auto outcome = send(api, fields);
        waitForReplies();
        EXPECT_TRUE(outcome->called);
        return outcome->ok ? outcome->reply : Json{{"failed", outcome->reply}};
    }
};

// Whole objects are compared, so stored members such as day or activity may not leak into the
// answer. The stage may be sent as a number or as digits and returns as a number: "103" gives 103.
TEST_F(DevServerWordsTest, BattleScoresAreTheStagesResultsAndTodaysEliteCounts) {
    EXPECT_EQ(reply(g_enum_http_api_id::GET_BATTLE_SCORE, {{"userId", keys.userId}, {"stage", 101}}),
              (Json{{"status", 200},
                    {"userId", keys.userId},
                    {"stage", 101},
                    {"BattleScore",
                     {{"1010101", {{"star", 3}, {"score", 9000}}}, {"1010102", {{"star", 2}, {"score", 7000}}}}},
                    {"resetBattleSum", {{"2010101", {{"sum", 3}, {"reset", 1}}}}}}));
    // The activity form: the activity's results, no elite counts.
    EXPECT_EQ(reply(g_enum_http_api_id::GET_BATTLE_SCORE, {{"type", "1"}, {"stage", 101}}),
              (Json{{"status", 200},
                    {"userId", keys.userId},
                    {"stage", 101},
                    {"BattleScore", {{"5010101", {{"star", 3}, {"score", 50}}}}}}));
    // A stage without results still gets both members.
    EXPECT_EQ(reply(g_enum_http_api_id::GET_BATTLE_SCORE, {{"stage", "103"}}),
              (Json{{"status", 200},
                    {"userId", keys.userId},
                    {"stage", 103},
                    {"BattleScore", Json::object()},
                    {"resetBattleSum", Json::object()}}));
}

// Mode 1 leaves out entry 102 because it is a day old, and 202 because it belongs to mode 2.
TEST_F(DevServerWordsTest, ActivityLimitsAreTodaysEntriesOfTheModeWithTheWeekday) {
    const Json sand = reply(g_enum_http_api_id::ACTIVITY_LIMIT, {{"mode_id", 1}});
    EXPECT_EQ(sand.value("time", Json()), (Json{{"101", {{"sum", 2}}}, {"week", 3}, {"openTime", 14 * 3600}}));
    const Json biographies = reply(g_enum_http_api_id::ACTIVITY_LIMIT, {{"mode_id", "2"}});
    EXPECT_EQ(biographies.value("time", Json()), (Json{{"202", {{"sum", 4}}}, {"week", 3}, {"openTime", 14 * 3600}}));
}

// A stage has to be present and be a number or plain digits; Chinese numerals and an object are
// refused. Modes 1 and 2 are answered above, 3 is not.
TEST_F(DevServerWordsTest, MalformedRequestsAreRefusedWithBadValue) {
    struct Case {
        int api;
        Json fields;
    } cases[] = {
        {g_enum_http_api_id::GET_BATTLE_SCORE, Json::object()},
        {g_enum_http_api_id::GET_BATTLE_SCORE, {{"stage", "一〇一"}}},
        {g_enum_http_api_id::GET_BATTLE_SCORE, {{"stage", {{"id", 101}}}}},
        {g_enum_http_api_id::ACTIVITY_LIMIT, {{"mode_id", 3}}},
        {g_enum_http_api_id::ACTIVITY_LIMIT, Json::object()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields.dump());
        EXPECT_EQ(reply(c.api, c.fields), (Json{{"failed", {{"status", 500}, {"msg", 1001}}}}));
    }
}

} // namespace
} // namespace requests_test
