#include "load/ClearLoginData.h"

#include "SceneSequence.h"
#include "base/BaseDataActivities.h"
#include "manager/ManagerDetailedActivities.h"
#include "manager/ManagerDrop.h"
#include "manager/ManagerDropDuplicate.h"
#include "manager/ManagerFightConfig.h"
#include "manager/ManagerLevel.h"
#include "manager/ManagerUserData.h"
#include "manager/ManagerWeapon.h"

// The managers join here as the load creates them. The player record itself
// stays: the next login overwrites it.
void clearLoginData() {
    SceneSequence::clear();
    ManagerFightConfig::clear();
    ManagerWeapon::clear();
    g_scenesequence = nullptr;
    ManagerDropDuplicate::clear();
    ManagerLevel::clear();
    ManagerDrop::clear();
    ManagerUserData::clear();
    ManagerDetailedActivities::clear();
    BaseDataActivities::clear();
}
