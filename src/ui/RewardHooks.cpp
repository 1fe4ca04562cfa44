/*
 * Assigns functions to the hooks of the stores and bars, so that code can reach the pop-ups and
 * managers without including them.
 */
#include "ui/RewardHooks.h"

#include "manager/ManagerAchievement.h"
#include "manager/ManagerFightConfig.h"
#include "manager/ManagerTask.h"
#include "manager/ManagerWeapon.h"
#include "manager/UserDataHooks.h"
#include "ui/PhysicalInfo.h"
#include "ui/PlayerUpgrade.h"
#include "util/PopupHooks.h"

void installRewardHooks() {
    // The PhysicalInfo object ends with this call; the returned layer goes on counting, since its
    // schedule needs only the label.
    popupHooks().createPhysicalInfo = [] { return PhysicalInfo::create()->initUI(); };
    userDataHooks().showPlayerUpgrade = showPlayerUpgrade;
    // The stores outlive a logout; what reaches them goes through their globals.
    auto updateAchievements = [] {
        if (g_managerachievement) g_managerachievement->update();
    };
    userDataHooks().updateAchievement = updateAchievements;
    ManagerWeapon::setAchievementUpdater(updateAchievements);
    ManagerFightConfig::setGarrisonTaskCounter([] {
        // A garrison reported while no task manager exists is not counted.
        if (g_managertask) g_managertask->addTaskValueByType(g_enum_n_finish_task_type::GARRISON);
    });
}
