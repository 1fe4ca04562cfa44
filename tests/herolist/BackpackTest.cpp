// The inventory screen and the goods details pop-up: the grid in grade, count
// and id order, 25 goods in view against 26 that scroll with their indicator,
// the tabs (the one on display ignores touches, another empties the grid at
// the touch and fills it at the release, a touch that slides off fills the
// grid of the tab on display again), a cell's selection and details, and the
// pop-up a goods icon opens.
#include "HeroListFixture.h"
#include "engine/Sprite.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/ScrollView.h"
#include "util/IconFunctions.h"

namespace herolist_test {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// The tests load a player's goods, open the inventory and read the widgets back by name. The
// lookups are static and search again on each call, so they follow the scene when a test opens the
// inventory a second time.
class BackpackTest : public HeroScreensTest {
protected:
    // Takes pairs of good id and count. The state is loaded before the scene opens, because the
    // grid is filled from what the managers hold by then. A test may call it again to start over
    // with other goods.
    void openWith(const std::vector<std::pair<int, int>>& goods) {
        PlayerState s;
        s.heroes = {heroRecord(101, 12, 100)};
        s.goods = goods;
        load(s);
        open(g_enum_scene_id::BACKPACK);
    }
    static std::shared_ptr<engine::ui::ScrollView> grid() { return find<engine::ui::ScrollView>("scrollview"); }
    // The cells by tag: the picture each shows (a masked good's name from its frame and badge), and its count.
    static std::vector<engine::ui::WidgetPtr> cells() {
        std::vector<engine::ui::WidgetPtr> out;
        // Tags run from 1 without a gap, and the first tag with no widget ends the walk. A hole in
        // the numbering would therefore show up as too few cells.
        for (int tag = 1;; ++tag) {
            auto cell = std::dynamic_pointer_cast<engine::ui::Widget>(grid()->getInnerContainer()->getChildByTag(tag));
            if (!cell) return out;
            out.push_back(cell);
        }
    }
    static std::vector<std::string> pictures() {
        std::vector<std::string> out;
        // One string a cell, in tag order: the picture's path, then the count, as in
        // "res/icons/goods/equip_20714.png x4". One comparison thus checks order, picture and
        // count together.
        for (const auto& cell : cells())
            out.push_back(findIn<engine::ui::ImageView>(cell, "equip_icon")->getImage() + " x" +
                          textIn(cell, "num_icon_1"));
        return out;
    }
    // Gives n different goods of one piece each, so that n goods make n cells. The table has 27
    // ids, so n may be 27 at most.
    static std::vector<std::pair<int, int>> equipment(int n) {
        // White and green pieces, by id.
        static const std::vector<int> ids = {20111, 20112, 20113, 20114, 20120, 20130, 20140, 20150, 20160,
                                             20211, 20212, 20213, 20214, 20220, 20230, 20240, 20250, 20260,
                                             20311, 20312, 20313, 20314, 20320, 20330, 20340, 20350, 20360};
        std::vector<std::pair<int, int>> out;
        for (int i = 0; i < n; ++i)
            out.push_back({ids[size_t(i)], 1});
        return out;
    }
    static std::shared_ptr<engine::ui::LoadingBar> slider() { return find<engine::ui::LoadingBar>("Slider"); }
};

// The goods are loaded out of order on purpose. The orange supply leads although there is only one
// of it, the stack of four comes before the stacks of three, and 20711 goes before 20712 on the id
// alone.
TEST_F(BackpackTest, TheGridGoesByGradeThenCountThenId) {
    // Two purple pieces of three each, another of four, and an orange supply of one.
    openWith({{20712, 3}, {20711, 3}, {20714, 4}, {60006, 1}});
    EXPECT_THAT(pictures(), ElementsAre("res/icons/goods/supply_60006.png x1", "res/icons/goods/equip_20714.png x4",
                                        "res/icons/goods/equip_20711.png x3", "res/icons/goods/equip_20712.png x3"));
    // A tab of one type sorts the inventory's own list of it.
    run("tap equipment");
    // Read from the manager and not from the widgets: the tab's sort has to be visible in the list
    // the manager hands out. The supply is of another type and so is not in it.
    std::vector<int> held;
    for (const auto& g : *g_managergood->getHoldBaseGoodList(g_enum_n_good_type::EQUIPMENT))
        held.push_back(g->getId());
    EXPECT_THAT(held, ElementsAre(20714, 20711, 20712));
}

TEST_F(BackpackTest, TwentyFiveGoodsFitAndTwentySixScrollWithTheirIndicator) {
    struct FillCase {
        int goods;
        float height;
        bool bounce;
        // Left empty for 25 goods: nothing scrolls there, so there is no percent to check.
        std::optional<float> top, bottom; // the indicator's percent at either end
    };
    // A row is 112 high and holds five cells. 25 goods make 5 rows, 560 in all, which fit in 563;
    // 26 make a sixth row, and the inner height grows by 112 to 675.
    for (const FillCase& c : {FillCase{25, 563, false, {}, {}}, FillCase{26, 675, true, 100.f, 20.f}}) {
        SCOPED_TRACE(c.goods);
        openWith(equipment(c.goods));
        EXPECT_FLOAT_EQ(grid()->getInnerContainerSize().height, c.height);
        EXPECT_EQ(grid()->isBounceEnabled(), c.bounce);
        const auto all = cells();
        ASSERT_EQ(int(all.size()), c.goods);
        // Positions count up from the bottom, so the first cell sits one row below the top edge.
        // For the last cell, 25 goods give x = 20 + 4 * 130 = 540 and y = 563 - 5 * 112 = 3; 26
        // give x = 20 and y = 675 - 6 * 112 = 3.
        EXPECT_EQ(all.front()->getPosition(), (engine::Vec2{20, c.height - 112}));
        EXPECT_EQ(all.back()->getPosition(),
                  (engine::Vec2{20 + float((c.goods - 1) % 5) * 130, c.height - float((c.goods + 4) / 5) * 112}));
        EXPECT_FALSE(slider()->isTouchEnabled());

        // The percent runs against the scroll: 20 at the bottom and 100 at the top. With 25 goods
        // the same jump must leave the indicator hidden.
        grid()->jumpToBottom();
        EXPECT_EQ(slider()->isVisible(), c.goods > 25);
        if (c.bottom) {
            EXPECT_NEAR(slider()->getPercent(), *c.bottom, 0.01);
        }
        grid()->jumpToTop();
        if (c.top) {
            EXPECT_NEAR(slider()->getPercent(), *c.top, 0.01);
        }
    }
}

TEST_F(BackpackTest, TabsEmptyTheGridAtTheTouchAndFillItAtTheRelease) {
    // One good for each of the five typed tabs, so a typed tab shows one cell and "all" shows
    // five.
    openWith({{20111, 2}, {30211, 1}, {40211, 5}, {50101, 4}, {60001, 10}});
    ASSERT_EQ(cells().size(), 5u);
    // Cleared here so that the records hold only what the tap on "all" causes, which must be no
    // sound.
    game->audio().clear();
    run("tap all");
    EXPECT_EQ(cells().size(), 5u) << "the tab on display ignores touches";
    EXPECT_TRUE(game->audio().recordsOf(engine::AudioRecord::Kind::PlayEffect).empty());

    struct TabCase {
        const char* tab;
        std::size_t cells;
    };
    // No tab here is the one on display when its turn comes, since that one would ignore the press
    // and keep its cells. "all" stands last so that the slide-off below starts from five cells.
    for (const TabCase& c : {TabCase{"soul", 1}, TabCase{"piece", 1}, TabCase{"consumble", 1}, TabCase{"scroll", 1},
                             TabCase{"equipment", 1}, TabCase{"all", 5}}) {
        SCOPED_TRACE(c.tab);
        // Press and release are sent apart to see the grid between them, empty while the finger is
        // still down.
        run(std::string("press ") + c.tab);
        EXPECT_THAT(cells(), IsEmpty());
        run("release");
        EXPECT_EQ(cells().size(), c.cells);
        EXPECT_FALSE(find(c.tab)->isBright());
        EXPECT_FALSE(find("good_pan")->isVisible()) << "nothing chosen after a fill";
    }

    // A touch that slides off its tab: the tab on display fills its grid again.
    run("drag soul 360 300");
    EXPECT_EQ(cells().size(), 5u);
    // The tab on display is the one that is not bright. "all" keeps that mark after the slide, and
    // "soul" is bright again as if it had not been touched.
    EXPECT_FALSE(find("all")->isBright());
    EXPECT_TRUE(find("soul")->isBright());
    run("tap soul");
    EXPECT_EQ(cells().size(), 1u) << "the tab that slid off still works";
}

TEST_F(BackpackTest, ACellIsChosenAndShownInTheDetailsPanel) {
    openWith({{20111, 2}, {50101, 4}});
    // The soul (blue) comes before the white piece.
    const auto all = cells();
    ASSERT_EQ(all.size(), 2u);
    // tap-nth counts from 1 and the vector from 0, so the second icon is all[1]. The cells were
    // fetched before the taps, so the frame is looked for on the same widgets throughout.
    run("tap-nth canvas_icon 2");
    EXPECT_TRUE(all[1]->getChildByTag(1)) << "the selection frame";
    EXPECT_EQ(textIn(root(), "item_name_1"), "粗铁剑");
    EXPECT_EQ(textIn(root(), "item_name_5"), "粗铁剑");
    EXPECT_TRUE(find("good_pan")->isVisible());
    EXPECT_EQ(textIn(root(), "item_amount"), "2");
    EXPECT_EQ(textIn(root(), "item_sell_price"), "20");
    EXPECT_EQ(textIn(root(), "item_about"), "粗铁剑，1级可穿戴。");
    auto holder = find("item_icon");
    // The panel's holder keeps its picture under tag 1 and a masked picture under tag 2. The same
    // holder is looked at again after the next choice.
    EXPECT_TRUE(holder->getChildByTag(1));
    EXPECT_FALSE(holder->getChildByTag(2)) << "a whole good has no masked picture";

    run("tap-nth canvas_icon 1");
    EXPECT_FALSE(all[1]->getChildByTag(1)) << "the frame moved";
    EXPECT_TRUE(all[0]->getChildByTag(1));
    EXPECT_EQ(textIn(root(), "item_name_1"), "云澜魂石");
    EXPECT_TRUE(holder->getChildByTag(2)) << "a soul's masked picture goes with it";
    // An order of -1 puts the masked picture below children of order 0.
    EXPECT_EQ(holder->getChildByTag(2)->getLocalZOrder(), -1);

    run("press sell_bt");
    EXPECT_THAT(toasts(), ElementsAre("该功能还未开放。"));
    run("release");
    // The wait lets the first message go. The match below allows exactly one entry, and both
    // buttons show the same text.
    game->runFor(1.2);
    run("press combain_bt");
    EXPECT_THAT(toasts(), ElementsAre("该功能还未开放。"));
    run("release");
}

TEST_F(BackpackTest, AnEmptyTypeShowsNothingAndNoIndicator) {
    // Only a piece of equipment is held, so the soul tab has nothing to fill: the details stay
    // hidden, with a blank name.
    openWith({{20111, 2}});
    run("tap soul");
    EXPECT_THAT(cells(), IsEmpty());
    EXPECT_FALSE(find("good_pan")->isVisible());
    EXPECT_EQ(textIn(root(), "item_name_1"), "");
    EXPECT_FALSE(slider()->isVisible());
}

TEST_F(BackpackTest, AGoodsIconOpensItsDetailsWithTheHeldCount) {
    openWith({{20111, 2}, {50101, 4}});
    struct IconCase {
        const char* what;
        // Both 0 and no count at all must leave the icon without a number.
        std::optional<long long> count;
        std::string onIcon; // "" when no number shows
    };
    const std::vector<IconCase> cases = {
        {"a count on the icon", 7, "7"},
        {"a count of 0", 0, ""},
        {"no count", std::nullopt, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto holder = engine::ui::Layout::create();
        holder->setContentSize({100, 100});
        holder->setPosition(300, 600);
        holder->setName("reward_holder");
        // Order 50 lifts the holder over the inventory's own widgets, so that the tap by name
        // reaches it.
        root()->addChild(holder, 50);
        auto good = g_managergood->getGoodById(20111);
        GoodsIconHandle(good, holder.get(), c.count, root().get());
        run("tap reward_holder");
        game->runFor(0.3);
        auto popup = find("sign_in_click_details_bj");
        ASSERT_TRUE(popup);
        EXPECT_EQ(textIn(popup, "name"), "粗铁剑");
        // openWith gave two of 20111, so the pop-up says 2 in each round, while the icon was given
        // 7, 0 or nothing.
        EXPECT_EQ(textIn(popup, "number"), "2") << "what is held, whatever the icon's count";
        EXPECT_EQ(textIn(popup, "REWARD_TYPE_2_number"), "20");
        EXPECT_EQ(textIn(popup, "Lv"), "1");
        EXPECT_EQ(textIn(popup, "wenbenmiaoshu"), "粗铁剑，1级可穿戴。");
        // Searched inside the pop-up's icon, because the cells of the grid have a num_icon_1 of
        // their own.
        auto number = findIn<engine::ui::Text>(findIn(popup, "zhuangbei"), "num_icon_1");
        ASSERT_TRUE(number);
        // A hidden label counts as no number, whatever text it still holds.
        EXPECT_EQ(number->isVisible() ? number->getString() : "", c.onIcon);

        run("tap sign_in_click_details_bj");
        game->frames(2);
        EXPECT_TRUE(find("sign_in_click_details_bj")) << "a tap on the panel keeps it";
        // The press alone must close the pop-up, so the check comes before the release. The
        // release then ends the touch before the next round.
        run("press close");
        game->frames(1);
        EXPECT_FALSE(find("sign_in_click_details_bj")) << "gone already at the touch";
        run("release");
        // The next round adds a holder of the same name, and the tap must find that one and not
        // this.
        holder->removeFromParent();
    }
    // The area around the panel closes it too.
    auto holder = engine::ui::Layout::create();
    holder->setContentSize({100, 100});
    holder->setName("reward_holder");
    root()->addChild(holder, 50);
    GoodsIconHandle(g_managergood->getGoodById(50101), holder.get(), 1, root().get());
    run("tap reward_holder");
    game->runFor(0.3);
    EXPECT_EQ(textIn(find("sign_in_click_details_bj"), "name"), "云澜魂石");
    // A point outside the panel, unlike the tap on the panel in the loop, which left the pop-up
    // open.
    run("touch 360 1250");
    game->frames(2);
    EXPECT_FALSE(find("sign_in_click_details_bj"));
}

} // namespace
} // namespace herolist_test
