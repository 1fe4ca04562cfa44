#pragma once
// The garrison's rules pop-up: four lines on who may be hired and how, in a
// scroll area that scrolls when they do not fit.
#include <memory>
#include <string>

#include "engine/Node.h"
#include "engine/ui/Widget.h"
#include "util/Popup.h"

class GuardLayer : public Popup {
public:
    static std::shared_ptr<GuardLayer> create();
    // Builds the pop-up and returns its layer.
    engine::NodePtr initUI();

    engine::ui::WidgetPtr getWidget() override { return widget_info; }
    std::string getPanelName() override;
    std::string getClosePanelName() override;

    // The rules, one line each.
    static std::string rulesText();

    engine::ui::WidgetPtr widget_info;
};
