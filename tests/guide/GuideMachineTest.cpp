// The guide machine on fixture tables: which guide the progress string starts,
// what each step kind does to the screen, how a guide finishes and chains, the
// pause timer, and the mends for missing nodes, missing roots, gone roots,
// logins mid-guide, runaway nesting and short progress strings.
#include <gtest/gtest.h>

#include "GuideFixture.h"
#include "engine/anim/Armature.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "game/BattleFlags.h"
#include "util/NodeFunctions.h"

namespace guide_test {
namespace {

using namespace g_enum_n_step_type;

// Expected draw order: the arrow of a locking step sits at this order and its text box one above
// it.
constexpr int TOP_MAX = g_enum_n_global_order_value::TOP_MAX;

// A table of two condition-driven guides: 2008 starts on the highest hero level (condition type
// 2), 2009 on the player level (condition type 3), with both bounds inclusive. Each guide has a
// second step, so one that has just started is still running when the test looks.
std::vector<Json> triggers(int p1Low, int p1High, int p2Low, int p2High) {
    return guideOf(2008, {JUMP_STEP, SCENE},
                   {{"condition_type", 2}, {"condition_param1", p1Low}, {"condition_param2", p1High}}) +
           guideOf(2009, {JUMP_STEP, SCENE},
                   {{"condition_type", 3}, {"condition_param1", p2Low}, {"condition_param2", p2High}});
}

TEST_F(GuideTest, TheWalkStartsTheFirstUnfinishedGuideWhoseConditionHolds) {
    // Guide 2001 is left out on purpose: it holds the second place in the progress string, and the
    // walk must stop at a place without rows instead of jumping on to 2002.
    const auto sequence = guideOf(1001, {JUMP_STEP, SCENE}) + guideOf(2002, {JUMP_STEP, SCENE}) +
                          guideOf(2003, {JUMP_STEP, SCENE});
    struct Case {
        const char* what;
        std::string progress;
        Conditions when;
        int started; // guide * 100 + step, 0 for none
        int setGuides;
    };
    // Each character of the progress string stands for one guide by position. In "110000000" the
    // third is the first zero, which is 2002, so the expected value is 2002 * 100 + 1 = 200201.
    // The conditions in braces are hero level, skill level, player level and newest scene: {11, 1,
    // 2, 5} puts the hero above 2008's limit of 10 while player level 2 fits 2009's range of 1 to
    // 3.
    const Case cases[] = {
        {"all done", "111111111", {}, 0, 0},
        {"the first guide", "000000000", {}, 100101, 0},
        {"positions 1 and 2 done: 2002, nothing later looked at", "110000000", {}, 200201, 0},
        {"a sequence position without rows stops the walk", "100000000", {}, 0, 0},
        {"2008 within its bounds on the home page", "111111100", {7, 1, 9, 5}, 200801, 0},
        {"2008's level too high: 2009 by player level", "111111100", {11, 1, 2, 5}, 200901, 0},
        {"2008's level too low: 2009", "111111100", {4, 1, 2, 5}, 200901, 0},
        {"2008 off the home page: 2009", "111111100", {7, 1, 2, 2}, 200901, 0},
        {"both out of bounds", "111111100", {11, 1, 4, 5}, 0, 0},
        {"2008 at its bounds' edges", "111111100", {10, 1, 9, 5}, 200801, 0},
        {"a raised skill: both qualifying triggers reported and passed over", "111111100", {7, 2, 2, 5}, 0, 2},
        {"a short string: nothing past its end", "11", {}, 0, 0},
        {"an empty string", "", {}, 0, 0},
        {"a tenth character is no guide", "1111111111110", {}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The manager holds a reference to this member, so assigning it changes what the manager
        // sees without rebuilding it.
        conditions = c.when;
        // A fresh manager for each case, because a guide left running by the case before would be
        // advanced instead of a new one being chosen.
        table(sequence + triggers(5, 10, 1, 3), c.progress);
        // The server keeps its list of requests between cases, so it is emptied here or the
        // reports of an earlier case would count for this one.
        game->server().clearReceivedRequests();
        guide->nextGuideStep(nullptr);
        EXPECT_EQ(stepNow(), c.started);
        game->settleHttp();
        // Each qualifying trigger with a raised skill reports itself (and 2009, qualifying too, does
        // only when it is not started); the string is left as it was.
        EXPECT_EQ(sent("setGuide") > 0, c.setGuides > 0);
        EXPECT_EQ(guide->s_complete_value, c.progress);
    }
}

TEST_F(GuideTest, APassedOverTriggerIsReportedAgainAtEveryCallWhileTheSituationLasts) {
    // Hero level 7 lies within 5 to 10, so 2008 qualifies, and skill level 3 makes it be passed
    // over. Player level 9 lies outside 5 to 6, which keeps 2009 silent, so the reports all come
    // from 2008, whose completion type is 7.
    conditions = {7, 3, 9, 5};
    table(triggers(5, 10, 5, 6), "111111100");
    for (int call = 1; call <= 3; ++call) {
        guide->nextGuideStep(nullptr);
        game->settleHttp();
        EXPECT_FALSE(guide->isGuideDoing());
        // The list grows by one 7 per call: {7}, then {7, 7}, then {7, 7, 7}. The reports are not
        // held back after the first because the progress string stays unmarked.
        EXPECT_EQ(setGuideTypes(), std::vector<int>(size_t(call), 7)) << "call " << call;
    }
    EXPECT_EQ(guide->s_complete_value, "111111100");
}

TEST_F(GuideTest, ButtonStepsLockAllButTheGuidedNodeAndPointAtIt) {
    struct Case {
        const char* what;
        int kind;
        int positionType;
        // Counts from 1 among the nodes of the same name; the fixture screen has two buttons "b",
        // so 2 means the right-hand one.
        int index;
        Json text;
        bool locks;
        bool onNode;
        int arrowZ;
        bool box;
    };
    const Case cases[] = {
        {"BUTTON, arrow on the scene", BUTTON, 1, 2, "按这里", true, false, TOP_MAX, true},
        {"BUTTON, arrow on the node", BUTTON, 2, 2, "按这里", true, true, TOP_MAX, true},
        {"BUTTON, empty text", BUTTON, 1, 1, "", true, false, TOP_MAX, false},
        {"BUTTON, the text null", BUTTON, 1, 1, "null", true, false, TOP_MAX, false},
        {"BUTTON, JSON null text", BUTTON, 1, 1, nullptr, true, false, TOP_MAX, false},
        {"BUTTON_NO_MUST locks nothing, lies low", BUTTON_NO_MUST, 2, 2, "看这里", false, true, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto scene = screen();
        // The SCENE row after the tested step keeps the guide from being at its end; the extra
        // keys are shared by both rows, but only the first is run here.
        table(guideOf(1001, {c.kind, SCENE},
                      {{"button_name", "b"}, {"button_index", c.index}, {"arrow_position_type", c.positionType},
                       {"arrow_position_x", 11}, {"arrow_position_y", 22}, {"arrow_rotation", 90}, {"text", c.text},
                       {"text_box_position_x", 33}, {"text_box_position_y", 44}}),
              "0");
        guide->nextGuideStep(scene.get());
        ASSERT_EQ(stepNow(), 100101);
        auto bs = named(scene.get(), "b");
        ASSERT_EQ(bs.size(), 2u);
        // The table's index is 1-based and the vector 0-based: index 2 is bs[1].
        engine::Node* target = bs[size_t(c.index - 1)];
        for (const char* other : {"a", "c"})
            EXPECT_EQ(named(scene.get(), other)[0]->isTouchEnabled(), !c.locks) << other;
        EXPECT_TRUE(target->isTouchEnabled());
        // The twin with the same name: for index 2 this is bs[0], for index 1 it is bs[1]. A lock
        // that went by name alone would leave the twin touchable too.
        EXPECT_EQ(bs[size_t(2 - c.index)]->isTouchEnabled(), !c.locks);

        auto arrows = named(scene.get(), "newbie_guide");
        ASSERT_EQ(arrows.size(), 1u);
        engine::Node* arrow = arrows[0];
        EXPECT_EQ(arrow->getParent(), c.onNode ? target : scene.get());
        EXPECT_EQ(arrow->getLocalZOrder(), c.arrowZ);
        EXPECT_FLOAT_EQ(arrow->getPositionX(), 11);
        EXPECT_FLOAT_EQ(arrow->getPositionY(), 22);
        EXPECT_FLOAT_EQ(arrow->getRotation(), 90);
        auto* armature = dynamic_cast<engine::Armature*>(arrow);
        ASSERT_NE(armature, nullptr);
        EXPECT_EQ(armature->getAnimation().getCurrentMovementID(), "Animation1");

        auto boxes = named(scene.get(), "guide_text_box");
        ASSERT_EQ(boxes.size(), c.box ? 1u : 0u);
        // Empty text, the word null and a JSON null all give an arrow without a box. The checks
        // below must be skipped for them, as reading a JSON null as a string would throw.
        if (!c.box) continue;
        engine::Node* box = boxes[0];
        EXPECT_EQ(box->getParent(), arrow->getParent());
        EXPECT_EQ(box->getLocalZOrder(), TOP_MAX + 1);
        auto* panel = box->findChildByNameRecursive("Panel_14").get();
        auto* image = box->findChildByNameRecursive("Image_1").get();
        auto* label = dynamic_cast<engine::ui::Text*>(box->findChildByNameRecursive("Label_2").get());
        ASSERT_TRUE(panel && image && label);
        EXPECT_FLOAT_EQ(panel->getPositionX(), 33);
        EXPECT_FLOAT_EQ(panel->getPositionY(), 44);
        EXPECT_EQ(label->getString(), c.text.get<std::string>());
        // The image is sized from the measured text, not from a fixed layout: a text of 100 by 30
        // gives an image of 150 by 70 with the label at (25, 50), half of each margin.
        const engine::Size t = label->getTextSize();
        EXPECT_FLOAT_EQ(image->getContentSize().width, t.width + 50);
        EXPECT_FLOAT_EQ(image->getContentSize().height, t.height + 40);
        EXPECT_FLOAT_EQ(label->getPositionX(), 25);
        EXPECT_FLOAT_EQ(label->getPositionY(), t.height + 20);
        // The box never takes the press meant for the button under it.
        for (auto* n : {box, panel, image, static_cast<engine::Node*>(label)})
            EXPECT_FALSE(n->isTouchEnabled());
    }
}

TEST_F(GuideTest, ANewLockingStepReplacesTheArrowAndThePauseStepLocksEverything) {
    auto scene = screen();
    table(guideOf(1001, {BUTTON, BUTTON, PAUSE_TIME, SCENE}, {{"button_name", "a"}, {"button_index", 1}, {"text", "x"}}),
          "0");
    guide->nextGuideStep(scene.get());
    // The second BUTTON step guides the same node again, so an arrow that was added without
    // removing the old one would show up as a count of two.
    guide->nextGuideStep(scene.get());
    EXPECT_EQ(named(scene.get(), "newbie_guide").size(), 1u);
    EXPECT_EQ(named(scene.get(), "guide_text_box").size(), 1u);
    // The pause step has no node of its own to leave free, so even "a", which the step before kept
    // touchable, must be locked now.
    guide->nextGuideStep(scene.get());
    EXPECT_EQ(stepNow(), 100103);
    for (const char* n : {"a", "b", "c"})
        EXPECT_FALSE(named(scene.get(), n)[0]->isTouchEnabled()) << n;
    EXPECT_EQ(named(scene.get(), "newbie_guide").size(), 1u) << "a pause leaves the overlays";
}

TEST_F(GuideTest, TheDialogShowsTheTextPortraitAndFaceAndReplacesTheArrow) {
    struct Case {
        int face;
        const char* shown; // nullptr: none of the expressions
    };
    const Case cases[] = {{g_enum_n_face::DEFAULT, nullptr}, {g_enum_n_face::LAUGH, "laugh"},
                          {g_enum_n_face::SMILE, "smile"},   {g_enum_n_face::SURPRISED, "experience"},
                          {g_enum_n_face::BRANCH, "angry"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.face);
        auto scene = screen();
        // The BUTTON step comes first only to put an arrow and a box on the screen, so that the
        // dialog has something to replace.
        table(guideOf(1001, {BUTTON, TIPS, SCENE},
                      {{"button_name", "a"}, {"button_index", 1}, {"text", "敌人来了！"}, {"face_type", c.face}}),
              "0");
        guide->nextGuideStep(scene.get());
        ASSERT_EQ(named(scene.get(), "newbie_guide").size(), 1u);
        guide->nextGuideStep(scene.get());
        EXPECT_TRUE(named(scene.get(), "newbie_guide").empty());
        EXPECT_TRUE(named(scene.get(), "guide_text_box").empty());
        auto dialogs = named(scene.get(), "GUIDE_DIALOG");
        ASSERT_EQ(dialogs.size(), 1u);
        EXPECT_EQ(dialogs[0]->getParent(), scene.get());
        EXPECT_EQ(dialogs[0]->getLocalZOrder(), 100003);
        // The dialog carries the text in two labels, and both must be set or they would show
        // different words.
        for (const char* label : {"zi", "zi_0"})
            EXPECT_EQ(dynamic_cast<engine::ui::Text*>(named(dialogs[0], label)[0])->getString(), "敌人来了！");
        EXPECT_EQ(dynamic_cast<engine::ui::ImageView*>(named(dialogs[0], "player")[0])->getImage(),
                  "res/portrait/fan_003.png");
        // All four expressions are checked, so the one chosen must be shown and the others hidden.
        // The null test comes first because a std::string cannot be built from a null pointer.
        for (const char* face : {"laugh", "smile", "experience", "angry"})
            EXPECT_EQ(named(dialogs[0], face)[0]->isVisible(), c.shown && std::string(c.shown) == face) << face;
    }
}

TEST_F(GuideTest, OneDialogTappedTwiceAdvancesOnceAndRaisesTheLatch) {
    auto scene = screen();
    // Two JUMP_STEP rows follow the dialog so that a second advance would be seen as 100103 rather
    // than being lost in the finish of the guide.
    table(guideOf(1001, {TIPS, JUMP_STEP, JUMP_STEP, SCENE}, {{"text", "点一下"}}), "0");
    guide->nextGuideStep(scene.get());
    // Lowered after the dialog is up, so that the flag found raised below can only come from the
    // tap.
    g_battleFlags.updateGuide = false;
    ASSERT_TRUE(game->tap("newbie_guide_next")) << game->lastError();
    EXPECT_EQ(stepNow(), 100102);
    EXPECT_TRUE(g_battleFlags.updateGuide);
    // The result is not checked, since the tap may find nothing to press; what matters is that the
    // step stays the same.
    game->tap("newbie_guide_dialog_box_bj");
    EXPECT_EQ(stepNow(), 100102) << "the second tap is refused by the touch guard";
    game->frames(2);
    EXPECT_TRUE(named(scene.get(), "GUIDE_DIALOG").empty()) << "the dialog removed itself";
}

TEST_F(GuideTest, SceneStepsOpenTheirScreenWithTheDataAndJumpStepsDoNothing) {
    standIn(g_enum_scene_id::MALL_SCENE);
    // The progress string has a single place, so once guide 1001 is marked the walk finds no other
    // guide and the machine comes to rest.
    table(guideOf(1001, {JUMP_STEP, SCENE, SCENE}, {{"scene_id", g_enum_scene_id::MALL_SCENE}}), "0");
    guide->nextGuideStep(nullptr);
    game->frames(2);
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(stepNow(), 100101);
    // The data given here goes to the screen of step 2 only. Step 3 is run by the switcher's own
    // call, which passes none, so the second opening records an empty value.
    guide->nextGuideStep(nullptr, SceneValue(true));
    // The switcher tells the tutorial of the mall itself, within the switch: its call ran step 3,
    // whose mall's call then finished the guide.
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0].second, SceneValue(true));
    EXPECT_EQ(opened[1].second, SceneValue());
    EXPECT_FALSE(guide->isGuideDoing());
    EXPECT_EQ(guide->s_complete_value, "1");
}

TEST_F(GuideTest, FinishingReportsMarksAndChainsIntoTheNextGuideInTheSameCall) {
    struct Case {
        const char* what;
        std::vector<Json> rows;
        std::string progress;
        std::vector<int> reported;
        std::string after;
        int runningAfter;
    };
    // In the first case 2003 is the fourth guide, so its completion type is 3 and "111000000"
    // becomes "111100000", which leaves 2004 next. In the second, type 3 on the string "0" needs
    // four characters, giving "0001"; the first place is still 0, so 1001 starts over. In the
    // third nothing changes at the second place, so 2001 starts over.
    const Case cases[] = {
        {"ordinary: marked, reported, chained into 2004", guideOf(2003, {JUMP_STEP}) + guideOf(2004, {JUMP_STEP, SCENE}),
         "111000000", {3}, "111100000", 200401},
        {"a mark past the end of a short string pads it", guideOf(1001, {JUMP_STEP}, {{"complete_type", 3}}), "0",
         {3}, "0001", 100101},
        {"a completion type past 8 marks and sends nothing", guideOf(2001, {JUMP_STEP}, {{"complete_type", 12}}),
         "1000", {}, "1000", 200101},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        table(c.rows, c.progress);
        game->server().clearReceivedRequests();
        guide->nextGuideStep(nullptr);
        // The first call started the guide at its only step; this one finds no step after it,
        // finishes the guide and looks for the next one before it returns.
        guide->nextGuideStep(nullptr);
        game->settleHttp();
        EXPECT_EQ(setGuideTypes(), c.reported);
        EXPECT_EQ(guide->s_complete_value, c.after);
        EXPECT_EQ(stepNow(), c.runningAfter);
    }
}

TEST_F(GuideTest, ARepeatableGuideReportsOnlyOnceOutgrownAndStartsAgainOtherwise) {
    struct Case {
        const char* what;
        int condition;
        int levelAtEnd;
        bool reported;
    };
    // The bounds are 1 to 5. Hero level 6 has outgrown them and level 5 has not. In the third case
    // only the hero level moves to 9; the player level stays at 3, so that guide's condition still
    // holds.
    const Case cases[] = {{"hero level above the bounds: reported", 2, 6, true},
                          {"hero level within the bounds: silent", 2, 5, false},
                          {"player level guide: never reported", 3, 9, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        conditions = {3, 1, 3, g_enum_scene_id::HOME_PAGE_SCENE};
        table(guideOf(2008, {JUMP_STEP}, {{"count", -1}, {"condition_type", c.condition}, {"condition_param1", 1},
                                         {"condition_param2", 5}}),
              "111111100");
        game->server().clearReceivedRequests();
        guide->nextGuideStep(nullptr);
        ASSERT_EQ(stepNow(), 200801);
        // Changed between the start and the finish: the level must be inside the bounds for the
        // guide to start, and is judged anew when it ends.
        conditions.maxLevel = c.levelAtEnd;
        guide->nextGuideStep(nullptr);
        game->settleHttp();
        EXPECT_EQ(setGuideTypes(), c.reported ? std::vector<int>{7} : std::vector<int>{});
        EXPECT_EQ(guide->s_complete_value, "111111100");
        // Unmarked: it starts again whenever its condition holds (a player level guide at once).
        EXPECT_EQ(stepNow(), c.condition == 3 || c.levelAtEnd <= 5 ? 200801 : 0);
    }
}

TEST_F(GuideTest, AReportedGuideReachesTheServersProgressString) {
    // With no rows for the second place the walk stops after the finish, so exactly one guide
    // reports.
    table(guideOf(1001, {JUMP_STEP}), "000000000");
    guide->nextGuideStep(nullptr);
    guide->nextGuideStep(nullptr);
    // The report travels over the local server's connection, so the account can be read only after
    // the reply has come in; the manager's own string is compared with it to show that both sides
    // agree.
    ASSERT_TRUE(game->settleHttp());
    EXPECT_EQ(serverGuide(), "100000000");
    EXPECT_EQ(guide->s_complete_value, "100000000");
}

TEST_F(GuideTest, ARefusedReportOfARepeatableGuideLogsThePlayerOut) {
    conditions = {3, 1, 1, 5};
    table(guideOf(2008, {JUMP_STEP}, {{"count", -1}, {"condition_type", 2}, {"condition_param1", 1},
                                      {"condition_param2", 5}}),
          "111111100");
    game->server().scriptFault("setGuide", devserver::Fault::refuse(1001));
    guide->nextGuideStep(nullptr);
    // Above the upper bound of 5: without this the repeatable guide would end silently and there
    // would be no request for the server to refuse.
    conditions.maxLevel = 6;
    guide->nextGuideStep(nullptr);
    ASSERT_TRUE(game->settleHttp());
    game->frames(1);
    const auto shown = DialogTip::shownTexts();
    EXPECT_NE(std::find(shown.begin(), shown.end(), "新手引导失败。"), shown.end());
}

TEST_F(GuideTest, AResetRunsTheFirstStepAgainFromACallWithoutARoot) {
    standIn(g_enum_scene_id::MALL_SCENE);
    table(guideOf(1001, {SCENE, JUMP_STEP, JUMP_STEP, SCENE}, {{"scene_id", g_enum_scene_id::MALL_SCENE}}), "0");
    guide->nextGuideStep(nullptr); // step 1 opens the mall, whose call runs step 2
    game->frames(1);
    guide->nextGuideStep(nullptr);
    ASSERT_EQ(stepNow(), 100103);
    // The reset rewinds the step but leaves the guide running, so the next call starts again at
    // step 1 and does not consult the progress string.
    guide->resetGuideStep();
    EXPECT_TRUE(guide->isGuideDoing());
    // Step 1 opens the mall a second time and the mall's own call runs step 2 at once, hence two
    // openings and 100102.
    guide->nextGuideStep(nullptr);
    game->frames(1);
    EXPECT_EQ(opened.size(), 2u);
    EXPECT_EQ(stepNow(), 100102);
}

TEST_F(GuideTest, ThePauseTimerCountsWholeWallClockSeconds) {
    // A pause of n ends when more than n whole seconds have gone by. For a pause of 2, at 2.9 s
    // only 2 have passed and the step holds; at 3.0 s the count is 3 and it ends. A pause of 0
    // therefore still lasts up to a second.
    struct Case {
        double pause;
        double lastStill; // seconds after the start at which the step still runs
        double ends;      // and by which it has ended
    };
    // The start second is whole: 0.9 s later the second has not changed yet.
    for (const Case& c : {Case{0, 0.9, 1.0}, Case{1, 1.9, 2.0}, Case{2, 2.9, 3.0}}) {
        SCOPED_TRACE(c.pause);
        auto scene = screen();
        // Puts the clock exactly on a second; started partway through one, the same pause would
        // end sooner and the bounds in the table would not fit.
        game->clock().set(double(game->clock().wallSeconds() + 1));
        // The duration is given as text, so the case also covers a row whose number arrives as a
        // string.
        table(guideOf(1001, {PAUSE_TIME, JUMP_STEP, SCENE}, {{"pause_time", Json(std::to_string(int(c.pause)))}}),
              "0");
        guide->nextGuideStep(scene.get());
        game->advanceClock(c.lastStill);
        guide->updateGuide();
        EXPECT_EQ(stepNow(), 100101);
        game->advanceClock(c.ends - c.lastStill);
        guide->updateGuide();
        EXPECT_EQ(stepNow(), 100102);
    }
}

TEST_F(GuideTest, RemoveArrowTakesTheFirstArrowAndBoxAndResumeWakesTheDialog) {
    auto scene = screen();
    for (int i = 0; i < 2; ++i) {
        auto arrow = engine::Node::create();
        arrow->setName("newbie_guide");
        scene->addChild(arrow);
    }
    // One call takes one arrow: of the two added above, the second must still be there.
    guide->removeArrow(scene.get());
    EXPECT_EQ(named(scene.get(), "newbie_guide").size(), 1u);
    guide->removeArrow(nullptr); // harmless

    table(guideOf(1001, {TIPS, SCENE}, {{"text", "t"}}), "0");
    guide->nextGuideStep(scene.get());
    auto dialog = scene->findChildByNameRecursive("GUIDE_DIALOG");
    ASSERT_NE(dialog, nullptr);
    int ticks = 0;
    // A callback that counts frames on the dialog itself: it stands still while the dialog is
    // paused and runs again once it is woken.
    dialog->schedule([&ticks](float) { ++ticks; }, 0, "probe");
    setNodePause(scene);
    game->frames(3);
    EXPECT_EQ(ticks, 0);
    guide->resume();
    game->frames(3);
    EXPECT_GT(ticks, 0);
}

TEST_F(GuideTest, WithTheTutorialClosedNothingStartsOrAdvances) {
    table(guideOf(1001, {JUMP_STEP, JUMP_STEP, SCENE}), "0");
    guide->nextGuideStep(nullptr);
    // The flag is static and so applies to every manager. Here it stops a guide that is already
    // running: the call leaves it at step 1.
    ManagerGuide::b_guide_close = true;
    guide->nextGuideStep(nullptr);
    EXPECT_EQ(stepNow(), 100101);
    // A second manager that has never run a guide shows the other half: with the flag up, a guide
    // that is due does not start either.
    auto other = std::make_unique<TestGuide>(conditions);
    other->initRows(guideOf(1001, {JUMP_STEP, SCENE}));
    other->s_complete_value = "0";
    other->nextGuideStep(nullptr);
    EXPECT_FALSE(other->isGuideDoing());
}

// --- the mends ---

TEST_F(GuideTest, AGuidedNodeMissingOrHiddenClosesTheTutorialAndGoesHome) {
    struct Case {
        const char* what;
        int kind;
        const char* name;
        int index;
        bool hide;
    };
    const Case cases[] = {{"missing name", BUTTON, "nope", 1, false},
                          {"index past the count", BUTTON, "b", 3, false},
                          {"hidden", BUTTON, "a", 1, true},
                          {"optional and missing", BUTTON_NO_MUST, "nope", 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The case before has raised this flag, and while it is up the next guide would not start
        // at all.
        ManagerGuide::b_guide_close = false;
        standIn(g_enum_scene_id::HOME_PAGE_SCENE);
        // Openings and log are emptied for each case, so that the single trip home and the log
        // line checked below belong to this one.
        opened.clear();
        log.clear();
        auto scene = screen();
        if (c.hide) named(scene.get(), "a")[0]->setVisible(false);
        table(guideOf(1001, {c.kind, SCENE}, {{"button_name", c.name}, {"button_index", c.index}}), "0");
        guide->nextGuideStep(scene.get());
        // The node is looked for before anything is locked; a lock left behind here would leave
        // the player on a screen that takes no touches.
        for (const char* n : {"a", "b", "c"})
            EXPECT_TRUE(named(scene.get(), n)[0]->isTouchEnabled()) << n << " stays touchable";
        EXPECT_TRUE(named(scene.get(), "newbie_guide").empty());
        EXPECT_TRUE(ManagerGuide::b_guide_close);
        EXPECT_FALSE(guide->isGuideDoing());
        EXPECT_NE(log.find("guide 1001 step 1"), std::string::npos) << log;
        EXPECT_NE(log.find(c.name), std::string::npos);
        // The trip home is given its frames before the openings are counted. One opening is
        // expected, since the closed tutorial does not react to the home page.
        game->frames(2);
        ASSERT_EQ(opened.size(), 1u);
        EXPECT_EQ(opened[0].first, g_enum_scene_id::HOME_PAGE_SCENE);
    }
}

TEST_F(GuideTest, StepsThatNeedAScreenDoNothingWhenCalledWithoutOne) {
    for (int kind : {BUTTON, BUTTON_NO_MUST, PAUSE_TIME, TIPS}) {
        SCOPED_TRACE(kind);
        auto scene = screen();
        table(guideOf(1001, {kind, SCENE}, {{"button_name", "a"}, {"button_index", 1}, {"text", "t"}}), "0");
        // The step becomes the current one although it has no screen to act on, and the machine
        // stays there until it is called again.
        guide->nextGuideStep(nullptr);
        EXPECT_EQ(stepNow(), 100101);
        guide->updateGuide();
        game->advanceClock(5);
        guide->updateGuide();
        EXPECT_EQ(stepNow(), 100101) << "no timer runs without a screen";
        EXPECT_TRUE(named(scene.get(), "a")[0]->isTouchEnabled());
        EXPECT_TRUE(named(scene.get(), "GUIDE_DIALOG").empty());
        EXPECT_FALSE(ManagerGuide::b_guide_close);
    }
}

TEST_F(GuideTest, APauseWhoseRootHasGoneEndsAsACallWithoutARoot) {
    standIn(g_enum_scene_id::MALL_SCENE);
    table(guideOf(1001, {PAUSE_TIME, TIPS, SCENE}, {{"text", "t"}, {"scene_id", g_enum_scene_id::MALL_SCENE}}), "0");
    {
        // The layer hangs on no scene and only this local pointer holds it, so it is destroyed at
        // the end of the block while the pause is still running on it.
        auto layer = engine::Node::create();
        auto b = engine::ui::Button::create();
        b->setName("x");
        layer->addChild(b);
        guide->nextGuideStep(layer.get());
    }
    game->advanceClock(3);
    guide->updateGuide(); // the TIPS step without a root waits
    EXPECT_EQ(stepNow(), 100102);
    // The dialog was never shown for want of a root, so there is no tap to wait for: this plain
    // call moves on to the SCENE step.
    guide->nextGuideStep(nullptr);
    game->frames(1);
    EXPECT_EQ(opened.size(), 1u);
}

TEST_F(GuideTest, ALoginEndsAGuideLeftRunningWithoutMarkingOrReporting) {
    table(guideOf(1001, {JUMP_STEP, JUMP_STEP, SCENE}), "000000000");
    guide->nextGuideStep(nullptr);
    guide->nextGuideStep(nullptr);
    ASSERT_EQ(stepNow(), 100102);
    // Stands for the data of a new login. It replaces the progress string and drops the running
    // guide, but keeps the rows, which is why 1001 can start again below.
    guide->initData(Json{{"guide", "000000000"}});
    EXPECT_FALSE(guide->isGuideDoing());
    EXPECT_EQ(guide->getGuideStepIndex(), 0);
    game->settleHttp();
    EXPECT_EQ(sent("setGuide"), 0);
    guide->nextGuideStep(nullptr);
    EXPECT_EQ(stepNow(), 100101) << "the new login starts from the progress string";
}

TEST_F(GuideTest, SceneStepsThatChainIntoThemselvesStopAtTheNestingBound) {
    standIn(g_enum_scene_id::HOME_PAGE_SCENE);
    // Each opening of the home page makes the switcher call the machine again from within the same
    // call, so every step adds one level of nesting. The table must be longer than the bound, or
    // the guide would simply finish first.
    std::vector<int> kinds(200, SCENE);
    table(guideOf(1001, kinds, {{"scene_id", g_enum_scene_id::HOME_PAGE_SCENE}}), "0");
    guide->nextGuideStep(nullptr);
    // One step per level, so the step reached equals the bound.
    EXPECT_EQ(guide->getGuideStepIndex(), ManagerGuide::kMaxNesting);
    EXPECT_NE(log.find("nested"), std::string::npos);
    game->frames(2);
}

TEST_F(GuideTest, TheBattleStepOpensTheTutorialBattleWithoutAStartRequest) {
    table(guideOf(1001, {BATTLE_SCENE, SCENE}), "0");
    guide->nextGuideStep(nullptr);
    game->frames(2);
    // The switch to the battle does not move the guide on, unlike the mall in the tests above: it
    // is still at step 1 after the scene has opened.
    EXPECT_EQ(stepNow(), 100101);
    EXPECT_EQ(GameGlobal::getInstance().getCurrentSceneId(), g_enum_scene_id::GAME_BATTLE_SCENE);
    game->settleHttp();
    EXPECT_EQ(sent("userDoBattle"), 0);
}

TEST_F(GuideTest, TheTutorialHeroesTheTablesLackAreLeftOut) {
    auto heroes = guide->getGuideGenerals();
    ASSERT_EQ(heroes.size(), 4u);
    // A hero the tables lack leaves an empty pointer in its slot and the list keeps its four
    // entries, so callers can go by slot number but must check each one for null.
    EXPECT_EQ(heroes[2], nullptr);
    EXPECT_EQ(heroes[3], nullptr);
    for (int slot = 0; slot < 2; ++slot)
        if (!heroes[size_t(slot)]) {
            EXPECT_NE(log.find(slot == 0 ? "1051" : "1006"), std::string::npos);
        }
}

TEST_F(GuideTest, TheSwitchersHookDoesNothingOnceTheManagerIsGone) {
    standIn(g_enum_scene_id::MALL_SCENE);
    g_managerguide.reset();
    // The fixture's plain pointer does not own the manager and would dangle after the reset above.
    guide = nullptr;
    GameGlobal::getInstance().setCurrentScene(g_enum_scene_id::MALL_SCENE);
    game->frames(2);
    // The screen still opens exactly once: the switcher must check that there is a manager before
    // telling it of the new scene.
    EXPECT_EQ(opened.size(), 1u);
}

} // namespace
} // namespace guide_test
