#pragma once
// A new player against the local server, logged in through the login panel and
// at home, for the claim screens: the account's server state reached directly,
// the stores refilled by a heartbeat, rows found in the running screen's list
// and tapped where they stand.
#include <gmock/gmock.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "LoadgameUI.h"
#include "UserData.h"
#include "engine/HttpClient.h"
#include "engine/ui/Helper.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "http/HttpApi.h"
#include "http/HttpJson.h"
#include "login/LoginFixture.h"
#include "manager/ManagerAchievement.h"
#include "manager/ManagerGood.h"
#include "manager/ManagerMail.h"
#include "manager/ManagerTask.h"
#include "manager/ManagerUserData.h"

namespace claims_test {

using engine::Json;

class ClaimsTest : public login_test::LoginTest {
protected:
    void TearDown() override {
        game->server().clearFaults();
        game->server().clock().useRealTime();
        ManagerTask::clear();
        ManagerAchievement::clear();
        ManagerMail::clear();
        LoginTest::TearDown();
    }

    // Registers and logs in a new player at a morning hour; the account is past the tutorial and its id is kept.
    void enter(const std::string& name) {
        // Which tasks a player is offered and may claim depends on the hour; the tests must not.
        outsideMealWindows();
        registerAndEnter(name, "pass01");
        userId = UserData::getInstance().getUserId().is_number() ? UserData::getInstance().getUserId().get<long long>()
                                                                 : 0;
        ASSERT_GT(userId, 0);
        game->server().updateAccount(userId, [](devserver::Account& a) { a.player["guide"] = "111111111"; });
    }
    // Stops the server's clock at 08:30 of today in the server's day (China time): no meal window is open, so
    // a meal claim is refused whatever the hour the test runs at.
    void outsideMealWindows() {
        const std::int64_t now = game->server().clock().now();
        const std::int64_t local = now + 8 * 3600;
        game->server().clock().set(local - local % 86400 + 8 * 3600 + 1800 - 8 * 3600);
    }
    void changeAccount(const std::function<void(Json& player)>& change) {
        ASSERT_TRUE(game->server().updateAccount(userId, [&](devserver::Account& a) { change(a.player); }));
    }
    Json serverPlayer() {
        Json copy;
        game->server().updateAccount(userId, [&](devserver::Account& a) { copy = a.player; });
        return copy;
    }
    // The server's sections now, as a heartbeat brings them: mails, notices and tasks replaced.
    void heartbeat() {
        sendHttpJson(g_enum_http_api_id::HEAR_BAAT, nullptr, [](bool ok, const Json& reply) {
            if (!ok) return;
            if (g_managermail) g_managermail->initData(reply);
            if (g_managertask) g_managertask->initData(reply);
        });
        settle();
    }
    void open(int sceneId) {
        GameGlobal::getInstance().setCurrentScene(sceneId);
        game->frames(2);
    }
    // Frames until no request is in flight, with no frame after the one that brought the last answer.
    void untilAnswered() {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (engine::HttpClient::getInstance().pendingCount() > 0) {
            ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "a request never completed";
            std::this_thread::sleep_for(std::chrono::microseconds(200));
            game->frames(1);
        }
    }
    // Waits (real time, generously) until the server holds a request of the word.
    void untilHeld(const std::string& word) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (game->server().heldCount(word) == 0) {
            ASSERT_LT(std::chrono::steady_clock::now(), deadline) << word << " never reached the server";
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            game->frames(1);
        }
    }

    static std::vector<engine::ui::WidgetPtr> rows(const std::string& list) {
        auto view = std::dynamic_pointer_cast<engine::ui::ListView>(
            engine::ui::Helper::seekWidgetByName(game_scene(), list));
        return view ? view->getItems() : std::vector<engine::ui::WidgetPtr>{};
    }
    static engine::NodePtr game_scene() {
        engine::Scene* s = engine::Director::getInstance().getRunningScene();
        return s ? s->shared_from_this() : nullptr;
    }
    static engine::ui::WidgetPtr in(const engine::NodePtr& root, const std::string& name) {
        return root ? engine::ui::Helper::seekWidgetByName(root, name) : nullptr;
    }
    static std::string textIn(const engine::NodePtr& root, const std::string& name) {
        auto t = std::dynamic_pointer_cast<engine::ui::Text>(in(root, name));
        return t ? t->getString() : "<none>";
    }
    static bool shownIn(const engine::NodePtr& root, const std::string& name) {
        auto w = in(root, name);
        if (!w) return false;
        for (engine::Node* n = w.get(); n && n != root.get(); n = n->getParent())
            if (!n->isVisible()) return false;
        return true;
    }
    // A touch at the middle of that very widget.
    void tapNode(const engine::NodePtr& node) {
        ASSERT_TRUE(node);
        const engine::Size s = node->getContentSize();
        const engine::Vec2 at = node->convertToWorldSpace({s.width / 2, s.height / 2});
        run("touch " + std::to_string(at.x) + " " + std::to_string(at.y));
        game->frames(1);
    }
    // The topmost layer of the running scene that holds a widget of that name.
    static engine::NodePtr popupWith(const std::string& name) {
        engine::NodePtr scene = game_scene();
        if (!scene) return nullptr;
        engine::NodePtr found;
        for (const auto& child : scene->getChildren())
            if (engine::ui::Helper::seekWidgetByName(child, name)) found = child;
        return found;
    }
    static long long gold() { return UserData::getInstance().getUserGold(); }
    static long long rmb() { return UserData::getInstance().getUserRmb(); }
    static int held(int goodId) { return g_managergood ? g_managergood->getHoldBaseGoogNumById(goodId) : -1; }
    static long long serverHeld(const Json& player, int goodId) {
        const Json& props = player["props"];
        const std::string key = std::to_string(goodId);
        return props.contains(key) ? props[key].value("num", 0LL) : 0;
    }

    long long userId = 0;
};

} // namespace claims_test
