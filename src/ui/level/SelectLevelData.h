#pragma once
// The data of the chapter map: which difficulty it opens in. No data, or
// bElite false, opens the normal campaign.
#include "SceneData.h"

struct SelectLevelData : SceneData {
    bool bElite = false;
};
