#pragma once
// A hero skill: what the hero screens show of it and what the battle needs to fire
// it as the active skill. A skill owns its effect packages; they keep a weak link
// back, so a package (or a copy of one that a buff holds) follows the skill's level.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "base/EnumValues.h"
#include "engine/Json.h"

class BaseSkillPackage;

// Where a skill animation (and a package's once and continuing animations) is placed.
namespace g_enum_n_skill_armature_type {
enum : int { MASTER = 1, MASTER_SCREEN = 2, ENEMY = 3 };
inline constexpr std::array<int, 3> kValues = {1, 2, 3};
} // namespace g_enum_n_skill_armature_type

// Order of the hero's animation and the skill's animation in the active-skill cut-in.
namespace g_enum_n_skill_armature_play_sequence {
enum : int { MASTER_SKILL_SAME = 1, MASTER_FIRST = 2, SKILL_FIRST = 3 };
inline constexpr std::array<int, 3> kValues = {1, 2, 3};
} // namespace g_enum_n_skill_armature_play_sequence

// Skill kinds; every skill keeps HURT_SINGLE and no rule depends on the kind.
namespace g_enum_n_skill_type {
enum : int {
    HURT_SINGLE = 1,
    HURT_CONTINUE = 2,
    HP_ADD = 3,
    ATTACK_ADD_SINGLE = 4,
    ATTACK_ADD_GROUP = 5,
    DEFENSE_ADD_SINGLE = 6,
    DEFENSE_ADD_GROUP = 7,
    VAMPIRE_SINGLE = 8,
    VAMPIRE__GROUP = 9,
    DETOXICATION = 10,
    GUIDE_NEED = 11,
};
} // namespace g_enum_n_skill_type

class BaseSkill : public std::enable_shared_from_this<BaseSkill> {
public:
    // A skill with every field at its default and no packages.
    static std::shared_ptr<BaseSkill> create();

    // Fills the fields from a row of the skill table ("HeroSkillBaseInfo.json"),
    // with the substitutes the table's null columns take. Packages are added by
    // whoever builds the hero, since they come from another table.
    void initWithConfig(const engine::Json& row);
    // A new package bound to this skill, appended to its list.
    std::shared_ptr<BaseSkillPackage> addPackage();
    // A skill of its own with every value of this one and copies of its packages, bound to the copy.
    std::shared_ptr<BaseSkill> clone() const;

    // The battle starts the active skill's energy count from 0.
    void init() { n_energy_current = 0; }

    int getId() const { return n_id; }
    void setId(int v) { n_id = v; }
    const std::string& getName() const { return s_name; }
    void setName(std::string v) { s_name = std::move(v); }
    const std::string& getIcon() const { return s_icon; }
    void setIcon(std::string v) { s_icon = std::move(v); }
    const std::string& getDesc1() const { return s_desc1; }
    void setDesc1(std::string v) { s_desc1 = std::move(v); }
    const std::string& getDesc2() const { return s_desc2; }
    void setDesc2(std::string v) { s_desc2 = std::move(v); }
    int getLevel() const { return n_level; }
    // Also gives every package of the skill the level.
    void setLevel(int level);
    double getEnergyMax() const { return n_energy_max; }
    void setEnergyMax(double v) { n_energy_max = v; }
    double getEnergyCurrent() const { return n_energy_current; }
    void setEnergyCurrent(double v) { n_energy_current = v; }
    bool getPassive() const { return b_passive; }
    void setPassive(bool v) { b_passive = v; }
    int getArmatureType() const { return enum_n_armature_type; }
    void setArmatureType(int v) { enum_n_armature_type = v; }
    int getArmaturePlaySequence() const { return enum_n_armature_play_sequence; }
    void setArmaturePlaySequence(int v) { enum_n_armature_play_sequence = v; }
    const std::string& getWeaponPlayAnimationName() const { return s_weapon_play_animation_name; }
    void setWeaponPlayAnimationName(std::string v) { s_weapon_play_animation_name = std::move(v); }
    const std::string& getArmatureName() const { return s_armature_name; }
    void setArmatureName(std::string v) { s_armature_name = std::move(v); }
    const std::string& getArmatureEventName() const { return s_armature_event_name; }
    void setArmatureEventName(std::string v) { s_armature_event_name = std::move(v); }
    const std::string& getEventPlaySoundName() const { return s_event_play_sound_name; }
    void setEventPlaySoundName(std::string v) { s_event_play_sound_name = std::move(v); }
    const std::string& getSoundName() const { return s_sound_name; }
    void setSoundName(std::string v) { s_sound_name = std::move(v); }
    int getType() const { return enum_n_type; }
    void setType(int v) { enum_n_type = v; }

    int n_id = -1;
    std::string s_name;
    std::string s_icon;
    // The long description (both texts joined) and the short one.
    std::string s_desc1;
    std::string s_desc2;
    // 0 = not learned.
    int n_level = 0;
    double n_energy_max = -1;
    double n_energy_current = -1;
    bool b_passive = false;
    int enum_n_armature_type = g_enum_n_skill_armature_type::MASTER;
    int enum_n_armature_play_sequence = g_enum_n_skill_armature_play_sequence::MASTER_SKILL_SAME;
    std::string s_weapon_play_animation_name;
    std::string s_armature_name;
    // Frame event of the skill animation at which the packages act; "" = at once.
    std::string s_armature_event_name;
    std::string s_event_play_sound_name;
    std::string s_sound_name;
    int enum_n_type = g_enum_n_skill_type::HURT_SINGLE;
    // Packages in the order effect 1, 2, 3.
    std::vector<std::shared_ptr<BaseSkillPackage>> t_base_skill_page;

private:
    struct Token {};

    // Only clone() copies, and rebinds the packages it copies.
    BaseSkill(const BaseSkill&) = default;

public:
    explicit BaseSkill(Token) {}
    // A skill is shared by its hero and the battle; copying one would leave its
    // packages pointing at the original.
    BaseSkill& operator=(const BaseSkill&) = delete;
};
