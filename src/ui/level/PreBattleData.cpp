#include "ui/level/PreBattleData.h"

#include "util/ValueFunctions.h"

long long PreBattleData::battleId() const {
    return initJsonField<long long>(tBattle, "id", 0);
}
