#pragma once
// The battle states the skill system fires (its dispatcher's entry points). The
// records keep them in each effect package's trigger history, and a package's
// trigger event is matched against them. The numbers are a contract with the
// battle code: there is no 1 and no 5.
#include <array>

namespace g_enum_n_skill_trigger_state {
enum : int {
    ATTACK_WEAK = 2,
    ATTACK_HEAVY = 3,
    RIPOSTE = 4,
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
    ATTACK_HEAVY_ENEMY_HURT = 18,
    // Arms no package; it only clears trigger histories.
    DEF = 19,
    ENEMY_HURT = 20,
    ATTACK_2 = 21,
    RESURRECTION = 22,
};
inline constexpr std::array<int, 20> kValues = {2,  3,  4,  6,  7,  8,  9,  10, 11, 12,
                                                13, 14, 15, 16, 17, 18, 19, 20, 21, 22};
} // namespace g_enum_n_skill_trigger_state
