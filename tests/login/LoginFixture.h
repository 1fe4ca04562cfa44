#pragma once
// The booted client against the local server, as a player would meet it: the
// title, its tap, the login panel, the server panel; and the ways to follow a
// login through its loading screen frame by frame.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "GameGlobal.h"
#include "SceneSwitcher.h"
#include "dialog/DialogTip.h"
#include "engine/Director.h"
#include "engine/HttpClient.h"
#include "engine/Log.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextField.h"
#include "engine/ui/Widget.h"
#include "load/ClearLoginData.h"
#include "support/TestGame.h"
#include "util/ValueFunctions.h"

namespace login_test {

using engine::Json;

// The cover's first movement runs two seconds; then the title takes its tap.
constexpr double kCoverSeconds = 2.1;

class LoginTest : public ::testing::Test {
protected:
    void SetUp() override { game = std::make_unique<velmora::test::TestGame>(options()); }
    void TearDown() override {
        clearLoginData();
        isDebug = false;
        engine::setDebugLogEnabled(false);
        engine::setLogSink(nullptr);
        game.reset();
    }
    virtual velmora::test::TestGameOptions options() { return {}; }

    static engine::Node* find(const std::string& name) {
        engine::Scene* scene = engine::Director::getInstance().getRunningScene();
        return scene ? scene->findChildByNameRecursive(name).get() : nullptr;
    }
    // The visible widget of that name (the login and register forms share names).
    static engine::ui::Widget* visibleWidget(const std::string& name) {
        engine::Scene* scene = engine::Director::getInstance().getRunningScene();
        return scene ? visibleIn(scene, name) : nullptr;
    }
    static engine::ui::Widget* visibleIn(engine::Node* node, const std::string& name) {
        if (!node->isVisible()) return nullptr;
        if (node->getName() == name)
            if (auto* w = dynamic_cast<engine::ui::Widget*>(node)) return w;
        for (const auto& child : node->getChildren())
            if (auto* w = visibleIn(child.get(), name)) return w;
        return nullptr;
    }
    static std::string textOf(const std::string& name) {
        engine::ui::Widget* w = visibleWidget(name);
        if (auto* t = dynamic_cast<engine::ui::Text*>(w)) return t->getString();
        if (auto* f = dynamic_cast<engine::ui::TextField*>(w)) return f->getString();
        return "<none>";
    }
    static std::vector<std::string> toasts() { return DialogTip::shownTexts(); }
    static int sceneId() { return GameGlobal::getInstance().getCurrentSceneId(); }

    void run(const std::string& script) { ASSERT_TRUE(game->run(script)) << game->lastError(); }
    void settle() { ASSERT_TRUE(game->settleHttp()) << "a request never completed"; }

    void openLoginPanel() {
        game->runFor(kCoverSeconds);
        run("tap touch_login");
        game->runFor(0.4);
    }
    // As typed into the visible field of that name (blanks kept, which a script line would trim).
    static void typeInto(const std::string& field, const std::string& text) {
        auto* f = dynamic_cast<engine::ui::TextField*>(visibleWidget(field));
        ASSERT_NE(f, nullptr) << "no visible text field " << field;
        f->insertText(text);
    }
    void fillRegister(const std::string& name, const std::string& pwd, const std::string& confirmation) {
        run("tap registration_bt_land");
        game->runFor(0.4);
        typeInto("TextField_zh_lan", name);
        typeInto("TextField_mm_land", pwd);
        typeInto("TextField_mm_land_1", confirmation);
    }
    void typeLogin(const std::string& name, const std::string& pwd) {
        typeInto("TextField_zh_lan", name);
        typeInto("TextField_mm_land", pwd);
    }

    // Runs frames until the login reply has been handled: the frame whose HTTP poll brought it, in which the
    // loading screen's first update also runs. False when no loading screen came.
    bool untilLoadingScreen(double realSeconds = 5.0) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
        while (!find("loading_login_layer")) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(std::chrono::microseconds(200));
            game->frames(1);
        }
        return true;
    }
    // From the loading screen's first frame to the home placeholder: the 198 frames after it.
    void loadingToHome() {
        ASSERT_TRUE(untilLoadingScreen()) << "no loading screen; toasts: " << testing::PrintToString(toasts());
        game->frames(198);
        ASSERT_EQ(sceneId(), g_enum_scene_id::HOME_PAGE_SCENE);
    }
    // A new account through the register panel, logged in and at home.
    void registerAndEnter(const std::string& name, const std::string& pwd) {
        openLoginPanel();
        fillRegister(name, pwd, pwd);
        run("tap registration_bt_land");
        loadingToHome();
        settle();
        closeNotice();
    }
    // A player past every guide is met at home by the newest notice, over everything the test would tap.
    void closeNotice() {
        if (!visibleWidget("the_mailbox_close")) return;
        game->runFor(0.3); // its frame grows in: a tap during that lands where the button is not yet
        run("tap the_mailbox_close");
        for (int i = 0; i < 60 && find("the_mailbox_close"); ++i) game->frames(1);
        ASSERT_FALSE(find("the_mailbox_close")) << "the notice stayed";
    }

    // Runs frames for `seconds` of game time and on until no request is in flight, a little real time
    // apart so that replies land between them, counting the toasts of that text that appear and whether
    // the running scene stayed the first title seen. Every frame is looked at: a toast's second of game
    // time passes in a few milliseconds here.
    struct Watch {
        int toasts = 0;
        bool titleKept = true;
        engine::Scene* title = nullptr;
    };
    Watch watch(double seconds, const std::string& text) {
        Watch w;
        bool up = false;
        auto& http = engine::HttpClient::getInstance();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        for (double t = 0; t < seconds || http.pendingCount() > 0; t += game->frameDelta()) {
            if (std::chrono::steady_clock::now() > deadline) break;
            game->frames(1);
            const auto shown = toasts();
            const bool now = std::find(shown.begin(), shown.end(), text) != shown.end();
            w.toasts += now && !up;
            up = now;
            engine::Scene* scene = game->runningScene();
            if (scene->getName() == "title") {
                if (!w.title) w.title = scene;
                w.titleKept = w.titleKept && scene == w.title;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return w;
    }

    std::vector<std::string> wordsSent() const { return game->requestWords(); }
    // The data of the last request of that word; null when none was received.
    Json lastRequest(const std::string& word) const {
        Json found;
        for (const auto& r : game->requests())
            if (r.word == word) found = r.data;
        return found;
    }
    std::size_t count(const std::string& word) const {
        std::size_t n = 0;
        for (const auto& w : game->requestWords())
            n += w == word;
        return n;
    }

    std::unique_ptr<velmora::test::TestGame> game;
};

} // namespace login_test
