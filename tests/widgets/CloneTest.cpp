/*
 * Tests that clone() gives a whole and independent copy of a widget tree. Trees loaded from the
 * fixture layouts, or a button built in code, are cloned and then compared by dump, by changing
 * one side, by touch and by the order of list items and pages. Looks, names, tags and scroll
 * position carry over; listeners and user values do not.
 */
#include <gmock/gmock.h>

#include "WidgetTestSupport.h"

using namespace engine;
using namespace engine::ui;
using namespace widgets_test;

namespace {

class CloneTest : public SceneTest {};

TEST_F(CloneTest, CopiesEveryFixtureTreeWhole) {
    for (const char* name : {"toast.json", "login.json", "lists.json"}) {
        SCOPED_TRACE(name);
        WidgetPtr source = LayoutReader::load(fixturePath(name));
        WidgetPtr copy = source->clone();
        // Compared as indented text, so a mismatch shows up line by line in the failure message.
        EXPECT_EQ(dumpTree(*source).dump(1), dumpTree(*copy).dump(1));
    }
}

TEST_F(CloneTest, ChangingTheCopyLeavesTheSourceAlone) {
    WidgetPtr source = LayoutReader::load(fixturePath("toast.json"));
    // Taken before the clone, so a change that cloning itself makes to the source is caught as
    // well.
    const Json before = dumpTree(*source);
    WidgetPtr copy = source->clone();

    auto label = findWidget<Text>(copy, "Label_2", "toast.json");
    label->setString("另一段");
    label->setTextColor({1, 2, 3, 4});
    findWidget<ImageView>(copy, "Image_1", "toast.json")->setContentSize({10, 10});
    auto panel = findWidget<Layout>(copy, "Panel_14", "toast.json");
    panel->setPosition(0, 0);
    panel->setBackGroundColor({9, 9, 9, 9});
    findWidget<Button>(copy, "sure_button", "toast.json")->setBright(true);
    // Comes last, after the lookups in the copy, since a widget removed with the panel could no
    // longer be found by name.
    panel->removeAllChildren();

    EXPECT_EQ(before, dumpTree(*source));
    // The same name must lead to a different object in each tree.
    EXPECT_NE(findWidget<Text>(source, "Label_2", "toast.json"), label);
}

TEST_F(CloneTest, ListenersAndUserFieldsStayWithTheSource) {
    auto source = Button::create();
    source->setContentSize({100, 100});
    source->setPosition(200, 200);
    source->setName("ok");
    source->setTag(5);
    int sourceTouches = 0, sourceClicks = 0;
    source->addTouchEventListener([&](Widget*, TouchPhase) { ++sourceTouches; });
    source->addClickEventListener([&](Widget*) { ++sourceClicks; });
    // Set before the clone, or its absence from the copy would prove nothing.
    source->setUserValue("touch_time", 1700000000);

    WidgetPtr copy = source->clone();
    EXPECT_EQ(copy->getName(), "ok");
    EXPECT_EQ(copy->getTag(), 5);
    EXPECT_FALSE(copy->hasUserValue("touch_time"));
    EXPECT_TRUE(copy->getUserValue("touch_time").is_null());
    EXPECT_EQ(source->getUserValue("touch_time"), 1700000000);

    // The source is never put on the scene, so the tap lands on the copy standing at the same
    // place. The counters move only if the copy took over the listeners.
    scene->addChild(copy);
    tap({200, 200});
    EXPECT_EQ(sourceTouches, 0);
    EXPECT_EQ(sourceClicks, 0);

    // Writing the same key on the copy shows that the two do not share one store of values.
    copy->setUserValue("touch_time", 0);
    EXPECT_EQ(source->getUserValue("touch_time"), 1700000000);
}

TEST_F(CloneTest, ListItemsAndPagesAreCopiedInOrderAndApart) {
    WidgetPtr source = LayoutReader::load(fixturePath("lists.json"));
    auto list = findWidget<ListView>(source, "hero_list", "lists.json");
    // Adds an item that is not in the layout, at the front, so the copy must follow the list as it
    // stands now: six items with the Text first.
    list->insertCustomItem(Text::create("首"), 0);
    list->jumpToItem(3);
    const Vec2 scrolled = list->getInnerContainerPosition();
    // Makes sure that the jump moved the list. At rest the content's top meets the list's top: a
    // list 300 high with 500 of content would rest at y -200. Were it still there, the scroll
    // comparison below would pass even if clone() dropped the position.
    ASSERT_NE(scrolled, Vec2(0, list->getContentSize().height - list->getInnerContainerSize().height));

    WidgetPtr copy = source->clone();
    auto listCopy = findWidget<ListView>(copy, "hero_list", "lists.json");
    ASSERT_EQ(listCopy->getItems().size(), 6u);
    EXPECT_STREQ(listCopy->getItem(0)->getTypeName(), "Text");
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_NE(listCopy->getItem(i), list->getItem(i));
        // The copied items must hang in the copy's own container, not in the source's.
        EXPECT_EQ(listCopy->getItem(i)->getParent(), listCopy->getInnerContainer().get());
        EXPECT_EQ(listCopy->getItem(i)->getPosition(), list->getItem(i)->getPosition());
    }
    EXPECT_EQ(listCopy->getInnerContainerPosition(), scrolled);

    // Emptying the copy must leave the source's six items in place.
    listCopy->removeAllItems();
    EXPECT_EQ(list->getItems().size(), 6u);

    auto pages = findWidget<PageView>(copy, "map_pages", "lists.json");
    ASSERT_EQ(pages->getPages().size(), 3u);
    EXPECT_EQ(pages->getPage(2)->getName(), "page_3");
    // Looked up from the copied pages, so the parent must be the copy's first page.
    EXPECT_EQ(findWidget<Button>(pages, "stage_1", "lists.json")->getParentWidget(), pages->getPage(0).get());
    // Confirms that the lookups by name above all found their widget.
    EXPECT_TRUE(lookupMisses().empty());
}

} // namespace
