/*
 * Fills a dragon boss from one table row: fillCombatData takes the part shared with ordinary
 * monsters, then the encounter's own columns follow. A column that is missing leaves an empty text
 * or 0, replacing earlier values.
 */
#include "base/BaseSacred.h"

#include "util/ValueFunctions.h"

void BaseSacred::initWithConfig(const engine::Json& row) {
    fillCombatData(row);
    task_name = initJsonField(row, "task_name", "");
    task_info = initJsonField(row, "task_info", "");
    task_icon = initJsonField(row, "task_icon", "");
    task_scene = initJsonField(row, "task_scene", "");
    entry_mode = initJsonField(row, "entry_mode", "");
    stamina = initJsonField<double>(row, "stamina", 0);
    round = initJsonField<int>(row, "round", 0);
    player_exp = initJsonField<double>(row, "player_exp", 0);
    n_type = initJsonField(row, "res_type", "");
    hero_exp = initJsonField<double>(row, "hero_exp", 0);
    gold_award = initJsonField<double>(row, "gold_award", 0);
}
