#pragma once
// The booted client against the local server, as after a login, for the hero
// screens and the inventory: login keys the server knows, the roster, the
// inventory, the formations and the garrison filled from one player state,
// which the server holds too, so that its words answer as they would for that
// player; and the ways to read a screen's rows and to tap them as a finger does.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "GameGlobal.h"
#include "GameMain.h"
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
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "http/HttpJson.h"
#include "load/ClearLoginData.h"
#include "manager/ManagerFightConfig.h"
#include "manager/ManagerGood.h"
#include "manager/ManagerGuide.h"
#include "manager/ManagerUserData.h"
#include "manager/ManagerWeapon.h"
#include "support/TestGame.h"
#include "util/NodeFunctions.h"
#include "util/ValueFunctions.h"

namespace herolist_test {

using engine::Json;

// A server hero record: grade 1 unless given, the stats the list sorts by.
inline Json heroRecord(int id, int level, double ap, int star = 1, const std::string& grade = "white",
                       const Json& extra = Json::object()) {
    Json h{{"heroid", id},
           {"grade", grade},
           {"star", star},
           {"level", level},
           {"exp", 0},
           {"hp", 600},
           {"ap", ap},
           {"dp", 30},
           {"defense_sustain", 1},
           {"attack_speed", 1.5},
           {"health_recover", 20},
           {"luck", 5},
           {"magic_recover", 10},
           {"violence", 40}};
    for (int slot = 1; slot <= 6; ++slot)
        h["equipment_" + std::to_string(slot)] = 0;
    for (int slot = 1; slot <= 4; ++slot)
        h["skill_" + std::to_string(slot)] = 1;
    for (auto& [k, v] : extra.items())
        h[k] = v;
    return h;
}

// The members of a player state that the roster, the inventory and the formations read.
struct PlayerState {
    std::vector<Json> heroes;
    std::vector<std::pair<int, int>> goods; // id, count
    Json heroSets = Json::object();
    int heroSet = 1;
    std::vector<int> garrison; // posted hero ids, at most two

    Json reply() const {
        Json heros = Json::object();
        for (const Json& h : heroes)
            heros[std::to_string(h["heroid"].get<int>())] = h;
        Json props = Json::object();
        for (auto [id, n] : goods)
            props[std::to_string(id)] = {{"num", n}};
        Json sets = heroSets;
        for (int s = 1; s <= 5; ++s)
            if (!sets.contains(std::to_string(s))) sets[std::to_string(s)] = Json::array({nullptr, nullptr, nullptr});
        Json posted{{"hero_id_1", garrison.size() > 0 ? garrison[0] : 0},
                    {"hero_id_2", garrison.size() > 1 ? garrison[1] : 0}};
        return Json{{"heros", heros},
                    {"props", props},
                    {"heroSets", sets},
                    {"hero_set", heroSet},
                    {"employInfo", {{"heros", posted}}}};
    }
};

// The tutorial as the screens ask it: a guide under way at a step of a guide id, or none.
struct StepGuide : ManagerGuide {
    bool doing = false;
    BaseGuide step;
    std::vector<engine::Node*> steps;
    bool isGuideDoing() const override { return doing; }
    const BaseGuide* getGuideStepCurent() const override { return &step; }
    void nextGuideStep(engine::Node* scene, const SceneValue&) override { steps.push_back(scene); }
};

class HeroScreensTest : public ::testing::Test {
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
        ManagerUserData& data = ManagerUserData::getInstance();
        data.setStaminaAddStartTime(g_n_user_stamina_add_need_time);
        data.setLuckDrawStartTime(g_n_user_luck_draw_need_time);
        data.setWingLuckDrawStartTime(g_n_user_wingluck_draw_need_time);
        setPlayerLevel(10);
    }
    void TearDown() override {
        EXPECT_TRUE(engine::ui::lookupMisses().empty()) << "a layout lacks a widget the code looks up";
        for (int id = 1; id <= g_enum_scene_id::kCount; ++id)
            registerSceneFactory(id, nullptr);
        g_managerguide.reset();
        clearLoginData();
        game.reset();
        engine::setLogSink(nullptr);
    }

    static void setPlayerLevel(int level) {
        UserData& u = UserData::getInstance();
        u.setUserLevel(level);
        u.setUserStamina(60);
        u.setUserStaminaMax(60);
        u.setUserGold(20000);
        u.setUserRmb(200);
    }

    // The roster, inventory, formations and garrison of the state, here and on the server.
    void load(const PlayerState& state) {
        ManagerWeapon::clear();
        ManagerGood::clear();
        ManagerFightConfig::clear();
        ManagerGood::getInstance();
        ManagerWeapon& roster = ManagerWeapon::getInstance();
        ManagerFightConfig& sets = ManagerFightConfig::getInstance();
        const Json reply = state.reply();
        roster.iniWeaponPlayerList(reply);
        g_managergood->initHoldGoods(reply);
        sets.initConfigList(reply);
        sets.initConfigWeaponList();
        sets.setGeneralsData(reply["employInfo"]["heros"]);
        ASSERT_TRUE(game->server().updateAccount(keys.userId, [&](devserver::Account& a) {
            for (const char* key : {"heros", "props", "heroSets", "hero_set", "employInfo"})
                a.player[key] = reply[key];
            a.player["level"] = UserData::getInstance().getUserLevel();
        }));
    }

    void open(int sceneId, const SceneValue& data = {}) {
        GameGlobal::getInstance().setCurrentScene(sceneId, data);
        game->frames(2);
    }
    void push(int sceneId, const SceneValue& data) {
        GameGlobal::getInstance().setPushScene(sceneId, data);
        game->frames(2);
    }
    void settle() { ASSERT_TRUE(game->settleHttp()) << "a request never completed"; }
    void run(const std::string& script) { ASSERT_TRUE(game->run(script)) << game->lastError(); }
    // A tap on the k-th widget of the name, counted as the tutorial's locks count them.
    void tapNth(const std::string& name, int k) { run("tap-nth " + name + " " + std::to_string(k)); }

    static engine::NodePtr root() {
        engine::Scene* scene = engine::Director::getInstance().getRunningScene();
        return scene ? scene->shared_from_this() : nullptr;
    }
    template <class T = engine::ui::Widget> static std::shared_ptr<T> find(const std::string& name) {
        engine::NodePtr r = root();
        return r ? std::dynamic_pointer_cast<T>(engine::ui::Helper::seekWidgetByName(r, name)) : nullptr;
    }
    template <class T = engine::ui::Widget>
    static std::shared_ptr<T> findIn(const engine::NodePtr& r, const std::string& name) {
        return r ? std::dynamic_pointer_cast<T>(engine::ui::Helper::seekWidgetByName(r, name)) : nullptr;
    }
    static std::string textIn(const engine::NodePtr& r, const std::string& name) {
        auto t = findIn<engine::ui::Text>(r, name);
        return t ? t->getString() : "<none>";
    }
    static std::shared_ptr<engine::ui::ListView> heroList() { return find<engine::ui::ListView>("listview_1"); }

    // The list's rows in order: an owned row's id, a summon row's id negated, 0 for the separator.
    static std::vector<int> rowIds() {
        std::vector<int> ids;
        auto list = heroList();
        if (!list) return ids;
        for (const auto& item : list->getItems()) {
            const int id = initJsonData<int>(item->getUserValue("n_id"), 0);
            const bool summon = initJsonData<int>(item->getUserValue("n_show_type"), 0) == 3;
            ids.push_back(summon ? -id : id);
        }
        return ids;
    }
    // The row of a hero id (owned or to summon).
    static engine::ui::WidgetPtr rowOf(int heroId) {
        auto list = heroList();
        if (!list) return nullptr;
        for (const auto& item : list->getItems())
            if (initJsonData<int>(item->getUserValue("n_id"), 0) == heroId) return item;
        return nullptr;
    }

    static std::vector<std::string> toasts() { return DialogTip::shownTexts(); }
    static int sceneId() { return GameGlobal::getInstance().getCurrentSceneId(); }
    static int held(int goodId) { return g_managergood ? g_managergood->getHoldBaseGoogNumById(goodId) : -1; }
    std::vector<Json> requestsOf(const std::string& word) const {
        std::vector<Json> out;
        for (const auto& r : game->requests())
            if (r.word == word) out.push_back(r.data);
        return out;
    }
    bool logged(const std::string& part) const {
        for (const auto& line : log)
            if (line.find(part) != std::string::npos) return true;
        return false;
    }
    // Frames until no request is in flight, not one frame more.
    void untilAnswered() {
        // A hang guard, generous for a loaded machine.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (engine::HttpClient::getInstance().pendingCount() > 0) {
            ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "a request never completed";
            std::this_thread::sleep_for(std::chrono::microseconds(200));
            game->frames(1);
        }
    }

    std::unique_ptr<velmora::test::TestGame> game;
    devserver::LoginKeys keys;
    std::vector<std::string> log;
};

} // namespace herolist_test
