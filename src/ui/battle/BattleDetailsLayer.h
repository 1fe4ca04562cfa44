#pragma once
// The score details pop-up of the result scene: the battle's time, the score
// parts, the revives with their minus sign, and the total (0 when it is 0 or less).
#include <memory>

#include "engine/Node.h"
#include "scene/BattleSettlement.h"
#include "util/Popup.h"

class BattleDetailsLayer : public Popup, public std::enable_shared_from_this<BattleDetailsLayer> {
public:
    static std::shared_ptr<BattleDetailsLayer> create();
    // Fills the labels and returns the pop-up's layer.
    engine::NodePtr initUI(const BattleDelailed& details);

    engine::ui::WidgetPtr getWidget() override { return widget; }
    std::string getPanelName() override { return "bg"; }
    // The panel takes touches, so that only a touch outside it closes the pop-up.
    std::string getClosePanelName() override;

    engine::NodePtr layer;
    engine::ui::WidgetPtr widget;
};
