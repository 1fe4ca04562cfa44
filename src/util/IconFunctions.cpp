/*
 * Builds small composite widgets from shared layouts: goods cells, general heads and currency
 * icons. A goods or head icon is filled with its pictures, attached to the given parent and, if a
 * popup parent is named, made to open a details pop-up on release. That tap path runs through one
 * listener, which asks the pop-up hooks for a layer and hands it to the opening helper. The goods
 * layout is the one piece of shared state: it is kept after the first load and cloned for each
 * icon.
 */
#include "util/IconFunctions.h"

#include <array>
#include <string>

#include "GameGlobal.h"
#include "LoadgameUI.h"
#include "ResPath.h"
#include "base/BaseGenerals.h"
#include "base/BaseGood.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/MaskedSprite.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/Text.h"
#include "util/Popup.h"
#include "util/PopupHooks.h"

namespace {

using engine::ui::findWidget;
using engine::ui::ImageView;
using engine::ui::Widget;

constexpr const char* kGoodsFile = "beibao_frame_1.json";
constexpr const char* kHeadFile = "HeadImage.json";
constexpr const char* kCoinFile = "jinbi_1.json";
constexpr int kPopupZOrder = 100;
constexpr int kPopupTag = 1;
constexpr int kCountLabels = 5;

// Adds a pop-up's layer to the parent, pops it in and hooks its closing.
void openPopup(engine::Node* parent, const PopupLayer& shown) {
    // A result without a layer opens nothing; one with a layer but no popup is shown without the
    // scaling or the closing hook.
    if (!parent || !shown.layer) return;
    parent->addChild(shown.layer, kPopupZOrder, kPopupTag);
    if (!shown.popup) return;
    setLayerScaleTo(*shown.popup);
    closeLayer(*shown.popup, shown.layer);
}

// Makes parent open a pop-up on release; the pop-up goes to popupParent, if it is still there.
template <class Show> void openOnRelease(Widget* parent, engine::Node* popupParent, Show show) {
    parent->setTouchEnabled(true);
    // The listener sits on parent, which can outlive popupParent, so it holds only a weak
    // reference and a release after popupParent is gone does nothing. popupParent must be owned by
    // a shared_ptr, or the reference is empty from the start.
    std::weak_ptr<engine::Node> weakTarget = popupParent->weak_from_this();
    parent->addTouchEventListener([weakTarget, show](Widget*, engine::TouchPhase phase) {
        if (phase != engine::TouchPhase::Ended) return;
        auto target = weakTarget.lock();
        if (!target) return;
        openPopup(target.get(), show());
    });
}

// Decides three things for a goods icon: whether the picture is cut to a mask, whether the badge
// shows, and which frame suffix is used.
bool isMasked(int kind) {
    return kind == g_enum_n_good_type::FRAGMENT || kind == g_enum_n_good_type::SOUL;
}

// A null image keeps the picture the layout came with. With a null parent the icon is returned
// unattached, and the caller has to keep it.
engine::ui::WidgetPtr currencyIcon(engine::Node* parent, std::optional<long long> amount, float scale,
                                   const char* image) {
    engine::ui::WidgetPtr icon = LoadgameUI::getInstance().loadWidgetByID(g_enum_n_ui_file_name_id::COIN);
    if (!icon) return nullptr;
    icon->setScale(scale);
    if (image) findWidget<ImageView>(icon, "Image_1", kCoinFile)->loadTexture(image);
    auto label = findWidget<engine::ui::Text>(icon, "Label_2", kCoinFile);
    // The test is for presence, not value: an amount of 0 is written as "0", and only a missing
    // amount hides the label.
    if (amount)
        label->setString(std::to_string(*amount));
    else
        label->setVisible(false);
    if (parent) parent->addChild(icon);
    return icon;
}

// The icon's cell as its layout has it, read once: a screen of many goods (a mailbox, an inventory) clones
// it for each instead of reading the file for each.
engine::ui::WidgetPtr goodsIconCell() {
    static engine::ui::WidgetPtr layout;
    // A failed load leaves the pointer null, so the next call tries again.
    if (!layout) layout = LoadgameUI::getInstance().loadWidgetByID(g_enum_n_ui_file_name_id::GOODS_INFO);
    if (!layout) return nullptr;
    return findWidget(layout, "canvas_icon", kGoodsFile);
}

} // namespace

engine::ui::WidgetPtr GoodsIconHandle(const std::shared_ptr<BaseGood>& good, Widget* parent,
                                      std::optional<long long> count, engine::Node* popupParent) {
    if (!good || !parent) return nullptr;
    engine::ui::WidgetPtr canvas = goodsIconCell();
    if (!canvas) return nullptr;

    // The cell belongs to the shared layout, so everything below must change the clone; a change
    // to the cell itself would show up in later icons.
    engine::ui::WidgetPtr icon = canvas->clone();
    parent->addChild(icon);
    icon->setVisible(true);

    const int kind = good->getType();
    const std::string picture = getResPathStringGoodsIconType(good->getRes());
    auto equip = findWidget<ImageView>(icon, "equip_icon", kGoodsFile);
    // A masked picture is a new sprite placed in icon_panel, so the layout's own image is hidden
    // to keep it from showing as well.
    if (isMasked(kind)) {
        equip->setVisible(false);
        engine::SpritePtr cut = getSpriteByMaskSprite(engine::Sprite::create(picture),
                                                      engine::Sprite::create(getResPathStringGoodsIconType("black_1")));
        cut->setAnchorPoint({0, 0});
        findWidget(icon, "icon_panel", kGoodsFile)->addChild(cut);
    } else {
        equip->loadTexture(picture);
    }

    auto badge = findWidget<ImageView>(icon, "fragment_icon", kGoodsFile);
    badge->setVisible(isMasked(kind));
    // A fragment keeps the badge picture from the layout; only a soul replaces it.
    if (kind == g_enum_n_good_type::SOUL) badge->loadTexture(getResPathStringGoodsIconType("soul"));

    // The frame file is the grade string plus a suffix: a grade string of "g" gives "g_1" for a
    // fragment or soul and "g_2" for other kinds.
    findWidget<ImageView>(icon, "frame_icon", kGoodsFile)
        ->loadTexture(getResPathStringGoodsIconType(good->getStringGrade() + (isMasked(kind) ? "_1" : "_2")));

    // The layout carries the count in num_icon_1 to num_icon_5, and they must agree: a count of 12
    // writes "12" into all five, no count hides all five.
    for (int i = 1; i <= kCountLabels; ++i) {
        auto label = findWidget<engine::ui::Text>(icon, "num_icon_" + std::to_string(i), kGoodsFile);
        if (count)
            label->setString(std::to_string(*count));
        else
            label->setVisible(false);
    }

    if (popupParent)
        openOnRelease(parent, popupParent, [good, count] {
            // The hook is looked up at each release, so one installed after the icon was built
            // still works. Without a hook the empty result makes openPopup return early.
            if (popupHooks().showGoodsInfo) return popupHooks().showGoodsInfo(good, count);
            engine::debugLog("goods icon: nothing shows the goods details yet");
            return PopupLayer{};
        });
    return icon;
}

engine::ui::WidgetPtr setHeadImage(const std::shared_ptr<BaseGenerals>& general, Widget* parent,
                                   engine::Node* popupParent) {
    if (!general || !parent) return nullptr;
    engine::ui::WidgetPtr head = LoadgameUI::getInstance().loadWidgetByID(g_enum_n_ui_file_name_id::HEADIMAGE);
    if (!head) return nullptr;
    findWidget<ImageView>(head, "frame_icon", kHeadFile)->loadTexture("res/icons/gradeBack/avatar_frame_1.png");
    const std::string face = getResPathStringHeroHead(general->getIconName());
    // Checked first so that a missing file leaves the layout's picture in place.
    if (engine::FileUtils::getInstance().isFileExist(face))
        findWidget<ImageView>(head, "equip_icon", kHeadFile)->loadTexture(face);
    parent->addChild(head);

    if (popupParent)
        openOnRelease(parent, popupParent, [general] {
            if (popupHooks().showGeneralsInfo) return popupHooks().showGeneralsInfo(general);
            engine::debugLog("head icon: nothing shows a general's details yet");
            return PopupLayer{};
        });
    return head;
}

engine::ui::WidgetPtr setCoinImage(engine::Node* parent, std::optional<long long> amount) {
    return currencyIcon(parent, amount, 1.2f, nullptr);
}

engine::ui::WidgetPtr setDiamondsImage(engine::Node* parent, std::optional<long long> amount) {
    return currencyIcon(parent, amount, 1.3f, "REWARD_TYPE_5.png");
}

// Changes the anchors of both sprites passed in and the mask's position, but leaves the sprite's
// position, so set that before the call. A sprite at (10, 5) starts 10 right of and 5 above the
// mask's lower left corner.
engine::SpritePtr getSpriteByMaskSprite(const engine::SpritePtr& sprite, const engine::SpritePtr& mask) {
    if (!sprite || !mask) return nullptr;
    sprite->setAnchorPoint({0, 0});
    mask->setAnchorPoint({0, 0});
    mask->setPosition(0, 0);
    return engine::MaskedSprite::create(*sprite, *mask);
}

void setSelectEffect(engine::Node* node) {
    if (!node) return;
    auto frame = engine::Sprite::create("icon_pitch_down_2.png");
    // With the anchor at the corner, the frame starts 11 units left of and below the node's origin
    // and so overhangs it. Each call adds another frame.
    frame->setPosition(-11, -11);
    frame->setAnchorPoint({0, 0});
    node->addChild(frame, 0, 1);
}
