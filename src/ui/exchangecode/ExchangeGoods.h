#pragma once
// The award popup of an accepted redeem code: a grid of what the code gave,
// the goods first, then gold and premium currency, two cells a row, which it
// grants as it builds them.
#include <memory>
#include <string>

#include "engine/Json.h"
#include "engine/Node.h"
#include "util/Popup.h"

namespace g_enum_exchange_goods_type {
enum : int { GOLD = 1, MONEY = 2, BASEGOOD = 3 };
} // namespace g_enum_exchange_goods_type

class ExchangeGoods : public Popup {
public:
    static constexpr float kGridWidth = 424;
    static constexpr float kRowHeight = 90;
    static constexpr float kColumnStep = 220;
    static constexpr float kMargin = 20;

    static std::shared_ptr<ExchangeGoods> create();
    // Builds the grid from the reply's `award` and grants it; the caller adds the layer at z-order 100.
    engine::NodePtr initUI(const engine::Json& reply);
    // The grant alone, for an accepted code whose popups have gone.
    static void receiveAward(const engine::Json& reply);

    engine::ui::WidgetPtr getWidget() override { return widget_info; }
    std::string getPanelName() override;
    std::string getClosePanelName() override;

    engine::NodePtr layer;
    engine::ui::WidgetPtr widget_info;
};
