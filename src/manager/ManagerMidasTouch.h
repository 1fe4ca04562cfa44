#pragma once
// The cash cow and stamina purchase manager. What the login load and the heartbeat use of it
// stands here; its records and screens come with the home hub.
#include <memory>

#include "engine/Json.h"

namespace engine::ui {
class Widget;
}

class ManagerMidasTouch {
public:
    ManagerMidasTouch() = default;
    virtual ~ManagerMidasTouch() = default;

    // The instance in g_managermidastouch, made on first use.
    static ManagerMidasTouch& getInstance();
    static void clear();

    // Takes the cash-cow and stamina-purchase counters from the reply's `cashCowInfo`; a reply without one changes
    // nothing.
    virtual void initData(const engine::Json& reply);
    // The player's VIP level.
    virtual int getVip() const { return 5; }
};

// Made by the login load; a logout keeps it (another account's login drops it).
extern std::unique_ptr<ManagerMidasTouch> g_managermidastouch;

// The stamina purchase offer, started by the given button; every way out of it lets the button's next press
// through again. Until the purchase itself is built, it only releases the button.
void BuyStamina(engine::ui::Widget* button);
