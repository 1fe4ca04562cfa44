/*
 * Checks the two-button dialog shown through g_dialogbutton: the order of click sound, callback
 * and removal, how a held button locks the other, and how the backdrop behaves. Callbacks write a
 * line through note, which captures the state of things at that very moment, so order can be
 * compared as text. Every show makes a new dialog and getWidget gives the newest, so shown has to
 * be taken right after the show. It is a weak pointer, which lets a test see that a closed dialog
 * is really destroyed.
 */
#include <gmock/gmock.h>

#include "UiKitFixture.h"
#include "dialog/DialogButton.h"
#include "engine/AudioEngine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

using namespace engine;
using ::testing::ElementsAre;
using uikit_test::UiKitTest;

namespace {

class DialogTest : public UiKitTest {
protected:
    void SetUp() override {
        UiKitTest::SetUp();
        // A new DialogButton for each test, so no dialog of an earlier one answers its queries.
        // The sound record is cleared last, leaving out whatever the set-up played.
        g_dialogbutton = DialogButton::create();
        game->audio().clear();
    }

    // What happened, in order: the click sound, the callbacks and whether the dialog stood at each.
    void note(const std::string& what) {
        ui::WidgetPtr d = shown.lock();
        const bool standing = d && d->getParent() == &scene();
        // Any running action on the dialog counts as a removal asked for, so giving the dialog
        // another animation would change the expected texts.
        const bool removalAsked = d && d->getNumberOfRunningActions() > 0;
        // An OK press, for example, leaves "ok sounds=1 standing removal-asked".
        events.push_back(what + " sounds=" + std::to_string(clicks()) + (standing ? " standing" : " gone") +
                         (removalAsked ? " removal-asked" : ""));
    }
    // Counts only the button click effect; the comparison adds 1 for each matching record and 0
    // for others.
    int clicks() const {
        int n = 0;
        for (auto& r : game->audio().recordsOf(AudioRecord::Kind::PlayEffect))
            n += r.file == "res/sound/ui.mp3";
        return n;
    }
    // Here remaining comes before size, while setShowCallBack takes them the other way round. No
    // value means no limit, which is not the same as 0.
    void showWithCallbacks(std::optional<long long> remaining = std::nullopt, const std::string& size = "") {
        g_dialogbutton->setShowCallBack(
            "花费50元宝购买体力？", [this] { note("ok"); }, [this] { note("cancel"); }, size, remaining);
        shown = g_dialogbutton->getWidget();
    }
    // The dialog must still be alive and hold the button, since both pointers are followed
    // unchecked.
    ui::Button& button(const char* name) { return *nodeCast<ui::Button>(shown.lock()->findChildByNameRecursive(name)); }
    // Asks for a place in the scene, not for life: a removed dialog that something still holds
    // counts as gone.
    bool standing() {
        ui::WidgetPtr d = shown.lock();
        return d && d->getParent() == &scene();
    }

    std::weak_ptr<ui::Widget> shown;
    // Collects over all dialogs of a test, so tests that show several clear it between rounds.
    std::vector<std::string> events;
};

TEST_F(DialogTest, CancelSoundsThenCallsThenGoes) {
    showWithCallbacks();
    EXPECT_EQ(shown.lock()->getLocalZOrder(), 100);
    ASSERT_TRUE(game->tap("abrogate_button")) << game->lastError();
    // Cancel calls first and removes afterwards, so the callback sees the dialog in the scene with
    // no action on it.
    EXPECT_THAT(events, ElementsAre("cancel sounds=1 standing"));
    EXPECT_FALSE(standing());
}

TEST_F(DialogTest, OkSoundsAsksForTheRemovalThenCalls) {
    showWithCallbacks();
    ASSERT_TRUE(game->tap("sure_button")) << game->lastError();
    // OK is the other way round: the removal is already queued as an action when the callback
    // runs, but has not happened yet. It is done by the time tap returns.
    EXPECT_THAT(events, ElementsAre("ok sounds=1 standing removal-asked"));
    EXPECT_FALSE(standing());
    EXPECT_TRUE(shown.expired()); // nothing holds a closed dialog
}

TEST_F(DialogTest, WithoutCallbacksEitherButtonOnlyCloses) {
    for (const char* name : {"abrogate_button", "sure_button"}) {
        SCOPED_TRACE(name);
        g_dialogbutton->setShow("只是一句话");
        shown = g_dialogbutton->getWidget();
        ASSERT_TRUE(game->tap(name)) << game->lastError();
        EXPECT_FALSE(standing());
    }
    // One click for each of the two dialogs: the sound does not depend on a callback.
    EXPECT_EQ(clicks(), 2);
}

TEST_F(DialogTest, TheSizeChoosesTheLabel) {
    struct Case {
        const char* size;
        const char* normal;
        const char* big;
    } cases[] = {{"", "签到说明", ""}, {"small", "签到说明", ""}, {"big", "", "签到说明"}};
    // The text goes into one of two labels and the other must be empty, or both would be drawn.
    // Only "big" chooses the big one. Earlier dialogs stay open, so each round reads the newest.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        g_dialogbutton->setShow("签到说明", c.size);
        auto d = g_dialogbutton->getWidget();
        EXPECT_EQ(nodeCast<ui::Text>(d->findChildByNameRecursive("gold_shortage"))->getString(), c.normal);
        EXPECT_EQ(nodeCast<ui::Text>(d->findChildByNameRecursive("gold_shortage_big"))->getString(), c.big);
    }
}

TEST_F(DialogTest, NoneRemainingDimsOkButOkStillCloses) {
    // No limit and 3 remaining both leave OK bright; only 0 below dims it.
    for (std::optional<long long> remaining : {std::optional<long long>{}, std::optional<long long>{3}}) {
        showWithCallbacks(remaining);
        EXPECT_TRUE(button("sure_button").isBright());
    }

    events.clear();
    // The dialogs of the loop still stand beneath; button and the tap reach this one, the newest.
    showWithCallbacks(0);
    EXPECT_FALSE(button("sure_button").isBright());
    // Dimming is only for the eye: the press still sounds, calls and closes.
    ASSERT_TRUE(game->tap("sure_button")) << game->lastError();
    EXPECT_THAT(events, ElementsAre("ok sounds=1 standing removal-asked"));
    EXPECT_FALSE(standing());
}

TEST_F(DialogTest, AHeldButtonLocksTheOtherOutUntilItsPressEnds) {
    struct Case {
        const char* held;
        const char* other;
        const char* event;
    } cases[] = {{"abrogate_button", "sure_button", "cancel sounds=1 standing"},
                 {"sure_button", "abrogate_button", "ok sounds=1 standing removal-asked"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.held);
        events.clear();
        game->audio().clear();
        showWithCallbacks();
        // press leaves the finger down, so the state in the middle of a touch can be checked;
        // release then completes the click with its sound, callback and removal.
        ASSERT_TRUE(game->press(c.held)) << game->lastError();
        EXPECT_FALSE(button(c.other).isTouchEnabled());
        // The runner, too, finds no such button to press while the first is held.
        EXPECT_EQ(game->runner().findTopmost(c.other, true), nullptr);
        ASSERT_TRUE(game->release()) << game->lastError();
        EXPECT_THAT(events, ElementsAre(c.event));
        EXPECT_FALSE(standing());
    }
}

TEST_F(DialogTest, SlidingOffAButtonCancelsItsPressAndFreesTheOther) {
    for (const char* name : {"abrogate_button", "sure_button"}) {
        SCOPED_TRACE(name);
        showWithCallbacks();
        // The finger goes down on the button and comes up at (360, 100), away from it, so the
        // press must end without sound or callback and hand touch back to both buttons.
        ASSERT_TRUE(game->drag(name, 360, 100)) << game->lastError();
        EXPECT_TRUE(events.empty());
        EXPECT_EQ(clicks(), 0);
        EXPECT_TRUE(standing());
        EXPECT_TRUE(button("abrogate_button").isTouchEnabled());
        EXPECT_TRUE(button("sure_button").isTouchEnabled());
        // The cancelled press stamped nothing: OK works at once.
        ASSERT_TRUE(game->tap("sure_button")) << game->lastError();
        // This tap also closes the dialog, so the next round starts with one of its own and
        // cleared records.
        EXPECT_THAT(events, ElementsAre("ok sounds=1 standing removal-asked"));
        events.clear();
        game->audio().clear();
    }
}

TEST_F(DialogTest, EveryDialogHasItsOwnUnstampedOk) {
    showWithCallbacks();
    ASSERT_TRUE(game->tap("sure_button")) << game->lastError();
    showWithCallbacks(); // within the second: the first OK's stamp would refuse this press
    ASSERT_TRUE(game->tap("sure_button")) << game->lastError();
    // OK refuses a second press within a second of its last one; the stamp belongs to the button,
    // so the new dialog's OK answers at once.
    EXPECT_EQ(events.size(), 2u);
}

TEST_F(DialogTest, SeveralStandAtOnceAndTheNewestAnswersThePopupQueries) {
    g_dialogbutton->setShow("first");
    ui::WidgetPtr first = g_dialogbutton->getWidget();
    g_dialogbutton->setShow("second");
    ui::WidgetPtr second = g_dialogbutton->getWidget();
    EXPECT_NE(first, second);
    EXPECT_EQ(first->getParent(), &scene());
    EXPECT_EQ(g_dialogbutton->getPanelName(), "gold_coin_bj");
    EXPECT_FALSE(second->findChildByNameRecursive("gold_coin_bj")->isTouchEnabled());
    // Asking for this name has an effect: afterwards the newest dialog's box takes touches, while
    // the older dialog's does not. The order of the two queries therefore matters here.
    EXPECT_EQ(g_dialogbutton->getClosePanelName(), "Panel_14");
    EXPECT_TRUE(second->findChildByNameRecursive("gold_coin_bj")->isTouchEnabled());
    EXPECT_FALSE(first->findChildByNameRecursive("gold_coin_bj")->isTouchEnabled());
}

TEST_F(DialogTest, HookedBackdropClosesOnATapOutsideTheBoxOnly) {
    g_dialogbutton->setShow("点击空白处关闭", "big");
    shown = g_dialogbutton->getWidget();
    setLayerScaleTo(*g_dialogbutton);
    closeLayer(*g_dialogbutton);
    // Lets the opening scale run out, so the box has its final size when the touches land.
    game->runFor(0.5);
    ASSERT_TRUE(game->run("touch 360 640")) << game->lastError(); // on the box, between the buttons
    EXPECT_TRUE(standing());
    EXPECT_EQ(clicks(), 0);
    ASSERT_TRUE(game->run("touch 360 100")) << game->lastError();
    EXPECT_FALSE(standing());
    EXPECT_EQ(clicks(), 1);
    // With its only dialog closed, DialogButton has none to report.
    EXPECT_EQ(g_dialogbutton->getWidget(), nullptr);
}

TEST_F(DialogTest, TheDialogTakesTheScreenBeneath) {
    // This local hides the fixture's clicks(); it counts presses that reach the button beneath.
    int clicks = 0;
    addButtonUnderneath("under", &clicks);
    g_dialogbutton->setShow("挡住下面");
    // The point lies outside the box, where the dialog shows no button of its own, and must still
    // be kept from the screen beneath.
    ASSERT_TRUE(game->run("touch 360 100")) << game->lastError();
    EXPECT_EQ(clicks, 0);
}

} // namespace
