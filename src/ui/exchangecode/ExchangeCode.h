#pragma once
// The redeem-code popup, over the settings: a text field, cancel and confirm.
// Confirm sends the code as typed once it is twelve bytes long; an accepted
// code replaces this popup with the award popup inside the settings layer. The
// award is granted when the server accepts, whether or not the popups are
// still up.
#include <ctime>
#include <memory>
#include <string>

#include "engine/Json.h"
#include "engine/Node.h"
#include "util/Popup.h"

class Options;

class ExchangeCode : public Popup, public std::enable_shared_from_this<ExchangeCode> {
public:
    static constexpr std::size_t kCodeBytes = 12;

    static std::shared_ptr<ExchangeCode> create();
    // Builds the popup for the settings popup that hosts it (kept in `options`).
    engine::NodePtr initUI(const std::shared_ptr<Options>& settings);

    engine::ui::WidgetPtr getWidget() override { return widget_info.lock(); }
    std::string getPanelName() override;
    std::string getClosePanelName() override;

    std::shared_ptr<Options> options;
    std::weak_ptr<engine::Node> layer;
    std::weak_ptr<engine::ui::Widget> widget_info;
    // The field as its last event left it; nothing until it has raised one.
    bool b_field_event = false;
    std::string s_code;
    std::size_t n_code_length = 0;
    std::clock_t n_attach_time = 0;

private:
    void confirm(engine::ui::Widget* button);
    void onAccepted(const engine::Json& reply);
};
