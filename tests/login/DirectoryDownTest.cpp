// The title when the directory server cannot be reached: one failure shown, no
// logout of a player who is not logged in, a server box from what the panel
// knows, and Enter leading on to the login panel.
#include "LoginFixture.h"
#include "engine/UserDefault.h"
#include "http/HttpJson.h"
#include "http/HttpTip.h"
#include "manager/ManagerUserData.h"
#include "ui/SelectServer.h"

namespace login_test {
namespace {

using devserver::Fault;
using ::testing::Contains;
using ::testing::Not;

constexpr const char* kDirectoryDown = "连接服务器失败。";

class DirectoryDownTest : public LoginTest {
protected:
    void directoryDown() { game->server().scriptFault("getServerList", Fault::drop()); }
    // The server box's texts, or "<none>" while no box is visible.
    static std::string boxName() { return textOf("choice_servicer_name"); }
    static std::string boxZone() { return textOf("number"); }
    std::size_t listRequests() const { return count("getServerList"); }
    void serveList(Json entries) {
        game->server().registerWord(
            "getServerList", [entries](devserver::RequestContext&) { return Json{{"srvList", entries}}; }, false,
            devserver::Listener::Directory);
    }
    Json entry(int id, bool isNew) const {
        return Json{{"id", id},
                    {"ip", "127.0.0.1"},
                    {"port", game->server().ports().game},
                    {"name", "服务器" + std::to_string(id)},
                    {"desc", "描述" + std::to_string(id)},
                    {"status", 1},
                    {"new", isNew},
                    {"zone", std::to_string(id) + "区"}};
    }
};

TEST_F(DirectoryDownTest, ALoggedOutPlayerIsToldOnceKeepsTheTitleAndEnterOpensTheLoginPanel) {
    registerAndEnter("down01", "pass01");
    directoryDown();
    game->server().scriptFault("heartbeat", Fault::refuse(4004), 1);
    game->runFor(60.5);
    settle();
    ASSERT_EQ(g_manageruserdata, nullptr);

    // The title 2 s after the logout, then fifteen seconds on it: the failure shows once, and nothing
    // logs out again or replaces the title.
    const Watch w = watch(17.5, kDirectoryDown);
    ASSERT_NE(w.title, nullptr) << "no title after the logout";
    EXPECT_EQ(w.toasts, 1);
    EXPECT_TRUE(w.titleKept);
    EXPECT_EQ(listRequests(), 1u);
    engine::Scene* title = game->runningScene();
    EXPECT_EQ(title, w.title);
    EXPECT_THAT(toasts(), Not(Contains(kDirectoryDown)));

    // The box of the default platform's own server, and Enter goes on to the login form.
    EXPECT_EQ(boxName(), "测试服");
    ASSERT_TRUE(game->tap("Button_10")) << game->lastError();
    game->runFor(0.4);
    ASSERT_NE(visibleWidget("TextField_zh_lan"), nullptr) << "no login form after Enter";
    EXPECT_EQ(game->runningScene(), title);
    // Logging in again needs no directory: the panel remembers the account.
    EXPECT_EQ(textOf("TextField_zh_lan"), "down01");
    run("tap Button_land");
    loadingToHome();
    EXPECT_EQ(listRequests(), 1u);
}

TEST_F(DirectoryDownTest, TheFailureIsShownTheMomentItComesAndATapOnTheBoxAsksAgain) {
    directoryDown();
    engine::Scene* title = game->runningScene();
    showUIServerList(title);
    const Watch w = watch(2.5, kDirectoryDown);
    EXPECT_EQ(w.toasts, 1);
    EXPECT_TRUE(w.titleKept);
    EXPECT_EQ(game->runningScene(), title) << "no new title for a player not logged in";
    ASSERT_EQ(listRequests(), 1u);

    // With the directory back, a tap on the box asks again, and the list's server takes the box.
    game->server().clearFaults();
    serveList(Json::array({entry(3, false), entry(4, true)}));
    ASSERT_TRUE(game->tap("choice_servicer_bj_samll")) << game->lastError();
    settle();
    EXPECT_EQ(listRequests(), 2u);
    EXPECT_EQ(boxName(), "服务器4");
    EXPECT_EQ(boxZone(), "4区");
    // Now the tap opens the list.
    ASSERT_TRUE(game->tap("choice_servicer_bj_samll")) << game->lastError();
    game->runFor(0.3);
    EXPECT_NE(visibleWidget("ListView_4"), nullptr);
    EXPECT_EQ(listRequests(), 2u);
}

TEST_F(DirectoryDownTest, TheBoxComesFromTheLastListElseFromTheStoredChoice) {
    struct Case {
        const char* what;
        bool listBefore;  // a list came to an earlier title of this run
        bool storedBefore; // a choice is stored from an earlier run
        const char* name, *zone;
        int port; // of the API root afterwards
    } cases[] = {
        {"the last list", true, false, "服务器6", "6区", 9006},
        {"the stored choice", false, true, "旧服", "9区", 9009},
        {"the last list over the stored choice", true, true, "服务器6", "6区", 9006},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clearLoginData();
        game.reset();
        game = std::make_unique<velmora::test::TestGame>(options());
        if (c.storedBefore)
            engine::UserDefault::getInstance().setValuesForKeys({{"loginId", 9},
                                                                 {"loginIp", "127.0.0.1"},
                                                                 {"loginPort", "9009"},
                                                                 {"loginName", "旧服"},
                                                                 {"loginZone", "9区"},
                                                                 {"loginNew", false}});
        if (c.listBefore) {
            Json six = entry(6, true);
            six["port"] = 9006;
            serveList(Json::array({six}));
            showUIServerList(game->runningScene());
            settle();
            ASSERT_EQ(boxName(), "服务器6");
        }
        directoryDown();
        httpLogicGameError("测试退出");
        EXPECT_EQ(watch(2.1, kDirectoryDown).toasts, 1);
        EXPECT_EQ(boxName(), c.name);
        EXPECT_EQ(boxZone(), c.zone);
        EXPECT_EQ(getHttpUrl().value_or(""), "http://127.0.0.1:" + std::to_string(c.port) + "/velmora/API/");
    }
}

TEST_F(DirectoryDownTest, APlayerStillLoggedInIsLoggedOutByALostDirectoryAsByAnyLostRequest) {
    registerAndEnter("down02", "pass02");
    directoryDown();
    showUIServerList(game->runningScene());
    EXPECT_EQ(watch(0.1, kDirectoryDown).toasts, 1);
    EXPECT_EQ(g_manageruserdata, nullptr);
}

} // namespace
} // namespace login_test
