// What a reply does: the status decides ok, a server error code becomes a
// toast or the forced logout, and a reply that never came (or came broken)
// logs the player out. A completion from an ended session does nothing.
#include <gmock/gmock.h>

#include "GameGlobal.h"
#include "RequestsFixture.h"
#include "SceneSwitcher.h"
#include "engine/Director.h"
#include "http/HttpApi.h"
#include "http/HttpTip.h"
#include "platform/ChannelLoginState.h"
#include "platform/NativePlatform.h"

namespace requests_test {
namespace {

using devserver::Fault;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

const std::string kConnectFailed(kHttpConnectFailedMessage);

class RepliesTest : public RequestsTest {
protected:
    // Right after a forced logout: its toast is up, the history is gone and the
    // session is over at once; the title comes `framesToTitle` frames later.
    // An empty message skips the toast.
    void expectForcedLogout(const std::string& message, std::uint64_t sessionBefore, int framesToTitle) {
        if (!message.empty()) {
            EXPECT_THAT(toasts(), ::testing::Contains(message));
        }
        EXPECT_EQ(g_scenesequence, nullptr);
        EXPECT_GT(currentSessionNumber(), sessionBefore);
        // Scenes are compared by address, not by name: in tests with several logouts the scene
        // being left is itself a title. Stopping one frame short and then running one more pins
        // the exact frame of the switch.
        engine::Scene* before = game->runningScene();
        game->frames(framesToTitle - 1);
        EXPECT_EQ(game->runningScene(), before) << "the title came early";
        game->frames(1);
        ASSERT_NE(game->runningScene(), before) << "no title after 2 s";
        EXPECT_EQ(game->runningScene()->getName(), "title");
        EXPECT_EQ(engine::Director::getInstance().getSceneStackDepth(), 0u);
    }
    // A logout that starts inside a frame's completions counts that frame as its first.
    static constexpr int kFramesToTitleFromACompletion = 119;
    // This is 2 s at 60 frames a second. A test that has already let frames pass has to subtract
    // them.
    static constexpr int kFramesToTitleFromBetweenFrames = 120;
};

// A reply fails only if it has a status and that status is not the number 200. No status is fine
// and 200.0 equals 200, but the text "200" and null are failures. The callback runs either way,
// unlike after a lost connection.
TEST_F(RepliesTest, OnlyAStatusOtherThan200IsAFailure) {
    game->server().registerWord(
        "plain",
        [](devserver::RequestContext&) {
            return Json{{"value", 1}};
        },
        true);
    struct Case {
        const char* name;
        std::optional<Fault> fault; // the reply, when it is not the word's own
        bool ok;
    } cases[] = {
        {"no status", Fault::notJson(R"({"value":1})"), true},
        {"status 200", std::nullopt, true},
        {"status 200.0", Fault::notJson(R"({"status":200.0,"value":1})"), true},
        {"status 500", Fault::refuse(4001), false},
        {"status \"200\" as text", Fault::notJson(R"({"status":"200","value":1})"), false},
        {"status null", Fault::notJson(R"({"status":null,"value":1})"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.fault) game->server().scriptFault("plain", *c.fault, 1);
        auto outcome = std::make_shared<Outcome>();
        engine::HttpClient::getInstance().post(getHttpUrl().value() + "plain", httpRequestBody(nullptr, true),
                                               [outcome](engine::HttpResponse r) {
                                                   handleHttpCompletion({"plain", currentSessionNumber(),
                                                                         [outcome](bool ok, const Json& reply) {
                                                                             outcome->called = true;
                                                                             outcome->ok = ok;
                                                                             outcome->reply = reply;
                                                                         }},
                                                                        r);
                                               });
        waitForReplies();
        ASSERT_TRUE(outcome->called);
        EXPECT_EQ(outcome->ok, c.ok);
        EXPECT_THAT(toasts(), IsEmpty()); // what a failure shows is the caller's call
    }
}

// The status alone only sets ok to false; it is setHttpTip, called by the callback, that turns
// code 4004 into a logout. This happens among a frame's completions, hence the count of 119.
TEST_F(RepliesTest, Status500WithCode4004PassedToTheTipLogsThePlayerOut) {
    game->server().scriptFault("getBattleScore", Fault::refuse(4004), 1);
    const std::uint64_t session = currentSessionNumber();
    sendHttpJson(g_enum_http_api_id::GET_BATTLE_SCORE, {{"stage", 101}}, [](bool ok, const Json& reply) {
        if (!ok) setHttpTip(jsonMember(reply, "msg"));
    });
    waitForReplies();
    expectForcedLogout("该账号已在别处登录，你将退出登录", session, kFramesToTitleFromACompletion);
}

// Whole numbers and texts of digits alone are looked up in the message table; what is not found
// there is shown as it came. Several cases guard against loose conversion: 4001.5 must not be cut
// to 4001, 4004a must not count as 4004, and 2^64 - 1 must not wrap to a negative number.
TEST_F(RepliesTest, TheTipShowsTheCodesMessageItsDigitsOrTheText) {
    struct Case {
        const char* name;
        std::optional<Json> code; // none: the reply had no msg
        std::vector<std::string> toasts;
        bool logout;
    } cases[] = {
        {"no code", std::nullopt, {}, false},
        {"null", Json(nullptr), {}, false},
        {"a number in the table", Json(4001), {"元宝不足，请充值"}, false},
        {"digits of a number in the table", Json("1000"), {"没有这个值"}, false},
        {"5002, not 5202", Json(5002), {"战斗繁忙中"}, false},
        {"a message that ends with a blank", Json(9003), {"每日任务错误 "}, false},
        {"a number not in the table", Json(5202), {"5202"}, false},
        {"digits not in the table", Json("77"), {"77"}, false},
        {"a negative number", Json(-4004), {"-4004"}, false},
        {"a number too large for any code", Json(18446744073709551615ull), {"18446744073709551615"}, false},
        {"a fraction", Json(4001.5), {"4001.5"}, false},
        {"a text", Json("服务器维护中"), {"服务器维护中"}, false},
        {"digits with a letter", Json("4004a"), {"4004a"}, false},
        {"the account logged in elsewhere", Json(4004), {"该账号已在别处登录，你将退出登录"}, true},
        {"its digits", Json("4004"), {"该账号已在别处登录，你将退出登录"}, true},
        {"the server restarted", Json(4005), {"服务器重启，你将退出登录"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Logout cases leave this global null. It is set again for each case, or the null check
        // after the next logout would prove nothing.
        g_scenesequence = SceneSequence::getInstance();
        const std::uint64_t session = currentSessionNumber();
        if (c.code)
            setHttpTip(*c.code);
        else
            setHttpTip(nullptr);
        EXPECT_EQ(toasts(), c.toasts);
        if (c.logout) {
            expectForcedLogout(c.toasts.front(), session, kFramesToTitleFromBetweenFrames);
        } else {
            EXPECT_EQ(currentSessionNumber(), session);
            EXPECT_NE(g_scenesequence, nullptr);
        }
        game->frames(121); // every toast gone
    }
}

// Each case ends in the toast and the logout. HTTP status 500 belongs here, whereas a status of
// 500 inside a well-formed reply goes to the callback. A valid JSON array counts as broken, since
// a reply has to be an object.
TEST_F(RepliesTest, AReplyThatNeverCameOrCameBrokenLogsOutWithoutACallback) {
    struct Case {
        const char* name;
        std::optional<Fault> fault;
        bool refused = false; // nothing listens at the API root
        bool timeout = false;
    } cases[] = {
        {"connection refused", std::nullopt, true},
        {"timeout", Fault::delay(3000), false, true},
        {"connection dropped", Fault::drop()},
        {"HTTP status 500", Fault::http500()},
        {"HTTP 200 with text that is not JSON", Fault::notJson()},
        {"HTTP 200 with JSON that is not an object", Fault::notJson("[1,2,3]")},
        {"HTTP 200 with JSON nested too deep to hold", Fault::notJson(std::string(300, '[') + std::string(300, ']'))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_scenesequence = SceneSequence::getInstance();
        // Root and time limit are set anew because the refused case and the timeout case change
        // them. The timeout comes from a reply held back 3000 ms against a limit of 0.3 s.
        setIpAndPort("127.0.0.1", c.refused ? 1 : game->server().ports().game);
        engine::HttpClient::getInstance().setTimeoutSeconds(c.timeout ? 0.3 : 30);
        if (c.fault) game->server().scriptFault("getBattleScore", *c.fault, 1);
        const std::uint64_t session = currentSessionNumber();
        auto outcome = send(g_enum_http_api_id::GET_BATTLE_SCORE, {{"stage", 101}});
        waitForReplies();
        EXPECT_FALSE(outcome->called);
        expectForcedLogout(kConnectFailed, session, kFramesToTitleFromACompletion);
        game->frames(2);
    }
}

// Two requests are under way when the session ends, one answered late and one refused. Both
// completions carry the old session number and have to be dropped; otherwise the first would reach
// its callback and the second would start another logout.
TEST_F(RepliesTest, ACompletionAfterALogoutDoesNothing) {
    game->server().scriptFault("getBattleScore", Fault::delay(200), 1);
    auto late = send(g_enum_http_api_id::GET_BATTLE_SCORE, {{"stage", 101}});
    setIpAndPort("127.0.0.1", 1);
    auto lost = send(g_enum_http_api_id::HEAR_BAAT); // would fail, and log out, on its own
    const std::uint64_t session = currentSessionNumber();
    httpLogicGameError("新手引导失败。");
    // Both answers come in while no game time passes.
    auto& http = engine::HttpClient::getInstance();
    // Polling the client alone handles completions without running a frame, so the full 120 frames
    // are still due afterwards. The loop gives up after 5000 waits of 1 ms; the ASSERT then makes
    // sure that both answers did come in, without which the checks below would show nothing.
    for (int i = 0; i < 5000 && http.pendingCount() > 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        http.poll();
    }
    ASSERT_EQ(http.pendingCount(), 0u);

    EXPECT_FALSE(late->called);
    EXPECT_FALSE(lost->called);
    EXPECT_THAT(toasts(), ElementsAre("新手引导失败。"));
    EXPECT_EQ(currentSessionNumber(), session + 1);
    expectForcedLogout("新手引导失败。", session, kFramesToTitleFromBetweenFrames);
    engine::Scene* title = game->runningScene();
    // Longer than the 2 s a second logout would take to bring its title.
    game->runFor(3);
    EXPECT_EQ(game->runningScene(), title) << "a second title came";
}

// The countdown to the title is not tied to the scene that shows the toast. Half a second is 30
// frames and the switch takes one more, so 120 - 31 = 89 are left.
TEST_F(RepliesTest, TheTitleComesEvenWhenAnotherSceneTookTheToastAlong) {
    const std::uint64_t session = currentSessionNumber();
    setHttpTip(Json(4005));
    game->runFor(0.5);
    GameGlobal::getInstance().setCurrentScene(g_enum_scene_id::HOME_PAGE_SCENE); // e.g. a tutorial step's switch
    game->frames(1);
    EXPECT_THAT(toasts(), IsEmpty()) << "the toast left with its scene";
    expectForcedLogout(std::string(), session, kFramesToTitleFromBetweenFrames - 31);
}

TEST_F(RepliesTest, SeveralFailuresInARowEachShowTheirToastAndEndOnOneTitle) {
    setIpAndPort("127.0.0.1", 1);
    send(g_enum_http_api_id::HEAR_BAAT);
    waitForReplies();
    game->frames(30);
    // The title's own request fails too: the directory cannot be reached either.
    setenv("VELMORA_DIRECTORY_SERVER", "127.0.0.1:1", 1); // the harness puts the old value back
    // Sent after the first logout, this request belongs to the new session, so its failure is
    // handled and not dropped.
    send(g_enum_http_api_id::SERVER, nullptr, false, true);
    waitForReplies();
    EXPECT_THAT(toasts(), ElementsAre(kConnectFailed, kConnectFailed));

    // The second failure comes at least 30 frames after the first. After 1.8 s, or 108 frames, the
    // first countdown has run out but the second has not; 0.6 s more makes 144 and brings the
    // second title.
    game->runFor(1.8);
    // Held weakly, so that the test does not keep the first title alive itself and expired() can
    // show that the switch released it.
    std::weak_ptr<engine::Scene> firstTitle = engine::Director::getInstance().getRunningScenePtr();
    EXPECT_EQ(firstTitle.lock()->getName(), "title");
    game->runFor(0.6);
    engine::ScenePtr last = engine::Director::getInstance().getRunningScenePtr();
    EXPECT_EQ(last->getName(), "title");
    EXPECT_NE(last, firstTitle.lock());
    EXPECT_TRUE(firstTitle.expired()) << "the first title is still held somewhere";
    EXPECT_EQ(engine::Director::getInstance().getSceneStackDepth(), 0u);
    game->runFor(3);
    EXPECT_EQ(engine::Director::getInstance().getRunningScenePtr(), last);
}

// Runs its test once for each platform: options() hands the parameter to the game, and SetUp swaps
// the global platform object for a new one.
class ChannelRepliesTest : public RepliesTest, public ::testing::WithParamInterface<int> {
protected:
    velmora::test::TestGameOptions options() override {
        velmora::test::TestGameOptions o;
        o.platform = GetParam();
        return o;
    }
    // The base goes first, so that the platform from options() is in place when
    // NativePlatform::create() runs; the test's first ASSERT checks that it took effect.
    void SetUp() override {
        RepliesTest::SetUp();
        saved_ = std::move(g_nativeplatform);
        g_nativeplatform = NativePlatform::create();
    }
    // Undone in reverse order: the global gets its old object back before the base takes the rest
    // down.
    void TearDown() override {
        g_nativeplatform = std::move(saved_);
        RepliesTest::TearDown();
    }
    std::unique_ptr<NativePlatform> saved_;
};

TEST_P(ChannelRepliesTest, ALostConnectionClearsOnlyThisChannelsLoginFlags) {
    ASSERT_EQ(g_nativeplatform->getPlatformType(), GetParam());
    // All three start true so that a cleared one stands out. On MI both g_b_mi flags go false and
    // the UC flag stays, on UC it is the other way round, and on the default platform none is
    // cleared.
    g_b_mi_login_ok = g_b_mi_login_wait = g_n_uc_login_ok = true;
    setIpAndPort("127.0.0.1", 1);
    send(g_enum_http_api_id::HEAR_BAAT);
    waitForReplies();
    const bool mi = GetParam() == g_n_platform::KT_PLATFORM_MI;
    const bool uc = GetParam() == g_n_platform::KT_PLATFORM_UC;
    EXPECT_EQ(g_b_mi_login_ok, !mi);
    EXPECT_EQ(g_b_mi_login_wait, !mi);
    EXPECT_EQ(g_n_uc_login_ok, !uc);
    EXPECT_THAT(toasts(), ElementsAre(kConnectFailed));
    g_b_mi_login_ok = g_n_uc_login_ok = false;
    g_b_mi_login_wait = true;
}

INSTANTIATE_TEST_SUITE_P(Platforms, ChannelRepliesTest,
                         ::testing::Values(g_n_platform::KT_PLATFORM_DEFAULT, g_n_platform::KT_PLATFORM_UC,
                                           g_n_platform::KT_PLATFORM_MI));

} // namespace
} // namespace requests_test
