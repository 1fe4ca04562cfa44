#include "manager/ManagerMail.h"

std::unique_ptr<ManagerMail> g_managermail;

ManagerMail& ManagerMail::getInstance() {
    if (!g_managermail) g_managermail = std::make_unique<ManagerMail>();
    return *g_managermail;
}

void ManagerMail::clear() {
    g_managermail.reset();
}

void ManagerMail::initData(const engine::Json&) {}
