// Bounce, glide and the scroll event of a scroll view: off unless asked for,
// a pull past an edge against half the finger that springs back, a quick
// release that glides on and stops at the edge, and one event per move.
#include <gmock/gmock.h>

#include "WidgetTestSupport.h"
#include "engine/ui/LayoutReader.h"

namespace widgets_test {
namespace {

using namespace engine;
using namespace engine::ui;

class ScrollingTest : public SceneTest {
protected:
    // A list showing y 500..800 of ten 100-high items: its container starts at y -700 (the top shown).
    void SetUp() override {
        SceneTest::SetUp();
        list = ListView::create();
        list->setContentSize({200, 300});
        list->setPosition(0, 500);
        for (int i = 0; i < 10; ++i) {
            auto item = Layout::create();
            item->setContentSize({200, 100});
            item->setTouchEnabled(true);
            list->pushBackCustomItem(item);
        }
        list->addScrollEventListener([this](ScrollView*, ScrollViewEvent) { ++events; });
        scene->addChild(list);
        frame();
    }
    float y() const { return list->getInnerContainerPosition().y; }
    // A drag of the finger by dy in steps of `step`, one frame each.
    void pull(float fromY, float dy, float step) {
        press({100, fromY});
        const int n = int(std::abs(dy) / step);
        for (int i = 1; i <= n; ++i)
            move({100, fromY + (dy > 0 ? 1 : -1) * step * float(i)});
    }
    ListViewPtr list;
    int events = 0;
};

TEST_F(ScrollingTest, WithoutBounceOrGlideTheContainerStopsWhereTheFingerLeftIt) {
    EXPECT_FALSE(list->isBounceEnabled());
    EXPECT_FALSE(list->isInertiaScrollEnabled());
    pull(600, 200, 20); // quick and upwards: 200 scrolled
    EXPECT_FLOAT_EQ(y(), -500);
    release({100, 800});
    frame(60);
    EXPECT_FLOAT_EQ(y(), -500);
    pull(600, -300, 20); // down past the top: held at the edge
    EXPECT_FLOAT_EQ(y(), -700);
    release({100, 300});
}

TEST_F(ScrollingTest, ABouncingListFollowsHalfThePullPastAnEdgeAndSpringsBack) {
    list->setBounceEnabled(true);
    pull(600, -100, 10); // down at the top: 100 past the edge, less the threshold's catch-up
    EXPECT_FLOAT_EQ(y(), -700 - 50);
    release({100, 500});
    pull(600, -1000, 50); // far past: no more than a quarter of the view
    EXPECT_FLOAT_EQ(y(), -700 - 75);
    release({100, -400});
    EXPECT_LT(y(), -700);
    frame(30); // the spring back takes 0.3 s
    EXPECT_FLOAT_EQ(y(), -700);
}

TEST_F(ScrollingTest, AQuickReleaseGlidesOnAndAStillOneDoesNot) {
    list->setInertiaScrollEnabled(true);
    pull(600, 100, 20); // the last move: 20 a frame, 1200 a second
    const float released = y();
    release({100, 700});
    frame(60);
    EXPECT_NEAR(y(), released + 1200 * ScrollView::kGlideSeconds / 2, 0.5);

    // A glide never carries the container past the bottom edge.
    pull(600, 100, 50);
    release({100, 700});
    frame(60);
    EXPECT_FLOAT_EQ(y(), 0);

    // A release after the finger stood still: the last move was none.
    list->jumpToTop();
    pull(600, 60, 20);
    move({100, 660});
    const float held = y();
    release({100, 660});
    frame(60);
    EXPECT_FLOAT_EQ(y(), held);
}

TEST_F(ScrollingTest, EveryMoveOfTheContainerReportsOnceAndAStandingOneNever) {
    list->jumpToTop();
    EXPECT_EQ(events, 0) << "already at the top";
    list->jumpToBottom();
    EXPECT_EQ(events, 1);
    list->jumpToBottom();
    EXPECT_EQ(events, 1);
    pull(600, -60, 20); // the threshold's catch-up, then two moves
    EXPECT_EQ(events, 1 + 3) << y();
    release({100, 540});
}

TEST_F(ScrollingTest, LayoutsAskForBounceAndGlideAndClonesKeepThem) {
    const Json tree = {{"type", "ListView"},
                       {"name", "l"},
                       {"bounce", true},
                       {"inertia", true},
                       {"children", Json::array({{{"type", "ScrollView"}, {"name", "s"}, {"bounce", false}}})}};
    auto result = LayoutReader::build(tree, "test.json");
    ASSERT_TRUE(result.errors.empty()) << result.errors.front();
    auto read = std::dynamic_pointer_cast<ListView>(result.root);
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->isBounceEnabled());
    EXPECT_TRUE(read->isInertiaScrollEnabled());
    auto copy = std::dynamic_pointer_cast<ListView>(read->clone());
    EXPECT_TRUE(copy->isBounceEnabled());
    EXPECT_TRUE(copy->isInertiaScrollEnabled());
    auto inner = std::dynamic_pointer_cast<ScrollView>(Helper::seekWidgetByName(read, "s"));
    ASSERT_TRUE(inner);
    EXPECT_FALSE(inner->isBounceEnabled());
    EXPECT_FALSE(inner->isInertiaScrollEnabled());

    const Json bad = {{"type", "ScrollView"}, {"bounce", 1}};
    EXPECT_THAT(LayoutReader::build(bad, "bad.json").errors,
                ::testing::ElementsAre("bad.json: /bounce: expected true or false"));
}

} // namespace
} // namespace widgets_test
