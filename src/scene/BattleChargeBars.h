#pragma once
// The attack and defence charge bars of a battle: two charges that fill with the
// time that passes, the full flags the hero actor reads, the full-charge glows,
// the empty and restart requests the hero actor and the riposte button raise
// (g_battleFlags), and the per-battle reset of the battle state. One set of
// values for the whole run, reset by every battle's set-up.
#include <functional>
#include <memory>

#include "engine/Json.h"
#include "engine/anim/Armature.h"
#include "engine/ui/Text.h"

class Enemy;
class Player;

struct BattleChargeBars {
    // --- the two charges ---
    double attackChargeTime = 0.0001;
    double defenseChargeTime = 0.0001;
    bool isAttackCharging = false;
    bool isDefenseCharging = false;
    double attackChargePercent = 0;
    double defenseChargePercent = 0;
    // The glows on the two buttons, made by the HUD; either may be missing.
    std::weak_ptr<engine::Armature> attackButtonGlow;
    std::weak_ptr<engine::Armature> defenseButtonGlow;
    // The seconds each charge takes from empty to full without buffs: the fielded hero's, read
    // afresh every frame (a hero switch changes them at once). followHero sets both.
    std::function<double()> attackSpeed, defenseSpeed;
    void followHero(const std::shared_ptr<Player>& player);
    // The running value of a buff type; unset, the buff engine's (g_managerbattlebuffer).
    std::function<double(int effectType)> buffValue;
    // The monster actor, whose defence type the exit's clean-up resets.
    std::weak_ptr<Enemy> enemy;

    // --- the battle state the set-up resets ---
    bool restore_attack_energy_full = false;
    bool restore_defense_energy_full = false;
    bool monsterAndHeroIsAllDead = false;
    bool isUpdateMonsterAndHeroState = false;
    // The charges advance only while it is true.
    bool isUpdate = false;
    int chest = 0;
    int reviveTimes = 0;
    int cur_star = 0;
    double teamTotalHp = 0;
    engine::Json result_config;
    // The red debug label the tutorial battle writes its step into.
    engine::ui::TextPtr debugLabel;

    void chargeAttackEnergy(double dt);
    void chargeDefenseEnergy(double dt);

    // Asks the HUD to show both bars full once (the monster's HP reached 0, the hero fell).
    void setAttackAndDefenseEnergyBarFull();
    void setAttackEnergyBar_(bool full) { restore_attack_energy_full = full; }
    bool getAttackEnergyBar_() const { return restore_attack_energy_full; }
    void setDefenseEnergyBar_(bool full) { restore_defense_energy_full = full; }
    bool getDefenseEnergyBar_() const { return restore_defense_energy_full; }
};

extern BattleChargeBars g_battleChargeBars;

// Advances both charges by the seconds since the last frame (the HUD loop calls it).
void updateUI(double dt);
// Set-up step 5: takes the score constants and resets the battle state; the scene gets
// the debug label when the debug switch is on.
void initConfigData(engine::Node* scene);
// The clean-up when the battle scene exits.
void clearConfigData();
