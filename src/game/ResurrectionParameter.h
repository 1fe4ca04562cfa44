#pragma once
// What the battle scene hands to a revive: the skill revive reads it from the
// PLAYER_DIE report that a revive package answers, the paid revive offer from its
// opening. The battle scene builds one at every hero's fall and when all have
// fallen; the hero actor keeps the controls and glows of it for the end of its
// revive animation.
#include <functional>

#include "engine/Node.h"

struct ResurrectionParameter {
    // The heroes' HP total at set-up: a revive gives the hero actor this HP figure
    // until the revived hero comes on with his own.
    double maxhp = 0;
    // The reason code (Player::resurrecMosnterMore ... resurrecNormal, or a switch code).
    int iType = -1;
    // The HUD's controls switch (on, locked) and the two full-charge glows.
    std::function<void(bool enable, bool other)> attBtn;
    engine::NodePtr attackEft, defenseEft;
};
