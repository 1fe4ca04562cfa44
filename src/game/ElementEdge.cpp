/*
 * Answers one direction of the element relation at a time, so callers wanting both sides ask twice
 * with the arguments swapped.
 */
#include "game/ElementEdge.h"

#include "GameGlobal.h"

bool elementBeats(std::string_view attacker, std::string_view defender) {
    using namespace MagicAttribute;
    if (attacker == DIRT) return defender == WATER;
    if (attacker == WATER) return defender == FIRE;
    if (attacker == FIRE) return defender == WIND;
    if (attacker == WIND) return defender == DIRT;
    if (attacker == LIGHT) return defender == DARK;
    if (attacker == DARK) return defender == LIGHT;
    return false;
}
