#include "manager/ManagerMidasTouch.h"

std::unique_ptr<ManagerMidasTouch> g_managermidastouch;

ManagerMidasTouch& ManagerMidasTouch::getInstance() {
    if (!g_managermidastouch) g_managermidastouch = std::make_unique<ManagerMidasTouch>();
    return *g_managermidastouch;
}

void ManagerMidasTouch::clear() {
    g_managermidastouch.reset();
}

void ManagerMidasTouch::initData(const engine::Json&) {}
