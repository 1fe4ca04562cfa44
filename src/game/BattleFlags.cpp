/*
 * Holds the battle's flag object and the damage sum behind isStartDamageEnemy: raises add up until
 * a take empties it, and a sum that overflows stays at the largest double.
 */
#include "game/BattleFlags.h"

#include <cmath>
#include <limits>

BattleFlags g_battleFlags;

void raiseStartDamageEnemy(double amount) {
    auto& f = g_battleFlags;
    f.isStartDamageEnemy = true;
    if (!(amount > 0)) return;
    const double sum = f.n_enemy_damage_pending + amount;
    f.n_enemy_damage_pending = std::isfinite(sum) ? sum : std::numeric_limits<double>::max();
}

double takeStartDamageEnemy() {
    auto& f = g_battleFlags;
    f.isStartDamageEnemy = false;
    const double d = f.n_enemy_damage_pending;
    f.n_enemy_damage_pending = 0;
    return d;
}
