#pragma once
// One good (the server calls it a prop): equipment, scroll, fragment, soul stone or
// supply, with its held count. The same record serves as a reward line. Held
// records are shared between the inventory and the screens that show them.
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "base/EnumValues.h"
#include "engine/Json.h"

// The kind is the table the good's id was found in.
namespace g_enum_n_good_type {
enum : int { EQUIPMENT = 1, SCROLL = 2, FRAGMENT = 3, SOUL = 4, SUPPLY = 5 };
inline constexpr std::array<int, 5> kValues = {1, 2, 3, 4, 5};
} // namespace g_enum_n_good_type

namespace g_enum_n_good_grade {
enum : int { WHITE = 1, GREEN = 2, BLUE = 3, PURPLE = 4, ORANGE = 5 };
inline constexpr std::array<std::string_view, 5> kNames = {"white", "green", "blue", "purple", "orange"};
} // namespace g_enum_n_good_grade

// How a good is obtained.
namespace g_enum_n_priority_type {
enum : int { DROP = 0, SYNTHESIS = 1, TEXT = 2 };
inline constexpr std::array<int, 3> kValues = {0, 1, 2};
} // namespace g_enum_n_priority_type

// Equipment bonus kinds, with their table columns in the same order. (The hero grade
// table orders luck, attack speed and defence sustain differently.)
namespace g_enum_n_equipment_add_value {
enum : int {
    AP = 1,
    DP = 2,
    HP = 3,
    VIOLENCE = 4,
    HP_RECOVER = 5,
    MAGIC_RECOVER = 6,
    ATTACK_SPEED = 7,
    DEF_SUSTAIN = 8,
    LUCK = 9,
};
inline constexpr std::array<std::string_view, 9> kColumns = {
    "ap", "dp", "hp", "violence", "health_recover", "magic_recover", "attack_speed", "defense_sustain", "luck"};
} // namespace g_enum_n_equipment_add_value

namespace g_enum_s_supply_type {
// A revive-kind supply is spent by the feature it serves, never used from the bag: the revive voucher by the
// battle's revive offer, the sweep voucher by the battle list's sweeps.
enum : int { EXP = 1, GOLD = 2, REVIVE = 3 };
inline constexpr std::array<std::string_view, 3> kNames = {"exp", "gold", "revive"};
} // namespace g_enum_s_supply_type

// Grade number of a colour text (1 for any unknown text), supply kind of a kind
// text (0 for an unknown one).
int goodGradeOfText(std::string_view text);
int supplyTypeOfText(std::string_view text);

class BaseGood {
public:
    static std::shared_ptr<BaseGood> create() { return std::make_shared<BaseGood>(); }

    int getId() const { return n_id; }
    void setId(int v) { n_id = v; }
    const std::string& getName() const { return s_name; }
    void setName(std::string v) { s_name = std::move(v); }
    const std::string& getInfo() const { return s_info; }
    void setInfo(std::string v) { s_info = std::move(v); }
    const std::string& getRes() const { return s_res; }
    void setRes(std::string v) { s_res = std::move(v); }
    int getGrade() const { return n_grade; }
    // By colour text ("white" .. "orange"); any other text gives 1.
    void setGrade(std::string_view colour) { n_grade = goodGradeOfText(colour); }
    // The colour name of the grade; it names the icon frame images.
    std::string getStringGrade() const;
    int getType() const { return n_type; }
    void setType(int v) { n_type = v; }
    int getSellPrice() const { return n_sell_price; }
    void setSellPrice(int v) { n_sell_price = v; }
    int getSynthesisPrice() const { return n_synthesis_price; }
    void setSynthesisPrice(int v) { n_synthesis_price = v; }
    int getHoldNumber() const { return n_hold_number; }
    // 999 or more is held as 999.
    void setHoldNumber(long long v);
    int getLevelLimit() const { return n_level_limit; }
    void setLevelLimit(int v) { n_level_limit = v; }
    int getScrollId() const { return n_scroll_id; }
    void setScrollId(int v) { n_scroll_id = v; }
    int getScrollNum() const { return n_scroll_num; }
    void setScrollNum(int v) { n_scroll_num = v; }
    int getFragmentId() const { return n_fragment_id; }
    void setFragmentId(int v) { n_fragment_id = v; }
    int getFragmentNum() const { return n_fragment_num; }
    void setFragmentNum(int v) { n_fragment_num = v; }
    // Materials 1..4; 0 outside.
    int getMaterialDataId(int i) const { return i >= 1 && i <= 4 ? t_material[size_t(i - 1)].first : 0; }
    int getMaterialDataNumber(int i) const { return i >= 1 && i <= 4 ? t_material[size_t(i - 1)].second : 0; }
    void setMaterialData(int i, int id, int count);
    // By bonus kind 1..9; 0 outside.
    double getEquipmentAddValue(int kind) const {
        return kind >= 1 && kind <= 9 ? t_equipment_add_value[size_t(kind - 1)] : 0;
    }
    void setEquipmentAddValue(int kind, double v);
    int getSupplyType() const { return n_supply_type; }
    double getSupplyValue() const { return n_supply_value; }
    void setSupplyTypeVlaue(std::string_view kind, double value);
    int getPriorityType() const { return enum_n_priority_type; }
    void setPriorityType(int v) { enum_n_priority_type = v; }
    const std::string& getDropInfo() const { return s_drop_info; }
    void setDropInfo(std::string v) { s_drop_info = std::move(v); }

    int n_id = 0;
    std::string s_name;
    std::string s_info;
    std::string s_res;
    int n_grade = g_enum_n_good_grade::WHITE;
    int n_type = g_enum_n_good_type::EQUIPMENT;
    int n_sell_price = -1;
    int n_synthesis_price = 0;
    int n_hold_number = 0;
    int n_level_limit = 0;
    int n_scroll_id = 0, n_scroll_num = 0;
    int n_fragment_id = 0, n_fragment_num = 0;
    // (id, count) of materials 1..4; id 0 = no such ingredient.
    std::array<std::pair<int, int>, 4> t_material{};
    std::array<double, 9> t_equipment_add_value{};
    int n_supply_type = g_enum_s_supply_type::EXP;
    double n_supply_value = 0;
    int enum_n_priority_type = g_enum_n_priority_type::DROP;
    std::string s_drop_info;
};
