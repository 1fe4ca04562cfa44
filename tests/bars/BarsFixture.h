#pragma once
// The booted client against the local server, as after a login: the toast, a
// player whose login keys the server knows, the player data, a scene history,
// and screens that carry the bars as each test asks.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "GameGlobal.h"
#include "LoadgameUI.h"
#include "SceneSequence.h"
#include "SceneSwitcher.h"
#include "UserData.h"
#include "dialog/DialogTip.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/HttpClient.h"
#include "engine/ui/LayoutReader.h"
#include "http/HttpJson.h"
#include "load/ClearLoginData.h"
#include "manager/ManagerAchievement.h"
#include "manager/ManagerGuide.h"
#include "manager/ManagerTask.h"
#include "manager/ManagerUserData.h"
#include "manager/UserDataHooks.h"
#include "support/TestGame.h"
#include "util/PopupHooks.h"

namespace bars_test {

using engine::Json;

// Scene data that only says who it is.
struct Token : SceneData {
    explicit Token(std::string n) : name(std::move(n)) {}
    std::string name;
};

class BarsTest : public ::testing::Test {
protected:
    using Decorate = std::function<void(engine::Scene* scene, const SceneValue& data)>;

    void SetUp() override {
        game = std::make_unique<velmora::test::TestGame>();
        engine::ui::clearLookupMisses();
        setIpAndPort("127.0.0.1", game->server().ports().game);
        keys = *game->server().createAccount("tester", "secret1");
        // The player record is where requests take their login keys from, as after a login.
        UserData::getInstance().setUserId(keys.userId);
        UserData::getInstance().setUserToken(keys.token);
        g_scenesequence = SceneSequence::getInstance();
        // No clock comes due by itself: stamina, and both free draws, wait.
        ManagerUserData& data = ManagerUserData::getInstance();
        data.setStaminaAddStartTime(g_n_user_stamina_add_need_time);
        data.setLuckDrawStartTime(g_n_user_luck_draw_need_time);
        data.setWingLuckDrawStartTime(g_n_user_wingluck_draw_need_time);
        setPlayer(20, 45, 60, 1200, 88);
    }
    void TearDown() override {
        EXPECT_TRUE(engine::ui::lookupMisses().empty()) << "a layout lacks a widget the code looks up";
        for (int id = 1; id <= g_enum_scene_id::kCount; ++id)
            registerSceneFactory(id, nullptr);
        clearLoginData();
        g_managerguide.reset();
        g_managertask.reset();
        g_managerachievement.reset();
        popupHooks() = {};
        userDataHooks() = {};
        game.reset();
    }

    static void setPlayer(int level, long long stamina, long long staminaMax, long long gold, long long rmb) {
        UserData& u = UserData::getInstance();
        u.setUserLevel(level);
        u.setUserStamina(stamina);
        u.setUserStaminaMax(staminaMax);
        u.setUserGold(gold);
        u.setUserRmb(rmb);
    }

    // The screen of the id carries what decorate puts on its scene; every making is counted.
    void screen(int sceneId, Decorate decorate) {
        registerSceneFactory(sceneId, [this, sceneId, decorate](const SceneValue& data) {
            auto scene = engine::Scene::create();
            scene->setName("screen " + std::to_string(sceneId));
            ++made[sceneId];
            lastData[sceneId] = data;
            if (decorate) decorate(scene.get(), data);
            return ScreenResult{scene, nullptr};
        });
    }
    // Every screen a tab or card leads to, with the bottom bar on it.
    void screensWithBottomBar() {
        for (int id = 1; id <= g_enum_scene_id::kCount; ++id)
            if (sceneIdHasScreen(id))
                screen(id, [](engine::Scene* s, const SceneValue&) { LoadgameUI::getInstance().addBottomMenu(s); });
    }
    // Switches to the screen and lets the switch land.
    void open(int sceneId, const SceneValue& data = {}) {
        GameGlobal::getInstance().setCurrentScene(sceneId, data);
        game->frames(1);
    }

    // Runs frames until nothing is in flight, then one more for the scene change a reply asked for.
    void settle(double realSeconds = 5.0) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
        auto& http = engine::HttpClient::getInstance();
        while (http.pendingCount() > 0) {
            ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "a request never completed";
            std::this_thread::sleep_for(std::chrono::microseconds(200));
            game->frames(1);
        }
        game->frames(1);
    }

    int currentScene() const { return GameGlobal::getInstance().getCurrentSceneId(); }
    engine::Scene* scene() const { return game->runningScene(); }
    std::vector<int> historyIds() const {
        std::vector<int> out;
        if (g_scenesequence)
            for (auto& e : g_scenesequence->entries())
                out.push_back(e.id);
        return out;
    }
    std::vector<std::string> toasts() const { return DialogTip::shownTexts(); }
    // The effects asked of the audio engine, by file.
    std::vector<std::string> effects() {
        std::vector<std::string> out;
        for (const auto& r : game->audio().recordsOf(engine::AudioRecord::Kind::PlayEffect))
            out.push_back(r.file);
        return out;
    }

    template <class T = engine::ui::Widget> std::shared_ptr<T> find(const std::string& name) const {
        return std::dynamic_pointer_cast<T>(engine::ui::Helper::seekWidgetByName(scene()->shared_from_this(), name));
    }

    std::unique_ptr<velmora::test::TestGame> game;
    devserver::LoginKeys keys;
    std::map<int, int> made;
    std::map<int, SceneValue> lastData;
};

} // namespace bars_test
