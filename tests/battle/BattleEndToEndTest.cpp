// A new player's first battles, end to end against the local server: the
// developer commands send the start request as the team confirmation will, the
// loading screen covers the new battle scene, and once it has gone the battle is
// set up from the formation and the server's monsters. A start the server
// refuses shows its toast and builds no battle.
#include <algorithm>

#include "LoadingFight.h"
#include "http/HttpTip.h"
#include "manager/ManagerFightConfig.h"
#include "manager/ManagerUserData.h"
#include "layer/BattleGround.h"
#include "login/LoginFixture.h"
#include "scene/BattleStageScene.h"

namespace {

class BattleEndToEndTest : public login_test::LoginTest {
protected:
    // The body of the last request of that word the server received.
    Json lastBody(const std::string& word) {
        Json body;
        for (const auto& r : game->requests())
            if (r.word == word) body = r.data;
        return body;
    }
    std::shared_ptr<BattleStageScene> battle() {
        return BattleStageScene::ofScene(engine::Director::getInstance().getRunningScene());
    }
    // Frames until the battle scene runs under its loading screen (the reply's time is real time).
    bool waitForLoadingScreen() {
        for (int i = 0; i < 600; ++i) {
            if (battle() && find(LoadingFight::kLayerName)) return true;
            game->frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }
};

struct Road {
    const char* command;
    const char* word;
    long long battleId;
    bool activity;
};

TEST_F(BattleEndToEndTest, ANewPlayerStartsACampaignAndAnActivityBattle) {
    registerAndEnter("fight01", "pass01");
    for (const Road& road : {Road{"start-battle", "userDoBattle", 10101, false},
                             Road{"start-activity", "userDoActivity", 103001, true}}) {
        SCOPED_TRACE(road.command);
        GameGlobal::getInstance().setCurrentScene(g_enum_scene_id::HOME_PAGE_SCENE);
        game->frames(2);
        settle();
        run(std::string(road.command) + " " + std::to_string(road.battleId));
        ASSERT_TRUE(waitForLoadingScreen());

        const Json body = lastBody(road.word);
        EXPECT_EQ(initJsonField(body, "battleId", 0LL), road.battleId);
        EXPECT_EQ(initJsonField(body, "curSet", 0), 1);
        EXPECT_EQ(jsonMember(body, "xinshou") != nullptr, !road.activity);
        if (!road.activity) {
            EXPECT_EQ(initJsonField(body, "xinshou", -1), 0);
        }

        // The loading screen: the door and a tip of the eight, and the tick held.
        engine::Node* cover = find(LoadingFight::kLayerName);
        ASSERT_TRUE(cover);
        EXPECT_TRUE(cover->getChildByTag(LoadingFight::kDoorTag));
        const auto& tips = LoadingFight::loadingTips();
        EXPECT_NE(std::find(tips.begin(), tips.end(), textOf(LoadingFight::kTipName)), tips.end());
        EXPECT_TRUE(g_load_update_pause);
        auto b = battle();
        ASSERT_TRUE(b);
        ASSERT_TRUE(b->combatData);
        EXPECT_EQ(b->combatData->kind(), road.activity ? BattleStartData::Kind::Activity : BattleStartData::Kind::Campaign);
        EXPECT_EQ(b->combatData->battleid, road.battleId);
        // The reply's frame called load: frame 1 after it is idle, steps run on frames 2 to 20,
        // and the screen finishes on frame 21.
        game->frames(20);
        EXPECT_TRUE(g_load_update_pause);
        EXPECT_TRUE(b->battleSoundEft.is_object()) << "step 17 has run";
        game->frames(1);
        EXPECT_FALSE(g_load_update_pause);
        game->frames(2);
        settle();
        EXPECT_FALSE(find(LoadingFight::kLayerName));
        EXPECT_EQ(sceneId(), g_enum_scene_id::GAME_BATTLE_SCENE);
        ASSERT_TRUE(b->battleGround);
        EXPECT_TRUE(b->battleGround->hasSceneEntry());
        ASSERT_TRUE(b->heroLayer && b->enemyLayer);
        EXPECT_FLOAT_EQ(b->heroLayer->getPositionX(), 152);
        EXPECT_FALSE(b->enemyLayer->isVisible());
        auto& config = ManagerFightConfig::getInstance();
        for (int slot = 1; slot <= 3; ++slot)
            EXPECT_EQ(b->t_hero_array[size_t(slot - 1)], config.getWeaponObject(1, slot)) << slot;
        EXPECT_TRUE(b->t_hero_array[0] && b->t_hero_array[1] && b->t_hero_array[2]);
        if (road.activity) {
            EXPECT_GT(b->result_battle_id, 0);
            EXPECT_EQ(b->result_battle_id, b->n_activities_record_id);
        } else {
            EXPECT_EQ(b->result_battle_id, b->n_history_id);
        }
        EXPECT_THAT(toasts(), ::testing::IsEmpty());
    }
}

TEST_F(BattleEndToEndTest, AStartTheServerRefusesShowsItsToastAndNoBattle) {
    registerAndEnter("fight02", "pass02");
    const Json& id = ManagerUserData::getInstance().getUserData().getUserId();
    const long long userId = id.is_string() ? std::stoll(id.get<std::string>()) : initJsonData(id, 0LL);
    ASSERT_TRUE(game->server().updateAccount(userId, [](devserver::Account& a) { a.player["stamina"] = 0; }));
    auto before = engine::Director::getInstance().getRunningScene();
    run("start-battle 10101");
    settle();
    game->frames(5);
    EXPECT_EQ(engine::Director::getInstance().getRunningScene(), before);
    EXPECT_FALSE(battle());
    EXPECT_FALSE(g_load_update_pause);
    EXPECT_THAT(toasts(), ::testing::Contains(std::string(findHttpErrorCode(4003)->message)));
}

} // namespace
