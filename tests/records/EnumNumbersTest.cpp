// The numbers of the enumerations that the configuration tables store and the
// battle code compares: a contract by number with the data, so each is pinned
// here as the design's tables give it, name by name. A renumbered member, a
// member missing from the list of valid values, or a value listed twice fails.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "base/BaseSkill.h"
#include "base/BaseSkillPackage.h"
#include "game/BattleFlags.h"
#include "game/Player.h"
#include "game/SkillSystem.h"
#include "game/SkillTriggerState.h"

namespace {

// One row of a test's table, filled by position: name, member, design number. The last two are
// both plain ints, so the compiler cannot tell when they are swapped.
struct Pin {
    // Only the failure messages use this text. Nothing compares it with the member's real
    // identifier, so the two spellings have to be kept in step by hand.
    const char* name;
    // Read from the header, so a renumbered member changes this side of the row alone, and a
    // renamed or removed member stops the test from compiling.
    int code;     // the member as the code names it
    // Written out as a literal so that it does not move with the code. Deriving it from the member
    // would make the comparison true whatever the number became.
    int expected; // its number in the design
};

// Walks the rows once, comparing each number and collecting the code's numbers to find shared
// ones. It uses EXPECT, which does not stop the loop, so a single run reports every row that is
// off.
void expectPinned(const std::vector<Pin>& pins) {
    // The set is new for each call, so numbers must differ within one enumeration only. Effect
    // type 1 and trigger event 1 do not clash.
    std::set<int> seen;
    for (const Pin& p : pins) {
        // If the event CRIT moved from 6 to 5, this would report 5 against 6, and the insert below
        // would also fail because ENEMY_HURT already holds 5.
        EXPECT_EQ(p.code, p.expected) << p.name;
        // insert().second is false when the number is already in the set, so the message names the
        // later of the two rows that share it. It tests the code's number, not the design's.
        EXPECT_TRUE(seen.insert(p.code).second) << p.name << " shares its number " << p.code;
    }
}

// The list of valid values the data check reads holds exactly the pinned numbers.
template <std::size_t N> void expectValuesAre(const std::array<int, N>& values, const std::vector<Pin>& pins) {
    // Both sides are copied into vectors, since the array is const and sorting rearranges its
    // elements. The pinned side takes the design numbers, so the list is held to the design even
    // where a member has moved.
    std::vector<int> listed(values.begin(), values.end()), pinned;
    for (const Pin& p : pins)
        pinned.push_back(p.expected);
    // Sorting both sides makes the order of the list irrelevant: {3, 1, 2} matches rows numbered
    // 1, 2, 3.
    std::sort(listed.begin(), listed.end());
    std::sort(pinned.begin(), pinned.end());
    // Vectors keep repeats where sets would drop them, so {1, 2, 2} differs from {1, 2}. A missing
    // number and an extra one fail in the same way.
    EXPECT_EQ(listed, pinned);
}

// effect types ("effect_type")
TEST(EnumNumbers, SkillEffectType) {
    // The numbers run from 1 to 66 with gaps at 36 and 43, so a position in this table is not an
    // effect number. The six absorb effects by attribute (13 to 18) and the six multiple-hurt
    // effects (23 to 28) keep the same attribute order, ten apart: fire is 14 and 24.
    const std::vector<Pin> pins = {
        {"ENEMY_DP_MULTIPLE_REDUCE", g_enum_n_skill_effect_type::ENEMY_DP_MULTIPLE_REDUCE, 1},
        {"ENEMY_DP_POINT_REDUCE", g_enum_n_skill_effect_type::ENEMY_DP_POINT_REDUCE, 2},
        {"GENERALS_DP_MULTIPLE_ADD", g_enum_n_skill_effect_type::GENERALS_DP_MULTIPLE_ADD, 3},
        {"GENERALS_DP_POINT_ADD", g_enum_n_skill_effect_type::GENERALS_DP_POINT_ADD, 4},
        {"GENERALS_DP_BASE_MULTIPLE_ADD", g_enum_n_skill_effect_type::GENERALS_DP_BASE_MULTIPLE_ADD, 5},
        {"GENERALS_DP_BASE_POINT_ADD", g_enum_n_skill_effect_type::GENERALS_DP_BASE_POINT_ADD, 6},
        {"ENEMY_AP_MULTIPLE_REDUCE", g_enum_n_skill_effect_type::ENEMY_AP_MULTIPLE_REDUCE, 7},
        {"ENEMY_AP_POINT_REDUCE", g_enum_n_skill_effect_type::ENEMY_AP_POINT_REDUCE, 8},
        {"GENERALS_AP_MULTIPLE_ADD", g_enum_n_skill_effect_type::GENERALS_AP_MULTIPLE_ADD, 9},
        {"GENERALS_AP_POINT_ADD", g_enum_n_skill_effect_type::GENERALS_AP_POINT_ADD, 10},
        {"GENERALS_AP_BASE_MULTIPLE_ADD", g_enum_n_skill_effect_type::GENERALS_AP_BASE_MULTIPLE_ADD, 11},
        {"GENERALS_AP_BASE_POINT_ADD", g_enum_n_skill_effect_type::GENERALS_AP_BASE_POINT_ADD, 12},
        {"ENEMY_ATTRIBUTE_ABSORB_EARTH", g_enum_n_skill_effect_type::ENEMY_ATTRIBUTE_ABSORB_EARTH, 13},
        {"ENEMY_ATTRIBUTE_ABSORB_FIRE", g_enum_n_skill_effect_type::ENEMY_ATTRIBUTE_ABSORB_FIRE, 14},
        {"ENEMY_ATTRIBUTE_ABSORB_WATER", g_enum_n_skill_effect_type::ENEMY_ATTRIBUTE_ABSORB_WATER, 15},
        {"ENEMY_ATTRIBUTE_ABSORB_WIND", g_enum_n_skill_effect_type::ENEMY_ATTRIBUTE_ABSORB_WIND, 16},
        {"ENEMY_ATTRIBUTE_ABSORB_LIGHT", g_enum_n_skill_effect_type::ENEMY_ATTRIBUTE_ABSORB_LIGHT, 17},
        {"ENEMY_ATTRIBUTE_ABSORB_DARK", g_enum_n_skill_effect_type::ENEMY_ATTRIBUTE_ABSORB_DARK, 18},
        {"ENEMY_WEAPON_ABSORB_SWORD", g_enum_n_skill_effect_type::ENEMY_WEAPON_ABSORB_SWORD, 19},
        {"ENEMY_WEAPON_ABSORB_FAN", g_enum_n_skill_effect_type::ENEMY_WEAPON_ABSORB_FAN, 20},
        {"ENEMY_WEAPON_ABSORB_SPEAR", g_enum_n_skill_effect_type::ENEMY_WEAPON_ABSORB_SPEAR, 21},
        {"ENEMY_WEAPON_ABSORB_BOW", g_enum_n_skill_effect_type::ENEMY_WEAPON_ABSORB_BOW, 22},
        {"ENEMY_ATTRIBUTE_HURT_EARTH_MULTIPLE", g_enum_n_skill_effect_type::ENEMY_ATTRIBUTE_HURT_EARTH_MULTIPLE, 23},
        {"ENEMY_ATTRIBUTE_HURT_FIRE_MULTIPLE", g_enum_n_skill_effect_type::ENEMY_ATTRIBUTE_HURT_FIRE_MULTIPLE, 24},
        {"ENEMY_ATTRIBUTE_HURT_WATER_MULTIPLE", g_enum_n_skill_effect_type::ENEMY_ATTRIBUTE_HURT_WATER_MULTIPLE, 25},
        {"ENEMY_ATTRIBUTE_HURT_WIND_MULTIPLE", g_enum_n_skill_effect_type::ENEMY_ATTRIBUTE_HURT_WIND_MULTIPLE, 26},
        {"ENEMY_ATTRIBUTE_HURT_LIGHT_MULTIPLE", g_enum_n_skill_effect_type::ENEMY_ATTRIBUTE_HURT_LIGHT_MULTIPLE, 27},
        {"ENEMY_ATTRIBUTE_HURT_DARK_MULTIPLE", g_enum_n_skill_effect_type::ENEMY_ATTRIBUTE_HURT_DARK_MULTIPLE, 28},
        {"ENEMY_ATTRIBUTE_HURT_FIRE_POINT", g_enum_n_skill_effect_type::ENEMY_ATTRIBUTE_HURT_FIRE_POINT, 29},
        {"PLAYER_HP_POINT_ADD", g_enum_n_skill_effect_type::PLAYER_HP_POINT_ADD, 30},
        {"PLAYER_HP_PERCENT_ADD", g_enum_n_skill_effect_type::PLAYER_HP_PERCENT_ADD, 31},
        {"PLAYER_HP_LIMIT_POINT_ADD", g_enum_n_skill_effect_type::PLAYER_HP_LIMIT_POINT_ADD, 32},
        {"PLAYER_HP_LIMIT_PERCENT_ADD", g_enum_n_skill_effect_type::PLAYER_HP_LIMIT_PERCENT_ADD, 33},
        {"PLAYER_DEF_TIME_ADD", g_enum_n_skill_effect_type::PLAYER_DEF_TIME_ADD, 34},
        {"PLAYER_ATTACK_WEAK_CHANGE_HEAVY", g_enum_n_skill_effect_type::PLAYER_ATTACK_WEAK_CHANGE_HEAVY, 35},
        {"PLAYER_DEF_CHANGE_PARRY_DEFENSE", g_enum_n_skill_effect_type::PLAYER_DEF_CHANGE_PARRY_DEFENSE, 37},
        {"PLAYER_CHANGE_PARRY_DEFENSE", g_enum_n_skill_effect_type::PLAYER_CHANGE_PARRY_DEFENSE, 38},
        {"GENERALS_NEGATIVE_BUFFER_POISONINT_CLEAR", g_enum_n_skill_effect_type::GENERALS_NEGATIVE_BUFFER_POISONINT_CLEAR, 39},
        {"GENERALS_NEGATIVE_BUFFER_CLEAR", g_enum_n_skill_effect_type::GENERALS_NEGATIVE_BUFFER_CLEAR, 40},
        {"GENERALS_INVINCIBLE", g_enum_n_skill_effect_type::GENERALS_INVINCIBLE, 41},
        {"GENERALS_DODGE", g_enum_n_skill_effect_type::GENERALS_DODGE, 42},
        {"GENERALS_PA_BODY", g_enum_n_skill_effect_type::GENERALS_PA_BODY, 44},
        {"GENERALS_ATTACK_ENERGY_PERCENT_ADD", g_enum_n_skill_effect_type::GENERALS_ATTACK_ENERGY_PERCENT_ADD, 45},
        {"GENERALS_SKILL_ENERGY_POINT_ADD", g_enum_n_skill_effect_type::GENERALS_SKILL_ENERGY_POINT_ADD, 46},
        {"GENERALS_CRIT_PERCENT_ADD", g_enum_n_skill_effect_type::GENERALS_CRIT_PERCENT_ADD, 47},
        {"GENERALS_HEALTH_RECOVER_PERCENT_ADD", g_enum_n_skill_effect_type::GENERALS_HEALTH_RECOVER_PERCENT_ADD, 48},
        {"ENEMY_VERTIGO", g_enum_n_skill_effect_type::ENEMY_VERTIGO, 49},
        {"ENEMY_SECKILL", g_enum_n_skill_effect_type::ENEMY_SECKILL, 50},
        {"ENEMY_ATTACK_OWN", g_enum_n_skill_effect_type::ENEMY_ATTACK_OWN, 51},
        {"PLAYER_RESURRECTION", g_enum_n_skill_effect_type::PLAYER_RESURRECTION, 52},
        {"GENERALS_HURT_PERCENT_REDUCE", g_enum_n_skill_effect_type::GENERALS_HURT_PERCENT_REDUCE, 53},
        {"GENERALS_HURT_POINT_REDUCE", g_enum_n_skill_effect_type::GENERALS_HURT_POINT_REDUCE, 54},
        {"GENERALS_HURT_SHIELD_POINT_REDUCE", g_enum_n_skill_effect_type::GENERALS_HURT_SHIELD_POINT_REDUCE, 55},
        {"ENEMY_HURT_POINT", g_enum_n_skill_effect_type::ENEMY_HURT_POINT, 56},
        {"ENEMY_HURT_MULTIPLE", g_enum_n_skill_effect_type::ENEMY_HURT_MULTIPLE, 57},
        {"ENEMY_HURT_POINT_POISONINT", g_enum_n_skill_effect_type::ENEMY_HURT_POINT_POISONINT, 58},
        {"ENEMY_HURT_PERCENT_POISONINT", g_enum_n_skill_effect_type::ENEMY_HURT_PERCENT_POISONINT, 59},
        {"ENEMY_MAX_HP_PERCENT_REDUCE", g_enum_n_skill_effect_type::ENEMY_MAX_HP_PERCENT_REDUCE, 60},
        {"GENERALS_ATTACK_COMBO_HURT_PERCENT_ADD", g_enum_n_skill_effect_type::GENERALS_ATTACK_COMBO_HURT_PERCENT_ADD, 61},
        {"PLAYER_HP_PERCENT_ADD_BY_ENEMY_HURT", g_enum_n_skill_effect_type::PLAYER_HP_PERCENT_ADD_BY_ENEMY_HURT, 62},
        {"ENEMY_HURT_MULTIPLE_AND_COBMO_PERCENT_REDUCE", g_enum_n_skill_effect_type::ENEMY_HURT_MULTIPLE_AND_COBMO_PERCENT_REDUCE, 63},
        {"ENEMY_HP_POINT_REDUCE_AND_ENEMY_HURT_MULTIPLE_REDUCE", g_enum_n_skill_effect_type::ENEMY_HP_POINT_REDUCE_AND_ENEMY_HURT_MULTIPLE_REDUCE, 64},
        {"GENERALS_ATTACK_COUNT_AND_ENEMY_HURT_POINT_REDUCE", g_enum_n_skill_effect_type::GENERALS_ATTACK_COUNT_AND_ENEMY_HURT_POINT_REDUCE, 65},
        {"PLAYER_HP_LOSS_PERCENT_AND_AP_MULTIPLE_ADD", g_enum_n_skill_effect_type::PLAYER_HP_LOSS_PERCENT_AND_AP_MULTIPLE_ADD, 66},
    };
    // 66 numbers less the two gaps give 64. The count catches a row dropped both here and from
    // kValues, which the comparison of the two lists would accept. ASSERT ends the test at once,
    // so the later checks run on a full table only.
    ASSERT_EQ(pins.size(), 64u);
    // Reports a moved number under the member's name. The list comparison that follows can show
    // numbers only.
    expectPinned(pins);
    // The gaps are part of the contract: if 36 or 43 appeared in kValues, this would fail even
    // with all the named members correct.
    expectValuesAre(g_enum_n_skill_effect_type::kValues, pins);
}

// trigger events ("trigger_event_type1", "trigger_event_type2")
TEST(EnumNumbers, SkillTriggerEventType) {
    // Events run from 1 to 20 without a gap. Several names return in the battle states below, but
    // not all with the same number, so an event number must not be used as a state number.
    const std::vector<Pin> pins = {
        {"ATTACK", g_enum_n_skill_trigger_event_type::ATTACK, 1},
        {"ATTACK_WEAK", g_enum_n_skill_trigger_event_type::ATTACK_WEAK, 2},
        {"ATTACK_HEAVY", g_enum_n_skill_trigger_event_type::ATTACK_HEAVY, 3},
        {"RIPOSTE", g_enum_n_skill_trigger_event_type::RIPOSTE, 4},
        {"ENEMY_HURT", g_enum_n_skill_trigger_event_type::ENEMY_HURT, 5},
        {"CRIT", g_enum_n_skill_trigger_event_type::CRIT, 6},
        {"DEF_SUCCEED", g_enum_n_skill_trigger_event_type::DEF_SUCCEED, 7},
        {"TREAT", g_enum_n_skill_trigger_event_type::TREAT, 8},
        {"HIT", g_enum_n_skill_trigger_event_type::HIT, 9},
        {"HURT", g_enum_n_skill_trigger_event_type::HURT, 10},
        {"ENEMY_DIE", g_enum_n_skill_trigger_event_type::ENEMY_DIE, 11},
        {"PARRY_DEFENSE", g_enum_n_skill_trigger_event_type::PARRY_DEFENSE, 12},
        {"GENERALS_CHANGE", g_enum_n_skill_trigger_event_type::GENERALS_CHANGE, 13},
        {"PLAYER_DIE", g_enum_n_skill_trigger_event_type::PLAYER_DIE, 14},
        {"BUFF", g_enum_n_skill_trigger_event_type::BUFF, 15},
        {"INITIATIVE_SKILL", g_enum_n_skill_trigger_event_type::INITIATIVE_SKILL, 16},
        {"ATTACK_COMBO", g_enum_n_skill_trigger_event_type::ATTACK_COMBO, 17},
        {"RESURRECTION", g_enum_n_skill_trigger_event_type::RESURRECTION, 18},
        {"ATTACK_HEAVY_ENEMY_HURT", g_enum_n_skill_trigger_event_type::ATTACK_HEAVY_ENEMY_HURT, 19},
        {"ATTACK_2", g_enum_n_skill_trigger_event_type::ATTACK_2, 20},
    };
    // A new event needs its member, its entry in kValues, a row here and this count changed
    // together.
    ASSERT_EQ(pins.size(), 20u);
    // Numbers need to be unique among events only; the states below are checked in a call of their
    // own.
    expectPinned(pins);
    // As the rows cover 1 to 20 without a gap, the list must hold exactly those twenty numbers, in
    // whatever order.
    expectValuesAre(g_enum_n_skill_trigger_event_type::kValues, pins);
}

// the battle states that arm them
TEST(EnumNumbers, SkillTriggerState) {
    // States 2 to 4 and 6 to 17 have the number of the event of the same name. Beyond that they
    // part: ENEMY_HURT is event 5 but state 20, ATTACK_HEAVY_ENEMY_HURT is 19 but 18, ATTACK_2 is
    // 20 but 21, and RESURRECTION is 18 but 22. The event ATTACK has no state here, and the state
    // DEF has no event.
    const std::vector<Pin> pins = {
        {"ATTACK_WEAK", g_enum_n_skill_trigger_state::ATTACK_WEAK, 2},
        {"ATTACK_HEAVY", g_enum_n_skill_trigger_state::ATTACK_HEAVY, 3},
        {"RIPOSTE", g_enum_n_skill_trigger_state::RIPOSTE, 4},
        {"CRIT", g_enum_n_skill_trigger_state::CRIT, 6},
        {"DEF_SUCCEED", g_enum_n_skill_trigger_state::DEF_SUCCEED, 7},
        {"TREAT", g_enum_n_skill_trigger_state::TREAT, 8},
        {"HIT", g_enum_n_skill_trigger_state::HIT, 9},
        {"HURT", g_enum_n_skill_trigger_state::HURT, 10},
        {"ENEMY_DIE", g_enum_n_skill_trigger_state::ENEMY_DIE, 11},
        {"PARRY_DEFENSE", g_enum_n_skill_trigger_state::PARRY_DEFENSE, 12},
        {"GENERALS_CHANGE", g_enum_n_skill_trigger_state::GENERALS_CHANGE, 13},
        {"PLAYER_DIE", g_enum_n_skill_trigger_state::PLAYER_DIE, 14},
        {"BUFF", g_enum_n_skill_trigger_state::BUFF, 15},
        {"INITIATIVE_SKILL", g_enum_n_skill_trigger_state::INITIATIVE_SKILL, 16},
        {"ATTACK_COMBO", g_enum_n_skill_trigger_state::ATTACK_COMBO, 17},
        {"ATTACK_HEAVY_ENEMY_HURT", g_enum_n_skill_trigger_state::ATTACK_HEAVY_ENEMY_HURT, 18},
        {"DEF", g_enum_n_skill_trigger_state::DEF, 19},
        {"ENEMY_HURT", g_enum_n_skill_trigger_state::ENEMY_HURT, 20},
        {"ATTACK_2", g_enum_n_skill_trigger_state::ATTACK_2, 21},
        {"RESURRECTION", g_enum_n_skill_trigger_state::RESURRECTION, 22},
    };
    // The states end at 22 but skip 1 and 5, which leaves 20. That this equals the number of
    // events is no sign that the two enumerations match one to one.
    ASSERT_EQ(pins.size(), 20u);
    // A state given its event's number would be caught here: RESURRECTION moved to 18 would miss
    // its 22 and also collide with ATTACK_HEAVY_ENEMY_HURT.
    expectPinned(pins);
    // 1 and 5 are valid as events but must be absent from this list.
    expectValuesAre(g_enum_n_skill_trigger_state::kValues, pins);
}

// target selectors ("trigger_type")
TEST(EnumNumbers, SkillTriggerType) {
    // The order inside the groups matters as well as the numbers. Weapon selectors 4 to 7 are 3
    // plus the weapon kind, a sum that GeneralsRecordTest.cpp checks with kind 3. Attribute
    // selectors come as 8 to 13 for the generals and 14 to 19 for the enemy, six apart in the same
    // order: water is 10 and 16.
    const std::vector<Pin> pins = {
        {"ENEMY", g_enum_n_skill_trigger_type::ENEMY, 1},
        {"GENERALS_CUR", g_enum_n_skill_trigger_type::GENERALS_CUR, 2},
        {"GENERALS_ALL", g_enum_n_skill_trigger_type::GENERALS_ALL, 3},
        {"GENERALS_TYPE_SWORD", g_enum_n_skill_trigger_type::GENERALS_TYPE_SWORD, 4},
        {"GENERALS_TYPE_FAN", g_enum_n_skill_trigger_type::GENERALS_TYPE_FAN, 5},
        {"GENERALS_TYPE_SPEAR", g_enum_n_skill_trigger_type::GENERALS_TYPE_SPEAR, 6},
        {"GENERALS_TYPE_BOW", g_enum_n_skill_trigger_type::GENERALS_TYPE_BOW, 7},
        {"GENERALS_ATTRIBUTE_EARTH", g_enum_n_skill_trigger_type::GENERALS_ATTRIBUTE_EARTH, 8},
        {"GENERALS_ATTRIBUTE_FIRE", g_enum_n_skill_trigger_type::GENERALS_ATTRIBUTE_FIRE, 9},
        {"GENERALS_ATTRIBUTE_WATER", g_enum_n_skill_trigger_type::GENERALS_ATTRIBUTE_WATER, 10},
        {"GENERALS_ATTRIBUTE_WIND", g_enum_n_skill_trigger_type::GENERALS_ATTRIBUTE_WIND, 11},
        {"GENERALS_ATTRIBUTE_LIGHT", g_enum_n_skill_trigger_type::GENERALS_ATTRIBUTE_LIGHT, 12},
        {"GENERALS_ATTRIBUTE_DARK", g_enum_n_skill_trigger_type::GENERALS_ATTRIBUTE_DARK, 13},
        {"ENEMY_ATTRIBUTE_EARTH", g_enum_n_skill_trigger_type::ENEMY_ATTRIBUTE_EARTH, 14},
        {"ENEMY_ATTRIBUTE_FIRE", g_enum_n_skill_trigger_type::ENEMY_ATTRIBUTE_FIRE, 15},
        {"ENEMY_ATTRIBUTE_WATER", g_enum_n_skill_trigger_type::ENEMY_ATTRIBUTE_WATER, 16},
        {"ENEMY_ATTRIBUTE_WIND", g_enum_n_skill_trigger_type::ENEMY_ATTRIBUTE_WIND, 17},
        {"ENEMY_ATTRIBUTE_LIGHT", g_enum_n_skill_trigger_type::ENEMY_ATTRIBUTE_LIGHT, 18},
        {"ENEMY_ATTRIBUTE_DARK", g_enum_n_skill_trigger_type::ENEMY_ATTRIBUTE_DARK, 19},
        {"GENERALS_CUR_OTHER", g_enum_n_skill_trigger_type::GENERALS_CUR_OTHER, 20},
    };
    // One enemy, two general selectors, four weapons, twice six attributes and GENERALS_CUR_OTHER:
    // 1 + 2 + 4 + 12 + 1 = 20.
    ASSERT_EQ(pins.size(), 20u);
    // Swapping two weapons would keep the numbers unique and the list unchanged, so it is the
    // comparison by name in here that notices it.
    expectPinned(pins);
    // GENERALS_CUR_OTHER sits at the end as 20, apart from the other general selectors, and the
    // list has to include it too.
    expectValuesAre(g_enum_n_skill_trigger_type::kValues, pins);
}

// conditions ("condition_type1")
TEST(EnumNumbers, SkillConditionType) {
    // ENEMY_HURT is 7 as a condition, 5 as a trigger event and 20 as a state; CONTINUE is 9 here
    // and 2 among the durations. The enumeration's name has to go with the member's.
    const std::vector<Pin> pins = {
        {"RANDOM", g_enum_n_skill_condition_type::RANDOM, 1},
        {"BUF", g_enum_n_skill_condition_type::BUF, 2},
        {"HURT_VALUE", g_enum_n_skill_condition_type::HURT_VALUE, 3},
        {"PLAYER_HP_LESS_VALUE", g_enum_n_skill_condition_type::PLAYER_HP_LESS_VALUE, 4},
        {"PLAYER_HP_LESS_PERCENT", g_enum_n_skill_condition_type::PLAYER_HP_LESS_PERCENT, 5},
        {"PLAYER_HP_MORE_PERCENT", g_enum_n_skill_condition_type::PLAYER_HP_MORE_PERCENT, 6},
        {"ENEMY_HURT", g_enum_n_skill_condition_type::ENEMY_HURT, 7},
        {"UNCONDITIONAL", g_enum_n_skill_condition_type::UNCONDITIONAL, 8},
        {"CONTINUE", g_enum_n_skill_condition_type::CONTINUE, 9},
        {"DISCONTINUOUS", g_enum_n_skill_condition_type::DISCONTINUOUS, 10},
        {"GENERALS_ATTRIBUTE", g_enum_n_skill_condition_type::GENERALS_ATTRIBUTE, 11},
        {"ENEMY_ATTRIBUTE", g_enum_n_skill_condition_type::ENEMY_ATTRIBUTE, 12},
        {"GENERALS_TYPE", g_enum_n_skill_condition_type::GENERALS_TYPE, 13},
        {"PLAYER_HP_LOSS_PERCENT", g_enum_n_skill_condition_type::PLAYER_HP_LOSS_PERCENT, 14},
    };
    // Conditions fill 1 to 14 without a gap, so the count equals the highest number.
    ASSERT_EQ(pins.size(), 14u);
    expectPinned(pins);
    // 0 is not a listed condition; the member for having no condition is UNCONDITIONAL, number 8.
    expectValuesAre(g_enum_n_skill_condition_type::kValues, pins);
}

// durations ("continue_type")
TEST(EnumNumbers, SkillContinuedType) {
    // Durations start at 1, so a 0 in the column is none of the four kinds.
    const std::vector<Pin> pins = {
        {"ONCE", g_enum_n_skill_continued_type::ONCE, 1},
        {"CONTINUE", g_enum_n_skill_continued_type::CONTINUE, 2},
        {"ROUND", g_enum_n_skill_continued_type::ROUND, 3},
        {"FOREVER", g_enum_n_skill_continued_type::FOREVER, 4},
    };
    // Holds the table at four rows before the list is compared, so a duration removed from both
    // places still fails.
    ASSERT_EQ(pins.size(), 4u);
    expectPinned(pins);
    // The list must be 1 to 4 exactly; a fifth kind added to kValues alone fails here until it
    // gets a row.
    expectValuesAre(g_enum_n_skill_continued_type::kValues, pins);
}

// stacking ("overlay_type")
TEST(EnumNumbers, SkillOverlayType) {
    // NON is 100 here, far from the two stacking modes, while it is 0 for the buff icon rows and 1
    // for the trigger answers. A NON must not be carried from one enumeration to another by its
    // number.
    const std::vector<Pin> pins = {
        {"FLUSH_TIME", g_enum_n_skill_overlay_type::FLUSH_TIME, 1},
        {"FLUSH_TIME_AND_EFFECT_OVERLAY", g_enum_n_skill_overlay_type::FLUSH_TIME_AND_EFFECT_OVERLAY, 2},
        {"NON", g_enum_n_skill_overlay_type::NON, 100},
    };
    // Three members although the highest number is 100, so the numbers cannot serve as indexes
    // into a table of this size.
    ASSERT_EQ(pins.size(), 3u);
    expectPinned(pins);
    // The list must name 100 itself; a check for a range from 1 to 100 would let through 3 to 99,
    // which no member has.
    expectValuesAre(g_enum_n_skill_overlay_type::kValues, pins);
}

// buff icon rows ("buff_pos_type")
TEST(EnumNumbers, SkillEffectBuffIconPosType) {
    // Here 0 is a listed value, unlike in the enumerations above that start at 1.
    const std::vector<Pin> pins = {
        {"NON", g_enum_n_skill_effect_buff_icon_pos_type::NON, 0},
        {"ENEMY_BUF", g_enum_n_skill_effect_buff_icon_pos_type::ENEMY_BUF, 1},
        {"GENERALS_BUF", g_enum_n_skill_effect_buff_icon_pos_type::GENERALS_BUF, 2},
    };
    // Counts NON as well, so two icon rows and the one for no row make three.
    ASSERT_EQ(pins.size(), 3u);
    expectPinned(pins);
    // 0 must be in the list, or a table row with NON would not count as valid.
    expectValuesAre(g_enum_n_skill_effect_buff_icon_pos_type::kValues, pins);
}

// "is_play_base_effect"
TEST(EnumNumbers, IsPlayBaseEffect) {
    // The two numbers agree with false and true, so a swap would turn the meaning of each stored
    // flag around without making any value invalid.
    const std::vector<Pin> pins = {
        {"NO_PLAY", g_enum_n_is_play_base_effect::NO_PLAY, 0},
        {"PLAY", g_enum_n_is_play_base_effect::PLAY, 1},
    };
    // Keeps the flag at two values; a third would need a row and a new count.
    ASSERT_EQ(pins.size(), 2u);
    expectPinned(pins);
    // Both 0 and 1 have to be listed, the 0 included.
    expectValuesAre(g_enum_n_is_play_base_effect::kValues, pins);
}

// "equation_type"
TEST(EnumNumbers, EquationType) {
    // The numbering starts at 22, so neither 0 nor 1 is an equation type and the members cannot be
    // told from their position in the table.
    const std::vector<Pin> pins = {
        {"GENERALS_DEFAULT_ATTACK", g_enum_n_equation_type::GENERALS_DEFAULT_ATTACK, 22},
        {"ENEMY_DEFAULT_ATTACK", g_enum_n_equation_type::ENEMY_DEFAULT_ATTACK, 23},
    };
    // Only two numbers are pinned, and the list below may hold no others, such as 1 to 21.
    ASSERT_EQ(pins.size(), 2u);
    expectPinned(pins);
    // Passes for {22, 23} in either order and for nothing else.
    expectValuesAre(g_enum_n_equation_type::kValues, pins);
}

// trigger answers
TEST(EnumNumbers, SkillReturnValueType) {
    // NON is 1, not 0, so a value left at zero is not the answer NON.
    const std::vector<Pin> pins = {
        {"NON", g_enum_n_skill_return_value_type::NON, 1},
        {"BOOL", g_enum_n_skill_return_value_type::BOOL, 2},
        {"NUMBER", g_enum_n_skill_return_value_type::NUMBER, 3},
    };
    // Compares the numbers and their uniqueness only; no list of valid values is read for this
    // enumeration.
    expectPinned(pins);
}

// skill animation places ("effect_align", "buff_once_align", "buff_continue_align")
TEST(EnumNumbers, SkillArmatureType) {
    // One set of numbers serves three columns, so renumbering a place would shift the effect and
    // both buff animations together.
    const std::vector<Pin> pins = {
        {"MASTER", g_enum_n_skill_armature_type::MASTER, 1},
        {"MASTER_SCREEN", g_enum_n_skill_armature_type::MASTER_SCREEN, 2},
        {"ENEMY", g_enum_n_skill_armature_type::ENEMY, 3},
    };
    // ENEMY is 3 here but 1 as a target selector, which is why the two are pinned separately.
    expectPinned(pins);
}

// cut-in orders ("armature_play_sequence")
TEST(EnumNumbers, SkillArmaturePlaySequence) {
    // The three orders differ only by number, so swapping MASTER_FIRST and SKILL_FIRST would still
    // give valid values; the pins for 2 and 3 are what notice it.
    const std::vector<Pin> pins = {
        {"MASTER_SKILL_SAME", g_enum_n_skill_armature_play_sequence::MASTER_SKILL_SAME, 1},
        {"MASTER_FIRST", g_enum_n_skill_armature_play_sequence::MASTER_FIRST, 2},
        {"SKILL_FIRST", g_enum_n_skill_armature_play_sequence::SKILL_FIRST, 3},
    };
    // Checks members against the design numbers without a list of values.
    expectPinned(pins);
}

// skill kinds
TEST(EnumNumbers, SkillType) {
    // Kinds run from 1 to 11. VAMPIRE__GROUP is spelled with two underscores in the code, and the
    // row has to use the same spelling to compile.
    const std::vector<Pin> pins = {
        {"HURT_SINGLE", g_enum_n_skill_type::HURT_SINGLE, 1},
        {"HURT_CONTINUE", g_enum_n_skill_type::HURT_CONTINUE, 2},
        {"HP_ADD", g_enum_n_skill_type::HP_ADD, 3},
        {"ATTACK_ADD_SINGLE", g_enum_n_skill_type::ATTACK_ADD_SINGLE, 4},
        {"ATTACK_ADD_GROUP", g_enum_n_skill_type::ATTACK_ADD_GROUP, 5},
        {"DEFENSE_ADD_SINGLE", g_enum_n_skill_type::DEFENSE_ADD_SINGLE, 6},
        {"DEFENSE_ADD_GROUP", g_enum_n_skill_type::DEFENSE_ADD_GROUP, 7},
        {"VAMPIRE_SINGLE", g_enum_n_skill_type::VAMPIRE_SINGLE, 8},
        {"VAMPIRE__GROUP", g_enum_n_skill_type::VAMPIRE__GROUP, 9},
        {"DETOXICATION", g_enum_n_skill_type::DETOXICATION, 10},
        {"GUIDE_NEED", g_enum_n_skill_type::GUIDE_NEED, 11},
    };
    // The single and group variants are neighbours, such as 4 and 5 for attack, so a shift by one
    // would turn one into the other; each row is compared for that reason.
    expectPinned(pins);
}

// the hero's state codes
TEST(EnumNumbers, Playerstate) {
    // NONE is -1 and IDEL is 0, so a zeroed state means idle and not the absence of a state. Names
    // are spelled as the code has them, IDEL and PLYAER_STATE_WEAK included. WEAK (15) and
    // PLYAER_STATE_WEAK (13) are two separate states.
    const std::vector<Pin> pins = {
        {"NONE", PlayerState::NONE, -1},
        {"IDEL", PlayerState::IDEL, 0},
        {"RUN", PlayerState::RUN, 1},
        {"ATTACK", PlayerState::ATTACK, 2},
        {"DEFENSE", PlayerState::DEFENSE, 3},
        {"DEAD", PlayerState::DEAD, 4},
        {"HIT", PlayerState::HIT, 5},
        {"VICTORY", PlayerState::VICTORY, 6},
        {"CRITICAL", PlayerState::CRITICAL, 7},
        {"CRITICAL_ATTACK", PlayerState::CRITICAL_ATTACK, 8},
        {"LAST_ENEMY_DIED", PlayerState::LAST_ENEMY_DIED, 9},
        {"STOP", PlayerState::STOP, 10},
        {"COMBO2", PlayerState::COMBO2, 11},
        {"COMBO3", PlayerState::COMBO3, 12},
        {"PLYAER_STATE_WEAK", PlayerState::PLYAER_STATE_WEAK, 13},
        {"HEAVY", PlayerState::HEAVY, 14},
        {"WEAK", PlayerState::WEAK, 15},
        {"COMMON_DEFENSE", PlayerState::COMMON_DEFENSE, 16},
        {"PARRY_DEFENSE", PlayerState::PARRY_DEFENSE, 17},
        {"REVIVE", PlayerState::REVIVE, 18},
    };
    // The set accepts the negative NONE like any other number, and it would report WEAK if it were
    // given 13 as well.
    expectPinned(pins);
}

// the monster's state codes
TEST(EnumNumbers, Enemystate) {
    // The monster has its own numbering: ATTACK is 1 here but 2 for the hero, DEFENSE 2 against 3,
    // and DEAD 3 against 4. A state code means nothing without knowing whose it is.
    const std::vector<Pin> pins = {
        {"IDEL", enemyState::IDEL, 0},
        {"ATTACK", enemyState::ATTACK, 1},
        {"DEFENSE", enemyState::DEFENSE, 2},
        {"DEAD", enemyState::DEAD, 3},
        {"HURT", enemyState::HURT, 4},
        {"COME", enemyState::COME, 5},
        {"HURT_ING", enemyState::HURT_ING, 6},
        {"VERTIGO", enemyState::VERTIGO, 7},
    };
    // HURT (4) and HURT_ING (6) are separate states with COME between them, so the codes do not
    // follow the order of a hit.
    expectPinned(pins);
}

// the hero's defence results
TEST(EnumNumbers, Defensetype) {
    // FAIL is the highest number, not the lowest, so a larger result is not a better defence. NONE
    // is -1 because 0 is taken by GUARD.
    const std::vector<Pin> pins = {
        {"NONE", defenseType::NONE, -1},
        {"GUARD", defenseType::GUARD, 0},
        {"PARRY", defenseType::PARRY, 1},
        {"PERFECT", defenseType::PERFECT, 2},
        {"FAIL", defenseType::FAIL, 3},
    };
    // A test such as result > 0 would take in PARRY, PERFECT and FAIL but leave out GUARD, so
    // these numbers are to be compared by member.
    expectPinned(pins);
}

} // namespace
