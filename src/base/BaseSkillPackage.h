#pragma once
// One effect package of a skill: the unit of every skill rule in battle. Which
// battle event arms it, whether it may fire, on whom it acts, what it does with two
// values that grow with the skill level, how long it lasts and how it meets other
// active effects. A package that lasts is a buff; the skill system reads and writes
// the fields directly and the enumerations below are its contract with the tables.
#include <array>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "base/EnumValues.h"
#include "engine/Json.h"

class BaseSkill;

// The event that arms a package ("trigger_event_type1", "trigger_event_type2").
namespace g_enum_n_skill_trigger_event_type {
enum : int {
    ATTACK = 1,
    ATTACK_WEAK = 2,
    ATTACK_HEAVY = 3,
    RIPOSTE = 4,
    ENEMY_HURT = 5,
    CRIT = 6,
    DEF_SUCCEED = 7,
    TREAT = 8,
    HIT = 9,
    HURT = 10,
    ENEMY_DIE = 11,
    PARRY_DEFENSE = 12,
    GENERALS_CHANGE = 13,
    PLAYER_DIE = 14,
    BUFF = 15,
    INITIATIVE_SKILL = 16,
    ATTACK_COMBO = 17,
    RESURRECTION = 18,
    ATTACK_HEAVY_ENEMY_HURT = 19,
    ATTACK_2 = 20,
};
inline constexpr std::array<int, 20> kValues = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20};
} // namespace g_enum_n_skill_trigger_event_type

// Whether a battle state (g_enum_n_skill_trigger_state) arms a trigger event. The
// numbers of the two enumerations differ; ATTACK is armed by any hero attack.
bool isSkillTriggerEventArmedBy(int triggerEventType, int triggerState);

// The target selector ("trigger_type"). 1 and 14..19 aim at the monster, the others
// at heroes. 4..7 follow the weapon-kind numbers (3 + kind), whatever the names say:
// 5 selects spear heroes and 6 fan heroes.
namespace g_enum_n_skill_trigger_type {
enum : int {
    ENEMY = 1,
    GENERALS_CUR = 2,
    GENERALS_ALL = 3,
    GENERALS_TYPE_SWORD = 4,
    GENERALS_TYPE_FAN = 5,
    GENERALS_TYPE_SPEAR = 6,
    GENERALS_TYPE_BOW = 7,
    GENERALS_ATTRIBUTE_EARTH = 8,
    GENERALS_ATTRIBUTE_FIRE = 9,
    GENERALS_ATTRIBUTE_WATER = 10,
    GENERALS_ATTRIBUTE_WIND = 11,
    GENERALS_ATTRIBUTE_LIGHT = 12,
    GENERALS_ATTRIBUTE_DARK = 13,
    ENEMY_ATTRIBUTE_EARTH = 14,
    ENEMY_ATTRIBUTE_FIRE = 15,
    ENEMY_ATTRIBUTE_WATER = 16,
    ENEMY_ATTRIBUTE_WIND = 17,
    ENEMY_ATTRIBUTE_LIGHT = 18,
    ENEMY_ATTRIBUTE_DARK = 19,
    GENERALS_CUR_OTHER = 20,
};
inline constexpr std::array<int, 20> kValues = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20};
// The selectors that aim at the monster rather than at heroes.
constexpr bool isEnemySide(int selector) {
    return selector == ENEMY || (selector >= 14 && selector <= 19);
}
} // namespace g_enum_n_skill_trigger_type

// The condition tested when the arming event arrives ("condition_type1").
namespace g_enum_n_skill_condition_type {
enum : int {
    RANDOM = 1,
    BUF = 2,
    HURT_VALUE = 3,
    PLAYER_HP_LESS_VALUE = 4,
    PLAYER_HP_LESS_PERCENT = 5,
    PLAYER_HP_MORE_PERCENT = 6,
    ENEMY_HURT = 7,
    UNCONDITIONAL = 8,
    CONTINUE = 9,
    DISCONTINUOUS = 10,
    GENERALS_ATTRIBUTE = 11,
    ENEMY_ATTRIBUTE = 12,
    GENERALS_TYPE = 13,
    PLAYER_HP_LOSS_PERCENT = 14,
};
inline constexpr std::array<int, 14> kValues = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};
} // namespace g_enum_n_skill_condition_type

// How long a package acts ("continue_type").
namespace g_enum_n_skill_continued_type {
enum : int { ONCE = 1, CONTINUE = 2, ROUND = 3, FOREVER = 4 };
inline constexpr std::array<int, 4> kValues = {1, 2, 3, 4};
} // namespace g_enum_n_skill_continued_type

// What firing again does while a buff of the same package id is active ("overlay_type").
namespace g_enum_n_skill_overlay_type {
enum : int { FLUSH_TIME = 1, FLUSH_TIME_AND_EFFECT_OVERLAY = 2, NON = 100 };
inline constexpr std::array<int, 3> kValues = {1, 2, 100};
} // namespace g_enum_n_skill_overlay_type

// Which buff row shows the icon ("buff_pos_type").
namespace g_enum_n_skill_effect_buff_icon_pos_type {
enum : int { NON = 0, ENEMY_BUF = 1, GENERALS_BUF = 2 };
inline constexpr std::array<int, 3> kValues = {0, 1, 2};
} // namespace g_enum_n_skill_effect_buff_icon_pos_type

// "is_play_base_effect".
namespace g_enum_n_is_play_base_effect {
enum : int { NO_PLAY = 0, PLAY = 1 };
inline constexpr std::array<int, 2> kValues = {0, 1};
} // namespace g_enum_n_is_play_base_effect

// Names for "equation_type"; nothing reads them.
namespace g_enum_n_equation_type {
enum : int { GENERALS_DEFAULT_ATTACK = 22, ENEMY_DEFAULT_ATTACK = 23 };
inline constexpr std::array<int, 2> kValues = {22, 23};
} // namespace g_enum_n_equation_type

// What a package does ("effect_type"): 64 values from 1 to 66 (no 36, no 43).
// 20 and 21 are the spear and fan absorptions (18 + weapon kind), whatever the names say.
namespace g_enum_n_skill_effect_type {
enum : int {
    ENEMY_DP_MULTIPLE_REDUCE = 1,
    ENEMY_DP_POINT_REDUCE = 2,
    GENERALS_DP_MULTIPLE_ADD = 3,
    GENERALS_DP_POINT_ADD = 4,
    GENERALS_DP_BASE_MULTIPLE_ADD = 5,
    GENERALS_DP_BASE_POINT_ADD = 6,
    ENEMY_AP_MULTIPLE_REDUCE = 7,
    ENEMY_AP_POINT_REDUCE = 8,
    GENERALS_AP_MULTIPLE_ADD = 9,
    GENERALS_AP_POINT_ADD = 10,
    GENERALS_AP_BASE_MULTIPLE_ADD = 11,
    GENERALS_AP_BASE_POINT_ADD = 12,
    ENEMY_ATTRIBUTE_ABSORB_EARTH = 13,
    ENEMY_ATTRIBUTE_ABSORB_FIRE = 14,
    ENEMY_ATTRIBUTE_ABSORB_WATER = 15,
    ENEMY_ATTRIBUTE_ABSORB_WIND = 16,
    ENEMY_ATTRIBUTE_ABSORB_LIGHT = 17,
    ENEMY_ATTRIBUTE_ABSORB_DARK = 18,
    ENEMY_WEAPON_ABSORB_SWORD = 19,
    ENEMY_WEAPON_ABSORB_FAN = 20,
    ENEMY_WEAPON_ABSORB_SPEAR = 21,
    ENEMY_WEAPON_ABSORB_BOW = 22,
    ENEMY_ATTRIBUTE_HURT_EARTH_MULTIPLE = 23,
    ENEMY_ATTRIBUTE_HURT_FIRE_MULTIPLE = 24,
    ENEMY_ATTRIBUTE_HURT_WATER_MULTIPLE = 25,
    ENEMY_ATTRIBUTE_HURT_WIND_MULTIPLE = 26,
    ENEMY_ATTRIBUTE_HURT_LIGHT_MULTIPLE = 27,
    ENEMY_ATTRIBUTE_HURT_DARK_MULTIPLE = 28,
    ENEMY_ATTRIBUTE_HURT_FIRE_POINT = 29,
    PLAYER_HP_POINT_ADD = 30,
    PLAYER_HP_PERCENT_ADD = 31,
    PLAYER_HP_LIMIT_POINT_ADD = 32,
    PLAYER_HP_LIMIT_PERCENT_ADD = 33,
    PLAYER_DEF_TIME_ADD = 34,
    PLAYER_ATTACK_WEAK_CHANGE_HEAVY = 35,
    PLAYER_DEF_CHANGE_PARRY_DEFENSE = 37,
    PLAYER_CHANGE_PARRY_DEFENSE = 38,
    GENERALS_NEGATIVE_BUFFER_POISONINT_CLEAR = 39,
    GENERALS_NEGATIVE_BUFFER_CLEAR = 40,
    GENERALS_INVINCIBLE = 41,
    GENERALS_DODGE = 42,
    GENERALS_PA_BODY = 44,
    GENERALS_ATTACK_ENERGY_PERCENT_ADD = 45,
    GENERALS_SKILL_ENERGY_POINT_ADD = 46,
    GENERALS_CRIT_PERCENT_ADD = 47,
    GENERALS_HEALTH_RECOVER_PERCENT_ADD = 48,
    ENEMY_VERTIGO = 49,
    ENEMY_SECKILL = 50,
    ENEMY_ATTACK_OWN = 51,
    PLAYER_RESURRECTION = 52,
    GENERALS_HURT_PERCENT_REDUCE = 53,
    GENERALS_HURT_POINT_REDUCE = 54,
    GENERALS_HURT_SHIELD_POINT_REDUCE = 55,
    ENEMY_HURT_POINT = 56,
    ENEMY_HURT_MULTIPLE = 57,
    ENEMY_HURT_POINT_POISONINT = 58,
    ENEMY_HURT_PERCENT_POISONINT = 59,
    ENEMY_MAX_HP_PERCENT_REDUCE = 60,
    GENERALS_ATTACK_COMBO_HURT_PERCENT_ADD = 61,
    PLAYER_HP_PERCENT_ADD_BY_ENEMY_HURT = 62,
    ENEMY_HURT_MULTIPLE_AND_COBMO_PERCENT_REDUCE = 63,
    ENEMY_HP_POINT_REDUCE_AND_ENEMY_HURT_MULTIPLE_REDUCE = 64,
    GENERALS_ATTACK_COUNT_AND_ENEMY_HURT_POINT_REDUCE = 65,
    PLAYER_HP_LOSS_PERCENT_AND_AP_MULTIPLE_ADD = 66,
};
inline constexpr std::array<int, 64> kValues = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16,
                                                17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32,
                                                33, 34, 35, 37, 38, 39, 40, 41, 42, 44, 45, 46, 47, 48, 49, 50,
                                                51, 52, 53, 54, 55, 56, 57, 58, 59, 60, 61, 62, 63, 64, 65, 66};
} // namespace g_enum_n_skill_effect_type

// A column that holds a number or one of the placeholders "A" (value 1) and "B"
// (value 2): the condition parameter, a buff's duration and its tick interval.
// std::monostate is a JSON null.
using SkillPackageParm = std::variant<std::monostate, double, std::string>;

// Numbers in skill texts: the shortest decimal form with at most 14 significant
// digits (no point for a whole number, no trailing zeros): 15, 12.5, 0.35.
std::string skillValueText(double v);

class BaseSkillPackage {
public:
    // A new package bound to its owning skill (held weakly: the skill owns the package).
    static std::shared_ptr<BaseSkillPackage> create(const std::shared_ptr<BaseSkill>& skill);

    // Fills the configuration fields from a row of "HeroSkillEffectInfo.json", with
    // the substitutes that null columns take. Columns without a substitute that are
    // null match no enumeration value (0); the mutual-exclusion group keeps its null.
    void initWithConfig(const engine::Json& row);

    // Value 1 = (L x step 1 + base 1) x (stacks + 1); value 2 = L x step 2 + base 2.
    // L is the level given, else the owning skill's current level (the package's own
    // level once the skill is gone).
    double getEffectTypeValue1(std::optional<int> level = std::nullopt) const;
    double getEffectTypeValue2(std::optional<int> level = std::nullopt) const;
    // The condition parameter resolved: "A" value 1, "B" value 2, a numeral its
    // number; nothing for anything else (null included).
    std::optional<double> getConditionValue1() const;
    // The duration of a CONTINUE buff and the tick interval, resolved the same way;
    // a column that yields no number gives 0.
    double getContinueTime() const;
    double getIntervalTime() const;
    // Adds stacks, capped at n_overlay_max (0: the package never stacks).
    void addOverlayCount(int n);
    // Clears the state of one buff life; the shield starts at the unstacked value 1.
    void reset();
    // reset, and both use counts.
    void resetAll();
    // Takes over the other package's configuration, level, owner, owning skill,
    // trigger history and use counts. The buff-life state (stacks, shield, ticks,
    // running hurt total) stays: it belongs to the buff this package is.
    void copyFrom(const BaseSkillPackage& other);
    // The buff tip with every capital "A" replaced by value 1 and then every "B" by
    // value 2 (each x 100 when its show flag is 1).
    std::string getTips() const;
    void clearTriggerEventState() {
        t_trigger_event_state.clear();
        t_trigger_event_counts = {};
    }

    // The owning skill, or null once it is gone.
    std::shared_ptr<BaseSkill> getBaseSkill() const { return baseskill.lock(); }
    // The level the value formulas use by default.
    int getDefaultLevel() const;

    // --- configuration ---
    int n_id = 0;
    int n_generals_id = 0;
    bool b_need_battle = true;
    int n_skill_trigger_type = g_enum_n_skill_trigger_type::ENEMY;
    int n_skill_trigger_event_type1 = g_enum_n_skill_trigger_event_type::ATTACK;
    int n_skill_trigger_event_type1_count = 0;
    int n_skill_trigger_event_type2 = 0;
    int n_skill_trigger_event_type2_count = 0;
    int n_condition_type1 = g_enum_n_skill_condition_type::UNCONDITIONAL;
    SkillPackageParm n_condition_type_parm1 = 0.0;
    int n_condition_type2 = 0;
    SkillPackageParm n_condition_type_parm2 = 0.0;
    int n_available_count = 0;
    int buff_cancel_type_parm = 0;
    int n_effect_type = g_enum_n_skill_effect_type::ENEMY_ATTRIBUTE_ABSORB_EARTH;
    double n_value1 = 0, n_value2 = 0;
    double n_step_value1 = 0, n_step_value2 = 0;
    int n_show_value1 = 0, n_show_value2 = 0;
    int n_continue_type = g_enum_n_skill_continued_type::ONCE;
    SkillPackageParm n_continue_time = 0.0;
    SkillPackageParm n_interval_time = 0.0;
    // Mutual-exclusion group; empty = no group (a JSON null), while a row that lacks
    // the column is in group 0.
    std::optional<int> buff_mutex_type = 0;
    int buff_mutex_priority = 0;
    int n_overlay_type = g_enum_n_skill_overlay_type::NON;
    int n_overlay_max = 0;
    std::string s_buff_name;
    std::string s_buff_tips;
    std::string s_buff_icon;
    int n_buff_pos_type = g_enum_n_skill_effect_buff_icon_pos_type::NON;
    bool b_show_name = false;
    int n_sequence_handle_type = 0;
    int b_is_play_base_effect = g_enum_n_is_play_base_effect::NO_PLAY;
    std::string s_skill_effect_name;
    std::string s_once_effect_name;
    int n_once_align = 0;
    std::string s_once_sound_name;
    std::string s_continue_effect_name;
    int n_continue_align = 0;
    int n_equation_type = 0;
    std::string s_once_armature_name;
    std::string s_continue_armature_name;
    std::string s_continue_sound_name;
    // The owning skill's level; 0 keeps the package from ever firing.
    int n_level = 0;

    // --- battle state ---
    std::weak_ptr<BaseSkill> baseskill;
    // Battle states recorded for this package, newest first.
    std::deque<int> t_trigger_event_state;
    // A history that is only ever counted, whatever the order of its entries, kept as the
    // counts: the attack entries by kind, and whether it holds any entry at all.
    struct TriggerEventCounts {
        int weak = 0, heavy = 0, riposte = 0;
        bool any = false;
    };
    TriggerEventCounts t_trigger_event_counts;
    double n_hurt_value = 0;
    double n_invincible_value = 0;
    int n_buf_continue_count = 0;
    int n_overlay_count = 0;
    int n_round_use_count = 0;
    int n_battle_use_count = 0;

private:
    double resolveParm(const SkillPackageParm& parm, bool* ok) const;
};
