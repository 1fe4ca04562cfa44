/*
 * Converts colour and supply-kind texts to the 1-based numbers a good stores, and bounds the
 * counts and positions its setters accept.
 */
#include "base/BaseGood.h"

#include <algorithm>
#include <limits>

#include "GameGlobal.h"

int goodGradeOfText(std::string_view text) {
    const auto& names = g_enum_n_good_grade::kNames;
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == text) return int(i) + 1;
    return g_enum_n_good_grade::WHITE;
}

int supplyTypeOfText(std::string_view text) {
    const auto& names = g_enum_s_supply_type::kNames;
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == text) return int(i) + 1;
    return 0;
}

std::string BaseGood::getStringGrade() const {
    const auto& names = g_enum_n_good_grade::kNames;
    if (n_grade < 1 || n_grade > int(names.size())) return std::string(names[0]);
    return std::string(names[size_t(n_grade - 1)]);
}

void BaseGood::setHoldNumber(long long v) {
    // The cap is tested while v is still a long long, so a count of 5000000000 becomes the cap
    // instead of wrapping in the cast to int; negative counts pass through, raised at most to
    // int's minimum.
    n_hold_number = v >= g_n_user_max_goods_countnum ? g_n_user_max_goods_countnum
                                                     : int(std::max<long long>(v, std::numeric_limits<int>::min()));
}

void BaseGood::setMaterialData(int i, int id, int count) {
    // Position 0 would become a huge size_t index after the subtraction, so it is dropped.
    if (i < 1 || i > 4) return;
    t_material[size_t(i - 1)] = {id, count};
}

void BaseGood::setEquipmentAddValue(int kind, double v) {
    if (kind < 1 || kind > 9) return;
    t_equipment_add_value[size_t(kind - 1)] = v;
}

void BaseGood::setSupplyTypeVlaue(std::string_view kind, double value) {
    n_supply_type = supplyTypeOfText(kind);
    n_supply_value = value;
}
