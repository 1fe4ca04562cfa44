#pragma once
// One achievement: a row of the achievement table with the progress the server
// reported at login and what the client has counted since. Fields are read and
// written directly; only the id and the kind have accessors.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "base/EnumValues.h"

class BaseGood;

// The kind of an achievement, and the event kinds that callers report to the counter.
namespace g_enum_n_achievement_type {
enum : int {
    LEVEL = 1,      // player level at least the target
    COUNTNUM = 2,   // owned heroes at least the target
    ADVANCED = 3,   // the target number of grade-ups reaching the second condition's grade
    RISINGSTAR = 4, // the target number of star-ups
    NORMAL = 5,     // normal campaign progress past the target battle
    ELITE = 6,      // elite campaign progress past the target battle
};
inline constexpr std::array<int, 6> kValues = {1, 2, 3, 4, 5, 6};
} // namespace g_enum_n_achievement_type

namespace g_enum_n_finish_achievement_type {
using namespace g_enum_n_achievement_type;
} // namespace g_enum_n_finish_achievement_type

// Open (listed) or not: an earlier or later link of a chain, or one the server did not name.
namespace g_enum_n_achievement_priority_value {
enum : int { DISPLAY = 1, NO_DISPLAY = 2 };
} // namespace g_enum_n_achievement_priority_value

class BaseAchievement {
public:
    static std::shared_ptr<BaseAchievement> create() { return std::make_shared<BaseAchievement>(); }

    void setId(int id) { n_id = id; }
    int getId() const { return n_id; }
    void setType(int type) { n_type = type; }
    int getType() const { return n_type; }

    int n_id = 1;
    int n_type = g_enum_n_achievement_type::LEVEL;
    std::string s_title;
    std::string s_desc;
    std::string s_icon_name; // a picture under res/icons/goods/
    bool isNarrow = false;   // a weapon picture, drawn at 0.9
    int n_show_priority = g_enum_n_achievement_priority_value::DISPLAY;
    long long n_finish_need_length = 1; // target
    long long conditions = 0;           // second condition: the grade an ADVANCED grade-up must reach
    long long n_finish_count = 0;       // progress
    bool b_finish = false;              // goal reached: claimable
    long long n_reward_gold = 0;
    long long n_reward_money = 0;
    long long n_reward_exp = 0;
    // The reward good, at most one: a fresh record whose held count is the quantity.
    std::vector<std::shared_ptr<BaseGood>> t_basegood;
};

using BaseAchievementPtr = std::shared_ptr<BaseAchievement>;
