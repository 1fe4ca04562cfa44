/*
 * Reads the battle's id from its row, 0 when absent, and gives a screen the very table it was
 * opened with, or a fresh one.
 */
#include "ui/level/PreBattleData.h"

#include "engine/Log.h"
#include "util/ValueFunctions.h"

long long PreBattleData::battleId() const {
    return initJsonField<long long>(tBattle, "id", 0);
}

std::shared_ptr<PreBattleData> PreBattleData::ofScene(const SceneValue& value, const char* screen) {
    if (auto table = value.as<PreBattleData>()) return table;
    engine::logInfo("%s: opened without a battle choice; an empty one stands in", screen);
    return std::make_shared<PreBattleData>();
}
