#include "manager/ManagerAchievement.h"

std::unique_ptr<ManagerAchievement> g_managerachievement;

bool ManagerAchievement::isFinish() const {
    return false;
}
