/*
 * Puts one battle's figures into a loaded layout and returns it on a layer of its own, which the
 * caller adds to a scene and passes to closeLayer together with the pop-up. initUI has to run
 * first, since the other methods work on the widget it loads. The back button hides and removes
 * the layer by itself.
 */
#include "ui/battle/BattleDetailsLayer.h"

#include <string>

#include "GameGlobal.h"
#include "LoadgameUI.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/Text.h"
#include "util/KitSound.h"

namespace {
using engine::ui::findWidget;
constexpr const char* kFile = "result_detail_1.json";

void setNumber(const engine::ui::WidgetPtr& root, const char* name, long long value) {
    findWidget<engine::ui::Text>(root, name, kFile)->setString(std::to_string(value));
}
} // namespace

std::shared_ptr<BattleDetailsLayer> BattleDetailsLayer::create() { return std::make_shared<BattleDetailsLayer>(); }

// Asking for the name has a side effect: it turns touches on for "bg". Before initUI there is no
// widget, so the name comes back without that effect.
std::string BattleDetailsLayer::getClosePanelName() {
    if (widget) findWidget(widget, "bg", kFile)->setTouchEnabled(true);
    return "Panel_14";
}

engine::NodePtr BattleDetailsLayer::initUI(const BattleDelailed& d) {
    layer = engine::Layer::create();
    widget = LoadgameUI::getInstance().loadWidgetByID(g_enum_n_ui_file_name_id::RESULT_DETAIL);
    if (!widget) widget = engine::ui::Widget::create();
    layer->addChild(widget);

    setNumber(widget, "clear_time", d.useTime);
    setNumber(widget, "time_score", d.timeReward);
    setNumber(widget, "no_damage_score", d.noHurtReward);
    setNumber(widget, "combo_highest", d.maxCombo);
    setNumber(widget, "combo_score", d.maxComboReward);
    setNumber(widget, "parry_total", d.maxRipose);
    setNumber(widget, "parry_score", d.maxRiposeReward);
    setNumber(widget, "total_score", d.totalScord > 0 ? d.totalScord : 0);
    setNumber(widget, "parry_total_fuhuo", d.resurrectionTimes);
    setNumber(widget, "parry_score_fuhuo", d.resurrectionScore);
    // Without a revive the sign is hidden, so a score of 0 does not read as a deduction.
    findWidget(widget, "jianhao", kFile)->setVisible(d.resurrectionTimes > 0);
    findWidget(widget, "highscore_update", kFile)->setVisible(false);

    // The button holds the layer weakly: the layer holds the button.
    std::weak_ptr<engine::Node> weakLayer = layer;
    findWidget<engine::ui::Button>(widget, "back_bt", kFile)
        ->addTouchEventListener([weakLayer](engine::ui::Widget*, engine::TouchPhase phase) {
            if (phase != engine::TouchPhase::Ended) return;
            // The locked pointer keeps the layer alive until the handler returns, even if
            // removeUILayer drops its last other owner.
            auto shown = weakLayer.lock();
            if (!shown) return;
            playKitEffect("ui");
            shown->setVisible(false);
            removeUILayer(shown);
        });
    return layer;
}
