#pragma once
// The player-information popup: name, level, hero level cap and id, four
// buttons of features not open yet, the close button and the way to the
// settings, which open inside this popup's layer (closing it closes them).
#include <memory>
#include <string>

#include "engine/Node.h"
#include "util/Popup.h"

class ChangeInfo : public Popup {
public:
    static std::shared_ptr<ChangeInfo> create();
    // Builds the popup; the caller adds the layer at z-order 100, pops it in and hooks its backdrop.
    engine::NodePtr initUI();

    engine::ui::WidgetPtr getWidget() override { return widget_info.lock(); }
    std::string getPanelName() override;
    std::string getClosePanelName() override;

    // Weak: the popup's own handlers keep what they need, so nothing keeps the layer from closing.
    std::weak_ptr<engine::Node> layer;
    std::weak_ptr<engine::ui::Widget> widget_info;

private:
    void btnHandleInfo(const engine::ui::WidgetPtr& root, const engine::NodePtr& ownLayer);
};

// The popup made and opened on the parent (the running scene without one), as the home page's head icon does.
void showChangeInfo(engine::Node* parent = nullptr);
