// A new player against the local server: registered, raised to the garrison's
// level and past the tutorial by the server's test helper, then logged in
// through the login panel. At home the achievement badge is lit by the
// starting state; a hero posted to the garrison and accepted by the server
// finishes the garrison task and lights the task badge in the frame of the
// reply; the next heartbeat replaces the list with the server's own counts.
#include <gmock/gmock.h>

#include "engine/ui/LayoutReader.h"
#include "http/HttpApi.h"
#include "http/HttpJson.h"
#include "login/LoginFixture.h"
#include "manager/ManagerAchievement.h"
#include "manager/ManagerFightConfig.h"
#include "manager/ManagerHeartBeat.h"
#include "manager/ManagerTask.h"
#include "ui/BottomMenu.h"

namespace rewards_test {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;

// 2026-01-07 10:00 in China (UTC+8): no meal window is open.
constexpr std::int64_t kWednesdayMorning = 1'767'751'200;
constexpr int kGarrisonTask = 7;

class RewardsEndToEndTest : public login_test::LoginTest {
protected:
    void TearDown() override {
        ManagerTask::clear();
        ManagerAchievement::clear();
        LoginTest::TearDown();
    }
    bool badgeShown(const char* name) {
        engine::NodePtr bar = game->runningScene()->getChildByTag(kBottomMenuTag);
        auto badge = bar ? engine::ui::Helper::seekWidgetByName(bar, name) : nullptr;
        return badge && badge->isVisible();
    }
    // Frames until the last request is answered; no frame after the one that brought the answer.
    void untilAnswered() {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (engine::HttpClient::getInstance().pendingCount() > 0) {
            ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "a request never completed";
            std::this_thread::sleep_for(std::chrono::microseconds(200));
            game->frames(1);
        }
    }
};

TEST_F(RewardsEndToEndTest, AGarrisonPostingFinishesTheTaskAndTheHeartbeatKeepsTheServersCount) {
    game->server().clock().set(kWednesdayMorning);
    setIpAndPort("127.0.0.1", game->server().ports().game);
    // Registered, and logged in once by the words themselves to learn the account's id.
    Json login;
    auto ask = [&](int api, const Json& fields) {
        sendFinlaHttpJson(
            api, fields, [&](bool ok, const Json& reply) { login = ok ? reply : Json(); }, false, false);
        settle();
    };
    ask(g_enum_http_api_id::REGISTER, {{"name", "garr01"}, {"pwd", "pass01"}});
    ask(g_enum_http_api_id::LOGIN, {{"name", "garr01"}, {"pwd", "pass01"}});
    const std::int64_t userId = login.value("userId", std::int64_t{0});
    ASSERT_GT(userId, 0);
    game->server().clearReceivedRequests();
    ASSERT_TRUE(game->server().updateAccount(userId, [](devserver::Account& a) {
        a.player["level"] = 10;
        a.player["guide"] = "111111111";
        // Both free draws taken: no due draw keeps the bottom bar refreshing every frame.
        a.player["gacha"] = {{"day", (kWednesdayMorning + 8 * 3600) / 86400},
                             {"gold_count", 1},
                             {"gold_next", kWednesdayMorning + 3600},
                             {"money_next", kWednesdayMorning + 86400}};
    }));

    openLoginPanel();
    typeLogin("garr01", "pass01");
    run("tap Button_land");
    loadingToHome();
    settle();
    run("show-bars 3 btnPage");
    EXPECT_TRUE(badgeShown("a_new_content_1")) << "three heroes finish the first hero-count achievement";
    EXPECT_FALSE(badgeShown("a_new_content_0")) << "nothing of today's tasks is done yet";
    EXPECT_FALSE(badgeShown("a_new_content_2")) << "no free draw is due";
    const BaseTaskPtr before = g_managertask->getBasetaskById(kGarrisonTask);
    ASSERT_TRUE(before) << "level 10 opens the garrison task";
    EXPECT_FALSE(before->b_finish);

    g_managerfinghtconfig->sendGeneralsData(101, true, nullptr);
    untilAnswered();
    EXPECT_TRUE(before->b_finish);
    EXPECT_TRUE(badgeShown("a_new_content_0")) << "lit in the frame the server's answer came";

    // The heartbeat a minute after the load: the server's section replaces the list.
    const long long beat = g_managerheartbeat->getNextBeatTime();
    while (engine::clock().wallSeconds() < beat)
        game->frames(1);
    settle();
    const BaseTaskPtr after = g_managertask->getBasetaskById(kGarrisonTask);
    ASSERT_TRUE(after);
    EXPECT_NE(after, before) << "the list was rebuilt from the heartbeat";
    EXPECT_TRUE(after->b_finish) << "the server counted the posting too";
    EXPECT_EQ(after->n_finish_count, 1);
    EXPECT_TRUE(badgeShown("a_new_content_0"));

    const std::vector<std::string> words = wordsSent();
    auto posted = std::find(words.begin(), words.end(), "setEmploySelfInfo");
    ASSERT_NE(posted, words.end());
    EXPECT_NE(std::find(posted, words.end(), "heartbeat"), words.end()) << "the heartbeat came after the posting";
    EXPECT_EQ(lastRequest("setEmploySelfInfo"), (Json{{"isup", 1},
                                                      {"heroid", 101},
                                                      {"userId", userId},
                                                      {"token", lastRequest("setEmploySelfInfo")["token"]},
                                                      {"v", lastRequest("setEmploySelfInfo")["v"]}}));
}

} // namespace
} // namespace rewards_test
