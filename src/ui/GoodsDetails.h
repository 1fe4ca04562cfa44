#pragma once
// The goods details pop-up: one good's name, icon, held count, sell price,
// level limit and description, over any screen. Every goods icon that has a
// pop-up parent opens it, and so do the battle result's reward icons.
#include <memory>
#include <optional>
#include <string>

#include "engine/Node.h"
#include "engine/ui/Widget.h"
#include "util/Popup.h"

class BaseGood;

class GoodsDetails : public Popup {
public:
    static std::shared_ptr<GoodsDetails> create();

    // Builds the pop-up and returns its layer. The count is drawn on the icon; none (or 0) draws no number.
    // "number" shows what the inventory holds of the good, whatever count is given.
    engine::NodePtr showGoodsInfo(const std::shared_ptr<BaseGood>& good, std::optional<long long> count);

    engine::ui::WidgetPtr getWidget() override { return widget_info; }
    std::string getPanelName() override;
    std::string getClosePanelName() override;

    engine::NodePtr layer;
    engine::ui::WidgetPtr widget_info;
    std::shared_ptr<BaseGood> baseGood;
    std::optional<long long> goodsNum;
};
