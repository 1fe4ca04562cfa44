#pragma once
// The six equipment slots of a hero: the good each grade needs in each slot, and
// each slot's state at the hero's current grade.
#include <array>
#include <map>
#include <vector>

#include "base/EnumValues.h"

// The state of one slot at the hero's current grade.
namespace g_enum_n_weapon_equipment_state {
enum : int {
    LEVEL_NO_ENOUGH = 1,
    CAN_EQUIPMENT = 2,
    ALREADY_EQUIPMENT = 3,
    EMPTY_EQUIPMENT = 4,
    NOT_EQUIPMENT = 5,
    SYNTHESIS = 6,
};
inline constexpr std::array<int, 6> kValues = {1, 2, 3, 4, 5, 6};
} // namespace g_enum_n_weapon_equipment_state

class BaseEquipment {
public:
    // Appends the good id to the grade's slot list (called six times a grade, slots in order).
    void addNeedEquipmentId(int grade, int goodId);
    // The good the slot needs at the grade; 0 when it needs nothing, and for a
    // grade or slot the configuration gave nothing for.
    int getNeedEquipmentId(int grade, int slot) const;
    // Slots outside 1..6 are ignored; their state reads 0.
    void setEquipmentState(int slot, int state);
    int getEquipmentState(int slot) const;

    // grade -> the ids of slots 1..6 in order.
    std::map<int, std::vector<int>> n_need_equipment_id;
    static constexpr int kNot = g_enum_n_weapon_equipment_state::NOT_EQUIPMENT;
    std::array<int, 6> t_equipment_state = {kNot, kNot, kNot, kNot, kNot, kNot};
};
