#include <gmock/gmock.h>

#include "UiKitFixture.h"
#include "engine/Action.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"

using namespace engine;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using uikit_test::UiKitTest;

namespace {

class ToastTest : public UiKitTest {
protected:
    // The toast roots on the running scene, oldest first.
    std::vector<ui::Widget*> toasts() {
        std::vector<ui::Widget*> out;
        for (auto& c : scene().getChildren())
            if (auto w = nodeCast<ui::Widget>(c); w && w->findChildByNameRecursive("Label_2")) out.push_back(w.get());
        return out;
    }
    static ui::Widget* box(ui::Widget* toast) {
        return static_cast<ui::Widget*>(toast->findChildByNameRecursive("Image_1").get());
    }
};

TEST_F(ToastTest, StandsCentredForSixtyFramesAndGoesOnTheSixtieth) {
    g_dialogtip->setShow("体力不足");
    ASSERT_EQ(toasts().size(), 1u);
    EXPECT_EQ(toasts()[0]->getLocalZOrder(), 100);
    EXPECT_EQ(toasts()[0]->getTag(), kInvalidTag);
    // The box hangs from the screen's centre: its top edge at y 640, centred on x 360.
    ui::Widget* b = box(toasts()[0]);
    Vec2 topCentre = b->convertToWorldSpace({b->getContentSize().width / 2, b->getContentSize().height});
    EXPECT_FLOAT_EQ(topCentre.x, 360);
    EXPECT_FLOAT_EQ(topCentre.y, 640);

    game->frames(59);
    EXPECT_THAT(DialogTip::shownTexts(), ElementsAre("体力不足"));
    game->frames(1);
    EXPECT_THAT(DialogTip::shownTexts(), IsEmpty());
    EXPECT_TRUE(toasts().empty());
}

TEST_F(ToastTest, ASecondToastStandsOnTheFirstAndEachKeepsItsOwnTime) {
    g_dialogtip->setShow("first");
    g_dialogtip->setShow("second");
    ASSERT_EQ(toasts().size(), 2u);
    EXPECT_EQ(box(toasts()[0])->getWorldPosition(), box(toasts()[1])->getWorldPosition());
    EXPECT_THAT(DialogTip::shownTexts(), ElementsAre("first", "second")); // the later one drawn on top
    game->frames(30);
    g_dialogtip->setShow("third");
    game->frames(30);
    EXPECT_THAT(DialogTip::shownTexts(), ElementsAre("third"));
    game->frames(29);
    EXPECT_THAT(DialogTip::shownTexts(), ElementsAre("third"));
    game->frames(1);
    EXPECT_THAT(DialogTip::shownTexts(), IsEmpty());
}

TEST_F(ToastTest, ALongTextWrapsInsideTheScreen) {
    // Headless text: a CJK character 26 wide, an ASCII one 13, a line 26 tall. The box may grow to the
    // screen's 720 less 20 on each side: 630 for the text within its margins, 24 CJK characters a line.
    auto repeat = [](const std::string& piece, int n) {
        std::string out;
        for (int i = 0; i < n; ++i)
            out += piece;
        return out;
    };
    struct Case {
        std::string text;
        Size label;
    } cases[] = {
        {repeat("体", 24), {624, 26}},                       // just fits: one line
        {repeat("体", 25), {624, 52}},                       // one more wraps
        {repeat("体", 80), {624, 104}},                      // 24 + 24 + 24 + 8
        {repeat("a", 60) + "\n" + repeat("体", 30), {624, 104}}, // 48 + 12 before the break, 24 + 6 after
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        g_dialogtip->setShow(c.text);
        ui::Widget* b = box(toasts().back());
        auto label = nodeCast<ui::Text>(b->getChildByName("Label_2"));
        ASSERT_TRUE(label);
        EXPECT_EQ(label->getTextSize(), c.label);
        EXPECT_EQ(b->getContentSize(), (Size{c.label.width + 50, c.label.height + 40}));
        const Vec2 left = b->convertToWorldSpace({0, 0});
        const Vec2 right = b->convertToWorldSpace({b->getContentSize().width, 0});
        EXPECT_GE(left.x, 20);
        EXPECT_LE(right.x, 700);
        // Every line inside the box, within its margins.
        const Vec2 textLeft = label->convertToWorldSpace({0, 0});
        const Vec2 textRight = label->convertToWorldSpace({label->getTextSize().width, 0});
        EXPECT_GE(textLeft.x, left.x + 25);
        EXPECT_LE(textRight.x, right.x - 25);
    }
}

TEST_F(ToastTest, TheBoxHoldsTheTextWithItsMarginsLineBreaksIncluded) {
    // Headless text: a line is the font size (26) tall, a CJK character 26 wide, an ASCII one 13.
    struct Case {
        const char* text;
        Size label;
    } cases[] = {{"", {0, 0}}, {"体力不足", {104, 26}}, {"体力不足\nab", {104, 52}}, {"ab\n体力不足\nc", {104, 78}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        g_dialogtip->setShow(c.text);
        ui::Widget* b = box(toasts().back());
        auto label = nodeCast<ui::Text>(b->getChildByName("Label_2"));
        ASSERT_TRUE(label);
        EXPECT_EQ(label->getContentSize(), c.label);
        EXPECT_EQ(b->getContentSize(), (Size{c.label.width + 50, c.label.height + 40}));
        // Top left of the text: 25 in from the box's left, 20 down from its top.
        EXPECT_EQ(label->getAnchorPoint(), (Vec2{0, 1}));
        EXPECT_EQ(label->getPosition(), (Vec2{25, c.label.height + 20}));
    }
}

TEST_F(ToastTest, BlocksTheScreenBeneathUnlessShownWithTouchOff) {
    int clicks = 0;
    addButtonUnderneath("under", &clicks);
    g_dialogtip->setShow("blocking");
    ASSERT_TRUE(game->tap("under")) << game->lastError();
    EXPECT_EQ(clicks, 0);

    game->frames(60);
    g_dialogtip->setShow("let through", false);
    ASSERT_TRUE(game->tap("under")) << game->lastError();
    EXPECT_EQ(clicks, 1);
    EXPECT_THAT(DialogTip::shownTexts(), ElementsAre("let through"));
}

TEST_F(ToastTest, TheCallbackRunsOnceAfterTheToastHasGoneTwoSecondsOn) {
    int calls = 0;
    std::vector<std::string> standingAtCall;
    g_dialogtip->setShowCallBack("logged out", [&] {
        ++calls;
        standingAtCall = DialogTip::shownTexts();
    });
    game->frames(119);
    EXPECT_EQ(calls, 0);
    EXPECT_THAT(DialogTip::shownTexts(), ElementsAre("logged out"));
    game->frames(1);
    EXPECT_EQ(calls, 1);
    EXPECT_THAT(standingAtCall, IsEmpty());
    game->frames(120);
    EXPECT_EQ(calls, 1);
}

TEST_F(ToastTest, LeavesWithTheSceneItWasShownOn) {
    int calls = 0;
    auto next = Scene::create();
    Director::getInstance().replaceScene(next);
    // The switch has not happened yet: the toast stands on the scene being left, and goes with it.
    g_dialogtip->setShowCallBack("too late", [&] { ++calls; });
    game->frames(1);
    ASSERT_EQ(game->runningScene(), next.get());
    EXPECT_THAT(DialogTip::shownTexts(), IsEmpty());
    game->frames(180);
    EXPECT_EQ(calls, 0);
}

} // namespace
