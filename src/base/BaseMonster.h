#pragma once
// A monster of a battle wave: combat values, nature and the damage factors that
// heroes of each weapon kind and attribute meet. Made fresh for every battle by
// the monster factory; the dragon boss (BaseSacred) extends it.
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Json.h"

// Nature names, 1-based, in the order of a hero's attributes.
namespace g_enum_s_monster_nature_type {
enum : int { EARTH = 1, FIRE = 2, WATER = 3, WIND = 4, LIGHT = 5, DARK = 6 };
inline constexpr std::array<std::string_view, 6> kNames = {"earth", "fire", "water", "wind", "light", "dark"};
} // namespace g_enum_s_monster_nature_type

// Templates of a monster's factor lists: position n (1-based) is the factor against
// heroes of attribute n, of weapon kind n, or of the monster's attack n.
namespace g_enum_n_monster_nature_absorb_value {
enum : int { EARTH = 1, FIRE = 2, WATER = 3, WIND = 4, LIGHT = 5, DARK = 6 };
inline constexpr std::array<double, 6> kTemplate = {0, 0, 0, 0, 0, 0};
} // namespace g_enum_n_monster_nature_absorb_value
namespace g_enum_n_monster_weapon_absorb_value {
enum : int { SWORD = 1, SPEAR = 2, FAN = 3, BOW = 4 };
inline constexpr std::array<double, 4> kTemplate = {0, 0, 0, 0};
} // namespace g_enum_n_monster_weapon_absorb_value
namespace g_enum_n_monster_attack_factor_value {
enum : int { ONE = 1, TWO = 2, THREE = 3 };
inline constexpr std::array<double, 3> kTemplate = {0, 0, 0};
} // namespace g_enum_n_monster_attack_factor_value
namespace g_enum_s_monster_attack_attr_value {
enum : int { ONE = 1, TWO = 2, THREE = 3 };
inline constexpr std::array<std::string_view, 3> kTemplate = {"", "", ""};
} // namespace g_enum_s_monster_attack_attr_value

// Dragon-boss ids start here; the battle does not apply their zoom.
inline constexpr int g_n_sacred_min_id = 8000;

class BaseMonster {
public:
    BaseMonster();
    virtual ~BaseMonster() = default;
    BaseMonster(const BaseMonster&) = default;
    BaseMonster& operator=(const BaseMonster&) = default;

    static std::shared_ptr<BaseMonster> create() { return std::make_shared<BaseMonster>(); }

    // A monster from its "AllMonsters.json" row (alive).
    void initWithConfig(const engine::Json& row);

    int getId() const { return n_id; }
    void setId(int v) { n_id = v; }
    const std::string& getName() const { return s_name; }
    void setName(std::string v) { s_name = std::move(v); }
    const std::string& getRes() const { return s_res; }
    void setRes(std::string v) { s_res = std::move(v); }
    // "ossel" (skeleton animation) or "pavo" (frame animation).
    virtual const std::string& getAniType() const { return ani_type; }
    void setAinType(std::string v) { ani_type = std::move(v); }
    double getHp() const { return n_hp; }
    void setHp(double v) { n_hp = v; }
    double getAp() const { return n_ap; }
    void setAp(double v) { n_ap = v; }
    double getDp() const { return n_dp; }
    void setDp(double v) { n_dp = v; }
    double getZoom() const { return n_zoom; }
    void setZoom(double v) { n_zoom = v; }
    int getGrade() const { return n_grade; }
    void setGrade(int v) { n_grade = v; }
    double getExpAward() const { return n_exp_award; }
    void setExpAward(double v) { n_exp_award = v; }
    const std::string& getBossAvatar() const { return s_boss_avatar; }
    void setBossAvatar(std::string v) { s_boss_avatar = std::move(v); }
    const std::string& getNatureType() const { return enum_s_nature_type; }
    void setNatureType(std::string v) { enum_s_nature_type = std::move(v); }
    // 1..6; nothing for a name outside the six, so no nature rule matches it.
    std::optional<int> getNatureTypeNumber() const;
    // Factors by 1-based position; a position the configuration left out gives 0.
    double getWeaponAbsorbValue(int kind) const { return at(enum_n_weapon_absorb_value, kind); }
    double getNatureAbsorbValue(int attribute) const { return at(enum_n_nature_absorb_value, attribute); }
    double getAttackFactorValue(int attack) const { return at(enum_n_attack_factor_value, attack); }
    std::string getAttackAttrValue(int attack) const;
    bool getMonsterIsAlive() const { return monsterAlive; }
    void setMonsterAlive(bool v) { monsterAlive = v; }

    int n_id = -1;
    std::string ani_type;
    std::string s_name;
    std::string s_res;
    double n_hp = 0, n_ap = 0, n_dp = 0;
    double n_zoom = -1;
    std::string enum_s_nature_type = "earth";
    bool monsterAlive = false;
    std::vector<double> enum_n_weapon_absorb_value;
    std::vector<double> enum_n_nature_absorb_value;
    std::vector<double> enum_n_attack_factor_value;
    int n_grade = 1;
    double n_exp_award = 0;
    std::string s_boss_avatar;
    std::vector<std::string> enum_s_attack_attr_value;

protected:
    // The combat data a dragon boss shares with a monster: id, name, "res", HP,
    // attack, defence and the three factor lists.
    void fillCombatData(const engine::Json& row);

private:
    static double at(const std::vector<double>& v, int pos) {
        return pos >= 1 && pos <= int(v.size()) ? v[size_t(pos - 1)] : 0;
    }
};
