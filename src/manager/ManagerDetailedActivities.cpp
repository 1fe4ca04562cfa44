/*
 * Builds one shared object on first use, loading the activity monster lists and handing them to
 * the drop manager.
 */
#include "manager/ManagerDetailedActivities.h"

#include "GameGlobal.h"
#include "JsonConfig.h"
#include "manager/ManagerDropDuplicate.h"

std::unique_ptr<ManagerDetailedActivities> g_managerActivitiesData;

ManagerDetailedActivities& ManagerDetailedActivities::getInstance() {
    if (!g_managerActivitiesData) g_managerActivitiesData = std::make_unique<ManagerDetailedActivities>();
    return *g_managerActivitiesData;
}

// References from getInstance dangle after this; the next getInstance call loads the lists again.
void ManagerDetailedActivities::clear() {
    g_managerActivitiesData.reset();
}

ManagerDetailedActivities::ManagerDetailedActivities() {
    // Entries that are not arrays are skipped, so later positions shift down.
    for (engine::Json& list : getJsonArrayData(g_enum_n_json_file_name_id::ACTIVITIES_MONSTER))
        if (list.is_array()) t_json_battle_monsters.push_back(std::move(list));
    ManagerDropDuplicate::getInstance().initDrop(t_json_battle_monsters);
}
