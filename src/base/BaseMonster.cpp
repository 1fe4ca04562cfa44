/*
 * Builds a monster record from one table row, over per-position lists that start as copies of the
 * templates. initWithConfig runs fillCombatData first for the numbers and lists, then adds the
 * remaining fields and marks the monster alive. The two lookups at the end read what those fills
 * left behind.
 */
#include "base/BaseMonster.h"

#include "util/ValueFunctions.h"

BaseMonster::BaseMonster()
    : enum_n_weapon_absorb_value(g_enum_n_monster_weapon_absorb_value::kTemplate.begin(),
                                 g_enum_n_monster_weapon_absorb_value::kTemplate.end()),
      enum_n_nature_absorb_value(g_enum_n_monster_nature_absorb_value::kTemplate.begin(),
                                 g_enum_n_monster_nature_absorb_value::kTemplate.end()),
      enum_n_attack_factor_value(g_enum_n_monster_attack_factor_value::kTemplate.begin(),
                                 g_enum_n_monster_attack_factor_value::kTemplate.end()),
      enum_s_attack_attr_value(g_enum_s_monster_attack_attr_value::kTemplate.begin(),
                               g_enum_s_monster_attack_attr_value::kTemplate.end()) {}

namespace {
// Entry i of the column fills position i; entries past the template add positions.
template <class T, class Read> void fillList(std::vector<T>& out, const engine::Json* list, Read read) {
    // The list is neither cleared nor shrunk: two entries over a list of four replace positions 1
    // and 2 and leave 3 and 4 as they were. A missing or non-array column keeps every value.
    if (!list || !list->is_array()) return;
    for (size_t i = 0; i < list->size(); ++i) {
        if (i >= out.size()) out.resize(i + 1);
        out[i] = read((*list)[i]);
    }
}
} // namespace

void BaseMonster::fillCombatData(const engine::Json& row) {
    n_id = initJsonField<int>(row, "id", -1);
    s_name = initJsonField(row, "name", "");
    s_res = initJsonField(row, "res", "");
    n_hp = initJsonField<double>(row, "hp", 0);
    n_ap = initJsonField<double>(row, "ap", 0);
    n_dp = initJsonField<double>(row, "dp", 0);
    auto number = [](const engine::Json& v) { return initJsonData<double>(v, 0); };
    fillList(enum_n_weapon_absorb_value, jsonMember(row, "type_absorb"), number);
    fillList(enum_n_nature_absorb_value, jsonMember(row, "nature_absorb"), number);
    // The column is walked twice, once per field, so position i of the factors and of the attrs
    // describes the same attack.
    fillList(enum_n_attack_factor_value, jsonMember(row, "attack_config"),
             [](const engine::Json& e) { return initJsonField<double>(e, "factor", 0); });
    fillList(enum_s_attack_attr_value, jsonMember(row, "attack_config"),
             [](const engine::Json& e) { return initJsonField(e, "attr", ""); });
}

void BaseMonster::initWithConfig(const engine::Json& row) {
    fillCombatData(row);
    ani_type = initJsonField(row, "res_type", "");
    n_zoom = initJsonField<double>(row, "zoom", -1);
    n_grade = initJsonField<int>(row, "grade", 1);
    enum_s_nature_type = initJsonField(row, "nature", "earth");
    // Needs s_res, which fillCombatData has already set from this row.
    s_boss_avatar = "boss_avatar_" + s_res;
    n_exp_award = initJsonField<double>(row, "n_exp_award", 0);
    monsterAlive = true;
}

std::optional<int> BaseMonster::getNatureTypeNumber() const {
    const auto& names = g_enum_s_monster_nature_type::kNames;
    // A match at index 1 gives 2; a nature outside the list gives nothing instead of a number.
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == enum_s_nature_type) return int(i) + 1;
    return std::nullopt;
}

std::string BaseMonster::getAttackAttrValue(int attack) const {
    // The bound is the list's current size, since a row may have grown it past the template.
    if (attack < 1 || attack > int(enum_s_attack_attr_value.size())) return {};
    return enum_s_attack_attr_value[size_t(attack - 1)];
}
