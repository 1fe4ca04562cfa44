#pragma once
// The data of the two activity screens (sand battles and biographies): which
// mode, today's entry counts from the server, and the entries allowed a day.
#include "SceneData.h"
#include "ui/level/ActivityLimitInfo.h"

struct ActivitySceneData : SceneData {
    int mode = 0; // g_battle_mode: FORBIDDENAREA 1, BIOGRAPHIES 2
    ActivityLimitInfo limit;
    int limitCountNum = 0; // entries a day in each activity of the mode: 2 sand battles, 5 biographies
};
