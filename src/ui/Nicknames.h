#pragma once
// The nickname pop-up of the UC registration: a suggested name, a button for
// another suggestion from the server, and a confirm that hands the chosen name on.
#include <functional>
#include <memory>
#include <string>

#include "engine/Node.h"
#include "engine/ui/Widget.h"
#include "util/Popup.h"

class Nicknames : public Popup, public std::enable_shared_from_this<Nicknames> {
public:
    static std::shared_ptr<Nicknames> create();
    // The pop-up's layer, showing the default nickname; confirm gets the chosen one (no check: an empty one too).
    // The layer keeps this object alive until it is removed.
    engine::NodePtr initUI(const std::string& defaultNick, std::function<void(const std::string&)> confirm);
    // Shows the nickname in the field and makes it the chosen one.
    void setName(const std::string& nick);
    const std::string& getName() const { return s_name; }

    engine::ui::WidgetPtr getWidget() override { return widget_; }
    std::string getPanelName() override { return "confirm_the_nickname_bj"; }
    std::string getClosePanelName() override;

private:
    Nicknames() = default;
    void requestName();

    std::weak_ptr<engine::Node> layer_;
    engine::ui::WidgetPtr widget_;
    std::string s_name;
    std::function<void(const std::string&)> confirm_;
};
