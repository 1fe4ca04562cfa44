#pragma once
// One daily task as the server last sent it, with the progress the client has
// counted since. Its fields are read and written directly; only the id and the
// kind have accessors.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "base/EnumValues.h"

class BaseGood;

// The kind of a task, and the event kinds that callers report to the counter: the same names and numbers.
namespace g_enum_n_task_type {
enum : int {
    FOOD = 1,             // a meal: claimable while its window is open
    FIGHTING_NORMAL = 2,  // won or swept battles, elite ones included
    FIGHTING_ELITE = 3,   // won or swept elite battles
    LOTTERY = 4,          // draw awards revealed
    SKILL_UP = 5,         // skill upgrades
    SHOPPING = 6,         // gold-store purchases
    FIGHT_SAND = 7,       // won forbidden-area battles
    FIGHT_THREE_BIOG = 8, // won biography battles
    GARRISON = 9,         // heroes posted to the garrison
};
inline constexpr std::array<int, 9> kValues = {1, 2, 3, 4, 5, 6, 7, 8, 9};
} // namespace g_enum_n_task_type

namespace g_enum_n_finish_task_type {
using namespace g_enum_n_task_type;
} // namespace g_enum_n_finish_task_type

// Whether a task is listed: a later link of a chain stays hidden until the one before it is done.
namespace g_enum_n_task_priority_value {
enum : int { DISPLAY = 1, NO_DISPLAY = 2 };
} // namespace g_enum_n_task_priority_value

class BaseTask {
public:
    static std::shared_ptr<BaseTask> create() { return std::make_shared<BaseTask>(); }

    void setId(int id) { n_id = id; }
    int getId() const { return n_id; }
    void setType(int type) { n_type = type; }
    int getType() const { return n_type; }

    int n_id = 1;
    int n_join_level = 1; // the level the task is meant for; no client rule reads it
    std::string s_title;
    std::string s_desc;
    // A plain name (letters, digits, "_", "-") under res/icons/task/, or "" for no picture.
    std::string s_icon_name;
    int n_type = g_enum_n_task_type::FOOD;
    int n_next_step_id = 0; // the next link of its chain; 0 for none
    int n_show_priority = g_enum_n_task_priority_value::DISPLAY;
    long long n_finish_need_length = 1; // target
    long long n_finish_count = 0;       // progress
    bool b_finish = false;              // target reached: claimable
    long long n_time_start = 0;         // the meal window's start value as sent (0: open)
    long long n_time_left = 0;          // the wall-clock second the window ends
    bool b_start = false;               // may count progress: its window is open
    bool b_over = false;                // its window has ended
    long long n_reward_gold = 0;
    long long n_reward_money = 0;
    long long n_reward_exp = 0;
    long long n_reward_stamina = 0;
    // Fresh records whose held count is the quantity; not the player's held ones.
    std::vector<std::shared_ptr<BaseGood>> t_basegood;
};

using BaseTaskPtr = std::shared_ptr<BaseTask>;
