// The pause menu over a battle set up through its own steps, pressed as a finger would.
#include "BattleTestSupport.h"

#include "SceneSequence.h"
#include "engine/RecordingAudioBackend.h"
#include "engine/ui/Helper.h"
#include "game/SkillEffects.h"
#include "http/HttpTip.h"
#include "layer/BattleGround.h"
#include "load/LoadLoginData.h"
#include "scene/BattleClock.h"
#include "scene/BattlePause.h"
#include "sound/Sound.h"

namespace battle_test {
namespace {

// Counts the guide calls a give-up makes.
class RunningGuide : public ManagerGuide {
public:
    // A guide is reported as running whenever asked, so a confirmed give-up takes the guide's way;
    // the two overrides below just log a word each, which lets a test compare their order.
    bool isGuideDoing() const override { return true; }
    void resetGuideStep() override { calls.push_back("reset"); }
    void nextGuideStep(engine::Node*, const SceneValue&) override { calls.push_back("next"); }
    std::vector<std::string> calls;
};

class BattlePauseTest : public BattleTest {
public:
    void SetUp() override {
        BattleTest::SetUp();
        battle = setUp(campaign(monsters({1001, 1004})));
        // A fatal failure here makes gtest skip the test body and go straight to TearDown, so the
        // tests use battle without a null check of their own.
        ASSERT_TRUE(battle && battle->pauseButton);
        battle->setPauseButtonState(true);
        game->frames(1);
    }
    void TearDown() override {
        // The time scale sits on the Director singleton and a pause sets it to 0, so a test that
        // ends while paused would otherwise hand a frozen clock to the next one.
        engine::Director::getInstance().setTimeScale(1);
        g_managerguide.reset();
        BattleTest::TearDown();
    }
    // The menus the pause presses built, oldest first.
    std::vector<engine::NodePtr> menus() const {
        std::vector<engine::NodePtr> out;
        // The tag alone decides, hidden menus included, so a menu that was closed but is still on
        // the scene is counted.
        for (const auto& c : battle->scene->getChildren())
            if (c->getTag() == 15) out.push_back(c);
        return out;
    }
    bool visibleIn(const engine::NodePtr& root, const std::string& name) const {
        // A name that is not found gives false just as a hidden widget does, so a false answer
        // does not show that the widget exists.
        auto w = engine::ui::Helper::seekWidgetByName(root, name);
        return w && w->isVisible();
    }
    // ASSERT_TRUE returns from this helper, not from the calling test, which carries on after a
    // failed tap with the failure recorded.
    void pressPause() { ASSERT_TRUE(game->tap("pause_button")) << game->lastError(); }
    bool tap(const std::string& name) { return game->tap(name); }
    long long stamina() const { return g_manageruserdata->getUserData().getUserStamina(); }
    float timeScale() const { return engine::Director::getInstance().getTimeScale(); }
    static bool paused(const engine::NodePtr& n) {
        return engine::Director::getInstance().getScheduler().isTargetPaused(n.get());
    }

    std::shared_ptr<BattleStageScene> battle;
};

TEST_F(BattlePauseTest, APressFreezesTheBattleUnderANewMenuEveryTime) {
    pressPause();
    auto first = menus();
    ASSERT_EQ(first.size(), 1u);
    EXPECT_TRUE(first[0]->isVisible());
    EXPECT_EQ(first[0]->getLocalZOrder(), 2000);
    // The freeze has two parts, checked apart: the time scale of 0, and the scheduler's pause of
    // the battle's nodes, which must leave out the new menu.
    EXPECT_FLOAT_EQ(timeScale(), 0);
    EXPECT_TRUE(paused(battle->layer)) << "the HUD stands still with the rest";
    EXPECT_FALSE(paused(first[0])) << "the menu's own nodes still react";
    // Either state passes, paused music or none playing, so the check does not depend on this
    // background having a track.
    EXPECT_TRUE(game->audio().isMusicPaused() || !game->audio().isMusicPlaying());
    EXPECT_TRUE(visibleIn(first[0], "continues_game_bt_pause"));
    EXPECT_FALSE(visibleIn(first[0], "two_give_up")) << "the confirmation waits for a give-up";

    ASSERT_TRUE(tap("continues_game_bt_pause"));
    EXPECT_FALSE(first[0]->isVisible());
    pressPause();
    auto both = menus();
    // Continue hides a menu but leaves it among the scene's children, so the second press shows as
    // a second entry.
    ASSERT_EQ(both.size(), 2u);
    EXPECT_FALSE(both[0]->isVisible()) << "the earlier menu stays hidden";
    EXPECT_TRUE(both[1]->isVisible());
}

TEST_F(BattlePauseTest, ContinueResumesEveryNodeAndTheMusicOnlyWhenTheBackgroundHasSome) {
    for (bool music : {true, false}) {
        SCOPED_TRACE(music);
        // A background the scene table lacks plays no music.
        const auto saved = allScene;
        // The global scene table is swapped for one with a single entry just while the background
        // is created, then put back so that later lookups find the real one.
        allScene = engine::Json::object();
        allScene["with_music"] = {{"music", "zhandou_1"}};
        battle->battleGround = BattleGround::create(music ? "with_music" : "no_such_background");
        allScene = saved;
        ASSERT_EQ(battle->getBattleGround()->getSceneMusic().has_value(), music) << battle->sBattleScene;
        // Something else paused the hero's layer before the menu opened.
        battle->heroLayer->pause();
        pressPause();
        // Drops the records made so far, the pause's own included, so the count below covers the
        // continue press alone.
        game->audio().clear();
        game->clock().advance(5);
        ASSERT_TRUE(tap("continues_game_bt_pause"));
        EXPECT_FLOAT_EQ(timeScale(), 1);
        // This layer was already paused before the menu opened, so continue must resume it whoever
        // paused it, not just restore the earlier state.
        EXPECT_FALSE(paused(battle->heroLayer));
        EXPECT_FALSE(paused(battle->layer));
        EXPECT_EQ(game->audio().recordsOf(engine::AudioRecord::Kind::ResumeMusic).size(), music ? 1u : 0u);
        game->clock().advance(5);
    }
}

// The clock stands still through the first four presses: give up, back, give up, back. The first
// back clears the give-up's guard but not its own, so just the second back is refused.
TEST_F(BattlePauseTest, GiveUpClearsItsOwnGuardAndBackKeepsItsGuard) {
    pressPause();
    auto menu = menus().back();
    ASSERT_TRUE(tap("give_up_bt_pause"));
    EXPECT_TRUE(visibleIn(menu, "two_give_up"));
    ASSERT_TRUE(tap("return_two_give_up"));
    EXPECT_FALSE(visibleIn(menu, "two_give_up"));
    // Within the same second: give up again works, back again is refused.
    ASSERT_TRUE(tap("give_up_bt_pause"));
    EXPECT_TRUE(visibleIn(menu, "two_give_up"));
    // The tap succeeds although the press is refused: its result says that the button was hit, not
    // that the menu acted on it.
    ASSERT_TRUE(tap("return_two_give_up"));
    EXPECT_TRUE(visibleIn(menu, "two_give_up")) << "back pressed twice within 4 s";
    // 5 s is past the 4 s guard, so the same press now closes the confirmation.
    game->clock().advance(5);
    ASSERT_TRUE(tap("return_two_give_up"));
    EXPECT_FALSE(visibleIn(menu, "two_give_up"));
}

// A give-up costs the battle's stamina loss on the client only, never below 0.
struct GiveUpCase {
    const char* name;
    long long stamina;
    double loss;
    // Stamina less the loss, with a floor of 0: 10 and 1 give 9, while 0 and 1 give 0 and not -1.
    long long after;
};

class BattleGiveUpTest : public BattlePauseTest, public ::testing::WithParamInterface<GiveUpCase> {};

TEST_P(BattleGiveUpTest, ConfirmLeavesOnceWithoutARequest) {
    const auto& c = GetParam();
    g_manageruserdata->getUserData().setUserStamina(c.stamina);
    battle->n_lose_stamina = c.loss;
    // Counted after the set-up, so whatever was sent before the give-up does not matter.
    const auto requestsBefore = game->requests().size();
    pressPause();
    ASSERT_TRUE(tap("give_up_bt_pause"));
    ASSERT_TRUE(tap("ok_two_give_up"));
    EXPECT_EQ(stamina(), c.after);
    EXPECT_FLOAT_EQ(timeScale(), 1);
    EXPECT_TRUE(battle->hasLeftBattle());
    // Pending traffic and a few frames are let through before counting, so a request sent late
    // would still be noticed.
    game->settleHttp();
    game->frames(3);
    EXPECT_EQ(game->requests().size(), requestsBefore) << "the server is not told";
    // No battle list in the history: the way back shows the home page.
    EXPECT_EQ(sceneId(), g_enum_scene_id::HOME_PAGE_SCENE);
}

const GiveUpCase kGiveUps[] = {
    {"TakesTheLoss", 10, 1, 9},
    {"NothingToLose", 10, 0, 10}, // a dragon battle's loss
    {"LessStaminaThanTheLoss", 0, 1, 0},
};
INSTANTIATE_TEST_SUITE_P(Cases, BattleGiveUpTest, ::testing::ValuesIn(kGiveUps),
                         [](const auto& info) { return info.param.name; });

TEST_F(BattlePauseTest, AGiveUpStopsTheBattleAndTheWayBackIsTakenOnce) {
    // The battle list's score request would keep the battle on screen a while: nothing of it may move.
    g_battleClock.minutes = 0;
    g_battleClock.seconds = 7;
    // Set by hand so that the false expected after the give-up is a real change.
    battle->startGame = true;
    pressPause();
    ASSERT_TRUE(tap("give_up_bt_pause"));
    // The confirmation itself, not the way back: the history stays as it is.
    battle->giveUpBattle();
    EXPECT_TRUE(battle->isBattleGivenUp());
    EXPECT_FALSE(battle->startGame);
    // Gives the HUD update a combo to work with; the group must stay hidden all the same.
    g_battleFlags.attackCombo = 3;
    battle->updateBattleHud(1);
    EXPECT_FALSE(battle->comboGroup->isVisible()) << "the HUD does nothing more";
    battle->leaveBattle();
    // Taken after the first way back, which may itself change the history; the second must leave
    // the size as it is.
    const auto afterFirst = SceneSequence::getInstance()->size();
    battle->leaveBattle();
    EXPECT_EQ(SceneSequence::getInstance()->size(), afterFirst) << "a second way back would drop a second entry";
}

TEST_F(BattlePauseTest, ARunningGuideIsSentBackToItsFirstStepInsteadOfLeaving) {
    auto guide = std::make_unique<RunningGuide>();
    // Taken before the move. Moving the unique_ptr hands over ownership without moving the guide,
    // so the pointer holds until TearDown resets the global.
    auto* calls = &guide->calls;
    g_managerguide = std::move(guide);
    pressPause();
    ASSERT_TRUE(tap("give_up_bt_pause"));
    ASSERT_TRUE(tap("ok_two_give_up"));
    EXPECT_EQ(*calls, (std::vector<std::string>{"reset", "next"}));
    EXPECT_FALSE(battle->hasLeftBattle());
}

TEST_F(BattlePauseTest, AForcedLogoutWhilePausedReachesTheTitle) {
    pressPause();
    ASSERT_FLOAT_EQ(timeScale(), 0);
    httpLogicGameError("logged in elsewhere");
    game->runFor(2.5);
    ASSERT_TRUE(game->runningScene());
    EXPECT_TRUE(game->runningScene()->getChildByName("title_layer")) << "the frozen battle does not hold the title";
    // The logout itself must bring the time scale back, since TearDown has not run yet.
    EXPECT_FLOAT_EQ(timeScale(), 1);
}

TEST_F(BattlePauseTest, TheLayerNeedsBothItsArguments) {
    std::vector<std::string> logs;
    // The sink writes into a local vector by reference, so it has to be taken out before the test
    // returns.
    engine::setLogSink([&](std::string_view line) { logs.emplace_back(line); });
    EXPECT_FALSE(createPauseLayer(nullptr, battle));
    EXPECT_FALSE(createPauseLayer(g_sound.get(), nullptr));
    EXPECT_TRUE(createPauseLayer(g_sound.get(), battle));
    engine::setLogSink(nullptr);
    EXPECT_THAT(logs, ::testing::Contains(::testing::HasSubstr("sound object is nil")));
    EXPECT_THAT(logs, ::testing::Contains(::testing::HasSubstr("scene object is nil")));
}

} // namespace
} // namespace battle_test
