/*
 * Builds the inventory screen from its layout and fills the grid again whenever another tab is
 * chosen. initUI fills it with every type first, then wires the tabs; a tab release calls
 * scrollviewAll, and a tap on a cell goes through selectCell to btnHandleChangeInfo, which draws
 * the details. n_cell_count links the grid to the scroll indicator, so both the fill and the
 * emptying of the grid must set it. The touch and scroll handlers hold the screen weakly and do
 * nothing once it is gone.
 */
#include "ui/Backpack.h"

#include <cmath>
#include <string>

#include "GameGlobal.h"
#include "LoadgameUI.h"
#include "ResPath.h"
#include "base/BaseGood.h"
#include "dialog/DialogTip.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"
#include "manager/ManagerGood.h"
#include "ui/TopInfo.h"
#include "util/IconFunctions.h"
#include "util/KitSound.h"
#include "util/NodeFunctions.h"

namespace {

using engine::ui::findWidget;
using engine::ui::Text;
using engine::ui::Widget;
using engine::ui::WidgetPtr;

constexpr const char* kFile = "beibao_2_1.json";
constexpr const char* kCellFile = "beibao_frame_1.json";
constexpr const char* kNotOpen = "该功能还未开放。";
constexpr int kScrollviewTag = 1;
constexpr int kNameLabels = 5;
constexpr int kCountLabels = 5;
// Above the 1 to 6 that the other tabs get, so the selected tab is drawn over its neighbours.
constexpr int kTabZOrderSelected = 10;
// These two tags mark what btnHandleChangeInfo puts into the details holder, so that its next call
// can find and remove it.
constexpr int kIconCopyTag = 1;
constexpr int kIconMaskTag = 2;

// Decides three things for a cell: whether its picture is cut by a mask, whether it has a badge,
// and which frame it gets.
bool isMasked(int kind) {
    return kind == g_enum_n_good_type::FRAGMENT || kind == g_enum_n_good_type::SOUL;
}

// The goods a tab shows: one type's live list, or every type's joined.
GoodList goodsOfType(int goodType) {
    // Without a manager, or without a list for the type, this stays empty and the grid simply has
    // no cells.
    GoodList goods;
    if (!g_managergood) return goods;
    if (goodType == 0) {
        for (const GoodList& list : g_managergood->getHoldBaseGoodLists())
            goods.insert(goods.end(), list.begin(), list.end());
        // Only the joined copy is sorted here; the order inside the separate held lists does not
        // change.
        g_managergood->getGoodsSortList(goods, 1);
        return goods;
    }
    GoodList* list = g_managergood->getHoldBaseGoodList(goodType);
    if (!list) return goods;
    // A single type is sorted in the inventory itself.
    g_managergood->getGoodsSortList(*list, 1);
    return *list;
}

// Rounds up: 25 goods need (25 + 4) / 5 = 5 rows, 26 need 6, and none need 0. Given a cell's index
// from 1, it is also that cell's row: 5 is in row 1, 6 in row 2.
int rowsOf(int n) {
    return (n + Backpack::kColumns - 1) / Backpack::kColumns;
}

} // namespace

std::shared_ptr<Backpack> Backpack::create() {
    auto screen = std::make_shared<Backpack>();
    // Cannot move into the constructor: weak_from_this() yields an empty pointer until the
    // shared_ptr exists, and the handlers would then never reach the screen.
    screen->initUI();
    return screen;
}

ScreenResult Backpack::makeScreen(const SceneValue&) {
    auto screen = create();
    // The screen travels with its scene because the handlers do not keep it alive. Whoever takes
    // the result must hold it as long as the scene should answer.
    return {screen->getScene(), screen};
}

VELMORA_REGISTER_SCREEN(g_enum_scene_id::BACKPACK, &Backpack::makeScreen);

void Backpack::initUI() {
    scene = engine::Scene::create();
    widget_good_info = LoadgameUI::getInstance().loadWidgetByID(g_enum_n_ui_file_name_id::BACKPACK);
    if (!widget_good_info) widget_good_info = Widget::create();

    // Display only, and hidden until updateIndicator finds more goods than fit in view.
    auto slider = findWidget(widget_good_info, "Slider", kFile);
    slider->setTouchEnabled(false);
    slider->setVisible(false);
    scrollview_ = findWidget<engine::ui::ScrollView>(widget_good_info, "scrollview", kFile);
    // The layout decides: a grid view that holds something before the first fill follows its indicator.
    if (scrollview_->getInnerContainer()->getChildrenCount() > 0) {
        indicatorAttached_ = true;
        std::weak_ptr<Backpack> weak = weak_from_this();
        scrollview_->addScrollEventListener([weak](engine::ui::ScrollView*, engine::ui::ScrollViewEvent) {
            if (auto self = weak.lock()) self->updateIndicator();
        });
    }
    scrollview_->setTag(kScrollviewTag);

    // Type 0 belongs to tab 1, the starting value of n_display_list_tag; both must change together
    // if another tab should open first.
    scrollviewAll(scrollview_, 0);
    btnHandleChangeHeroList();

    scene->addChild(widget_good_info);
    LoadgameUI& ui = LoadgameUI::getInstance();
    ui.addTopInfo(scene.get(), g_enum_n_top_info_type::BACK_PACK_AND_GOLD);
    ui.addBottomMenu(scene.get(), "btnBackPack");
    setNodeExitHandler(scene, [] { setClearAllCache(); });
}

std::optional<float> Backpack::indicatorPercent() const {
    // The formula divides by the rows beyond the first five: only a grid that scrolls has any.
    if (n_cell_count <= kCellsInView || !scrollview_) return std::nullopt;
    // Rows that do not fit in view; kColumns serves here as the five visible rows too. 26 to 30
    // goods give 1, 31 give 2.
    const float rowsBeyond = std::ceil(float(n_cell_count) / kColumns - kColumns);
    engine::NodePtr first = scrollview_->getInnerContainer()->getChildByTag(1);
    if (!first || rowsBeyond <= 0) return std::nullopt;
    // The world origin seen from the first cell. It falls as the content moves up, so the percent
    // runs from 100 at the top towards 0. With 30 goods, y = -895 gives 140 / 140 = 100 percent,
    // and y = -1035 gives 0.
    const float y = first->convertToNodeSpace({0, 0}).y;
    return (y + 895 + 140 * rowsBeyond) / (140 * rowsBeyond) * 100;
}

void Backpack::updateIndicator() {
    if (!indicatorAttached_ || !widget_good_info) return;
    auto slider = findWidget(widget_good_info, "Slider", kFile);
    // Visibility is settled before the percent, so the bar also disappears when a short list has
    // no percent to show.
    slider->setVisible(n_cell_count > kCellsInView);
    const std::optional<float> percent = indicatorPercent();
    if (!percent) return;
    if (auto bar = std::dynamic_pointer_cast<engine::ui::LoadingBar>(slider)) bar->setPercent(*percent);
}

// Adds cells without removing what the container already holds. A caller that refills the grid
// must empty it first, as the tab handler does on Began, or the old cells stay and their tags
// occur twice.
void Backpack::scrollviewAll(const std::shared_ptr<engine::ui::ScrollView>& scrollview, int goodType) {
    if (!scrollview) return;
    WidgetPtr layout = LoadgameUI::getInstance().loadWidgetByID(g_enum_n_ui_file_name_id::GOODS_INFO);
    if (!layout) layout = Widget::create();
    auto templateCell = findWidget(layout, "canvas_icon", kCellFile);
    // The template is only cloned, never shown; each clone is made visible on its own.
    templateCell->setVisible(false);

    const GoodList goods = goodsOfType(goodType);
    const int n = int(goods.size());
    n_cell_count = n;
    float innerHeight = kInnerHeight;
    if (n > kCellsInView) {
        // Each row beyond the fifth adds 112: 30 goods make 6 rows and a height of 563 + 112 =
        // 675. The bottom row then lies at 675 - 6 * 112 = 3, just as it does with five rows in
        // 563.
        innerHeight = kInnerHeight + float(rowsOf(n) - kColumns) * kRowStep;
        scrollview->setBounceEnabled(true);
    } else {
        scrollview->setBounceEnabled(false);
    }
    scrollview->setInnerContainerSize({kInnerWidth, innerHeight});
    // The container keeps its top-left corner; its height may have changed.
    scrollview->jumpToTop();

    std::weak_ptr<Backpack> weak = weak_from_this();
    for (int i = 1; i <= n; ++i) {
        const std::shared_ptr<BaseGood>& good = goods[size_t(i - 1)];
        WidgetPtr cell = templateCell->clone();
        cell->setVisible(true);
        cell->setTag(i);
        // y counts from the bottom, so rows are measured down from the inner height. Cell 7 at
        // height 563 is in the second column and row: x = 20 + 130 = 150, y = 563 - 224 = 339.
        cell->setPosition(20 + float((i - 1) % kColumns) * kColumnStep, innerHeight - float(rowsOf(i)) * kRowStep);

        const int kind = good->getType();
        const std::string picture = getResPathStringGoodsIconType(good->getRes());
        engine::NodePtr detailsImage;
        if (isMasked(kind)) {
            findWidget(cell, "equip_icon", kCellFile)->setVisible(false);
            // Called twice below, because a node can have only one parent: one picture goes into
            // the cell, the other waits in the tap handler for the details panel.
            auto mask = [&] {
                engine::SpritePtr cut = getSpriteByMaskSprite(
                    engine::Sprite::create(picture), engine::Sprite::create(getResPathStringGoodsIconType("black_1")));
                cut->setAnchorPoint({0, 0});
                return cut;
            };
            findWidget(cell, "icon_panel", kCellFile)->addChild(mask());
            detailsImage = mask();
        } else {
            findWidget<engine::ui::ImageView>(cell, "equip_icon", kCellFile)->loadTexture(picture);
        }
        auto badge = findWidget<engine::ui::ImageView>(cell, "fragment_icon", kCellFile);
        badge->setVisible(isMasked(kind));
        // A fragment keeps the picture the layout gives the badge.
        if (kind == g_enum_n_good_type::SOUL) badge->loadTexture(getResPathStringGoodsIconType("soul"));
        findWidget<engine::ui::ImageView>(cell, "frame_icon", kCellFile)
            ->loadTexture(getResPathStringGoodsIconType(good->getStringGrade() + (isMasked(kind) ? "_1" : "_2")));
        for (int k = 1; k <= kCountLabels; ++k)
            findWidget<Text>(cell, "num_icon_" + std::to_string(k), kCellFile)
                ->setString(std::to_string(good->getHoldNumber()));

        cell->setTouchEnabled(true);
        // Weak because the cell owns this listener; a shared pointer to the cell inside it would
        // be a cycle and the cell would never be freed.
        std::weak_ptr<Widget> weakCell = cell;
        cell->addTouchEventListener([weak, weakCell, good, detailsImage](Widget*, engine::TouchPhase phase) {
            if (phase != engine::TouchPhase::Ended) return;
            auto self = weak.lock();
            auto tapped = weakCell.lock();
            if (!self || !tapped) return;
            playKitEffect("ui");
            self->selectCell(tapped, good, detailsImage);
        });
        scrollview->getInnerContainer()->addChild(cell);
    }

    // The earlier selection belonged to the previous grid. Passing no good below clears the
    // details as well, so the panel never describes a good from another tab.
    selected_.reset();
    btnHandleChangeInfo(widget_good_info, nullptr, nullptr, nullptr);
    updateIndicator();
}

void Backpack::selectCell(const WidgetPtr& cell, const std::shared_ptr<BaseGood>& good,
                          const engine::NodePtr& maskedImage) {
    // The mark comes off the old cell before the new one gets its own, also when both are the same
    // cell. If the old cell went away with its grid, there is nothing to undo.
    if (auto before = selected_.lock()) before->removeChildByTag(1);
    selected_ = cell;
    setSelectEffect(cell.get());
    btnHandleChangeInfo(widget_good_info, good, cell, maskedImage);
}

void Backpack::btnHandleChangeHeroList() {
    std::weak_ptr<Backpack> weak = weak_from_this();
    for (int k = 1; k <= 6; ++k) {
        auto tab = findWidget(widget_good_info, kTabs[k - 1], kFile);
        tab->setTag(k);
        tab->setBright(k != 1);
        tab->setLocalZOrder(k == 1 ? kTabZOrderSelected : k);
        tab->addTouchEventListener([weak](Widget* sender, engine::TouchPhase phase) {
            auto self = weak.lock();
            if (!self) return;
            const int tag = sender->getTag();
            // Skips every phase, not just the release: otherwise pressing the tab on display would
            // empty its grid on Began.
            if (tag == self->n_display_list_tag) return;
            switch (phase) {
            case engine::TouchPhase::Began:
                playKitEffect("ui");
                self->scrollview_->getInnerContainer()->removeAllChildren();
                self->n_cell_count = 0;
                break;
            case engine::TouchPhase::Ended: {
                for (int j = 1; j <= 6; ++j) {
                    auto other = findWidget(self->widget_good_info, kTabs[j - 1], kFile);
                    other->setBright(j != tag);
                    other->setLocalZOrder(j == tag ? kTabZOrderSelected : j);
                }
                // Began has already emptied the container, so this fill starts clean. Tag 3,
                // "scroll", shows type 2.
                self->scrollviewAll(self->scrollview_, tag - 1);
                self->scrollview_->jumpToTop();
                auto slider = std::dynamic_pointer_cast<engine::ui::LoadingBar>(
                    findWidget(self->widget_good_info, "Slider", kFile));
                // 100 is the top end in indicatorPercent, matching the jump just made.
                if (slider) slider->setPercent(100);
                // Changes only on release, so that Began and Cancelled still see the old tab and a
                // cancelled press can restore its goods.
                self->n_display_list_tag = tag;
                break;
            }
            case engine::TouchPhase::Cancelled:
                // The finger slid off: the tab on display keeps the grid it emptied on the way in.
                self->scrollviewAll(self->scrollview_, self->n_display_list_tag - 1);
                break;
            case engine::TouchPhase::Moved:
                break;
            }
        });
    }
}

void Backpack::btnHandleChangeInfo(const WidgetPtr& widget, const std::shared_ptr<BaseGood>& good,
                                   const WidgetPtr& cell, const engine::NodePtr& maskedImage) {
    if (!widget) return;
    auto holder = findWidget(widget, "item_icon", kFile);
    // Both go before anything is added, so repeated taps do not pile up pictures, and a call
    // without a cell leaves the holder without them.
    holder->removeChildByTag(kIconCopyTag);
    holder->removeChildByTag(kIconMaskTag);
    if (cell) {
        // A clone, since moving the cell itself would take it out of the grid. Its touch is
        // switched off because it is only a picture here.
        WidgetPtr copy = cell->clone();
        copy->setPosition(-2.5f, -3);
        copy->setTouchEnabled(false);
        holder->addChild(copy, 0, kIconCopyTag);
        if (maskedImage) {
            // Where the copy's masked picture would stand in its icon panel.
            const engine::Vec2 panel = findWidget(cell, "icon_panel", kCellFile)->getPosition();
            if (maskedImage->getParent()) maskedImage->removeFromParent();
            // With the copy at (-2.5, -3) and a panel at (10, 12), the picture stands at (7.5, 9).
            maskedImage->setPosition(copy->getPosition().x + panel.x, copy->getPosition().y + panel.y);
            // Order -1 puts the picture behind the copy at 0, so the copy's frame is drawn over
            // it.
            holder->addChild(maskedImage, -1, kIconMaskTag);
        }
    }
    for (int i = 1; i <= kNameLabels; ++i)
        findWidget<Text>(widget, "item_name_" + std::to_string(i), kFile)->setString(good ? good->getName() : "");

    auto pan = findWidget(widget, "good_pan", kFile);
    if (!good) {
        pan->setVisible(false);
    } else {
        pan->setVisible(true);
        findWidget<Text>(widget, "item_amount", kFile)->setString(std::to_string(good->getHoldNumber()));
        findWidget<Text>(widget, "item_sell_price", kFile)->setString(std::to_string(good->getSellPrice()));
        findWidget<Text>(widget, "item_about", kFile)->setString(good->getInfo());
    }

    for (const char* name : {"combain_bt", "sell_bt"})
        findWidget(widget, name, kFile)->addTouchEventListener([](Widget*, engine::TouchPhase phase) {
            // Answers on the press, unlike the cells and tabs, which act on release.
            if (phase != engine::TouchPhase::Began) return;
            playKitEffect("ui");
            if (g_dialogtip) g_dialogtip->setShow(kNotOpen);
        });
}
