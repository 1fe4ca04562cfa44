#include "load/ClearLoginData.h"

#include "SceneSequence.h"
#include "base/BaseDataActivities.h"
#include "manager/ManagerDetailedActivities.h"
#include "manager/ManagerDrop.h"
#include "manager/ManagerDropDuplicate.h"
#include "manager/ManagerLevel.h"
#include "manager/ManagerUserData.h"

// The managers join here as the load creates them. The player record itself
// stays: the next login overwrites it.
void clearLoginData() {
    SceneSequence::clear();
    g_scenesequence = nullptr;
    ManagerDropDuplicate::clear();
    ManagerLevel::clear();
    ManagerDrop::clear();
    ManagerUserData::clear();
    ManagerDetailedActivities::clear();
    BaseDataActivities::clear();
}
