// The goods icon for every kind of good, its tap to the details, the head icon,
// the currency icons and the outlined text.
#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>

#include "BarsFixture.h"
#include "base/BaseGenerals.h"
#include "base/BaseGood.h"
#include "engine/FileUtils.h"
#include "engine/MaskedSprite.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"
#include "util/IconFunctions.h"
#include "util/TextEffects.h"

namespace bars_test {
namespace {

using engine::ui::ImageView;
using engine::ui::Text;
using engine::ui::Widget;
namespace kind = g_enum_n_good_type;

// Builds icons with the free functions under test inside a small holder on an open scene, then
// reads the resulting widgets by node name. good() makes the item, in() finds and casts a widget
// below a root, and holder is the parent that receives the icons and also takes the taps. Where
// children are counted or a new icon is to be tapped, the holder is emptied first. Pop-ups are
// watched by putting lambdas into popupHooks() that note the request and return a layer. The last
// test uses the same holder for a label and its outline copies.
std::shared_ptr<BaseGood> good(int type, const char* grade, const char* res) {
    auto g = BaseGood::create();
    g->setType(type);
    g->setGrade(grade);
    g->setRes(res);
    return g;
}

// Gives null both when the name is missing and when the widget is of another type, so a wrong type
// in the layout shows up like a missing node.
template <class T = Widget> std::shared_ptr<T> in(const engine::NodePtr& root, const std::string& name) {
    return std::dynamic_pointer_cast<T>(engine::ui::Helper::seekWidgetByName(root, name));
}

class GoodsIconTest : public BarsTest {
protected:
    void SetUp() override {
        BarsTest::SetUp();
        open(g_enum_scene_id::BACKPACK);
        holder = engine::ui::Layout::create();
        holder->setName("holder");
        holder->setContentSize({100, 100});
        // Taken from its lower left corner, the holder spans 300 to 400 by 600 to 700, so the raw
        // touch at 350 650 in the tap test falls in its middle.
        holder->setPosition(300, 600);
        scene()->addChild(holder);
    }
    engine::ui::LayoutPtr holder;
};

TEST_F(GoodsIconTest, PictureBadgeFrameAndCountForEachKind) {
    struct Case {
        int type;
        const char* grade;
        // Without a value no number may show at all, which is different from showing a zero.
        std::optional<long long> count;
        // Fragments and souls are masked, carry a badge and use the frames ending in _1. The other
        // kinds show the plain picture, no badge, and the frames ending in _2.
        bool masked;
        std::optional<std::string> badge; // the badge's image when it shows
        std::string frame;
    } cases[] = {
        {kind::EQUIPMENT, "purple", 3, false, std::nullopt, "res/icons/goods/purple_2.png"},
        {kind::SCROLL, "blue", std::nullopt, false, std::nullopt, "res/icons/goods/blue_2.png"},
        {kind::SUPPLY, "white", 999, false, std::nullopt, "res/icons/goods/white_2.png"},
        // The layout's own badge is the fragment's.
        {kind::FRAGMENT, "green", 12, true, "res/icons/goods/fragment.png", "res/icons/goods/green_1.png"},
        {kind::SOUL, "orange", std::nullopt, true, "res/icons/goods/soul.png", "res/icons/goods/orange_1.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("kind " + std::to_string(c.type));
        // The count of one child below holds only if the icon of the previous round is gone.
        holder->removeAllChildren();
        auto icon = GoodsIconHandle(good(c.type, c.grade, "item_7"), holder.get(), c.count);
        ASSERT_TRUE(icon);
        EXPECT_EQ(icon->getParent(), holder.get());
        EXPECT_EQ(holder->getChildrenCount(), 1u) << "only the clone joins the parent";
        EXPECT_TRUE(icon->isVisible());

        auto equip = in<ImageView>(icon, "equip_icon");
        auto panel = in(icon, "icon_panel");
        if (c.masked) {
            EXPECT_FALSE(equip->isVisible());
            // A masked picture does not go into equip_icon, which is hidden, but is added to
            // icon_panel as a sprite of its own. For the plain kinds the panel must therefore stay
            // empty.
            ASSERT_EQ(panel->getChildrenCount(), 1u);
            auto cut = std::dynamic_pointer_cast<engine::MaskedSprite>(panel->getChildren().front());
            ASSERT_TRUE(cut);
            EXPECT_EQ(cut->getFileName(), "res/icons/goods/item_7.png");
            EXPECT_EQ(cut->getMaskFileName(), "res/icons/goods/black_1.png");
            // Anchored at its lower left corner, so its position in the panel is that corner and
            // not the middle.
            EXPECT_EQ(cut->getAnchorPoint(), (engine::Vec2{0, 0}));
        } else {
            EXPECT_TRUE(equip->isVisible());
            EXPECT_EQ(equip->getImage(), "res/icons/goods/item_7.png");
            EXPECT_EQ(panel->getChildrenCount(), 0u);
        }
        auto badge = in<ImageView>(icon, "fragment_icon");
        EXPECT_EQ(badge->isVisible(), c.badge.has_value());
        if (c.badge) {
            EXPECT_EQ(badge->getImage(), *c.badge);
        }
        EXPECT_EQ(in<ImageView>(icon, "frame_icon")->getImage(), c.frame);
        // All five labels must agree: a count of 12 puts "12" into each, and without a count each
        // of them is hidden.
        for (int i = 1; i <= 5; ++i) {
            auto label = in<Text>(icon, "num_icon_" + std::to_string(i));
            EXPECT_EQ(label->isVisible(), c.count.has_value()) << i;
            if (c.count) {
                EXPECT_EQ(label->getString(), std::to_string(*c.count)) << i;
            }
        }
    }
}

TEST_F(GoodsIconTest, ATapOpensTheDetailsOnlyWithAPopupParent) {
    // The hook below captures this list by reference, so it may be called only while this test
    // runs.
    std::vector<std::pair<int, std::optional<long long>>> asked;
    // The smallest pop-up that can be opened and closed: a root with a panel to animate and a node
    // that closes it. The names returned must match those given to the two nodes.
    struct Details : Popup {
        engine::ui::WidgetPtr root = [] {
            auto r = engine::ui::Layout::create();
            auto panel = engine::ui::Layout::create();
            panel->setName("details_panel");
            r->addChild(panel);
            auto close = engine::ui::Layout::create();
            close->setName("details_close");
            close->setContentSize({720, 1280});
            // The close node is as large as the screen. The order of -1 puts it behind the panel,
            // so it does not lie over the panel's own area.
            r->addChild(close, -1);
            return r;
        }();
        engine::ui::WidgetPtr getWidget() override { return root; }
        std::string getPanelName() override { return "details_panel"; }
        std::string getClosePanelName() override { return "details_close"; }
    };
    popupHooks().showGoodsInfo = [&](const std::shared_ptr<BaseGood>& g, std::optional<long long> count) {
        asked.emplace_back(g->getId(), count);
        auto details = std::make_shared<Details>();
        return PopupLayer{details->root, details};
    };

    auto g = good(kind::EQUIPMENT, "blue", "item_7");
    g->setId(20111);
    GoodsIconHandle(g, holder.get(), 4);
    // Touch is switched on only together with a pop-up parent, so an icon meant for display leaves
    // its holder as it was.
    EXPECT_FALSE(holder->isTouchEnabled());
    ASSERT_TRUE(game->run("touch 350 650"));
    EXPECT_TRUE(asked.empty()) << "without a pop-up parent the icon takes no taps";

    auto popups = engine::Node::create();
    scene()->addChild(popups, 50);
    // Removes the icon built without a pop-up parent before the same good is set up again with
    // one.
    holder->removeAllChildren();
    GoodsIconHandle(g, holder.get(), 4, popups.get());
    ASSERT_TRUE(game->tap("holder")) << game->lastError();
    // One tap must ask exactly once and hand on both the good's id and the count of 4 the icon was
    // made with.
    ASSERT_THAT(asked, ::testing::ElementsAre(std::pair<int, std::optional<long long>>{20111, 4}));
    engine::NodePtr layer = popups->getChildByTag(1);
    ASSERT_TRUE(layer);
    EXPECT_EQ(layer->getLocalZOrder(), 100);
    // Opened the pop-up way: the panel pops in, and the close node takes the layer down.
    game->runFor(0.2);
    // After 0.2 seconds the pop-in must be over and the panel back at its full size.
    EXPECT_FLOAT_EQ(in(layer, "details_panel")->getScale(), 1.0f);
    ASSERT_TRUE(game->tap("details_close")) << game->lastError();
    game->frames(1);
    EXPECT_FALSE(popups->getChildByTag(1));
}

TEST_F(GoodsIconTest, HeadIconShowsTheFaceWhenItsFileExists) {
    namespace fs = std::filesystem;
    auto general = BaseGenerals::create();
    // No picture of this name exists at first, so the first head icon has to cope with a missing
    // file.
    general->setIconName("head_zhaoyun_test");
    auto head = setHeadImage(general, holder.get());
    ASSERT_TRUE(head);
    EXPECT_EQ(in<ImageView>(head, "frame_icon")->getImage(), "res/icons/gradeBack/avatar_frame_1.png");
    EXPECT_EQ(in<ImageView>(head, "equip_icon")->getImage(), "res/icons/goods/black_1.png")
        << "the layout's picture stays while the face is missing";

    const fs::path root = fs::path(game->writablePath()) / "faces";
    fs::create_directories(root / "res/icons/goods");
    // The content is no image at all: the icon goes by the file being there, and the test checks
    // only the name it was given.
    std::ofstream(root / "res/icons/goods/head_zhaoyun_test.png") << "not read here";
    auto& fu = engine::FileUtils::getInstance();
    std::vector<std::string> paths = fu.getSearchPaths();
    paths.insert(paths.begin(), root.string());
    fu.setSearchPaths(paths);
    // This head joins the first one in the holder, so the check goes through the returned icon and
    // not through a search from the holder.
    auto withFace = setHeadImage(general, holder.get());
    EXPECT_EQ(in<ImageView>(withFace, "equip_icon")->getImage(), "res/icons/goods/head_zhaoyun_test.png");
    // Takes off the folder put in front above, which leaves the former list. This fixture does not
    // restore the paths itself, and a failed EXPECT does not end the test, so the step is still
    // reached.
    paths.erase(paths.begin());
    fu.setSearchPaths(paths);

    std::vector<int> shown;
    popupHooks().showGeneralsInfo = [&](const std::shared_ptr<BaseGenerals>& g) {
        // Stores 1 only if the hook got the very same object, so the single 1 expected below
        // proves one call and the right general together.
        shown.push_back(g == general);
        // There is no Popup object behind this layer, only a bare node, and it must still be added
        // under tag 1.
        return PopupLayer{engine::Node::create(), nullptr};
    };
    holder->removeAllChildren();
    setHeadImage(general, holder.get(), scene());
    ASSERT_TRUE(game->tap("holder")) << game->lastError();
    EXPECT_THAT(shown, ::testing::ElementsAre(1));
    EXPECT_TRUE(scene()->getChildByTag(1));
}

TEST_F(GoodsIconTest, CurrencyIcons) {
    auto gold = setCoinImage(holder.get(), 1500);
    EXPECT_FLOAT_EQ(gold->getScale(), 1.2f);
    EXPECT_EQ(in<Text>(gold, "Label_2")->getString(), "1500");
    // Called without an amount, so its label has to be hidden, unlike the 1500 on the coin.
    auto premium = setDiamondsImage(holder.get());
    EXPECT_FLOAT_EQ(premium->getScale(), 1.3f);
    EXPECT_EQ(in<ImageView>(premium, "Image_1")->getImage(), "REWARD_TYPE_5.png");
    EXPECT_FALSE(in<Text>(premium, "Label_2")->isVisible());
    // Both icons stay side by side, as neither call removes what the parent already holds.
    EXPECT_EQ(holder->getChildrenCount(), 2u);

    setSelectEffect(holder.get());
    auto frame = std::dynamic_pointer_cast<engine::Sprite>(holder->getChildByTag(1));
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->getFileName(), "icon_pitch_down_2.png");
    // Negative offsets push the frame 11 out past the holder's lower left corner.
    EXPECT_EQ(frame->getPosition(), (engine::Vec2{-11, -11}));
}

TEST_F(GoodsIconTest, StrokeTextCopiesFollowTheLabel) {
    auto label = Text::create("体力", "", 24);
    label->setPosition(100, 50);
    holder->addChild(label, 3);
    setStrokeText(label.get(), {10, 20, 30});
    // One pixel right, left, up and down of the label at 100, 50, in the order of the copies'
    // names.
    const std::vector<engine::Vec2> at = {{101, 50}, {99, 50}, {100, 51}, {100, 49}};
    for (int i = 1; i <= 4; ++i) {
        auto copy = std::dynamic_pointer_cast<Text>(holder->getChildByName("stroke_text_" + std::to_string(i)));
        ASSERT_TRUE(copy) << i;
        EXPECT_EQ(copy->getPosition(), at[size_t(i - 1)]);
        EXPECT_EQ(copy->getString(), "体力");
        // The colour is given with three parts, and the copies must be fully opaque.
        EXPECT_EQ(copy->getTextColor(), (engine::Color4B{10, 20, 30, 255}));
        // The copies take over the label's order of 3, and the label moves up to 4 to stay in
        // front of them.
        EXPECT_EQ(copy->getLocalZOrder(), 3);
    }
    EXPECT_EQ(label->getLocalZOrder(), 4) << "the label itself above its outline";

    label->setString("");
    // The copies hold their own text and do not follow the label by themselves, so a call is
    // needed after each change. An empty text hides them instead of removing them.
    updateStrokeText(holder, label.get());
    for (int i = 1; i <= 4; ++i)
        EXPECT_FALSE(holder->getChildByName("stroke_text_" + std::to_string(i))->isVisible());
    label->setString("精力");
    updateStrokeText(holder, label.get());
    for (int i = 1; i <= 4; ++i) {
        // Found under the same names as before: the hidden copies are shown again with the new
        // text.
        auto copy = std::dynamic_pointer_cast<Text>(holder->getChildByName("stroke_text_" + std::to_string(i)));
        EXPECT_TRUE(copy->isVisible());
        EXPECT_EQ(copy->getString(), "精力");
    }
}

} // namespace
} // namespace bars_test
