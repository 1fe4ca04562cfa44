#include "manager/ManagerAchievement.h"

std::unique_ptr<ManagerAchievement> g_managerachievement;

ManagerAchievement& ManagerAchievement::getInstance() {
    if (!g_managerachievement) g_managerachievement = std::make_unique<ManagerAchievement>();
    return *g_managerachievement;
}

void ManagerAchievement::clear() {
    g_managerachievement.reset();
}

void ManagerAchievement::initData(const engine::Json&) {}

bool ManagerAchievement::isFinish() const {
    return false;
}
