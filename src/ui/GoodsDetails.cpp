/*
 * Fills the goods pop-up from one good and hands back its layer. showGoodsInfo loads the layout,
 * writes the texts and icon into it, and puts the widget on a new layer that the caller still has
 * to add to a scene. The two panel-name methods work on the widget that call leaves in
 * widget_info.
 */
#include "ui/GoodsDetails.h"

#include <string>

#include "GameGlobal.h"
#include "LoadgameUI.h"
#include "base/BaseGood.h"
#include "engine/Scene.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/Text.h"
#include "manager/ManagerGood.h"
#include "util/IconFunctions.h"

namespace {
using engine::ui::findWidget;
using engine::ui::Text;

constexpr const char* kFile = "sign_in_click_details_2.json";
constexpr const char* kPanel = "sign_in_click_details_bj";
constexpr const char* kBackdrop = "Panel_12";
} // namespace

std::shared_ptr<GoodsDetails> GoodsDetails::create() {
    return std::make_shared<GoodsDetails>();
}

// A null good still gives a complete pop-up: no icon, empty name and description, held count 0,
// sell price -1 and level limit 0. Each call replaces the layer and widget kept from the one
// before.
engine::NodePtr GoodsDetails::showGoodsInfo(const std::shared_ptr<BaseGood>& good, std::optional<long long> count) {
    baseGood = good;
    goodsNum = count;
    layer = engine::Layer::create();
    widget_info = LoadgameUI::getInstance().loadWidgetByID(g_enum_n_ui_file_name_id::GOODSDETAILS);
    if (!widget_info) widget_info = engine::ui::Widget::create();
    findWidget<engine::ui::ImageView>(widget_info, kPanel, kFile)->setScale9Enabled(true);

    // A count of 0 draws no number, like none; the icon itself opens nothing.
    const std::optional<long long> shown = count && *count != 0 ? count : std::nullopt;
    if (good) GoodsIconHandle(good, findWidget(widget_info, "zhuangbei", kFile).get(), shown);

    findWidget<Text>(widget_info, "name", kFile)->setString(good ? good->getName() : "");
    findWidget<Text>(widget_info, "wenbenmiaoshu", kFile)->setString(good ? good->getInfo() : "");
    const int held = good && g_managergood ? g_managergood->getHoldBaseGoogNumById(good->getId()) : 0;
    findWidget<Text>(widget_info, "number", kFile)->setString(std::to_string(held));
    findWidget<Text>(widget_info, "REWARD_TYPE_2_number", kFile)
        ->setString(std::to_string(good ? good->getSellPrice() : -1));
    findWidget<Text>(widget_info, "Lv", kFile)->setString(std::to_string(good ? good->getLevelLimit() : 0));

    // Gone at the first touch on it, already on touch-down.
    std::weak_ptr<engine::Node> weakLayer = layer;
    // The listener belongs to a widget inside the layer, so it holds the layer weakly. A shared
    // pointer here would make the layer keep itself alive.
    auto close = findWidget(widget_info, "close", kFile);
    close->addTouchEventListener([weakLayer](engine::ui::Widget*, engine::TouchPhase) {
        if (auto l = weakLayer.lock()) removeUILayer(l);
    });

    layer->addChild(widget_info, 0, 0);
    return layer;
}

std::string GoodsDetails::getPanelName() {
    return kPanel;
}

// Asking for the name also changes the widget, so it has to come after showGoodsInfo; before that
// it returns the name alone.
std::string GoodsDetails::getClosePanelName() {
    // A tap on the panel itself does not close the pop-up.
    if (widget_info) findWidget(widget_info, kPanel, kFile)->setTouchEnabled(true);
    return kBackdrop;
}
