#include "manager/ManagerMidasTouch.h"

#include "engine/Log.h"
#include "util/TouchGuard.h"

std::unique_ptr<ManagerMidasTouch> g_managermidastouch;

ManagerMidasTouch& ManagerMidasTouch::getInstance() {
    if (!g_managermidastouch) g_managermidastouch = std::make_unique<ManagerMidasTouch>();
    return *g_managermidastouch;
}

void ManagerMidasTouch::clear() {
    g_managermidastouch.reset();
}

void ManagerMidasTouch::initData(const engine::Json&) {}

void BuyStamina(engine::ui::Widget* button) {
    static bool told = false;
    if (!told) {
        told = true;
        engine::debugLog("BuyStamina: the stamina purchase is not built yet");
    }
    resetButtonTouchTime(button);
}
