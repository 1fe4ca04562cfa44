#include "LoadGameData.h"

#include "JsonConfig.h"
#include "engine/Log.h"

// The enemy effect table stands with the configuration tables in res/json, which the
// search paths reach; the other two keep the paths the resource tree gives them.
engine::Json LoadGameData::getEnemyDefAndHurEftTable() { return readDataFile("enemydefandhureft.json", JsonShape::Object); }

engine::Json LoadGameData::getAllScenes() {
    engine::debugLog("LoadGameData.getAllScenes enter");
    return readDataFile("res/battleground/battleScene.json", JsonShape::Object);
}

engine::Json LoadGameData::getDataConfig() {
    engine::debugLog("LoadGameData.getDataConfig enter");
    return readDataFile("data_config.json", JsonShape::Object);
}
