/*
 * Builds a pop-up that shows a fixed list of rules in a scroll area. initUI loads the widget tree
 * into widget_info, fits the text and the scroll area to each other and returns the layer for the
 * caller to show. The two name getters tell the pop-up's user which widget is the panel and which
 * the backdrop, and the closing one also prepares the panel for touches.
 */
#include "ui/hero/GuardLayer.h"

#include <algorithm>

#include "GameGlobal.h"
#include "LoadgameUI.h"
#include "engine/Scene.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "util/KitSound.h"

namespace {
using engine::ui::findWidget;

constexpr const char* kFile = "employment_popup.json";
constexpr const char* kPanel = "upgrade_bg";
constexpr const char* kBackdrop = "Panel_12";
constexpr const char* kRules[] = {
    "1、任何武将可以派往镇守营地,但不是所有武将都会被雇佣.",
    "2、雇佣武将与本战队的同名武将不能同时上场.",
    "3、每场战斗值可以助阵一名武将,无论胜负,佣金不退还.",
    "4、镇守武将可参与战役,黄沙百战,Velmora列传的战斗.",
};
} // namespace

std::shared_ptr<GuardLayer> GuardLayer::create() {
    return std::make_shared<GuardLayer>();
}

std::string GuardLayer::rulesText() {
    std::string text;
    for (const char* line : kRules) {
        if (!text.empty()) text += "\n";
        text += line;
    }
    return text;
}

engine::NodePtr GuardLayer::initUI() {
    engine::LayerPtr layer = engine::Layer::create();
    widget_info = LoadgameUI::getInstance().loadWidgetByID(g_enum_n_ui_file_name_id::GUARD_INSTRUCTIONS);
    // An empty widget stands in when the layout fails to load, so that widget_info is not null
    // from here on.
    if (!widget_info) widget_info = engine::ui::Widget::create();
    layer->addChild(widget_info);
    findWidget<engine::ui::ImageView>(widget_info, kPanel, kFile)->setScale9Enabled(true);

    // The text as tall as it runs, at the top of its scroll area, which scrolls when it is taller.
    auto area = findWidget<engine::ui::ScrollView>(widget_info, "gundongceng", kFile);
    auto text = findWidget<engine::ui::Text>(widget_info, "wenzishuoming", kFile);
    const engine::Size areaSize = area->getContentSize();
    text->setAnchorPoint({0, 1});
    text->setString(rulesText());
    // The width must be fixed before the text is measured: it decides where lines wrap, and so the
    // height read next.
    text->setTextAreaSize({areaSize.width, 0});
    const engine::Size textSize = {areaSize.width, text->getTextSize().height};
    text->setContentSize(textSize);
    area->setInnerContainerSize(textSize);
    // The anchor is the top left corner, so y is the text's top edge. With an area 300 high, a
    // text of 200 hangs from 300 and one of 500 from 500.
    text->setPosition(0, std::max(textSize.height, areaSize.height));

    // The button belongs to the layer's own tree; a strong pointer in its listener would keep the
    // layer alive in a cycle.
    std::weak_ptr<engine::Node> weakLayer = layer;
    findWidget(widget_info, "no_button_bg", kFile)
        ->addTouchEventListener([weakLayer](engine::ui::Widget*, engine::TouchPhase phase) {
            if (phase != engine::TouchPhase::Ended) return;
            playKitEffect("ui");
            setLayerRemove(weakLayer.lock());
        });
    return layer;
}

std::string GuardLayer::getPanelName() {
    return kPanel;
}

std::string GuardLayer::getClosePanelName() {
    // Touch is switched on so that a tap on the panel stops there instead of reaching the
    // backdrop. Before initUI there is no widget and only the name is returned.
    if (widget_info) findWidget(widget_info, kPanel, kFile)->setTouchEnabled(true);
    return kBackdrop;
}
