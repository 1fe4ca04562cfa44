// A new player's campaign battle against the local server, fought by the
// script's autofight to its victory: one "finishBattle" with the battle's own
// record, the score and stars of its details and its stage, then the result scene.
#include <algorithm>

#include "GameGlobal.h"
#include "engine/Director.h"
#include "login/LoginFixture.h"
#include "scene/AutoFight.h"
#include "scene/BattleSettlement.h"
#include "scene/BattleStageScene.h"

namespace {

class BattleSettleEndToEndTest : public login_test::LoginTest {
protected:
    Json lastBody(const std::string& word) {
        Json body;
        for (const auto& r : game->requests())
            if (r.word == word) body = r.data;
        return body;
    }
    std::shared_ptr<BattleStageScene> battle() {
        return BattleStageScene::ofScene(engine::Director::getInstance().getRunningScene());
    }
    void TearDown() override {
        autofight::stop();
        login_test::LoginTest::TearDown();
    }
};

TEST_F(BattleSettleEndToEndTest, AWonCampaignBattleIsReportedOnceWithItsRecordScoreAndStars) {
    registerAndEnter("settle01", "pass01");
    run("start-battle 10101");
    std::shared_ptr<BattleStageScene> b;
    for (int i = 0; i < 600 && !(b = battle()); ++i) {
        game->frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_TRUE(b);
    const Json start = lastBody("userDoBattle");
    ASSERT_TRUE(start.is_object());
    run("autofight on");
    bool reported = false;
    for (int i = 0; i < 60 * 600 && !reported; ++i) {
        game->frames(1);
        for (const auto& w : game->requestWords())
            reported = reported || w == "finishBattle";
    }
    ASSERT_TRUE(reported);
    const auto settled = b->settlementBattle();
    settle();
    game->frames(2);
    const Json body = lastBody("finishBattle");
    EXPECT_EQ(body.value("history_id", 0LL), b->n_history_id);
    EXPECT_NE(b->n_history_id, 0);
    EXPECT_EQ(body["summary"], (Json{{"win", 1}}));
    EXPECT_EQ(body.value("stage", 0LL), 101);
    EXPECT_EQ(body.value("star", 0), turnBattleResult(settled.score.heroDeadTimes));
    EXPECT_EQ(body.value("score", -1LL), getBattleTotalScord(settled.score, ScoreConfig::current()));
    // The time reported is the time the stopped clock shows.
    EXPECT_GT(settled.score.battleUseTime, 0);
    auto words = game->requestWords();
    EXPECT_EQ(std::count(words.begin(), words.end(), "finishBattle"), 1);
    for (int i = 0; i < 120 && GameGlobal::getInstance().getCurrentSceneId() != g_enum_scene_id::GAME_BATTLE_RESULT_SCENE; ++i)
        game->frames(1);
    EXPECT_EQ(GameGlobal::getInstance().getCurrentSceneId(), g_enum_scene_id::GAME_BATTLE_RESULT_SCENE);
}

} // namespace
