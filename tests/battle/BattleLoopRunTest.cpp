// Whole battles as a new player plays them, through the harness: pressing
// attack wins a campaign battle of three monsters with its boss entrance;
// pressing nothing loses it hero by hero; the pause menu's give-up leaves once.
#include <gtest/gtest.h>

#include "GameGlobal.h"
#include "engine/Director.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"
#include "game/BattleFlags.h"
#include "game/Enemy.h"
#include "game/Player.h"
#include "scene/BattleSettlement.h"
#include "support/BattleHarness.h"

#include <algorithm>

namespace {

using testsupport::BattleHarness;
using testsupport::BattleHarnessOptions;

// Reads either kind of text widget. A null pointer or another widget gives an empty string,
// because both casts then yield null.
std::string textOf(const engine::ui::WidgetPtr& w) {
    if (auto* t = dynamic_cast<engine::ui::Text*>(w.get())) return t->getString();
    if (auto* a = dynamic_cast<engine::ui::TextAtlas*>(w.get())) return a->getString();
    return "";
}

TEST(BattleLoopRun, AutofightWinsThreeMonstersWithTheBossEntrance) {
    BattleHarness h;
    ASSERT_TRUE(h.start(BattleHarness::campaign({1001, 1004, 1007})));
    auto b = h.battle;
    h.autofight(true);
    const char* rounds[] = {"1/3", "2/3", "3/3"};
    // Running totals, not single rewards: the first two monsters give 10 each and the last one 50,
    // so the counter ends at 70.
    const char* gold[] = {"10", "20", "70"};
    for (int i = 1; i <= 3; ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(h.runUntil([&] { return h.logged("engage " + std::to_string(i)); }, 60));
        EXPECT_EQ(textOf(b->roundNum), rounds[i - 1]);
        ASSERT_TRUE(h.runUntil([&] { return h.logged("gold " + std::string(gold[i - 1])); }, 120));
        EXPECT_EQ(textOf(b->coinAtlas), gold[i - 1]);
    }
    bool winPose = false;
    ASSERT_TRUE(h.runUntil(
        [&] {
            // The pose is remembered whenever the condition is tested, because the state may have
            // moved on by the time the victory is logged.
            winPose = winPose || g_battleFlags.playerCurrentState == PlayerState::VICTORY;
            return h.logged("victory");
        },
        30));
    EXPECT_TRUE(winPose);
    // The boss entrance ran its six legs with the alert on the fielded hero's portrait.
    for (const char* e : {"boss alert", "alert san", "alert herogo", "alert heroout", "boss continue",
                          "boss high speed", "boss ease out", "boss walks in", "boss in place"})
        EXPECT_EQ(h.count(e), 1) << e;
    // find gives a position in the event log, so a smaller number means an earlier event: the
    // third monster enters before its alert starts.
    EXPECT_LT(h.find("enter 3/3"), h.find("boss alert"));
    // Five more seconds give a second victory or report time to appear before the counts are
    // taken.
    h.runFor(5);
    EXPECT_EQ(h.count("victory"), 1);
    EXPECT_EQ(h.count("report win"), 1);
    EXPECT_FALSE(h.logged("hero falls 1"));
}

TEST(BattleLoopRun, PressingNothingTheTeamFallsInSlotOrderToTheDefeat) {
    BattleHarnessOptions o;
    o.heroHp = 300;
    BattleHarness h(o);
    ASSERT_TRUE(h.start(BattleHarness::campaign({1001, 1004, 1007})));
    ASSERT_TRUE(h.runUntil([&] { return h.logged("defeat panel"); }, 600));
    // Back on the defeat panel reports the loss.
    h.pressAt(h.time() + 0.1, "returns_the_level");
    ASSERT_TRUE(h.runUntil([&] { return h.logged("report loss"); }, 5));
    const std::vector<std::string> order = {"hero falls 1", "hero on 2 running", "hero falls 2", "hero on 3 running",
                                            "hero falls 3", "all fallen 1003", "revive offer", "defeat", "defeat ends",
                                            "defeat panel", "report loss"};
    // Each search starts where the last one ended, so the events must come in this order while
    // others may lie between them. An event that does not occur gives a position at the end of the
    // log.
    size_t at = 0;
    for (const auto& e : order) {
        const size_t i = h.find(e, at);
        ASSERT_LT(i, h.events.size()) << e;
        at = i;
    }
    EXPECT_FALSE(h.logged("victory"));
    h.game().settleHttp();
    // The whole defeat sends a single request, read after the pending ones have been settled.
    EXPECT_EQ(h.game().requestWords(), std::vector<std::string>{"finishBattle"});
    EXPECT_TRUE(h.runUntil([] { return GameGlobal::getInstance().getCurrentSceneId() != g_enum_scene_id::GAME_BATTLE_SCENE; }, 10));
}

TEST(BattleLoopRun, GivingUpFromThePauseMenuSendsNothingAndLeavesOnce) {
    BattleHarness h;
    ASSERT_TRUE(h.start(BattleHarness::campaign({1001, 1004, 1007})));
    ASSERT_TRUE(h.runUntil([&] { return h.logged("engage 1"); }, 20));
    const double t = h.time();
    // Walks both ways out of the menu before leaving: pause and continue, then pause, give up,
    // back out of the question, give up again and confirm.
    const char* presses[] = {"pause_button", "continues_game_bt_pause", "pause_button", "give_up_bt_pause",
                             "return_two_give_up", "give_up_bt_pause", "ok_two_give_up"};
    double at = t + 0.5;
    for (const char* p : presses) {
        h.pressAt(at, p);
        at += 2.0; // past the menu's repeat guard
    }
    // Seven presses from 0.5 seconds on, 2 seconds apart, leave at at t + 14.5. The run of 15.5
    // seconds therefore passes the last press, at t + 12.5, by 3 seconds.
    h.runFor(at - t + 1);
    // The pause button and the give-up button occur twice in the list and the others once, so a
    // press that was swallowed or doubled shows in the counts.
    for (const char* p : presses)
        EXPECT_EQ(h.count(std::string("press ") + p), p == std::string("give_up_bt_pause") ? 2 : (p == std::string("pause_button") ? 2 : 1)) << p;
    h.game().settleHttp();
    h.frames(10);
    EXPECT_TRUE(h.game().requestWords().empty());
    EXPECT_EQ(GameGlobal::getInstance().getCurrentSceneId(), g_enum_scene_id::HOME_PAGE_SCENE);
    EXPECT_TRUE(h.battle->hasLeftBattle());
    EXPECT_FALSE(h.logged("victory"));
}

} // namespace
