#pragma once
// The settings popup, over the player information: six switches that only
// answer that the feature is not open, the close button and the way to the
// redeem-code popup, which opens inside this popup's layer, as does the award
// popup that replaces it.
#include <memory>
#include <string>

#include "engine/Node.h"
#include "util/Popup.h"

class Options : public Popup, public std::enable_shared_from_this<Options> {
public:
    static std::shared_ptr<Options> create();
    engine::NodePtr initUI();

    // Adds a layer to the settings layer at z-order 100 / removes it at once.
    void pushFunctionLayer(const engine::NodePtr& child);
    void popFunctionLayer(const engine::NodePtr& child);
    // The settings layer is still up (in a parent).
    bool isShown() const;

    engine::ui::WidgetPtr getWidget() override { return widget_info.lock(); }
    std::string getPanelName() override;
    std::string getClosePanelName() override;

    // Weak: the redeem-code button keeps this object, so it must not keep its own layer.
    std::weak_ptr<engine::Node> layer;
    std::weak_ptr<engine::ui::Widget> widget_info;

private:
    void btnHandleInfo(const engine::ui::WidgetPtr& root);
};
