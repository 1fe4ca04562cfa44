/*
 * Boots a new client and test server for each test, creates an account and fills the managers with
 * a fixed roster, so that a battle can be built without any screens. Much of this state is global,
 * so SetUp puts it in and TearDown takes it out again. A test shapes its start data with campaign
 * and monsters and hands it to setUp, which shows the battle scene and runs the set-up steps
 * itself. A derived fixture has to call this SetUp before its own work and this TearDown after its
 * own cleaning.
 */
#pragma once
// A logged-in player with heroes 101-104 (formation 1: 101, 102, 103) in the booted
// client, without the login screens: the roster, the formations and the player data
// as the login load fills them. Battles are started through the game's own start.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GameGlobal.h"
#include "SceneSwitcher.h"
#include "base/BaseGenerals.h"
#include "dialog/DialogTip.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "game/BattleFlags.h"
#include "game/BattleGuide.h"
#include "game/Enemy.h"
#include "game/Player.h"
#include "http/HttpJson.h"
#include "load/ClearLoginData.h"
#include "manager/ManagerFightConfig.h"
#include "manager/ManagerGood.h"
#include "manager/ManagerGuide.h"
#include "manager/ManagerUserData.h"
#include "manager/ManagerWeapon.h"
#include "scene/BattleStageScene.h"
#include "scene/BattleStart.h"
#include "support/TestGame.h"
#include "util/ValueFunctions.h"

namespace battle_test {

using engine::Json;

// Health depends on the id, 1102 for hero 102, so the heroes can be told apart by it; the other
// values are the same for all.
inline Json heroRecord(int id) {
    return {{"heroid", id},     {"grade", "white"}, {"star", 1},   {"level", 10},
            {"exp", 0},         {"hp", 1000 + id},  {"ap", 70},    {"dp", 30},
            {"violence", 50},   {"health_recover", 20}, {"luck", 6}, {"magic_recover", 10},
            {"skill_level", 1}, {"equip", Json::object()}};
}

// A guide manager whose tutorial battle (guide 1001) is in progress.
class TutorialGuide : public ManagerGuide {
public:
    bool isGuideDoing() const override { return true; }
    // Points into this object, so the result is good only as long as the guide itself lives.
    const BaseGuide* getGuideStepCurent() const override { return &step; }
    BaseGuide step{BattleGuide::kTutorialBattleGuide, 3};
};

class BattleTest : public ::testing::Test {
public:
    void SetUp() override {
        // Comes first because the address and the account below are both taken from its server.
        game = std::make_unique<velmora::test::TestGame>();
        if (!g_dialogtip) g_dialogtip = DialogTip::create();
        setIpAndPort("127.0.0.1", game->server().ports().game);
        account = *game->server().createAccount("fighter", "pw1234");
        // Captures this fixture, so TearDown has to take the source out before the fixture is
        // destroyed.
        setLoginKeysSource([this] { return std::optional<LoginKeys>(LoginKeys{account.userId, account.token}); });
        login({{"1", Json::array({101, 102, 103})}});
    }
    // The global state is cleared while the client still exists; game goes last for that reason.
    void TearDown() override {
        engine::setLogSink(nullptr);
        clearLoginData();
        ManagerGood::clear();
        g_battleFriend.reset();
        setLoginKeysSource(nullptr);
        game.reset();
    }

    // The login load's roster, formation and player-data steps for heroes 101-104.
    void login(const Json& sets, int current = 1) {
        ManagerUserData::getInstance();
        Json heros = Json::object();
        for (int id : {101, 102, 103, 104})
            heros[std::to_string(id)] = heroRecord(id);
        // All five sets start with three empty slots and a set given by the caller replaces its
        // whole list, so {"3": [104, null, null]} alone leaves set 1 without a hero.
        Json heroSets = Json::object();
        for (int set = 1; set <= 5; ++set)
            heroSets[std::to_string(set)] = Json::array({nullptr, nullptr, nullptr});
        for (auto& [key, entries] : sets.items())
            heroSets[key] = entries;
        Json reply = {{"heros", heros}, {"heroSets", heroSets}, {"hero_set", current}};
        ManagerWeapon::getInstance().iniWeaponPlayerList(reply);
        auto& f = ManagerFightConfig::getInstance();
        f.setCurrentFightIndex(current);
        f.initConfigList(reply);
        f.initConfigWeaponList();
    }

    static std::shared_ptr<BattleStartData> campaign(const Json& monsters, const Json& extra = Json::object()) {
        Json j = {{"monsters", monsters},   {"history_id", 7001},      {"battle_scene", "battle_bg_1"},
                  {"stage_id", 101},        {"battleid", 10101},       {"defaultBattle", true},
                  {"stamina", 5},           {"lose_stamina", 1},       {"monster_normal_gold", 10},
                  {"monster_boss_gold", 50}, {"exp_award", 8},         {"gold", 1000}};
        // Extra keys win over the defaults, and over the monsters argument too if they name that
        // key.
        for (auto& [k, v] : extra.items())
            j[k] = v;
        return BattleStartData::fromJson(j);
    }
    // Every monster gets an empty props list, so none of them drops a good.
    static Json monsters(std::initializer_list<int> ids) {
        Json list = Json::array();
        for (int id : ids)
            list.push_back({{"id", id}, {"props", Json::array()}});
        return list;
    }

    // The battle scene the switcher shows for the data, set up one step a frame as the
    // loading screen runs it (the screen's own frame count is its own suite's).
    std::shared_ptr<BattleStageScene> setUp(const std::shared_ptr<BattleStartData>& data) {
        // The cast keeps a null result null, which the next line turns into a null return, so
        // callers should ASSERT on the battle first.
        auto battle = std::static_pointer_cast<BattleStageScene>(
            GameGlobal::getInstance().setCurrentScene(g_enum_scene_id::GAME_BATTLE_SCENE, data));
        if (!battle) return nullptr;
        game->frames(1);
        // Runs every step without asking whether the set-up has ended; a step that follows a
        // refusal has to cope with that by itself.
        for (auto& step : battle->BattleData(data)) {
            step.operation();
            game->frames(1);
        }
        return battle;
    }
    static int sceneId() { return GameGlobal::getInstance().getCurrentSceneId(); }
    static std::vector<std::string> toasts() { return DialogTip::shownTexts(); }

    std::unique_ptr<velmora::test::TestGame> game;
    devserver::LoginKeys account;
};

} // namespace battle_test
