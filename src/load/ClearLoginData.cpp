#include "load/ClearLoginData.h"

#include "SceneSequence.h"
#include "manager/ManagerFightConfig.h"
#include "manager/ManagerWeapon.h"

// The managers join the clean-up as the login load comes to create them.
void clearLoginData() {
    SceneSequence::clear();
    ManagerFightConfig::clear();
    ManagerWeapon::clear();
    g_scenesequence = nullptr;
}
