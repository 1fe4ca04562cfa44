#pragma once
// How the pieces of a battle talk: the state codes of the two actors and the
// one-shot flags, switches and counters that one side raises and the other
// reads and lowers on its next frame.
//
// The protocol: a side stores the value a flag refers to (the enemy actor's hero
// damage value, the hero actor's enemy damage value), then raises the flag; the
// consumer tests it in its own frame update, lowers it and acts once. A flag
// raised twice before it is consumed is acted on once. While the battle loading
// screen runs (g_load_update_pause), nothing consumes and raised flags wait.
//
// Everything lives in one object per battle, g_battleFlags: the battle set-up
// starts a fresh one (g_battleFlags = BattleFlags{}), so no flag of an earlier
// battle, or of an earlier test, leaks into the next. The tutorial's latch
// (updateGuide) is the one exception: the set-up carries it over.
#include <string>
#include <string_view>

// The hero's states: the big state (playerCurrentState) and the small state
// (the kind of the current attack or defence, which also picks the skill energy).
namespace PlayerState {
enum : int {
    NONE = -1,
    IDEL = 0,
    RUN = 1,
    ATTACK = 2,
    DEFENSE = 3,
    DEAD = 4,
    HIT = 5,
    VICTORY = 6,
    CRITICAL = 7,
    CRITICAL_ATTACK = 8,
    LAST_ENEMY_DIED = 9, // defined; no actor enters it
    STOP = 10,
    COMBO2 = 11,
    COMBO3 = 12,
    PLYAER_STATE_WEAK = 13, // defined; no actor enters it
    HEAVY = 14,
    WEAK = 15,
    COMMON_DEFENSE = 16,
    PARRY_DEFENSE = 17,
    REVIVE = 18,
};
} // namespace PlayerState

// The monster's states (the enemy actor's enemyCurrentState).
namespace enemyState {
enum : int {
    IDEL = 0,
    ATTACK = 1,
    DEFENSE = 2,
    DEAD = 3,
    HURT = 4,
    COME = 5,
    HURT_ING = 6, // defined; no actor enters it
    VERTIGO = 7,
};
} // namespace enemyState

// Skill-energy reasons the battle scene passes in place of a small state.
namespace PlayerStateString {
inline constexpr std::string_view GUIDE = "guide";
inline constexpr std::string_view KILL_ENEMY = "killenemy";
} // namespace PlayerStateString

struct BattleFlags {
    // --- one-shot flags ---
    // An enemy blow lands now; its damage is already the enemy actor's hero damage value.
    bool isEnemyAttackEvent = false;
    // The hero side takes the enemy actor's hero damage value now.
    bool isShowHeroDamage = false;
    // The monster takes n_enemy_damage_pending now. Every raise adds its amount to that
    // sum (raiseStartDamageEnemy); whoever consumes the flag takes the sum whole and sets
    // it back to 0, so two raises in one frame (two poison ticks, a tick and a blow) both land.
    bool isStartDamageEnemy = false;
    double n_enemy_damage_pending = 0;
    // Hit sparks on the monster without its hurt animation.
    bool isPlayHurtEffect = false;
    // Shake the battle field (only for a riposte, heavy or combo blow).
    bool startStackScreen = false;
    // The hero has parried: offer the riposte.
    bool isPlayBigAttackAni = false;
    // A monster starts dying: the kill reward.
    bool enemyIsStartDead = false;
    // A monster's death animation ended while a hero lives: the gold drop.
    bool g_dropGold = false;
    // Go on to the next monster or to the victory.
    bool g_updateEnemyLevelState = false;
    // Bring on the monster of the current enemy index.
    bool isFirstEnterScene = false;
    // The battle is won.
    bool enemyDeadOver = false;
    // The hero side was healed.
    bool isAddHeroHp = false;
    // Empty the attack charge and hold it empty (lowered only together with the next one).
    bool isClearAttackChargePercent = false;
    // Let the emptied attack charge start again.
    bool isResetAttackChargePercent = false;
    // Restart the defence charge from 0.
    bool isResetDefenseChargePercent = false;

    // --- switches and counters (not one-shot) ---
    // The enemy behaviour switch: while on, each finished monster animation plays the
    // next action of the monster's sequence.
    bool g_enemy_play_other_action = false;
    bool isAttackEnergyFull = false;
    bool isDefenseEnergyFull = false;
    // Landed hero blows in a row.
    int attackCombo = 0;
    // The hero's big state.
    int playerCurrentState = PlayerState::NONE;
    // The battle clock counts seconds while it is on.
    bool g_startScheduler = false;
    // One-shot latch of the tutorial battle's step machine. It is up from program start, and the
    // guide's dialog raises it between battles too, so a set-up carries it over instead of resetting it.
    bool updateGuide = true;
    // The element name of the monster on stage, set when it comes on.
    std::string enemySelectedAttr = "none";
};

// The running battle's flags.
extern BattleFlags g_battleFlags;

// Raises isStartDamageEnemy for that much more damage to the monster (below 0 counts as 0).
void raiseStartDamageEnemy(double amount);
// Lowers isStartDamageEnemy and hands over the damage it carried.
double takeStartDamageEnemy();
