/*
 * Checks where a ListView places its items and how far it scrolls, for both directions. Items sit
 * in an inner container that is at least as large as the view, and scrolling moves that container,
 * so expected boxes combine an item's place with the container's offset. Adding, inserting or
 * removing items and changing the margin all lay the list out again without a frame; just the
 * timed scroll needs frames. The last test repeats the checks on lists read from a layout file.
 */
#include <gmock/gmock.h>

#include "WidgetTestSupport.h"

using namespace engine;
using namespace engine::ui;
using namespace widgets_test;

namespace {

class ListViewTest : public SceneTest {
protected:
    // The anchor is a parameter because the list must place an item by its box: a different anchor
    // may change the item's position value but not where it appears.
    static WidgetPtr item(float w, float h, Vec2 anchor = {0.5f, 0.5f}) {
        auto i = Widget::create();
        i->setContentSize({w, h});
        i->setAnchorPoint(anchor);
        return i;
    }
    // An item's box in the list's own space.
    static Rect boxInList(const ListView& l, const WidgetPtr& i) {
        // The bounding box is in the container's space. With the container at y -700, an item at
        // 900 to 1000 appears at 200 to 300 in the list.
        Rect b = i->getBoundingBox();
        Vec2 off = l.getInnerContainerPosition();
        return {b.origin.x + off.x, b.origin.y + off.y, b.size.width, b.size.height};
    }
};

TEST_F(ListViewTest, VerticalItemsGoDownFromTheTopMarginApart) {
    auto list = ListView::create();
    list->setContentSize({200, 300});
    list->setItemsMargin(10);
    auto a = item(200, 50), b = item(150, 80, {0, 0}), c = item(100, 30, {1, 1});
    list->pushBackCustomItem(a);
    list->pushBackCustomItem(b);
    list->pushBackCustomItem(c);
    // Short content: the container is the view; items from the top, at the left edge.
    EXPECT_EQ(list->getInnerContainerSize(), Size(200, 300));
    // Counted down from 300: 300 - 50 = 250, then 250 - 10 - 80 = 160, then 160 - 10 - 30 = 120.
    EXPECT_EQ(boxInList(*list, a), Rect(0, 250, 200, 50));
    EXPECT_EQ(boxInList(*list, b), Rect(0, 160, 150, 80));
    EXPECT_EQ(boxInList(*list, c), Rect(0, 120, 100, 30));

    // Long content: the container grows and starts scrolled to its top.
    for (int i = 0; i < 5; ++i)
        list->pushBackCustomItem(item(200, 40));
    // Eight items have seven gaps: 160 + 200 + 70 = 430. The container therefore starts at y 300 -
    // 430 = -130, which keeps the first item where it was.
    const float total = 50 + 80 + 30 + 5 * 40 + 7 * 10;
    EXPECT_EQ(list->getInnerContainerSize(), Size(200, total));
    EXPECT_EQ(boxInList(*list, a), Rect(0, 250, 200, 50));
    EXPECT_FLOAT_EQ(boxInList(*list, list->getItems().back()).minY(), 300 - total);

    list->setItemsMargin(0);
    // The new margin takes effect at once: 250 - 80 = 170, with the view still at the top.
    EXPECT_EQ(boxInList(*list, b), Rect(0, 170, 150, 80));
}

TEST_F(ListViewTest, InsertRemoveAndClearKeepTheOrder) {
    auto list = ListView::create();
    list->setContentSize({200, 300});
    auto a = item(200, 50), b = item(200, 50), c = item(200, 50);
    list->pushBackCustomItem(a);
    list->pushBackCustomItem(c);
    list->insertCustomItem(b, 1);
    EXPECT_THAT(list->getItems(), ::testing::ElementsAre(a, b, c));
    EXPECT_EQ(boxInList(*list, b).minY(), 200);
    EXPECT_EQ(list->getIndex(c.get()), 2);

    list->removeItem(0);
    EXPECT_THAT(list->getItems(), ::testing::ElementsAre(b, c));
    EXPECT_EQ(a->getParent(), nullptr);
    // The remaining items close up, so b takes the top place that a had.
    EXPECT_EQ(boxInList(*list, b).minY(), 250);
    list->removeItem(7); // past the end: nothing
    EXPECT_EQ(list->getItem(7), nullptr);

    list->removeAllItems();
    EXPECT_TRUE(list->getItems().empty());
    EXPECT_EQ(list->getInnerContainer()->getChildrenCount(), 0u);
    EXPECT_EQ(b->getParent(), nullptr);
    // Back to the size of the view, not to zero, which is why the next item lands at the top
    // again.
    EXPECT_EQ(list->getInnerContainerSize(), Size(200, 300));
    list->pushBackCustomItem(a); // usable again afterwards
    EXPECT_EQ(boxInList(*list, a).minY(), 250);
}

TEST_F(ListViewTest, HorizontalItemsGoRightCentredAcross) {
    auto list = ListView::create();
    list->setDirection(ScrollView::Direction::Horizontal);
    list->setContentSize({300, 100});
    list->setItemsMargin(5);
    auto a = item(100, 60), b = item(80, 40, {1, 1}), c = item(200, 20, {0, 0});
    for (auto& i : {a, b, c})
        list->pushBackCustomItem(i);
    // Widths 100 + 80 + 200 plus two gaps of 5 make 390. Across, each item is centred in 100, so a
    // height of 60 starts at 20 and a height of 40 at 30.
    EXPECT_EQ(list->getInnerContainerSize(), Size(390, 100));
    EXPECT_EQ(boxInList(*list, a), Rect(0, 20, 100, 60));
    EXPECT_EQ(boxInList(*list, b), Rect(105, 30, 80, 40));
    EXPECT_EQ(boxInList(*list, c), Rect(190, 40, 200, 20));
    // Item 2 starts at 190, but the container can move left by no more than 390 - 300 = 90.
    list->jumpToItem(2); // as far as the range allows: the right end
    EXPECT_FLOAT_EQ(list->getInnerContainerPosition().x, -90);
}

TEST_F(ListViewTest, JumpAndScrollToAnItem) {
    auto list = ListView::create();
    list->setContentSize({200, 300});
    for (int i = 0; i < 10; ++i)
        list->pushBackCustomItem(item(200, 100));
    // In the scene, so that frame() drives the timed scroll below.
    scene->addChild(list);
    list->jumpToItem(4);
    // The jump brings the item's top edge to the top of the view: item 4 ends at 600 in the
    // container, which moves to y -300.
    EXPECT_FLOAT_EQ(boxInList(*list, list->getItem(4)).maxY(), 300);
    list->jumpToItem(9); // only to the bottom end
    EXPECT_FLOAT_EQ(list->getInnerContainerPosition().y, 0);
    list->scrollToItem(0, 0.2f);
    EXPECT_TRUE(list->isAutoScrolling());
    // Enough frames to outlast 0.2 s; the list then rests at the top, 300 - 1000 = -700.
    frame(20);
    EXPECT_FALSE(list->isAutoScrolling());
    EXPECT_FLOAT_EQ(list->getInnerContainerPosition().y, -700);
}

TEST_F(ListViewTest, ListsFromTheLayoutFile) {
    WidgetPtr root = LayoutReader::load(fixturePath("lists.json"));
    auto heroes = findWidget<ListView>(root, "hero_list", "lists.json");
    ASSERT_EQ(heroes->getItems().size(), 5u);
    EXPECT_EQ(heroes->getItemsMargin(), 6);
    const float total = 90 + 120 + 8 + 90 + 90 + 4 * 6;
    EXPECT_EQ(heroes->getInnerContainerSize(), Size(300, total));
    // The item above takes 90 plus the margin of 6, hence the 96.
    EXPECT_EQ(boxInList(*heroes, heroes->getItem(1)), Rect(0, 400 - 96 - 120, 280, 120));
    auto tabs = findWidget<ListView>(root, "tab_list", "lists.json");
    EXPECT_EQ(tabs->getDirection(), ScrollView::Direction::Horizontal);
    EXPECT_EQ(boxInList(*tabs, tabs->getItem(1)), Rect(124, 20, 120, 40));
    auto scroll = findWidget<ScrollView>(root, "rules_scroll", "lists.json");
    EXPECT_EQ(scroll->getInnerContainerSize(), Size(900, 1200));
    EXPECT_EQ(scroll->getInnerContainerPosition(), Vec2(0, 300 - 1200));
    EXPECT_FALSE(scroll->isClippingEnabled());
    scroll->jumpToPercentVertical(50);
    scroll->jumpToRight();
    // Half of the vertical range from -900 to 0 is -450. The jump to the right changes x alone and
    // keeps that y.
    EXPECT_EQ(scroll->getInnerContainerPosition(), Vec2(-300, -450));
    EXPECT_TRUE(lookupMisses().empty());
}

} // namespace
