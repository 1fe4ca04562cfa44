#pragma once
// The battle scene as the skill system sees it: the monsters of the battle, the
// heroes' HP as the scene keeps it and the kind of battle. The battle scene
// derives from it; the headless battle driver of the tests stands in for it.
#include <memory>
#include <vector>

#include "base/BaseMonster.h"

class BattleStageSide {
public:
    virtual ~BattleStageSide() = default;

    // The HP of the hero on stage: the scene's entry for the current slot.
    virtual double getCurHeroHp() const = 0;
    // The current HP of the hero in a slot 1..4; 0 for an empty slot or one outside.
    virtual double getSlotHp(int slot) const = 0;

    // The battle's monster records in wave order (the enemy actor's index 1 is the first).
    std::vector<std::shared_ptr<BaseMonster>> t_monster_array;
    // The fielded hero's maximum HP.
    double heroMaxHp = 0;
    // The heroes' base HP summed at the start of the battle (never 0 once set up).
    double n_player_total_hp = 0;
    // A battle started from the campaign battle list (the only kind an instant kill works in).
    bool b_battle_normal = false;
};
