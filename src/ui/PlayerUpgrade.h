#pragma once
// The player's level-up pop-up: level, stamina, stamina cap and hero level cap
// before and after the rise, and up to three lines on what the new level
// opens. The values after the rise are the record's at the moment it is built.
#include <memory>
#include <string>

#include "engine/Node.h"
#include "manager/LevelUpPopupData.h"
#include "util/Popup.h"

class PlayerUpgrade : public Popup {
public:
    static std::shared_ptr<PlayerUpgrade> create();

    void init(const LevelUpPopupData& data);
    engine::NodePtr getLayer() const { return layer; }

    engine::ui::WidgetPtr getWidget() override { return widget_info; }
    std::string getPanelName() override;
    // Makes the panel take its own touches, so that only the backdrop closes the pop-up.
    std::string getClosePanelName() override;

    engine::NodePtr layer;
    engine::ui::WidgetPtr widget_info;
};

// The pop-up made, filled, added to the parent (the running scene without one) at the pop-up
// layer's z-order and opened: the player data's way of showing a rise.
void showPlayerUpgrade(const LevelUpPopupData& data, engine::Node* parent);
