#pragma once
// One active buff of a battle: its own copy of the effect package that made it,
// how long it has run and whom it was aimed at. The copy carries the buff's running
// values (ticks paid, stacks, shield left) and keeps the package's weak link to its
// skill, so its values follow the skill's level while the hero's own package record
// stays untouched.
#include <cstdint>
#include <memory>
#include <vector>

class BaseGenerals;
class BaseMonster;
class BaseSkillPackage;

// One target of a skill effect: a hero record or the monster record.
struct SkillTarget {
    std::shared_ptr<BaseGenerals> hero;
    std::shared_ptr<BaseMonster> monster;
};
using SkillTargets = std::vector<SkillTarget>;

class BaseBuffer {
public:
    // A buff holding a copy of the package, aged 0, aimed at the targets.
    static std::shared_ptr<BaseBuffer> create(const BaseSkillPackage& package, SkillTargets targets);

    std::shared_ptr<BaseSkillPackage> baseSkillPackage;
    // Seconds since the buff started or was last refreshed.
    double n_start_time = 0;
    SkillTargets t_target_info;
    // Set and cleared within one removal walk.
    bool bRemove = false;

    // --- the engine's bookkeeping ---
    // The list (g_enum_n_buffer_list_type) that holds the buff; 0 once it has left.
    int n_list_type = 0;
    // The tick walk in which the buff was made or moved: it pays no tick in that walk.
    uint64_t n_walk_serial = 0;
};
