// The player data's two requests through the real client and the local server:
// the daily refresh of the free draws (with its back-off after a refusal) and
// the sign-in calendar; and the server's answers from the account's state.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "PlayerDataFixture.h"
#include "dialog/DialogTip.h"
#include "engine/HttpClient.h"
#include "http/HttpJson.h"
#include "manager/ManagerFightConfig.h"
#include "support/TestGame.h"

namespace playerdata_test {
namespace {

using devserver::Fault;
using velmora::test::TestGame;

class PlayerRequests : public ::testing::Test {
protected:
    void SetUp() override {
        game = std::make_unique<TestGame>();
        clearLoginData();
        ManagerFightConfig::getInstance(); // the daily refresh refetches its hire list
        recordHooks(hooks);
        g_dialogtip = DialogTip::create();
        setIpAndPort("127.0.0.1", game->server().ports().game);
        auto keys = game->server().createAccount("qingshan", "secret1");
        ASSERT_TRUE(keys);
        userId = keys->userId;
        record().setUserId(keys->userId);
        record().setUserToken(keys->token);
        record().setUserLevel(0);
        game->server().clock().set(now());
    }
    void TearDown() override {
        clearLoginData();
        userDataHooks() = {};
        g_dialogtip.reset();
        game.reset();
    }

    static UserData& record() { return UserData::getInstance(); }
    static ManagerUserData& data() { return ManagerUserData::getInstance(); }
    long long now() const { return game->clock().wallSeconds(); }

    // A login whose daily refresh comes due in `uptime` seconds.
    void loginWithRefreshIn(long long uptime) {
        Json p = playerSection(5, 30, 64);
        p["taskInfo"] = {{"uptime", uptime}};
        data().initUserGameData(p, nullptr, nullptr, true);
    }

    int sent(const std::string& word) const {
        int n = 0;
        for (const auto& w : game->requestWords())
            n += w == word;
        return n;
    }

    // Waits for the replies with the clock standing still, so that a reply is
    // handled at a known second.
    static bool settle() {
        auto& http = engine::HttpClient::getInstance();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (http.pendingCount() > 0) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(std::chrono::microseconds(200));
            http.poll();
        }
        return true;
    }

    // The account's state on the server.
    void setServerState(const Json& player) {
        ASSERT_TRUE(game->server().updateAccount(userId, [&](devserver::Account& a) { a.player = player; }));
    }

    // Both clocks at the moment, one frame there (the global tick runs the clocks), then the replies.
    void runAt(long long moment) {
        ASSERT_GE(moment, now());
        game->clock().set(double(moment));
        game->server().clock().set(moment);
        game->frames(1);
        ASSERT_TRUE(settle());
    }

    std::unique_ptr<TestGame> game;
    std::int64_t userId = 0;
    HookLog hooks;
};

TEST_F(PlayerRequests, TheDailyRefreshFiresAtItsMomentThenADayAfterEachSuccess) {
    setServerState(
        Json{{"gacha", {{"day", (now() + 8 * 3600) / 86400}, {"gold_count", 2}, {"gold_next", now() + 400}}}});
    loginWithRefreshIn(100);
    const long long due = now() + 100;

    runAt(due - 1);
    EXPECT_EQ(sent("resetFreeGachaInfo"), 0);

    // Sent on the tick at the moment; the reply is handled 5 s later.
    game->clock().set(double(due));
    game->server().clock().set(due);
    game->frames(1);
    EXPECT_TRUE(data().isLuckdrawWait());
    game->clock().set(double(due + 5));
    ASSERT_TRUE(settle());
    EXPECT_EQ(sent("resetFreeGachaInfo"), 1);
    EXPECT_EQ(sent("getEmployFriend"), 1); // the hireable friends are fetched again with it
    EXPECT_FALSE(data().isLuckdrawWait());
    // The reply's free-draw data is applied.
    EXPECT_EQ(record().getLuckdrawCount(), 2);
    EXPECT_EQ(record().getMaxLuckdrawCount(), 5);
    EXPECT_EQ(data().getLuckDrawStartTime(), 300); // due in 300 s as the server counted at the moment

    // The next one a day after the reply, not after the moment, and only then.
    const long long next = data().getUpdateLuckdrawDataTime();
    EXPECT_EQ(next, due + 5 + 86400);
    game->frames(30);
    runAt(next - 1);
    EXPECT_EQ(sent("resetFreeGachaInfo"), 1);
    runAt(next);
    EXPECT_EQ(sent("resetFreeGachaInfo"), 2);
    EXPECT_EQ(sent("getEmployFriend"), 2);
    // A new server day has started: the day's count is back to 0.
    EXPECT_EQ(record().getLuckdrawCount(), 0);
}

TEST_F(PlayerRequests, ARefusedDailyRefreshBacksOffInsteadOfAskingEveryFrame) {
    game->server().scriptFault("resetFreeGachaInfo", Fault::refuse(5204), devserver::kForever);
    loginWithRefreshIn(0);
    runAt(now());
    ASSERT_EQ(sent("resetFreeGachaInfo"), 1);

    int asked = 1;
    for (long long wait : {10, 20, 40, 80, 160, 320, 600, 600}) {
        const long long refused = now();
        const long long retry = data().getUpdateLuckdrawDataTime();
        EXPECT_EQ(retry, refused + wait) << "after " << asked << " refusals";
        game->frames(20); // frames in between send nothing
        runAt(retry - 1);
        EXPECT_EQ(sent("resetFreeGachaInfo"), asked);
        runAt(retry);
        EXPECT_EQ(sent("resetFreeGachaInfo"), ++asked);
        EXPECT_EQ(sent("getEmployFriend"), asked);
    }
    EXPECT_TRUE(DialogTip::shownTexts().empty()); // silent

    // A success puts it back on the daily rhythm, and the next refusal waits 10 s again.
    game->server().clearFaults();
    runAt(data().getUpdateLuckdrawDataTime());
    EXPECT_EQ(sent("resetFreeGachaInfo"), ++asked);
    const long long daily = data().getUpdateLuckdrawDataTime();
    EXPECT_EQ(daily, now() + 86400);
    game->server().scriptFault("resetFreeGachaInfo", Fault::refuse(5204), 1);
    runAt(daily);
    EXPECT_EQ(data().getUpdateLuckdrawDataTime(), daily + 10);
}

TEST_F(PlayerRequests, OnlyOneDailyRefreshIsAwaitedAtATime) {
    game->server().scriptFault("resetFreeGachaInfo", Fault::delay(300), 1);
    loginWithRefreshIn(0);
    game->frames(5);
    EXPECT_TRUE(data().isLuckdrawWait());
    ASSERT_TRUE(settle());
    EXPECT_EQ(sent("resetFreeGachaInfo"), 1);
    EXPECT_EQ(sent("getEmployFriend"), 1);
}

TEST_F(PlayerRequests, TheSignInCalendarIsTheServersMonth) {
    data().setSignin();
    EXPECT_TRUE(data().getSigninData().empty());
    EXPECT_FALSE(data().isSignin());
    ASSERT_TRUE(settle());

    const SignInData& d = data().getSigninData();
    ASSERT_FALSE(d.empty());
    EXPECT_TRUE(d.bFirst);
    EXPECT_TRUE(data().isSignin());
    EXPECT_EQ(d.countId, 0);
    EXPECT_EQ(d.month, "1");
    ASSERT_EQ(d.signin_table.size(), 31u); // January
    for (size_t i = 0; i < d.signin_table.size(); ++i)
        EXPECT_EQ(d.signin_table[i].count_id, int(i) + 1);
    EXPECT_EQ(d.signin_table[6].type, "hero");

    // Claimed today: nothing to claim, three days stamped.
    setServerState(Json{{"signIn", {{"month", 202601}, {"countId", 3}, {"lastDay", (now() + 8 * 3600) / 86400}}}});
    data().setSignin();
    ASSERT_TRUE(settle());
    EXPECT_FALSE(data().isSignin());
    EXPECT_EQ(data().getSigninData().countId, 3);

    // A new month starts a new calendar.
    game->advanceClock(31 * 86400.0);
    game->server().clock().set(now());
    data().setSignin();
    ASSERT_TRUE(settle());
    EXPECT_EQ(data().getSigninData().month, "2");
    EXPECT_EQ(data().getSigninData().signin_table.size(), 28u);
    EXPECT_EQ(data().getSigninData().countId, 0);
    EXPECT_TRUE(data().isSignin());

    // The calendar claims a day in place.
    data().getSigninData().bFirst = false;
    EXPECT_FALSE(data().isSignin());
}

TEST_F(PlayerRequests, ARefusedSignInShowsTheErrorAndLeavesNoCalendar) {
    game->server().scriptFault("doSignIn", Fault::refuse(1001), 1);
    data().setSignin();
    ASSERT_TRUE(settle());
    EXPECT_TRUE(data().getSigninData().empty());
    EXPECT_FALSE(data().isSignin());
    EXPECT_EQ(DialogTip::shownTexts(), (std::vector<std::string>{"值错误"}));
}

TEST_F(PlayerRequests, RepliesForAManagerThatIsGoneReachNothing) {
    game->server().scriptFault("resetFreeGachaInfo", Fault::delay(200), 1);
    game->server().scriptFault("doSignIn", Fault::delay(200), 1);
    loginWithRefreshIn(0);
    data().setSignin();
    game->frames(1);
    ASSERT_TRUE(data().isLuckdrawWait());

    // The next login's manager, before the replies arrive.
    ManagerUserData::clear();
    record().setLuckdrawCount(4);
    ManagerUserData& fresh = data();
    ASSERT_TRUE(settle());
    EXPECT_FALSE(fresh.isLuckdrawWait());
    EXPECT_EQ(fresh.getUpdateLuckdrawDataTime(), 0);
    EXPECT_TRUE(fresh.getSigninData().empty());
    EXPECT_EQ(record().getLuckdrawCount(), 4);
}

} // namespace
} // namespace playerdata_test
