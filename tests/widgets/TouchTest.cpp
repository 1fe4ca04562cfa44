/*
 * Drives widgets in a running scene with injected touches and checks which touch and click events
 * come out, in what order, and where scrolled content ends up. The listeners append a widget's
 * name and phase to one shared list of strings, so a single comparison proves both the events and
 * their order. Touches go through the base fixture, which runs one frame per press, move or
 * release, so their effects can be checked straight afterwards. The list fixture reuses the same
 * event list for its items, while the page fixture records the page index at each turn instead.
 */
#include <gmock/gmock.h>

#include "WidgetTestSupport.h"

using namespace engine;
using namespace engine::ui;
using namespace widgets_test;
using ::testing::ElementsAre;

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
    // Reached only by a value outside the four phases. The switch has no default, so a compiler
    // that warns about unhandled enumerators can point here when a phase is added.
    return "?";
}

class TouchTest : public SceneTest {
protected:
    // A button covering x 60..140, y 80..120, recording what it gets.
    ButtonPtr addButton(const std::string& name = "ok") {
        auto b = Button::create();
        b->setName(name);
        b->setContentSize({80, 40});
        b->setPosition(100, 100);
        // The name is captured by copy because the parameter is gone once addButton returns. The
        // fixture is captured by pointer, and the button itself is not captured, so the listeners
        // do not keep it alive.
        b->addTouchEventListener([this, name](Widget*, TouchPhase p) { events.push_back(name + " " + phaseName(p)); });
        b->addClickEventListener([this, name](Widget*) { events.push_back(name + " click"); });
        scene->addChild(b);
        return b;
    }
    std::vector<std::string> events;
};

TEST_F(TouchTest, SlidingOffAButtonCancelsItsPress) {
    auto b = addButton();
    press({100, 100});
    EXPECT_TRUE(b->isHighlighted());
    // The point lies outside x 60..140, yet the pressed button still receives the move. Where the
    // finger lifts then decides between cancelled and ended.
    move({300, 300});
    EXPECT_FALSE(b->isHighlighted());
    release({300, 300});
    EXPECT_FALSE(b->isHighlighted());
    EXPECT_THAT(events, ElementsAre("ok began", "ok moved", "ok cancelled"));
}

TEST_F(TouchTest, SlidingBackOnBeforeLiftingIsAClick) {
    auto b = addButton();
    press({100, 100});
    move({300, 300});
    move({110, 105});
    EXPECT_TRUE(b->isHighlighted());
    release({110, 105});
    EXPECT_FALSE(b->isHighlighted());
    EXPECT_THAT(events, ElementsAre("ok began", "ok moved", "ok moved", "ok ended", "ok click"));
    // The began position stays at the first press through both moves; the end position is where
    // the finger lifted.
    EXPECT_EQ(b->getTouchBeganPosition(), Vec2(100, 100));
    EXPECT_EQ(b->getTouchEndPosition(), Vec2(110, 105));
}

TEST_F(TouchTest, DisabledTakesNoTouchButDimmedDoes) {
    auto backdrop = Layout::create();
    backdrop->setContentSize({720, 1280});
    backdrop->setTouchEnabled(true);
    backdrop->addTouchEventListener(
        [this](Widget*, TouchPhase p) { events.push_back(std::string("backdrop ") + phaseName(p)); });
    // Added before the button and covering the whole design, so the button lies above it. A touch
    // the button refuses shows up here, and one the button takes does not.
    scene->addChild(backdrop);
    auto b = addButton();

    b->setEnabled(false);
    tap({100, 100});
    EXPECT_THAT(events, ElementsAre("backdrop began", "backdrop ended"));

    events.clear();
    b->setEnabled(true);
    b->setBright(false);
    tap({100, 100});
    EXPECT_THAT(events, ElementsAre("ok began", "ok ended", "ok click"));
}

TEST_F(TouchTest, DisablingDuringAPressCancelsIt) {
    auto b = addButton();
    press({100, 100});
    b->setEnabled(false);
    // The finger is still down while this frame runs. The release after it must add neither an
    // ended nor a click.
    frame();
    EXPECT_FALSE(b->isHighlighted());
    release({100, 100});
    EXPECT_THAT(events, ElementsAre("ok began", "ok cancelled"));
}

TEST_F(TouchTest, ButtonLooksFollowItsState) {
    TempDir tmp;
    for (const char* f : {"n.bmp", "p.bmp", "d.bmp"})
        writeBmp(tmp.path(f), 8, 8);
    auto b = Button::create(tmp.path("n.bmp"), tmp.path("p.bmp"), tmp.path("d.bmp"));
    auto plain = Button::create(tmp.path("n.bmp"));
    EXPECT_EQ(b->getContentSize(), Size(8, 8)); // sized to its normal image
    auto drawn = [](const ButtonPtr& w) {
        // A fresh renderer for each call keeps earlier drawings out, and at(0) throws if the
        // button drew no image at all.
        RecordingRenderer r;
        w->visit(r, Affine{}, 255, false);
        return r.images.at(0);
    };
    EXPECT_EQ(drawn(b).path, tmp.path("n.bmp"));
    b->setHighlighted(true);
    EXPECT_EQ(drawn(b).path, tmp.path("p.bmp"));
    b->setHighlighted(false);
    b->setBright(false);
    EXPECT_EQ(drawn(b).path, tmp.path("d.bmp"));
    EXPECT_FALSE(drawn(b).grey);
    plain->setBright(false); // no disabled image: the normal one in grey
    EXPECT_EQ(drawn(plain).path, tmp.path("n.bmp"));
    EXPECT_TRUE(drawn(plain).grey);
}

TEST_F(TouchTest, ListenersMayRemoveTheirWidget) {
    auto b = addButton();
    b->addTouchEventListener([](Widget* w, TouchPhase p) {
        if (p == TouchPhase::Ended) w->removeFromParent();
    });
    int clicks = 0;
    b->addClickEventListener([&](Widget*) { ++clicks; });
    std::weak_ptr<Button> weak = b;
    // From here the scene tree holds the button. The weak pointer can expire only when the removal
    // inside the listener, and whatever the touch dispatch held meanwhile, have let go; the click
    // must still arrive before that.
    b.reset();
    tap({100, 100});
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(weak.expired());
}

class ListTouchTest : public TouchTest {
protected:
    // A list showing y 500..800 of ten 100-high buttons.
    void SetUp() override {
        // Must come first: it makes the scene the list is added to, and the backend that the
        // touches go through.
        TouchTest::SetUp();
        list = ListView::create();
        list->setContentSize({200, 300});
        list->setPosition(0, 500);
        // Before any scrolling item i spans y 700 - 100i to 800 - 100i, so item0 is at 700..800
        // and item3 at 400..500, just below the view.
        for (int i = 0; i < 10; ++i) {
            auto item = Button::create();
            item->setContentSize({200, 100});
            std::string name = "item" + std::to_string(i);
            item->setName(name);
            item->addTouchEventListener(
                [this, name](Widget*, TouchPhase p) { events.push_back(name + " " + phaseName(p)); });
            item->addClickEventListener([this, name](Widget*) { events.push_back(name + " click"); });
            list->pushBackCustomItem(item);
        }
        scene->addChild(list);
    }
    ListViewPtr list;
};

TEST_F(ListTouchTest, DraggingFromAnItemScrollsAndCancelsItsPress) {
    const float startY = list->getInnerContainerPosition().y;
    EXPECT_FLOAT_EQ(startY, 300 - 1000);
    press({100, 750}); // on item0
    move({100, 755});  // under the threshold: still a press
    EXPECT_THAT(events, ElementsAre("item0 began", "item0 moved"));
    // The scroll counts from the press and not from the last move: 800 - 750 gives 50, where 800 -
    // 755 would give 45.
    move({100, 800});
    EXPECT_TRUE(list->isDragging());
    EXPECT_FLOAT_EQ(list->getInnerContainerPosition().y, startY + 50);
    move({100, 850});
    EXPECT_FLOAT_EQ(list->getInnerContainerPosition().y, startY + 100);
    release({100, 850});
    // The move that starts the drag still reaches the item, then its press ends.
    EXPECT_THAT(events, ElementsAre("item0 began", "item0 moved", "item0 moved", "item0 cancelled"));
    EXPECT_FALSE(list->isDragging());

    // A plain tap on an item still clicks it.
    events.clear();
    tap({100, 750}); // item1 after the 100 scrolled
    EXPECT_THAT(events, ElementsAre("item1 began", "item1 ended", "item1 click"));
}

TEST_F(ListTouchTest, ItemsOutsideTheViewAreNotHit) {
    // item3 spans y 400..500 on the screen: below the view, clipped away.
    tap({100, 450});
    EXPECT_TRUE(events.empty());
    // With clipping off, the same point that hit nothing before now reaches item3.
    list->setClippingEnabled(false);
    tap({100, 450});
    EXPECT_THAT(events, ElementsAre("item3 began", "item3 ended", "item3 click"));
}

TEST_F(ListTouchTest, DragStopsAtTheEnds) {
    press({100, 600});
    // Following the finger would take the container from -700 to -900. It is held at -700, the
    // lower end of its range.
    move({100, 400}); // pulling down at the top: nothing to show above
    EXPECT_FLOAT_EQ(list->getInnerContainerPosition().y, -700);
    // This is 1400 above the press, more than the 700 there is to scroll, so the container stops
    // at 0 with the last item in view.
    move({100, 2000});
    EXPECT_FLOAT_EQ(list->getInnerContainerPosition().y, 0);
    release({100, 2000});
}

class PageTouchTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        pages = PageView::create();
        pages->setContentSize({400, 400});
        // The view is 400 wide, so page i is in view when the inner container's x is -400i.
        for (int i = 0; i < 3; ++i)
            pages->addPage(Layout::create());
        pages->addEventListener([this](PageView* p, PageViewEvent) { turns.push_back(p->getCurrentPageIndex()); });
        scene->addChild(pages);
    }
    void drag(float fromX, float toX) {
        press({fromX, 200});
        // The halfway move makes the drag two steps, as from 300 to 200 to 100, with y fixed so
        // that the motion is purely horizontal.
        move({(fromX + toX) / 2, 200});
        move({toX, 200});
        release({toX, 200});
        frame(30); // let the slide finish
    }
    PageViewPtr pages;
    std::vector<long> turns;
};

TEST_F(PageTouchTest, EachPageChangeFiresOnce) {
    EXPECT_EQ(pages->getCurrentPageIndex(), 0);
    drag(300, 100);
    EXPECT_THAT(turns, ElementsAre(1));
    EXPECT_FLOAT_EQ(pages->getInnerContainerPosition().x, -400);

    drag(300, 250); // a short drag springs back
    EXPECT_THAT(turns, ElementsAre(1));
    EXPECT_FLOAT_EQ(pages->getInnerContainerPosition().x, -400);

    // No frame runs between these three calls, so the last one has to compare with the page being
    // scrolled to, not with a finished slide. Together they add a single turn, to page 2.
    pages->scrollToPage(1); // already there
    pages->scrollToPage(2);
    pages->scrollToPage(99); // clamped to the last, where it already is
    frame(30);
    EXPECT_THAT(turns, ElementsAre(1, 2));
    EXPECT_FLOAT_EQ(pages->getInnerContainerPosition().x, -800);

    drag(100, 390); // back one page
    drag(100, 390);
    drag(100, 390); // nothing before the first
    EXPECT_THAT(turns, ElementsAre(1, 2, 1, 0));
    EXPECT_FLOAT_EQ(pages->getInnerContainerPosition().x, 0);
}

TEST_F(PageTouchTest, RemovingPagesKeepsTheIndexInRange) {
    // This is the one turn recorded: the index later falls to 1 and then to -1, for no pages,
    // without the listener being told.
    pages->setCurrentPageIndex(2);
    pages->removePageAtIndex(2);
    EXPECT_EQ(pages->getCurrentPageIndex(), 1);
    pages->removeAllPages();
    EXPECT_EQ(pages->getCurrentPageIndex(), -1);
    EXPECT_THAT(turns, ElementsAre(2));
}

} // namespace
