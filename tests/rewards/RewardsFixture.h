#pragma once
// The booted client against the local server, as after a login, for the reward
// stores and their pop-ups: login keys the server knows, the inventory over the
// sample goods, the player data, screens that record how they were opened, and
// the small builders of task sections and rewards.
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "GameGlobal.h"
#include "GameMain.h"
#include "LoadgameUI.h"
#include "SceneSequence.h"
#include "SceneSwitcher.h"
#include "UserData.h"
#include "dialog/DialogTip.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/HttpClient.h"
#include "engine/Log.h"
#include "engine/ui/Helper.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/Text.h"
#include "http/HttpJson.h"
#include "load/ClearLoginData.h"
#include "manager/ManagerAchievement.h"
#include "manager/ManagerGood.h"
#include "manager/ManagerTask.h"
#include "manager/ManagerUserData.h"
#include "manager/ManagerWeapon.h"
#include "support/TestGame.h"

namespace rewards_test {

using engine::Json;

// One member of a task section: the required fields, then the extra ones.
inline Json taskEntry(int id, int type, const Json& extra = Json::object()) {
    Json t{{"id", id},        {"type", type},   {"conditions", {{"min_level", 1}}},
           {"title", "任务"}, {"desc", "说明"}, {"icon", "task_icon"}};
    for (auto& [k, v] : extra.items())
        t[k] = v;
    return t;
}

// A reply whose task section holds `uptime` and the entries, named task_<n> in order.
inline Json taskReply(const std::vector<Json>& entries) {
    Json section{{"uptime", 86000}};
    for (std::size_t i = 0; i < entries.size(); ++i)
        section["task_" + std::to_string(i + 1)] = entries[i];
    return Json{{"taskInfo", section}};
}

// A meal's window as a section sends it.
inline Json mealTime(long long startTime, long long effectiveTime) {
    return Json{{"time", {{"startTime", startTime}, {"effectiveTime", effectiveTime}}}};
}

class RewardsTest : public ::testing::Test {
protected:
    void SetUp() override {
        game = std::make_unique<velmora::test::TestGame>();
        engine::setLogSink([this](std::string_view line) { log.emplace_back(line); });
        engine::ui::clearLookupMisses();
        setIpAndPort("127.0.0.1", game->server().ports().game);
        keys = *game->server().createAccount("tester", "secret1");
        UserData::getInstance().setUserId(keys.userId);
        UserData::getInstance().setUserToken(keys.token);
        g_scenesequence = SceneSequence::getInstance();
        ManagerGood::getInstance();
        ManagerUserData& data = ManagerUserData::getInstance();
        // No clock comes due by itself.
        data.setStaminaAddStartTime(g_n_user_stamina_add_need_time);
        data.setLuckDrawStartTime(g_n_user_luck_draw_need_time);
        data.setWingLuckDrawStartTime(g_n_user_wingluck_draw_need_time);
        setPlayer(1, 60, 60, 1000, 100);
    }
    void TearDown() override {
        EXPECT_TRUE(engine::ui::lookupMisses().empty()) << "a layout lacks a widget the code looks up";
        for (int id = 1; id <= g_enum_scene_id::kCount; ++id)
            registerSceneFactory(id, nullptr);
        clearLoginData();
        ManagerTask::clear();
        ManagerAchievement::clear();
        game.reset();
        engine::setLogSink(nullptr);
    }
    bool logged(const std::string& part) const {
        for (const auto& line : log)
            if (line.find(part) != std::string::npos) return true;
        return false;
    }

    // The record's fields a test relies on; everything else keeps what the run left.
    static void setPlayer(int level, long long stamina, long long staminaMax, long long gold, long long rmb) {
        UserData& u = UserData::getInstance();
        u.setUserLevel(level);
        u.setUserExp(0);
        u.setUserStamina(stamina);
        u.setUserStaminaMax(staminaMax);
        u.setUserGold(gold);
        u.setUserRmb(rmb);
        if (const PlayerLevelRow* row = g_manageruserdata ? g_manageruserdata->getJsonUserDataByLevel(level) : nullptr)
            u.setHeroMaxLevel(row->hero_level_limit);
    }

    // Tables of the directory are found before the game's own.
    static void tablesFrom(const std::string& fixtureDir) {
        std::vector<std::string> paths = {fixtureDir};
        for (const std::string& p : gameSearchPaths())
            paths.push_back(p);
        engine::FileUtils::getInstance().setSearchPaths(paths);
    }

    // Every screen records its opening; each opens a plain scene.
    void recordScreens() {
        for (int id = 1; id <= g_enum_scene_id::kCount; ++id) {
            if (!sceneIdHasScreen(id)) continue;
            registerSceneFactory(id, [this, id](const SceneValue& data) {
                auto scene = engine::Scene::create();
                scene->setName("screen " + std::to_string(id));
                opened.push_back({id, data});
                return ScreenResult{scene, nullptr};
            });
        }
    }
    void open(int sceneId) {
        GameGlobal::getInstance().setCurrentScene(sceneId);
        game->frames(1);
    }
    void settle() { ASSERT_TRUE(game->settleHttp()) << "a request never completed"; }

    std::vector<Json> requestsOf(const std::string& word) const {
        std::vector<Json> out;
        for (const auto& r : game->requests())
            if (r.word == word) out.push_back(r.data);
        return out;
    }
    static std::vector<std::string> toasts() { return DialogTip::shownTexts(); }
    static int heldOf(int goodId) { return g_managergood ? g_managergood->getHoldBaseGoogNumById(goodId) : -1; }

    template <class T = engine::ui::Widget>
    static std::shared_ptr<T> findIn(const engine::NodePtr& root, const std::string& name) {
        return std::dynamic_pointer_cast<T>(engine::ui::Helper::seekWidgetByName(root, name));
    }
    static std::string textIn(const engine::NodePtr& root, const std::string& name) {
        auto t = findIn<engine::ui::Text>(root, name);
        return t ? t->getString() : "<none>";
    }

    struct Opened {
        int id;
        SceneValue data;
    };
    std::unique_ptr<velmora::test::TestGame> game;
    devserver::LoginKeys keys;
    std::vector<Opened> opened;
    std::vector<std::string> log;
};

} // namespace rewards_test
