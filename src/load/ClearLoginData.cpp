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

// The managers join the clean-up as the login load comes to create them. The
// player record itself stays: the next login overwrites it.
void clearLoginData() {
    SceneSequence::clear();
    g_scenesequence = nullptr;
    ManagerDropDuplicate::clear();
    ManagerFightConfig::clear();
    ManagerWeapon::clear();
    ManagerLevel::clear();
    ManagerDrop::clear();
    ManagerUserData::clear();
    ManagerDetailedActivities::clear();
    BaseDataActivities::clear();
}
