/*
 * Reads the stage id from the stage's row; 0 without one.
 */
#include "ui/level/CampaignBattleListData.h"

#include "util/ValueFunctions.h"

long long CampaignBattleListData::stageId() const {
    return initJsonField<long long>(tStage, "id", 0);
}
