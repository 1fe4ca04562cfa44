#pragma once
// A hero ("general"): identity from the hero tables, progress (level, experience,
// star, grade), nine stats, per-grade equipment needs and stat values, per-star
// growth, four skills and the six equipment slots. Stats come from the server's
// hero record; the tables give the rest. Screens, formations and the battle share
// one record, so it lives behind a shared_ptr.
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/BaseEquipment.h"
#include "base/EnumValues.h"
#include "engine/Json.h"
#include "engine/Types.h"

class BaseSkill;

// Weapon kind; the column "type" holds the name ("sword", "spear", "fan", "bow").
namespace g_enum_n_generals_type {
enum : int { KNIFE = 1, GUN = 2, FAN = 3, BOW = 4 };
inline constexpr std::array<int, 4> kValues = {1, 2, 3, 4};
inline constexpr std::array<std::string_view, 4> kNames = {"sword", "spear", "fan", "bow"};
} // namespace g_enum_n_generals_type

// Attribute (element); same order as a monster's natures.
namespace g_enum_n_generals_attribute_type {
enum : int { LAND = 1, FIRE = 2, WATER = 3, WIND = 4, LIGHT = 5, DARK = 6 };
inline constexpr std::array<int, 6> kValues = {1, 2, 3, 4, 5, 6};
inline constexpr std::array<std::string_view, 6> kNames = {"earth", "fire", "water", "wind", "light", "dark"};
} // namespace g_enum_n_generals_attribute_type

namespace g_enum_n_generals_camp {
enum : int { SHU = 1, WEI = 2, WU = 3, QUN = 4 };
inline constexpr std::array<int, 4> kValues = {1, 2, 3, 4};
inline constexpr std::array<std::string_view, 4> kNames = {"shu", "wei", "wu", "qun"};
} // namespace g_enum_n_generals_camp

// Skill slots: 1 is the active skill.
namespace g_enum_n_generals_skill_index {
enum : int { INITIATIVE = 1, PASSIVE_1 = 2, PASSIVE_2 = 3, PASSIVE_3 = 4 };
}

namespace g_enum_n_star_growing_type {
enum : int { AP = 1, DP = 2, HP = 3 };
}

// The nine stats in order; the names are the grade table's columns and the keys
// of the server's hero record.
namespace g_enum_generals_grade_property_value {
enum : int {
    AP = 1,
    DP = 2,
    HP = 3,
    VIOLENCE = 4,
    HEALTH_RECOVER = 5,
    MAGIC_RECOVER = 6,
    LUCK = 7,
    ATTACK_SPEED = 8,
    DEFENSE_SUTAIN = 9,
};
inline constexpr std::array<std::string_view, 9> kNames = {
    "ap", "dp", "hp", "violence", "health_recover", "magic_recover", "luck", "attack_speed", "defense_sustain"};
} // namespace g_enum_generals_grade_property_value

// The eleven grades, each with its name suffix, the skill slot it opens (0 none)
// and its colour key (how the server and the grade table name a grade).
namespace g_enum_n_generals_rank_type {
enum : int {
    WHITE = 1,
    GREEN = 2,
    GREEN_PLUS_ONE = 3,
    BLUE = 4,
    BLUE_PLUS_ONE = 5,
    BLUE_PLUS_TWO = 6,
    PURPLE = 7,
    PURPLE_PLUS_ONE = 8,
    PURPLE_PLUS_TWO = 9,
    PURPLE_PLUS_THREE = 10,
    ORANGE = 11,
};
struct Grade {
    std::string_view suffix;
    int opensSkill;
    std::string_view colourKey;
};
inline constexpr std::array<Grade, 11> kGrades = {{{"", 1, "white"},
                                                   {"", 2, "green"},
                                                   {"+1", 0, "green1"},
                                                   {"", 3, "blue"},
                                                   {"+1", 0, "blue1"},
                                                   {"+2", 0, "blue2"},
                                                   {"", 4, "purple"},
                                                   {"+1", 0, "purple1"},
                                                   {"+2", 0, "purple2"},
                                                   {"+3", 0, "purple3"},
                                                   {"", 0, "orange"}}};
// The grade whose colour key is the text; 0 for none.
int gradeOfColourKey(std::string_view key);
} // namespace g_enum_n_generals_rank_type

// Positions of names in the lists above, 1-based; 0 for an unknown name.
int generalsTypeOfName(std::string_view name);
int generalsAttributeOfName(std::string_view name);
int generalsCampOfName(std::string_view name);

// A battle effect animation of a hero for one attribute: skeleton data and name.
struct GeneralsEffectArmature {
    std::string effectArmatureFile;
    std::string effectArmatureName;
};
using GeneralsEffects = std::map<std::string, GeneralsEffectArmature>;

// The table rows one hero is built from; the hero roster finds them.
struct GeneralsConfigRows {
    const engine::Json* hero = nullptr;      // its row of "AllHeros.json"
    const engine::Json* proto = nullptr;     // the "HeroProtos.json" row its "armature" names
    std::vector<const engine::Json*> growup; // its "HeroGrowupTable.json" rows: row s is star s
    std::vector<const engine::Json*> grade;  // its "HeroGradeTable.json" rows: row g is grade g
    std::vector<const engine::Json*> skill;  // its "HeroSkillBaseInfo.json" rows: row k is slot k
    // The "HeroSkillEffectInfo.json" row of an effect id, or null.
    std::function<const engine::Json*(int effectId)> findEffect;
};

class BaseGenerals {
public:
    // Defaults everywhere, four new skills at level 0, six slots NOT_EQUIPMENT.
    static std::shared_ptr<BaseGenerals> create();

    // Fills identity, growth, grade data and skills with their packages from the
    // hero's table rows. Progress and stats are left alone: they come from the server
    // (or from the grade row, for a hero the client adds). An effect id without a
    // row adds no package and is logged.
    void initWithConfig(const GeneralsConfigRows& rows);
    // A record of its own with every value of this one; its skills are copies too,
    // each package bound to the copied skill.
    std::shared_ptr<BaseGenerals> clone() const;

    // --- plain fields ---
    int getId() const { return n_id; }
    void setId(int v) { n_id = v; }
    const std::string& getName() const { return s_name; }
    void setName(std::string v) { s_name = std::move(v); }
    const std::string& getDesccription() const { return s_desccription; }
    void setDesccription(std::string v) { s_desccription = std::move(v); }
    const std::string& getIconName() const { return s_icon_name; }
    void setIconName(std::string v) { s_icon_name = std::move(v); }
    int getStarSoulId() const { return n_star_soul_id; }
    void setStarSoulId(int v) { n_star_soul_id = v; }
    int getCallSoulNum() const { return n_call_soul_num; }
    void setCallSoulNum(int v) { n_call_soul_num = v; }
    const std::string& getArmatureSkinName() const { return s_armature_skin_name; }
    void setArmatureSkinName(std::string v) { s_armature_skin_name = std::move(v); }
    const std::string& getArmatureName() const { return s_armature_name; }
    void setArmatureName(std::string v) { s_armature_name = std::move(v); }
    int getLevelCurrent() const { return n_level_current; }
    void setLevelCurrent(int v) { n_level_current = v; }
    int getLevelMax() const { return n_level_max; }
    void setLevelMax(int v) { n_level_max = v; }
    long long getExperienceCurrent() const { return n_experience_current; }
    void setExperienceCurrent(long long v) { n_experience_current = v; }
    long long getExperiencelMax() const { return n_experience_max; }
    void setExperiencelMax(long long v) { n_experience_max = v; }
    int getStarCurrent() const { return n_star_current; }
    void setStarCurrent(int v) { n_star_current = v; }
    double getAttack() const { return n_attack; }
    void setAttack(double v) { n_attack = v; }
    double getDefense() const { return n_defense; }
    void setDefense(double v) { n_defense = v; }
    double getHp() const { return n_hp; }
    void setHp(double v) { n_hp = v; }
    double getCrit() const { return n_crit; }
    void setCrit(double v) { n_crit = v; }
    double getHpRecovery() const { return n_hp_recovery; }
    void setHpRecovery(double v) { n_hp_recovery = v; }
    double getEnergyRecovery() const { return n_energy_recovery; }
    void setEnergyRecovery(double v) { n_energy_recovery = v; }
    double getLuck() const { return n_luck; }
    void setLuck(double v) { n_luck = v; }
    double getAttackSpeed() const { return n_attack_speed; }
    void setAttackSpeed(double v) { n_attack_speed = v; }
    double getDefenseSustain() const { return n_defense_sustain; }
    void setDefenseSustain(double v) { n_defense_sustain = v; }
    // The battle's alive mark; unset until the record is built.
    bool getIsAlive() const { return isAlive.value_or(false); }
    void setIsAlive(bool v) { isAlive = v; }

    // --- kinds ---
    void setType(int kind) { enum_n_type = kind; }
    int getType() const { return enum_n_type; }
    // "sword", "spear", "fan" or "bow"; the hero actor builds animation names from it.
    std::string getSType() const;
    // By name; an unknown name leaves the value unchanged.
    void setAttributeType(std::string_view name);
    int getAttributeType() const { return enum_n_attribute_type; }
    // The element as a number 1..6, as the icon paths read it.
    int getNatureTypeNumber() const { return enum_n_attribute_type; }
    std::string getAttributeStringType() const;
    void setCamp(std::string_view name);
    int getCamp() const { return enum_n_camp; }

    // --- grade ---
    // By colour key, searching grades 1..11 in order; an unknown key changes nothing.
    void setRankType(std::string_view colourKey);
    // Grades outside 1..11 are ignored.
    void setGrade(int grade);
    int getRankType() const { return enum_n_rank_type; }
    std::string getGradeTypeString() const;
    // The suffix shown after the name ("", "+1", "+2", "+3").
    std::string getRankTypeString() const;
    // The skill slot a grade opens; 0 when it opens none or lies outside 1..11.
    static int getRankTypeOpenNewSkill(int grade);
    engine::Color3B getHeroGradeTextColor() const;

    // --- growth and grade tables ---
    void setStarGrowingValue(int growingType, int star, double factor);
    // Nothing for a star that has no factor.
    std::optional<double> getStarGrowingValueAp(int star) const;
    std::optional<double> getStarGrowingValueDp(int star) const;
    std::optional<double> getStarGrowingValueHp(int star) const;
    void setGradePropertyValue(int grade, int position, double value);
    // The stat (position 1..9) at the current grade; nothing when that grade has no row.
    std::optional<double> getGradePropertyValue(int position) const;

    // --- equipment ---
    void addNeedEquipmentId(int grade, int goodId) { baseequipment.addNeedEquipmentId(grade, goodId); }
    int getNeedEquipmentId(int slot) const { return baseequipment.getNeedEquipmentId(enum_n_rank_type, slot); }
    void setEquipmentState(int slot, int state) { baseequipment.setEquipmentState(slot, state); }
    int getEquipmentState(int slot) const { return baseequipment.getEquipmentState(slot); }

    // --- skills ---
    // The skill of slot 1..4; null outside.
    std::shared_ptr<BaseSkill> getBaseSkillByIndex(int slot) const;
    bool isSkillOpen(int slot) const;
    // The skill's level is below its cap: the hero's level (slots 1, 2), minus 20
    // (slot 3), minus 40 (slot 4). Whether the slot is open plays no part.
    bool isSkillLevelUp(int slot) const;
    // How to unlock a locked slot; "" for an open slot or one outside 2..4.
    std::string getSkillNoOpenText(int slot) const;

    int n_id = -1;
    std::string s_name;
    std::string s_desccription;
    std::string s_icon_name;
    int n_star_soul_id = 0;
    int n_call_soul_num = 0;
    int enum_n_camp = g_enum_n_generals_camp::SHU;
    int enum_n_attribute_type = g_enum_n_generals_attribute_type::LAND;
    int enum_n_type = g_enum_n_generals_type::KNIFE;
    std::string s_armature_skin_name;
    std::string s_armature_name;
    // Per attribute name: the battle hero's attack, hurt and defence effects.
    GeneralsEffects effects_attack, effects_hurt, effects_defense;
    double n_proto_position_rect_x = 0, n_proto_position_rect_y = 0;
    double n_xiangxi_pos_x = 0, n_xiangxi_pos_y = 0;
    int n_level_current = 1;
    int n_level_max = 0;
    long long n_experience_current = 0;
    long long n_experience_max = 0;
    int n_star_current = 1;
    int enum_n_rank_type = g_enum_n_generals_rank_type::WHITE;
    double n_attack = 0, n_defense = 0, n_hp = 0;
    double n_crit = 0, n_hp_recovery = 0, n_energy_recovery = 0;
    double n_luck = 0, n_attack_speed = 0, n_defense_sustain = 0;
    // [growth type AP/DP/HP - 1] star -> factor.
    std::array<std::map<int, double>, 3> t_star_growing_value;
    // grade -> the nine stats by position (1..9 at index 0..8).
    std::map<int, std::array<std::optional<double>, 9>> t_grade_property_value;
    // Skills of slots 1..4.
    std::array<std::shared_ptr<BaseSkill>, 4> t_baseskill;
    BaseEquipment baseequipment;
    std::optional<bool> isAlive;

private:
    struct Token {};

    // Only clone() copies: it gives the copy skills of its own.
    BaseGenerals(const BaseGenerals&) = default;

public:
    explicit BaseGenerals(Token);
    // One record per hero and session; screens share it instead of copying.
    BaseGenerals& operator=(const BaseGenerals&) = delete;
};
