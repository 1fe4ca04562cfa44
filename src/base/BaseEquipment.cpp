/*
 * Turns slot numbers that start at 1 into positions that start at 0, both for the goods a grade
 * needs and for the slot states.
 */
#include "base/BaseEquipment.h"

void BaseEquipment::addNeedEquipmentId(int grade, int goodId) {
    // The order of calls decides the slot: the third id appended for a grade belongs to slot 3.
    n_need_equipment_id[grade].push_back(goodId);
}

int BaseEquipment::getNeedEquipmentId(int grade, int slot) const {
    auto it = n_need_equipment_id.find(grade);
    if (it == n_need_equipment_id.end() || slot < 1 || slot > int(it->second.size())) return 0;
    return it->second[size_t(slot - 1)];
}

void BaseEquipment::setEquipmentState(int slot, int state) {
    if (slot < 1 || slot > int(t_equipment_state.size())) return;
    t_equipment_state[size_t(slot - 1)] = state;
}

int BaseEquipment::getEquipmentState(int slot) const {
    if (slot < 1 || slot > int(t_equipment_state.size())) return 0;
    return t_equipment_state[size_t(slot - 1)];
}
