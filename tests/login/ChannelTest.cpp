// The Mi and UC channel logins through the fake SDK of the native platform
// object: the SDK's answers come in through the game's callbacks, the global
// tick acts on them, and the server panel's Enter takes the login on.
#include "LoginFixture.h"
#include "UserData.h"
#include "engine/UserDefault.h"
#include "http/HttpTip.h"
#include "platform/ChannelLoginState.h"
#include "platform/NativePlatform.h"
#include "platform/PlatformBridge.h"
#include "ui/SelectServer.h"

namespace login_test {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;

// Calls the SDK callbacks by hand and runs one frame after each, because a callback only leaves
// state behind for the global tick to act on. The Mi, UC and default-platform fixtures share these
// helpers and differ in the platform their options name. A typical test waits for the server box,
// feeds in an SDK answer, ticks, taps Button_10 and then checks toasts, the scene and the words
// the local server received. Much of the state sits in globals such as g_b_mi_login_wait and
// g_s_uc_sid, so the order of callback, tick and tap decides the outcome.
class ChannelTest : public LoginTest {
protected:
    // Keeps just the names, in call order and with repeats, so ElementsAre checks the whole
    // history of SDK requests. A test that needs the arguments reads sdk().calls itself.
    std::vector<std::string> sdkCalls() const {
        std::vector<std::string> out;
        for (const auto& c : g_nativeplatform->sdk().calls)
            out.push_back(c.name);
        return out;
    }
    // The title has opened the server panel and its list has come.
    void untilServerBox() {
        game->runFor(kCoverSeconds);
        settle();
        // Finds the button even while it is hidden, which is why boxShown() exists beside it. A
        // fatal assertion leaves only this helper; the calling test still runs on.
        ASSERT_NE(find("Button_10"), nullptr) << "no server box";
    }
    static bool boxShown() { return visibleWidget("Button_10") != nullptr; }
    // The tick after an SDK callback.
    void tick() { game->frames(1); }
    // The UC login shows its loading screen before the reply: the requests first, then the loading's frames.
    void ucLoginToHome() {
        settle();
        settle();
        // Stops at the first frame on the home page. The limit of 250 frames turns a login that
        // never arrives into a failed assertion instead of an endless loop.
        for (int i = 0; i < 250 && sceneId() != g_enum_scene_id::HOME_PAGE_SCENE; ++i)
            game->frames(1);
        ASSERT_EQ(sceneId(), g_enum_scene_id::HOME_PAGE_SCENE);
    }
    // Enter, and the nickname pop-up (when one comes) once it has popped in.
    void enter() {
        run("tap Button_10");
        settle();
        game->runFor(0.3);
    }
};

class MiChannelTest : public ChannelTest {
protected:
    velmora::test::TestGameOptions options() override {
        velmora::test::TestGameOptions o;
        // The platform has to be in the options because the game is built from them; it is not
        // switched on a running game.
        o.platform = g_n_platform::KT_PLATFORM_MI;
        return o;
    }
};

TEST_F(MiChannelTest, TheSdkLoginStartsAtOnceAndItsSuccessShowsTheBoxThenEnterLogsIn) {
    // Checked before untilServerBox(), so the SDK login is asked for without waiting for the
    // server list or a tap.
    EXPECT_THAT(sdkCalls(), ElementsAre("setMiLogin"));
    untilServerBox();
    EXPECT_FALSE(boxShown()) << "hidden until the SDK login succeeds";

    setMiLoginCallBack(kMiLoginInProgress, "0", "");
    tick();
    EXPECT_THAT(toasts(), Contains(" 登录操作正在进行中 。"));
    EXPECT_FALSE(boxShown());
    game->runFor(1.2);

    setMiLoginCallBack(0, "123456", "mi-session");
    EXPECT_FALSE(boxShown()) << "the callback only raises a flag";
    tick();
    EXPECT_TRUE(boxShown());
    run("tap Button_10");
    loadingToHome();
    const Json sent = lastRequest("miLogin");
    // The null default makes a missing miUid fail the comparison. The callback got the text
    // "123456", so a request that passed the text on unchanged would fail too.
    EXPECT_EQ(sent.value("miUid", Json()), 123456) << "the uid goes as a number";
    EXPECT_EQ(sent.value("session", ""), "mi-session");
    EXPECT_FALSE(sent.contains("token"));
    EXPECT_EQ(engine::UserDefault::getInstance().getIntegerForKey("loginId"), 1) << "Enter stored the choice";
    EXPECT_EQ(engine::UserDefault::getInstance().getStringForKey("userid"), "") << "the channel road stores no account";
    EXPECT_THAT(sdkCalls(), ElementsAre("setMiLogin")) << "nothing more asked of the SDK on Mi";
}

// Enter may open the SDK login only while g_b_mi_login_wait is down. The list of calls shows it:
// one from the start, still one after a tap during the wait, two after the failure and a tap,
// three after another tap.
TEST_F(MiChannelTest, AFailedOrCancelledSdkLoginIsOpenedAgainByEnterButNotWhileOneIsUnderWay) {
    untilServerBox();
    // Under way from the start: Enter does nothing (the box is hidden, so the button is tapped by hand).
    auto* enter = dynamic_cast<engine::ui::Widget*>(find("Button_10"));
    // The cast gives null both for a missing node and for one that is no widget. The local name
    // also hides the fixture's enter() for the rest of this test, so the taps are written out.
    ASSERT_NE(enter, nullptr);
    find("choice_servicer_1_1")->setVisible(true);
    run("tap Button_10");
    EXPECT_THAT(sdkCalls(), ElementsAre("setMiLogin"));

    setMiLoginCallBack(-1234, "0", "");
    tick();
    EXPECT_THAT(toasts(), Contains("小米登陆失败：-1234"));
    EXPECT_FALSE(g_b_mi_login_wait);
    game->runFor(1.2);
    find("choice_servicer_1_1")->setVisible(true);
    run("tap Button_10");
    EXPECT_THAT(sdkCalls(), ElementsAre("setMiLogin", "setMiLogin"));
    run("tap Button_10"); // opening it does not count as under way: once more
    EXPECT_THAT(sdkCalls(), ElementsAre("setMiLogin", "setMiLogin", "setMiLogin"));

    setMiLoginCallBack(kMiLoginCancelled, "0", "");
    tick();
    EXPECT_THAT(toasts(), Not(Contains("小米登陆失败：-12"))) << "a cancel shows nothing";
    // Neither the failure nor the cancel, nor the taps between them, may send a login to the game
    // server.
    EXPECT_THAT(wordsSent(), Not(Contains("miLogin")));
}

TEST_F(MiChannelTest, WithoutAnyListEnterAsksTheDirectoryAgainInsteadOfLoggingIn) {
    // The last argument limits the fault to one request, so the title's own request is dropped and
    // the one Enter sends later gets its answer.
    game->server().scriptFault("getServerList", devserver::Fault::drop(), 1);
    EXPECT_EQ(watch(kCoverSeconds, "连接服务器失败。").toasts, 1);
    // sceneId() gives -1 on the title, so the lost list has not moved the player to another scene.
    EXPECT_EQ(sceneId(), -1);
    ASSERT_NE(find("Button_10"), nullptr) << "a box to go on from";
    setMiLoginCallBack(0, "123456", "mi-session");
    tick();
    ASSERT_TRUE(boxShown());
    game->runFor(1.2);
    // No server to log in to: Enter asks for the list, which comes now, and sends no login.
    run("tap Button_10");
    settle();
    // The dropped request counts as well: one from the title and one from Enter.
    EXPECT_EQ(count("getServerList"), 2u);
    EXPECT_THAT(wordsSent(), Not(Contains("miLogin")));
    ASSERT_TRUE(boxShown());
    // The same button now has a server to go to, so this second tap sends miLogin.
    run("tap Button_10");
    loadingToHome();
    EXPECT_THAT(wordsSent(), Contains("miLogin"));
}

TEST_F(MiChannelTest, ARefusedMiLoginLeavesTheSdkLoginNoLongerUnderWay) {
    untilServerBox();
    setMiLoginCallBack(0, "777", "s");
    tick();
    game->server().scriptFault("miLogin", devserver::Fault::refuse(4006), 1);
    // Raised by hand after the SDK's success, so the check below shows that the refusal itself
    // lowers the flag. With a success already taken, Enter sends miLogin even while the flag is
    // up.
    g_b_mi_login_wait = true;
    run("tap Button_10");
    settle();
    EXPECT_THAT(toasts(), Contains("此用户名不存在"));
    EXPECT_FALSE(g_b_mi_login_wait);
    EXPECT_EQ(find("loading_login_layer"), nullptr);
}

class UcChannelTest : public ChannelTest {
protected:
    velmora::test::TestGameOptions options() override {
        velmora::test::TestGameOptions o;
        o.platform = g_n_platform::KT_PLATFORM_UC;
        return o;
    }
    // The SDK starts, opens its login and answers it with the sid; the box shows.
    void sdkLogsIn(const std::string& sid) {
        setUCInitCallBack(0);
        // This tick has to come between the two answers: it acts on the finished start by calling
        // setUCLogin, and only then is there a login to answer. The box must already exist, so
        // untilServerBox() goes first.
        tick();
        setUCLoginCallBack(0, sid);
        tick();
        ASSERT_TRUE(boxShown());
    }
};

TEST_F(UcChannelTest, ANewUcAccountPicksANicknameRegistersLogsInAndReportsItsRole) {
    EXPECT_THAT(sdkCalls(), ElementsAre("initUC"));
    untilServerBox();
    EXPECT_FALSE(boxShown());
    sdkLogsIn("uc-sid-1");
    EXPECT_THAT(sdkCalls(), ElementsAre("initUC", "setUCLogin"));
    // A second answer after a success is ignored.
    setUCLoginCallBack(-1, "other");
    tick();
    EXPECT_EQ(g_s_uc_sid, "uc-sid-1");
    EXPECT_THAT(toasts(), IsEmpty());

    enter();
    EXPECT_EQ(lastRequest("ucEntry").value("sid", ""), "uc-sid-1");
    ASSERT_NE(find("confirm_the_nickname_bj"), nullptr) << "an unregistered account picks a nickname";
    const std::string suggested = textOf("please_input");
    EXPECT_FALSE(suggested.empty());
    run("tap confirm_the_nickname_random");
    settle();
    EXPECT_EQ(count("genNick"), 1u);
    // Read after the random button's reply, since this text, not the suggested one, is what the
    // registration, the zone call and the role report must carry.
    const std::string chosen = textOf("please_input");
    run("tap confirm_the_nickname_sure");
    game->frames(1);
    EXPECT_EQ(find("confirm_the_nickname_bj"), nullptr);
    settle(); // the registration
    const Json registration = lastRequest("register");
    EXPECT_EQ(registration.value("ucflag", 0), 1);
    EXPECT_EQ(registration.value("nick", ""), chosen);
    ucLoginToHome();
    const Json login = lastRequest("login");
    EXPECT_EQ(login.value("ucflag", 0), 1);
    EXPECT_EQ(login.value("userId", Json()), registration.value("userId", Json()));

    // The last load step reported the role to the SDK.
    const auto& calls = g_nativeplatform->sdk().calls;
    // The four are initUC, setUCLogin and the two reports. The check also keeps size() - 2 from
    // wrapping round on a short list; with four calls the reports are at 2 and 3.
    ASSERT_GE(calls.size(), 4u);
    const ChannelSdkCall& zone = calls[calls.size() - 2];
    const ChannelSdkCall& role = calls.back();
    EXPECT_EQ(zone.name, "setUCNotifyZone");
    // The SDK takes its arguments as text, so the user id is compared in its dumped form, while
    // the role report below carries it as a JSON value.
    EXPECT_EQ(zone.args, (std::vector<std::string>{"本地", UserData::getInstance().getUserId().dump(), chosen}));
    EXPECT_EQ(role.name, "setUCSubmitExtendData");
    const Json report = Json::parse(role.args.at(0));
    EXPECT_EQ(report, (Json{{"roleId", UserData::getInstance().getUserId()},
                            {"roleName", chosen},
                            {"roleLevel", 1},
                            {"zoneId", 1},
                            {"zoneName", "本地"}}));
}

TEST_F(UcChannelTest, ARegisteredUcAccountLogsInStraightAway) {
    untilServerBox();
    sdkLogsIn("uc-sid-2");
    enter();
    run("tap confirm_the_nickname_sure");
    ucLoginToHome();
    // The same account again, after a logout: no nickname this time.
    httpLogicGameError("测试退出");
    // The title comes back 2 s after a logout, so this ends with the title already up.
    game->runFor(2.5);
    settle();
    // No new SDK answer is fed in: this kind of logout keeps the sid, and Enter works with it. A
    // logout coming from the SDK clears it.
    enter();
    EXPECT_EQ(find("confirm_the_nickname_bj"), nullptr);
    ucLoginToHome();
    EXPECT_EQ(count("register"), 1u);
    EXPECT_EQ(count("login"), 2u);
}

TEST_F(UcChannelTest, AnEntryReplyThatDoesNotSayCountsAsRegistered) {
    // Makes the account that the scripted reply names, so the login that follows has a player to
    // find.
    game->server().createAccount("uc_424242", "unused");
    game->server().registerWord(
        "ucEntry",
        [](devserver::RequestContext&) {
            // The reply leaves out isRegistered, which the server's own ucEntry sends as true or
            // false. The client must read its absence as registered and skip the nickname pop-up.
            return Json{{"accountId", 424242}, {"name", "uc_424242"}, {"nick", "老玩家"}};
        },
        false);
    untilServerBox();
    sdkLogsIn("uc-sid-3");
    enter();
    EXPECT_EQ(find("confirm_the_nickname_bj"), nullptr);
    ucLoginToHome();
    EXPECT_EQ(lastRequest("login").value("userId", Json()), 424242);
}

TEST_F(UcChannelTest, FailuresOfTheUcRoadsShowTheBoxAgain) {
    struct Case {
        const char* word;
        const char* toast;
    };
    // Every case is refused with the same code, 5204, yet the toast for register differs, so the
    // text follows the word that failed and not the code.
    for (const Case& c : {Case{"ucEntry", "连接失败，请检查网络连接。"}, Case{"register", "注册失败，请检查用户名。"},
                          Case{"login", "连接失败，请检查网络连接。"}}) {
        SCOPED_TRACE(c.word);
        // The old game goes first. A plain assignment would build the new one while the old one
        // still exists, because the right side is evaluated before the old pointer is released.
        game.reset();
        game = std::make_unique<velmora::test::TestGame>(options());
        game->server().scriptFault(c.word, devserver::Fault::refuse(5204), 1);
        untilServerBox();
        sdkLogsIn(std::string("uc-fail-") + c.word);
        enter();
        // With ucEntry refused no pop-up comes. In the other two cases the nickname is confirmed,
        // and the two settles cover the registration and then the login that follows it.
        if (find("confirm_the_nickname_bj")) {
            run("tap confirm_the_nickname_sure");
            settle();
            settle();
        }
        EXPECT_THAT(toasts(), Contains(c.toast));
        EXPECT_TRUE(boxShown());
        EXPECT_EQ(find("loading_login_layer"), nullptr);
    }
}

TEST_F(UcChannelTest, ALogoutFromTheSdkAtHomeGoesBackToTheTitleAndEnterOpensTheSdkLoginAgain) {
    untilServerBox();
    sdkLogsIn("uc-sid-4");
    enter();
    run("tap confirm_the_nickname_sure");
    ucLoginToHome();
    setUCLogoutCallBack();
    tick();
    EXPECT_THAT(toasts(), Contains("连接失败，请检查网络连接。"));
    // Both the success flag and the sid must be gone; otherwise Enter would go on with the ended
    // session instead of opening the SDK login.
    EXPECT_FALSE(g_n_uc_login_ok);
    EXPECT_EQ(g_s_uc_sid, "");
    game->runFor(2.2);
    settle();
    EXPECT_EQ(sceneId(), -1) << "the title";
    EXPECT_FALSE(boxShown());
    // Counted here because the list already holds the calls of the first login and its role
    // report; exactly one more may follow.
    const std::size_t before = g_nativeplatform->sdk().calls.size();
    // The box stays hidden until the SDK logs in again, so it is shown by hand for the tap to
    // reach the button.
    find("choice_servicer_1_1")->setVisible(true);
    run("tap Button_10");
    ASSERT_EQ(g_nativeplatform->sdk().calls.size(), before + 1);
    EXPECT_EQ(g_nativeplatform->sdk().calls.back().name, "setUCLogin");
}

TEST_F(UcChannelTest, StartUpResultsAndExitsChangeNothingElse) {
    setUCInitCallBack(-5);
    tick();
    EXPECT_THAT(sdkCalls(), ElementsAre("initUC")) << "a failed start opens no login";
    setUCLoginCallBack(kUcLoginCancelled, "");
    tick();
    EXPECT_THAT(toasts(), IsEmpty()) << "a cancelled login shows nothing";
    setUCLoginCallBack(-3, "");
    tick();
    // Matches the whole list, so the one toast comes from the -3 and the cancel before it added
    // none.
    EXPECT_THAT(toasts(), ElementsAre("连接失败，请检查网络连接。"));
    setUCExitCallBack();
    tick();
    // The tick has taken the exit flag down, and the title is still there.
    EXPECT_FALSE(g_b_uc_callback_exit);
    EXPECT_EQ(sceneId(), -1);
}

TEST(UcRoleReportTest, BeforeAnyEnterTheZoneIsEmpty) {
    // The choice of server outlives a single game, so one left by an earlier test would otherwise
    // fill in the zone. After the reset the report has zone 0 and no name.
    SelectServer::reset();
    EXPECT_EQ(Json::parse(ucRoleReportText(10001, "阿青", 12)),
              (Json{{"roleId", 10001}, {"roleName", "阿青"}, {"roleLevel", 12}, {"zoneId", 0}, {"zoneName", ""}}));
}

class DefaultPlatformChannelTest : public ChannelTest {};

TEST_F(DefaultPlatformChannelTest, ThePollAndTheReportDoNothingOnTheDefaultPlatform) {
    setMiLoginCallBack(0, "1", "s");
    setUCLogoutCallBack();
    game->frames(3);
    // The flag staying up is the proof: on Mi the tick after the callback would have acted on it.
    EXPECT_TRUE(g_b_mi_callback_login) << "nobody polls the flags";
    EXPECT_THAT(toasts(), IsEmpty());
    // Called directly, as this test never goes through a login that would reach it.
    loadPlatformLogin();
    EXPECT_THAT(sdkCalls(), IsEmpty());
}

} // namespace
} // namespace login_test
