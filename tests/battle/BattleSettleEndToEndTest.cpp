// A new player's campaign battle against the local server, fought by the
// script's autofight to its victory: one "finishBattle" with the battle's own
// record, the score and stars of its details and its stage, then the result scene.
#include <algorithm>
#include <functional>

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

namespace {

TEST_F(BattleSettleEndToEndTest, AWonBattleThatGrantsTheDragonLeadsToItsBattleAndItsOwnReport) {
    game->server().setBailongEvery(1);
    registerAndEnter("settle02", "pass02");
    run("start-battle 10101");
    for (int i = 0; i < 600 && !battle(); ++i) {
        game->frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_TRUE(battle());
    run("autofight on");
    auto sceneIs = [](int id) { return GameGlobal::getInstance().getCurrentSceneId() == id; };
    auto framesUntil = [&](const std::function<bool()>& done, int limit) {
        for (int i = 0; i < limit && !done(); ++i) {
            game->frames(1);
            if (i % 30 == 0) game->settleHttp(0.05);
        }
        return done();
    };
    ASSERT_TRUE(framesUntil([&] { return sceneIs(g_enum_scene_id::GAME_BATTLE_RESULT_SCENE); }, 60 * 600));
    run("autofight off");
    run("wait 4");
    // A new player's first win raises the level: its pop-up comes first.
    if (game->runner().findTopmost("OK_down_po", true)) run("tap OK_down_po");
    run("wait 0.5");
    run("tap settlement_nextpage");
    ASSERT_TRUE(framesUntil([&] { return sceneIs(g_enum_scene_id::NBBOSS_ENTER_SCENE); }, 600))
        << GameGlobal::getInstance().getCurrentSceneId() << " " << game->runner().findTopmost("settlement_nextpage", true);
    run("wait 2.6");
    // The heartbeat keeps its own minute whatever the screens do: it is no request of the dragon's start.
    auto gameWords = [&] {
        auto words = game->requestWords();
        words.erase(std::remove(words.begin(), words.end(), "heartbeat"), words.end());
        return words;
    };
    const auto before = gameWords();
    run("tap OK_long_1");
    ASSERT_TRUE(framesUntil([&] { return battle() != nullptr; }, 600));
    EXPECT_EQ(gameWords(), before);
    run("autofight on");
    // A lost dragon battle offers the revive, lets its count run out, then waits on the defeat panel's back.
    ASSERT_TRUE(framesUntil(
        [&] {
            if (game->runner().findTopmost("returns_the_level", true)) run("tap returns_the_level");
            return !lastBody("finishBailong").is_null();
        },
        60 * 900));
    const Json body = lastBody("finishBailong");
    std::vector<std::string> keys;
    for (auto& [k, v] : body.items())
        keys.push_back(k);
    std::sort(keys.begin(), keys.end());
    // Only the record and the outcome (the request layer adds the login keys and the version).
    EXPECT_EQ(keys, (std::vector<std::string>{"bl_record_id", "summary", "token", "userId", "v"}));
    ASSERT_TRUE(body["summary"].is_object());
    const int win = body["summary"].value("win", -1);
    // A new player's team may lose to the dragon: a win opens the result, a loss leaves the battle.
    if (win == 1)
        EXPECT_TRUE(framesUntil([&] { return sceneIs(g_enum_scene_id::GAME_BATTLE_RESULT_SCENE); }, 600));
    else
        EXPECT_TRUE(framesUntil([&] { return !sceneIs(g_enum_scene_id::GAME_BATTLE_SCENE); }, 600));
    EXPECT_TRUE(win == 0 || win == 1);
    auto words = game->requestWords();
    EXPECT_EQ(std::count(words.begin(), words.end(), "finishBailong"), 1);
}

} // namespace
