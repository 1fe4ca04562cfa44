#pragma once
// A player at the start of one of the later guides, against the local server:
// the account's progress string and state as they stand when that guide
// begins, registered through the panel and at home, with the guide manager of
// the game itself. Helpers follow the guide as a player would: where the arrow
// points, the tap on it, the frames until the screen has acted.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "GameGlobal.h"
#include "UserData.h"
#include "engine/ui/TextField.h"
#include "engine/Director.h"
#include "engine/ui/Widget.h"
#include "login/LoginFixture.h"
#include "manager/ManagerGuide.h"

namespace route_test {

using engine::Json;

class RouteTest : public login_test::LoginTest {
protected:
    // Registered past every guide, so that the first login starts none.
    velmora::test::TestGameOptions options() override {
        velmora::test::TestGameOptions o;
        o.newPlayerGuide = "111111111";
        return o;
    }
    void TearDown() override {
        ManagerGuide::b_guide_close = false;
        login_test::LoginTest::TearDown();
    }

    // A new account, its stored state then set to what a player has when the guide begins (the
    // progress string and the change), and a second login as the player would make it: the home
    // page, whose switch starts that guide.
    void startAt(const std::string& guide, const std::function<void(Json&)>& change = {}) {
        registerAndEnter(kName, kPassword);
        keepUserId();
        changePlayer([&](Json& p) {
            p["guide"] = guide;
            if (change) change(p);
        });
        relogin();
    }
    // The logged-in player's id, for the server-side helpers below.
    void keepUserId() {
        const Json& id = UserData::getInstance().getUserId();
        userId = id.is_number() ? id.get<long long>() : std::stoll(id.get<std::string>());
    }
    void changePlayer(const std::function<void(Json&)>& change) {
        game->server().updateAccount(userId, [&](devserver::Account& a) { change(a.player); });
    }
    Json player() {
        Json p;
        changePlayer([&](Json& stored) { p = stored; });
        return p;
    }
    // The session ends (the account logged in elsewhere), the title, the same account again.
    void relogin(const std::string& name = kName, const std::string& password = kPassword) {
        game->server().scriptFault("heartbeat", devserver::Fault::refuse(4004), 1);
        for (int i = 0; i < 300 && sceneId() != -1; ++i) {
            game->runFor(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_EQ(sceneId(), -1) << "never the title";
        run("touch 360 1150");
        game->runFor(0.4);
        for (const char* field : {"TextField_zh_lan", "TextField_mm_land"}) {
            auto* f = dynamic_cast<engine::ui::TextField*>(visibleWidget(field));
            ASSERT_NE(f, nullptr) << field;
            while (f->getStringLength() > 0)
                f->deleteBackward();
        }
        typeLogin(name, password);
        run("tap Button_land");
        ASSERT_TRUE(untilLoadingScreen()) << testing::PrintToString(toasts());
        // The home page, or the screen the starting guide's first step has switched to from it.
        ASSERT_TRUE(until([&] { return sceneId() > 0 && !find("loading_login_layer"); }, 600)) << sceneId();
        settle();
    }
    static constexpr const char* kName = "route01";
    static constexpr const char* kPassword = "pass01";
    long long userId = 0;

    // The script a player follows through one guide (tests/route/scripts).
    static std::string scriptOf(int guideId) { return fileText("tests/route/scripts/guide-" + std::to_string(guideId) + ".txt"); }
    static std::string fileText(const std::string& relative) {
        std::ifstream in(std::string(VELMORA_SOURCE_DIR) + "/" + relative);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // The part of a guide's script before the line.
    static std::string scriptUntil(int guideId, const std::string& line) {
        const std::string all = scriptOf(guideId);
        return all.substr(0, all.find(line + "\n"));
    }
    std::vector<int> marks() const {
        std::vector<int> out;
        for (const auto& r : game->requests())
            if (r.word == "setGuide") out.push_back(r.data.value("completeType", -99));
        return out;
    }

    // "ID STEP" of the running guide, or "none".
    static std::string guideNow() {
        if (!g_managerguide || !g_managerguide->isGuideDoing()) return "none";
        const BaseGuide* s = g_managerguide->getGuideStepCurent();
        return s ? std::to_string(s->getId()) + " " + std::to_string(s->getStepIndex()) : "none";
    }
    // The names of the widgets under the running scene that take touches (for failure messages).
    static std::string touchable() {
        std::string out;
        walk(engine::Director::getInstance().getRunningScene(), [&](engine::Node* n) {
            auto* w = dynamic_cast<engine::ui::Widget*>(n);
            if (w && !w->getName().empty() && w->isTouchEnabled() && w->isVisible()) out += w->getName() + " ";
        });
        return out;
    }
    static void walk(engine::Node* n, const std::function<void(engine::Node*)>& f) {
        if (!n) return;
        for (const auto& c : n->getChildren())
            walk(c.get(), f);
        f(n);
    }
    // Frames a little real time apart until the condition holds (replies land between them).
    bool until(const std::function<bool()>& done, int frames = 900) {
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            game->frames(1);
            std::this_thread::sleep_for(std::chrono::microseconds(300));
        }
        return done();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            game->frames(1);
            std::this_thread::sleep_for(std::chrono::microseconds(300));
        }
    }
};

} // namespace route_test
