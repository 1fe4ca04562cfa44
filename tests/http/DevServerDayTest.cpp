// The local server's day: every word that counts something per day turns it at
// midnight in UTC+8, on the same second, and none turns at midnight UTC.
#include "HttpTestSupport.h"

namespace httptest {
namespace {

// Writes one day's counts into a new account, moves the server clock and asks five different words
// what they still count. countsOf gathers the answers into one JSON object, so a single comparison
// shows which word, if any, disagrees about the date. The moments chosen lie on either side of
// midnight in UTC+8 and of midnight UTC, where a wrong offset or an off-by-one second would show.
constexpr std::int64_t kHour = 3600;
constexpr std::int64_t kChinaMidnight = 1'767'283'200; // 2026-01-02 00:00 UTC+8 = 2026-01-01 16:00 UTC
constexpr std::int64_t kUtcMidnight = 1'767'312'000;   // 2026-01-02 00:00 UTC = 08:00 UTC+8

// Shifts by eight hours before the whole division, so the number changes at 16:00 UTC.
// kChinaMidnight - 1 gives 20454 and kChinaMidnight gives 20455.
std::int64_t chinaDay(std::int64_t t) {
    return (t + 8 * kHour) / 86400;
}

class DevServerDayTest : public ServerTest {
protected:
    // An account whose daily counts are all for the day of `moment`, seen at `now`.
    Json countsOf(std::int64_t moment, std::int64_t now) {
        auto keys = server_->createAccount("day" + std::to_string(++accounts_), "pw1234");
        EXPECT_TRUE(keys);
        const std::int64_t day = chinaDay(moment);
        server_->updateAccount(keys->userId, [day](devserver::Account& a) {
            // The counts are all non-zero and dated the same day, so a word that drops them
            // answers visibly differently from one that keeps them.
            a.player = Json{{"level", 10},
                            {"gacha", {{"day", day}, {"gold_count", 3}}},
                            {"eliteChallenges", {{"10101", {{"stage", 1}, {"day", day}, {"sum", 2}, {"reset", 0}}}}},
                            {"activityEntries", {{"101", {{"day", day}, {"sum", 2}}}}},
                            {"cashCow", {{"day", day}, {"used", 4}, {"staminaBought", 1}}},
                            {"taskDay", day},
                            {"taskProgress", {{"3", 2}}},
                            {"signIn", {{"month", 202601}, {"countId", 1}, {"lastDay", day}}}};
        });
        server_->clock().set(now);
        const Json k{{"userId", keys->userId}, {"token", keys->token}};
        // Takes the body by value and returns it with the login keys added; k itself stays
        // unchanged for the words that need nothing more.
        auto with = [&k](Json extra) {
            for (auto& [key, value] : k.items())
                extra[key] = value;
            return extra;
        };
        const Json gacha = sendJson(gameUrl("resetFreeGachaInfo"), k);
        const Json score = sendJson(gameUrl("getBattleScore"), with({{"stage", 1}}));
        const Json limit = sendJson(gameUrl("getActivityLDLimitInfo"), with({{"mode_id", 1}}));
        const Json beat = sendJson(gameUrl("heartbeat"), k);
        // Signing in may change the state, so it is asked last, after the other counts are read.
        const Json sign = sendJson(gameUrl("doSignIn"), k);
        return Json{{"free draws used", gacha["gachaInfo"]["gole_one"]["count"]},
                    {"elite entries", score["resetBattleSum"].contains("10101")},
                    {"activity entries", limit["time"].contains("101")},
                    {"cash cow uses left", beat["cashCowInfo"]["availableCount"]},
                    {"task progress", beat["taskInfo"]["task_3"]["processing"]},
                    {"sign-in open", sign["bFirst"]}};
    }
    int accounts_ = 0;
};

TEST_F(DevServerDayTest, EveryWordTurnsTheDayAtMidnightInUtcPlus8) {
    // Four uses of the cash cow leave 6; the next day's 10 is the full allowance. The sign-in is
    // closed because lastDay is already today.
    const Json sameDay{{"free draws used", 3},    {"elite entries", true}, {"activity entries", true},
                       {"cash cow uses left", 6}, {"task progress", 2},    {"sign-in open", false}};
    const Json nextDay{{"free draws used", 0},     {"elite entries", false}, {"activity entries", false},
                       {"cash cow uses left", 10}, {"task progress", 0},     {"sign-in open", true}};
    struct Case {
        const char* what;
        // countsFor dates the stored counts and now sets the clock; they are separate so that a
        // row can cross midnight or stay within the day.
        std::int64_t countsFor, now;
        const Json& expected;
    } cases[] = {
        {"the last second of the day in UTC+8", kChinaMidnight - 1, kChinaMidnight - 1, sameDay},
        {"the first second of the next", kChinaMidnight - 1, kChinaMidnight, nextDay},
        {"midnight UTC is 08:00 of the same day", kUtcMidnight - 1, kUtcMidnight, sameDay},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(countsOf(c.countsFor, c.now), c.expected);
    }
    // The weekday and the seconds to the next day follow the same clock.
    server_->clock().set(kChinaMidnight - 1);
    auto keys = server_->createAccount("weekday", "pw1234");
    const Json limit =
        sendJson(gameUrl("getActivityLDLimitInfo"), Json{{"userId", keys->userId}, {"token", keys->token}, {"mode_id", 1}});
    EXPECT_EQ(limit["time"]["week"], 4); // Thursday, 2026-01-01
    EXPECT_EQ(limit["time"]["openTime"], 1);
    server_->clock().set(kChinaMidnight);
    const Json next =
        sendJson(gameUrl("getActivityLDLimitInfo"), Json{{"userId", keys->userId}, {"token", keys->token}, {"mode_id", 1}});
    EXPECT_EQ(next["time"]["week"], 5);
    EXPECT_EQ(next["time"]["openTime"], 86400);
}

} // namespace
} // namespace httptest
