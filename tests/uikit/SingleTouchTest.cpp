/*
 * Tests the lock that lets one registered node at a time handle touches. Each tab's listener comes
 * from setNodeTouchHandle, and the phases that pass the lock are written to handled, which the
 * tests compare in order. Touches come as injected events, as taps, or straight through
 * nodeHandleCallback to play a second finger. The registry is shared between tests, so it is
 * emptied around each one.
 */
#include <gmock/gmock.h>

#include "UiKitFixture.h"
#include "util/SingleTouch.h"

using namespace engine;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using uikit_test::UiKitTest;

namespace {

const char* phaseName(TouchPhase p) {
    switch (p) {
    case TouchPhase::Began:
        return "began";
    case TouchPhase::Moved:
        return "moved";
    case TouchPhase::Ended:
        return "ended";
    case TouchPhase::Cancelled:
        return "cancelled";
    }
    // Reached by a value outside the four phases, as the switch has no default.
    return "?";
}

// Two tabs of a bar, registered with the lock, side by side at the bottom of the screen.
class SingleTouchTest : public UiKitTest {
protected:
    void SetUp() override {
        UiKitTest::SetUp();
        // Must come before the tabs are added, since it would drop their registrations too.
        resetTouchInfoAll();
        tabA = addTab("tab_a", 100);
        tabB = addTab("tab_b", 400);
    }
    void TearDown() override {
        resetTouchInfoAll();
        UiKitTest::TearDown();
    }
    ui::ButtonPtr addTab(const std::string& name, float x) {
        auto tab = ui::Button::create();
        tab->setName(name);
        tab->setContentSize({120, 100});
        tab->setPosition(x, 60);
        // Registers the tab and gives back the listener to attach; both halves are needed. A phase
        // let through adds an entry such as "tab_a began".
        tab->addTouchEventListener(setNodeTouchHandle(
            tab.get(), [this](ui::Widget* n, TouchPhase p) { handled.push_back(n->getName() + " " + phaseName(p)); }));
        scene().addChild(tab);
        return tab;
    }
    void finger(InputEvent::Kind kind, Vec2 at) {
        game->backend().injectEvent({kind, at, 0, KeyCode::Other});
        // The frame lets the client take in the event before the next one is injected.
        game->frames(1);
    }
    ui::ButtonPtr tabA, tabB;
    std::vector<std::string> handled;
};

TEST_F(SingleTouchTest, WhileOneTabIsHeldTheOtherIgnoresItsTouches) {
    finger(InputEvent::Kind::TouchBegan, tabA->getPosition());
    // A second finger on B, as a phone would report it.
    nodeHandleCallback(tabB.get(), TouchPhase::Began);
    nodeHandleCallback(tabB.get(), TouchPhase::Ended);
    EXPECT_THAT(handled, ElementsAre("tab_a began"));
    // -1 stands for no touch under way: the refused press left no state behind on B.
    EXPECT_EQ(getNodeTouchState(tabB.get()), -1);

    // The finger lifts beside A: A's press is cancelled, and the lock is free.
    finger(InputEvent::Kind::TouchMoved, {700, 700});
    // The point is far outside A's 120 x 100, which is why the press ends as cancelled; the move
    // before it still went to A, the tab being held.
    finger(InputEvent::Kind::TouchEnded, {700, 700});
    EXPECT_THAT(handled, ElementsAre("tab_a began", "tab_a moved", "tab_a cancelled"));
    handled.clear();
    ASSERT_TRUE(game->tap("tab_b")) << game->lastError();
    EXPECT_THAT(handled, ElementsAre("tab_b began", "tab_b ended"));
    EXPECT_EQ(getNodeTouchState(tabA.get()), -1);
    EXPECT_EQ(getNodeTouchState(tabB.get()), -1);
}

TEST_F(SingleTouchTest, AReleasedTabFreesTheLockForTheOther) {
    ASSERT_TRUE(game->tap("tab_a")) << game->lastError();
    ASSERT_TRUE(game->tap("tab_b")) << game->lastError();
    EXPECT_THAT(handled, ElementsAre("tab_a began", "tab_a ended", "tab_b began", "tab_b ended"));
}

TEST_F(SingleTouchTest, ASceneChangeEmptiesTheRegistryAndAPopOnlyFreesTheLock) {
    // Pressed and not released, so A holds the lock when the reset comes.
    ASSERT_TRUE(game->press("tab_a")) << game->lastError();
    resetTouchOnlyInfoNode(); // the pop of a pushed scene
    nodeHandleCallback(tabB.get(), TouchPhase::Began);
    // B's press passes without being registered again: this reset kept the entries and gave up
    // just the lock.
    EXPECT_THAT(handled, ElementsAre("tab_a began", "tab_b began"));
    ASSERT_TRUE(game->release()) << game->lastError();

    handled.clear();
    resetTouchInfoAll(); // a scene change: the entries are gone until registered afresh
    // The tap itself succeeds and the old listener is still attached, but with no entry behind it
    // the handler is not called.
    ASSERT_TRUE(game->tap("tab_a")) << game->lastError();
    EXPECT_THAT(handled, IsEmpty());
    tabA->addTouchEventListener(setNodeTouchHandle(
        tabA.get(), [this](ui::Widget*, TouchPhase p) { handled.push_back(std::string("again ") + phaseName(p)); }));
    ASSERT_TRUE(game->tap("tab_a")) << game->lastError();
    EXPECT_THAT(handled, ElementsAre("again began", "again ended"));
}

TEST_F(SingleTouchTest, RegistrationNumbersNeverRepeat) {
    // Read before the reset, which drops both entries. A number above b for the tab added
    // afterwards shows that emptying the registry does not restart the count.
    const int a = getNodeTouchIndex(tabA.get()), b = getNodeTouchIndex(tabB.get());
    EXPECT_LT(a, b);
    resetTouchInfoAll();
    auto tabC = addTab("tab_c", 600);
    EXPECT_GT(getNodeTouchIndex(tabC.get()), b);
    // Only a node's latest registration answers for it.
    tabC->addTouchEventListener(setNodeTouchHandle(
        tabC.get(), [this](ui::Widget*, TouchPhase p) { handled.push_back(std::string("latest ") + phaseName(p)); }));
    ASSERT_TRUE(game->tap("tab_c")) << game->lastError();
    // The second registration replaces the first: no "tab_c began" appears beside the new entries.
    EXPECT_THAT(handled, ElementsAre("latest began", "latest ended"));
}

} // namespace
