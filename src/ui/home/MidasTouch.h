#pragma once
// The cash cow's popup (one use, or a run of uses at once, turning premium
// currency into gold) and its run confirmation. Both are opened on a host
// screen that adds popup layers to its scene; the day's counters and the price
// tables are the cash-cow manager's.
#include <memory>
#include <string>

#include "engine/Json.h"
#include "engine/Node.h"
#include "engine/ui/Widget.h"
#include "util/Popup.h"

// A screen that shows popups over itself (the home page, the mall).
class FunctionLayerHost {
public:
    virtual ~FunctionLayerHost() = default;
    virtual void pushFunctionLayer(const engine::NodePtr& layer) = 0;
};

class MidasTouch : public Popup, public std::enable_shared_from_this<MidasTouch> {
public:
    static std::shared_ptr<MidasTouch> create();
    // Builds the popup for the host and gives its layer.
    engine::NodePtr showInfo(const std::shared_ptr<FunctionLayerHost>& host);
    // Redraws the counters and prices; a history (a reply's `info`) adds its rows, and plays the critical
    // animation when it is one use with a multiplier.
    void updateInfo(const engine::Json* history = nullptr);

    engine::ui::WidgetPtr getWidget() override { return widget; }
    std::string getPanelName() override { return "sign_in_click_details_bj"; }
    std::string getClosePanelName() override;

    // Opens the popup on the host: pushed, popped in, closed by its backdrop.
    static void open(const std::shared_ptr<FunctionLayerHost>& host, bool popIn = true);
    // Sends one use (type 0) or a run (type 1); the button, if any, is held until the reply.
    static void sendCashCow(int type, const std::weak_ptr<MidasTouch>& shown, engine::ui::Widget* button);
    // An accepted CASHCOW reply: totals, counters, and the popup's redraw while it is shown.
    static void applyCashCowReply(const engine::Json& reply, const std::weak_ptr<MidasTouch>& shown);

    std::shared_ptr<FunctionLayerHost> host() const { return host_.lock(); }
    bool isShown() const;

private:
    void wire();
    void onSingle(engine::ui::Widget* button, bool fromRunPanel);
    void playCritical(long long multiple, long long gold);

    std::weak_ptr<FunctionLayerHost> host_;
    std::weak_ptr<engine::Node> layer_;
    engine::ui::WidgetPtr widget;
    engine::ui::WidgetPtr rowTemplate_;
};

class ManyMidasTouch : public Popup, public std::enable_shared_from_this<ManyMidasTouch> {
public:
    static std::shared_ptr<ManyMidasTouch> create();
    // The run's length, price and gold for the popup that opened it (held weakly).
    engine::NodePtr showInfo(const std::shared_ptr<MidasTouch>& opener);

    engine::ui::WidgetPtr getWidget() override { return widget; }
    std::string getPanelName() override { return "sign_in_click_details_bj2"; }
    std::string getClosePanelName() override;

private:
    std::weak_ptr<MidasTouch> opener_;
    std::weak_ptr<engine::Node> layer_;
    engine::ui::WidgetPtr widget;
};

// Fills the home page's cash-cow hook.
void installMidasTouchHooks();
