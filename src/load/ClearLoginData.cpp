#include "load/ClearLoginData.h"

#include "SceneSequence.h"
#include "base/BaseDataActivities.h"
#include "dialog/DialogButton.h"
#include "dialog/DialogTip.h"
#include "manager/ManagerDetailedActivities.h"
#include "manager/ManagerDrop.h"
#include "manager/ManagerDropDuplicate.h"
#include "manager/ManagerFightConfig.h"
#include "manager/ManagerGood.h"
#include "manager/ManagerHeartBeat.h"
#include "manager/ManagerLevel.h"
#include "manager/ManagerMonster.h"
#include "manager/ManagerSacred.h"
#include "manager/ManagerUserData.h"
#include "manager/ManagerWeapon.h"

namespace {
// Calls the object's clear when the object is set.
template <class Global, class Clear> void clear(const Global& object, Clear&& objectClear) {
    if (object) objectClear();
}
} // namespace

// What the login load built goes, each manager made anew by the next login. The tutorial, mail,
// tasks, achievements, cash cow, battle buffs and the player record stay for the next login to refill.
void clearLoginData() {
    // 1. The managers' own clears, in this order (the activity drops twice, as they always were).
    clear(g_scenesequence, [] { SceneSequence::clear(); });
    clear(g_managerdropduplicate, [] { ManagerDropDuplicate::clear(); });
    clear(g_managerfinghtconfig, [] { ManagerFightConfig::clear(); });
    clear(g_managerweapon, [] { ManagerWeapon::clear(); });
    clear(g_managermonster, [] { ManagerMonster::clear(); });
    clear(g_managergood, [] { ManagerGood::clear(); });
    clear(g_managerlevel, [] { ManagerLevel::clear(); });
    clear(g_managerdrop, [] { ManagerDrop::clear(); });
    clear(g_manageruserdata, [] { ManagerUserData::clear(); });
    clear(g_managersacred, [] { ManagerSacred::clear(); });
    clear(g_managerdropduplicate, [] { ManagerDropDuplicate::clear(); });
    clear(g_dialogtip, [] { g_dialogtip->clear(); });
    clear(g_dialogbutton, [] { g_dialogbutton->clear(); });
    clear(g_managerActivitiesData, [] { ManagerDetailedActivities::clear(); });
    clear(g_managerBaseActivitiesData, [] { BaseDataActivities::clear(); });
    clear(g_managerheartbeat, [] { ManagerHeartBeat::clear(); });

    // 2. The globals.
    g_scenesequence = nullptr;
    g_managerfinghtconfig.reset();
    g_managerweapon.reset();
    g_managermonster.reset();
    g_managergood.reset();
    g_managerlevel.reset();
    g_managerdrop.reset();
    g_manageruserdata.reset();
    g_managersacred.reset();
    g_managerdropduplicate.reset();
    g_managerActivitiesData.reset();
    g_managerBaseActivitiesData.reset();
    g_managerheartbeat.reset();
}
