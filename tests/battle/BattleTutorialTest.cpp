// The scripted first battle's step machine and hooks on a set-up battle, driven by a
// scripted guide 1001 put in place once the battle stands (the tutorial's own heroes
// are not needed for what the steps do to the scene, the actors and the controls).
#include "BattleTestSupport.h"

#include <optional>

#include "JsonConfig.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Scheduler.h"
#include "game/SkillEffects.h"
#include "scene/BattleChargeBars.h"
#include "support/BattleHarness.h"
#include "support/ScriptedGuide.h"
#include "support/TutorialPlayer.h"

namespace battle_test {
namespace {

using testsupport::ScriptedGuide;

class BattleTutorialTest : public BattleTest {
public:
    void SetUp() override {
        BattleTest::SetUp();
        battle = setUp(campaign(monsters({1001, 1004})));
        ASSERT_TRUE(battle && battle->player && battle->enemy && battle->heroLayer && battle->pauseButton);
    }
    void TearDown() override {
        g_managerguide.reset();
        BattleTest::TearDown();
    }
    ScriptedGuide& guideAt(int step, bool latch = true) {
        auto& guide = testsupport::installScriptedGuide(step);
        g_battleFlags.updateGuide = latch;
        return guide;
    }
    void loopFrame() { battle->updateBattleLoop(1.0f / 60); }
    static bool paused(const engine::NodePtr& node) {
        return engine::Director::getInstance().getScheduler().isTargetPaused(node.get());
    }
    // Frozen: the actors stand, the scene node (which runs the loop) goes on.
    bool frozen() const { return paused(battle->heroLayer) && paused(battle->enemyLayer) && !paused(battle->scene); }

    std::shared_ptr<BattleStageScene> battle;
};

TEST_F(BattleTutorialTest, TheLatchSurvivesTheNextBattlesSetUp) {
    for (bool latch : {false, true}) {
        g_battleFlags.updateGuide = latch;
        auto next = setUp(campaign(monsters({1001})));
        ASSERT_TRUE(next);
        EXPECT_EQ(g_battleFlags.updateGuide, latch) << "the set-up must not decide the guide's latch";
    }
}

TEST_F(BattleTutorialTest, TheScriptedGuideAdvancesAndItsDialogTapRaisesTheLatch) {
    auto& guide = guideAt(37, false);
    EXPECT_TRUE(isTutorialBattleRunning());
    guide.tapDialog();
    EXPECT_TRUE(g_battleFlags.updateGuide);
    EXPECT_EQ(guide.stepIndex(), 38);
    guide.nextGuideStep();
    EXPECT_FALSE(guide.isGuideDoing());
    EXPECT_FALSE(isTutorialBattleRunning());
    EXPECT_EQ(guide.log(), (std::vector<std::string>{"tap 37", "advance 38", "done"}));
}

// The rows that act on the latch: one loop frame at the step with the latch up.
struct LatchRow {
    int step;
    std::optional<bool> frozen; // none: the row leaves the freeze alone
    bool latchAfter;
    int stepAfter;
};

TEST_F(BattleTutorialTest, EachLatchRowActsOnceOnTheFirstFrameWithTheLatchUp) {
    const LatchRow rows[] = {
        {2, true, false, 2},   {3, false, false, 3},  {5, false, false, 5},  {6, std::nullopt, true, 7},
        {8, true, false, 8},   {9, false, false, 9},  {12, true, false, 12}, {13, std::nullopt, true, 13},
        {14, false, false, 14}, {18, std::nullopt, false, 18}, {20, true, false, 20}, {21, false, true, 21},
        {22, true, false, 22}, {23, false, false, 23}, {24, true, false, 24}, {27, false, false, 27},
        {28, true, false, 28}, {30, true, false, 30}, {31, false, false, 31}, {32, true, false, 32},
        {33, false, false, 33},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE("step " + std::to_string(row.step));
        battle->tutorialUnfreeze();
        auto& guide = guideAt(row.step);
        loopFrame();
        if (row.frozen) {
            EXPECT_EQ(frozen(), *row.frozen);
        }
        EXPECT_EQ(g_battleFlags.updateGuide, row.latchAfter);
        EXPECT_EQ(guide.stepIndex(), row.stepAfter);
        if (row.frozen == true) {
            EXPECT_EQ(guide.count("resume " + std::to_string(row.step)), 1);
        }
        // A second frame finds the latch taken and repeats nothing.
        if (!row.latchAfter) {
            battle->tutorialUnfreeze();
            loopFrame();
            if (row.frozen == true) {
                EXPECT_FALSE(frozen()) << "froze twice";
            }
        }
    }
}

TEST_F(BattleTutorialTest, ALoweredLatchAtStepTwoWaitsForTheDialogTap) {
    auto& guide = guideAt(2, false);
    loopFrame();
    EXPECT_FALSE(frozen());
    EXPECT_EQ(guide.stepIndex(), 2);
    guide.tapDialog();
    loopFrame();
    EXPECT_EQ(guide.stepIndex(), 3);
    EXPECT_FALSE(g_battleFlags.updateGuide) << "step 3 took the raised latch";
}

TEST_F(BattleTutorialTest, ThePauseButtonIsOffOnEveryLoopFrameOfTheTutorial) {
    for (int step : {1, 4, 11, 19, 25, 34, 35}) {
        SCOPED_TRACE(step);
        guideAt(step, false);
        battle->setPauseButtonState(true);
        loopFrame();
        EXPECT_FALSE(battle->pauseButton->isTouchEnabled());
    }
    g_managerguide.reset();
    battle->setPauseButtonState(true);
    loopFrame();
    EXPECT_TRUE(battle->pauseButton->isTouchEnabled()) << "an ordinary battle keeps its pause button";
}

TEST_F(BattleTutorialTest, TheDefencePressActsOnlyAtStepsTenAndFifteen) {
    for (int step : {1, 9, 11, 14, 16, 19, 23}) {
        SCOPED_TRACE(step);
        auto& guide = guideAt(step, false);
        const int small = battle->player->getPlayerSmallState();
        const int big = battle->player->getPlayerState();
        battle->onControlTouch(battle->defenseButtonBgLayer.get(), engine::TouchPhase::Began);
        EXPECT_EQ(guide.stepIndex(), step);
        EXPECT_FALSE(g_battleFlags.updateGuide);
        EXPECT_EQ(battle->player->getPlayerSmallState(), small);
        EXPECT_EQ(battle->player->getPlayerState(), big);
    }

    auto& ten = guideAt(10, false);
    battle->tutorialHoldActors(true);
    battle->onControlTouch(battle->defenseButtonBgLayer.get(), engine::TouchPhase::Began);
    EXPECT_EQ(ten.stepIndex(), 11);
    EXPECT_TRUE(g_battleFlags.updateGuide);
    EXPECT_FALSE(paused(battle->heroLayer)) << "the actors are released";
    EXPECT_FALSE(battle->defenseButtonBgLayer->isTouchEnabled());

    auto& fifteen = guideAt(15, false);
    battle->tutorialHoldActors(true);
    battle->onControlTouch(battle->defenseButtonBgLayer.get(), engine::TouchPhase::Began);
    EXPECT_EQ(fifteen.stepIndex(), 16);
    EXPECT_EQ(battle->player->getPlayerSmallState(), PlayerState::PARRY_DEFENSE);
    EXPECT_EQ(battle->player->getPlayerState(), PlayerState::CRITICAL);
    EXPECT_EQ(battle->enemy->getEnemyState(), enemyState::HURT);
    EXPECT_EQ(g_battleChargeBars.defenseChargeTime, 0);
    EXPECT_FALSE(paused(battle->heroLayer));
}

// A player presses defence only once the arrow shows, after the actors are held: the blow then lands past the
// guard window and the hurt cuts the defence short. Step 11 must move on all the same once the monster stands,
// not only at the end of an uncut defence.
TEST_F(BattleTutorialTest, StepElevenMovesOnOnceTheDefenceIsOverEvenWhenTheBlowCutItShort) {
    struct Case {
        int heroState;
        bool movementEnded;
        int stepAfter;
    } cases[] = {
        {PlayerState::DEFENSE, false, 11}, // still defending
        {PlayerState::IDEL, true, 12},     // the defence's movement ended
        {PlayerState::HIT, false, 12},     // the blow cut it short
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heroState);
        auto& guide = guideAt(11);
        battle->player->guideDefense = c.movementEnded;
        battle->player->setPlayerStateAndCheckAction(c.heroState, true);
        battle->enemy->setEnemyState(enemyState::IDEL);
        loopFrame();
        EXPECT_EQ(guide.stepIndex(), c.stepAfter);
    }
}

TEST_F(BattleTutorialTest, TheHerosAttackValueIsFiveHundredForTheRiposteAndZeroAtStepTwentyThree) {
    guideAt(19, false);
    loopFrame();
    EXPECT_EQ(battle->player->getHeroAttack(), 500);
    EXPECT_TRUE(battle->player->getIsParry());
    guideAt(23, true);
    loopFrame();
    EXPECT_EQ(battle->player->getHeroAttack(), 0);
    EXPECT_TRUE(battle->fullSceneLayer->isVisible());
}

TEST_F(BattleTutorialTest, OnlyOneRiposteFromStepNineteen) {
    auto& guide = guideAt(19, false);
    loopFrame();
    battle->tutorialHoldActors(true);
    const auto size = battle->riposteButtonLayer->getContentSize();
    ASSERT_GT(size.width, 0);
    const auto origin = battle->riposteButtonLayer->getPosition();
    const engine::Vec2 inside{origin.x + size.width / 2, origin.y + size.height / 2};
    EXPECT_TRUE(battle->onRiposteTouch({inside}));
    EXPECT_TRUE(g_battleFlags.updateGuide);
    EXPECT_FALSE(paused(battle->heroLayer));
    battle->onRiposteDiffuseEnd();
    EXPECT_EQ(guide.stepIndex(), 20);
    loopFrame();
    battle->player->setIsParry(true);
    EXPECT_FALSE(battle->onRiposteTouch({inside})) << "the hit area is gone";
    EXPECT_FALSE(battle->onRiposteTouch({origin})) << "not even on its corner";
}

// Step 26 points at portrait 2 while the battle still stands frozen from step 24's dialog.
TEST_F(BattleTutorialTest, AtStepTwentySixOnlyPortraitTwoTakesAPressInTheFrozenBattle) {
    auto& dispatcher = engine::Director::getInstance().getEventDispatcher();
    auto centre = [&](int slot) {
        const auto& a = battle->skilleffects->avatars[size_t(slot - 1)];
        return a->convertToWorldSpace({a->getContentSize().width / 2, a->getContentSize().height / 2});
    };
    battle->player->setPlayerState(PlayerState::IDEL);
    guideAt(24);
    loopFrame();
    ASSERT_TRUE(frozen());
    guideAt(26, false);
    loopFrame();
    for (int slot : {1, 3}) {
        dispatcher.touchBegan(battle->scene.get(), centre(slot), 1);
        EXPECT_FALSE(dispatcher.hasActiveTouch()) << "portrait " << slot;
    }
    dispatcher.touchBegan(battle->scene.get(), centre(2), 1);
    EXPECT_TRUE(dispatcher.hasActiveTouch());
    dispatcher.cancelAll();
}

TEST_F(BattleTutorialTest, TheKillRewardAdvancesOnlyAtTheScriptedKills) {
    for (auto [step, after] : {std::pair{5, 6}, {27, 28}, {4, 4}, {9, 9}}) {
        SCOPED_TRACE(step);
        auto& guide = guideAt(step, false);
        g_battleFlags.enemyIsStartDead = true;
        battle->grantKillReward();
        EXPECT_EQ(guide.stepIndex(), after);
        EXPECT_EQ(g_battleFlags.updateGuide, after != step);
    }
}

TEST_F(BattleTutorialTest, TheVictoryPoseHandsBackWithThreeAdvances) {
    auto& guide = guideAt(35, true);
    loopFrame();
    EXPECT_EQ(guide.stepIndex(), 35) << "waits for the end of the pose";
    battle->player->guideHeroWindOver = true;
    loopFrame();
    EXPECT_EQ(guide.stepIndex(), 38);
    EXPECT_FALSE(g_battleFlags.updateGuide);
    EXPECT_FALSE(battle->player->guideHeroWindOver);
}

} // namespace
} // namespace battle_test

namespace battle_test {
namespace {

// The whole tutorial battle, from its first step to the hand-back, as a new player
// plays it: the tutorial's own data, heroes and monsters.
class TutorialRunTest : public BattleTest {};

TEST_F(TutorialRunTest, ANewPlayerPlaysItFromTheFirstStepToTheHandBack) {
    auto& guide = testsupport::installScriptedGuide(1);
    g_battleFlags.updateGuide = true;
    auto battle = setUp(BattleStartData::fromJson(getJsonData(g_enum_n_json_file_name_id::BATTLE_GUIDE)));
    ASSERT_TRUE(battle && battle->player && battle->enemy && battle->skilleffects);
    ASSERT_EQ(battle->t_hero_array[0]->getId(), 1051);
    ASSERT_EQ(battle->t_hero_array[1]->getId(), 1006);
    const size_t requestsBefore = game->requests().size();

    const auto run = testsupport::playTutorialBattle(*battle, guide, [&] { game->frames(1); });

    ASSERT_EQ(run.lastStep, 38) << "stopped at step " << run.lastStep << " after " << run.frames << " frames";
    // Four entrances for the four engagements; the riposte fells the second monster, the cast the boss
    // (its blow lands after step 34's own time).
    ASSERT_EQ(run.fallSteps.size(), 4u);
    EXPECT_EQ(run.fallSteps[0], 5);
    EXPECT_EQ(run.fallSteps[1], 19);
    EXPECT_EQ(run.fallSteps[2], 27);
    EXPECT_GE(run.fallSteps[3], 34);
    EXPECT_GT(run.lowestHeroHp, 0) << "no scripted blow may fell a hero";
    EXPECT_FALSE(run.pauseButtonOn);
    EXPECT_EQ(battle->player->getHeroIndex(), 1) << "slot 1 cast last";
    for (int step = 2; step <= 38; ++step)
        EXPECT_EQ(guide.count("advance " + std::to_string(step)), 1) << "step " << step;
    for (int step : {2, 8, 12, 20, 22, 24, 28, 30, 32})
        EXPECT_EQ(guide.count("resume " + std::to_string(step)), 1) << "the dialog of step " << step;
    EXPECT_FALSE(g_battleFlags.updateGuide);
    EXPECT_EQ(game->requests().size(), requestsBefore) << "the tutorial sends nothing";
}

// The same run through the battle loading screen, as the guide starts it: the frames fall otherwise
// against the animations, which once let the held monster's hurt animation end on the riposte's blow
// and drop it, so that the second monster stood and step 21 waited for an entrance for ever.
TEST(TutorialRunThroughTheLoadingScreen, ReachesTheHandBack) {
    testsupport::BattleHarnessOptions o;
    o.startServer = false;
    testsupport::BattleHarness h(o);
    auto& guide = testsupport::installScriptedGuide(1);
    g_battleFlags.updateGuide = true;
    ASSERT_TRUE(h.start(BattleStartData::fromJson(getJsonData(g_enum_n_json_file_name_id::BATTLE_GUIDE))));
    const auto run = testsupport::playTutorialBattle(*h.battle, guide, [&] { h.frames(1); });
    EXPECT_EQ(run.lastStep, 38);
    EXPECT_EQ(run.fallSteps.size(), 4u);
    EXPECT_GT(run.lowestHeroHp, 0);
    g_managerguide.reset();
}

} // namespace
} // namespace battle_test
