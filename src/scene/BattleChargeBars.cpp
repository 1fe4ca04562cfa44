/*
 * Turns frame time into the two charge percents and keeps the full flags in g_battleFlags in step
 * with them. Each charge first advances and then serves the requests raised in the flags, so a
 * request wins over a charge that fills in the same frame. initConfigData leaves both charges
 * stopped; in this code only a restart request sets them going. The speeds come through the
 * functions followHero installs, and clearConfigData drops them along with the links to the
 * battle's actors and glows.
 */
#include "scene/BattleChargeBars.h"

#include "base/BaseSkillPackage.h"
#include "game/BattleFlags.h"
#include "game/BattleGuide.h"
#include "game/Enemy.h"
#include "game/Player.h"
#include "load/LoadLoginData.h"
#include "manager/ManagerBattleBuffer.h"
#include "util/ValueFunctions.h"

BattleChargeBars g_battleChargeBars;

namespace {

// An installed buffValue takes precedence over the buff engine; with neither, the buff is 0 and
// the charge runs at its plain speed.
double bufferValue(const BattleChargeBars& bars, int effectType) {
    if (bars.buffValue) return bars.buffValue(effectType);
    return g_managerbattlebuffer ? g_managerbattlebuffer->getBufferValue(effectType) : 0.0;
}

// The percent a charge has reached after that long at the fielded hero's speed, sped up by the buff.
double chargedPercent(double seconds, double speed, double buff) {
    // A hero without a speed (no hero fielded yet) fills at once rather than dividing by 0.
    if (speed <= 0) return 100;
    // Speed is the seconds a full charge takes: with speed 4 and buff 0.25, 2 seconds give 100 / 4
    // * 1.25 * 2 = 62.5. The percent comes from the whole elapsed time, not from a running sum, so
    // a buff or hero change also re-rates the time already passed.
    return 100.0 / speed * (1.0 + buff) * seconds;
}

void showGlow(const std::weak_ptr<engine::Armature>& glow, const char* movement) {
    if (auto g = glow.lock()) {
        g->setVisible(true);
        g->getAnimation().play(movement);
    }
}

void hideGlow(const std::weak_ptr<engine::Armature>& glow) {
    if (auto g = glow.lock()) g->setVisible(false);
}

} // namespace

void BattleChargeBars::chargeAttackEnergy(double dt) {
    BattleFlags& flags = g_battleFlags;
    if (isAttackCharging) {
        attackChargeTime += dt;
        // In the tutorial battle the charge is full on its first charging frame.
        if (getBattleGuide().isTutorialBattle()) {
            attackChargePercent = 100;
        } else {
            attackChargePercent = chargedPercent(attackChargeTime, attackSpeed ? attackSpeed() : 0,
                                                 bufferValue(*this, g_enum_n_skill_effect_type::GENERALS_ATTACK_ENERGY_PERCENT_ADD));
        }
        // Charging stops here, so the flag is raised and the glow started once per fill instead of
        // every frame.
        if (attackChargePercent >= 100) {
            attackChargePercent = 100;
            isAttackCharging = false;
            flags.isAttackEnergyFull = true;
            showGlow(attackButtonGlow, "Animation1");
        }
    }
    // The restart flag is read only inside an empty request, so restarting the attack charge takes
    // both flags together.
    if (flags.isClearAttackChargePercent) {
        // The time has to go back with the percent, or the next charging frame would work out the
        // old percent again.
        attackChargeTime = 0;
        flags.isAttackEnergyFull = false;
        attackChargePercent = 0;
        hideGlow(attackButtonGlow);
        // Alone, the empty request stands and empties the charge again every frame.
        if (flags.isResetAttackChargePercent) {
            isAttackCharging = true;
            flags.isClearAttackChargePercent = false;
            flags.isResetAttackChargePercent = false;
        }
    }
}

void BattleChargeBars::chargeDefenseEnergy(double dt) {
    BattleFlags& flags = g_battleFlags;
    if (isDefenseCharging) {
        defenseChargeTime += dt;
        if (getBattleGuide().isTutorialBattle()) {
            defenseChargePercent = 100;
        } else {
            defenseChargePercent = chargedPercent(defenseChargeTime, defenseSpeed ? defenseSpeed() : 0,
                                                  bufferValue(*this, g_enum_n_skill_effect_type::PLAYER_DEF_TIME_ADD));
        }
        if (defenseChargePercent >= 100) {
            flags.isDefenseEnergyFull = true;
            isDefenseCharging = false;
            showGlow(defenseButtonGlow, "fangyuani");
        }
        if (defenseChargePercent > 100) defenseChargePercent = 100;
    }
    // Unlike the attack charge, a single flag both empties and restarts this one, and it is
    // consumed at once. Charging resumes from 0 in the next frame.
    if (flags.isResetDefenseChargePercent) {
        hideGlow(defenseButtonGlow);
        flags.isResetDefenseChargePercent = false;
        defenseChargeTime = 0;
        flags.isDefenseEnergyFull = false;
        defenseChargePercent = 0;
        isDefenseCharging = true;
    }
}

// The bars outlive the battle, so they hold the hero weakly. Once the hero is gone the speed reads
// 0, which chargedPercent treats as full at once.
void BattleChargeBars::followHero(const std::shared_ptr<Player>& player) {
    std::weak_ptr<Player> weak = player;
    attackSpeed = [weak]() {
        auto p = weak.lock();
        return p ? p->getAttackEnergySpeed() : 0.0;
    };
    defenseSpeed = [weak]() {
        auto p = weak.lock();
        return p ? p->getDefenseEnergySpeed() : 0.0;
    };
}

void BattleChargeBars::setAttackAndDefenseEnergyBarFull() {
    // Only the two requests are raised; the percents and the full flags keep their values.
    restore_attack_energy_full = true;
    restore_defense_energy_full = true;
}

void updateUI(double dt) {
    g_battleChargeBars.chargeAttackEnergy(dt);
    g_battleChargeBars.chargeDefenseEnergy(dt);
}

void initConfigData(engine::Node* scene) {
    BattleChargeBars& c = g_battleChargeBars;
    BattleFlags& flags = g_battleFlags;
    c.result_config = result_config;
    // BattleClock::tick counts seconds only while this is on.
    flags.g_startScheduler = true;
    c.isAttackCharging = false;
    c.isDefenseCharging = false;
    flags.isAttackEnergyFull = false;
    flags.isDefenseEnergyFull = false;
    c.attackChargePercent = 0;
    c.defenseChargePercent = 0;
    flags.isClearAttackChargePercent = false;
    flags.isResetAttackChargePercent = false;
    flags.isResetDefenseChargePercent = false;
    c.restore_attack_energy_full = false;
    c.restore_defense_energy_full = false;
    c.monsterAndHeroIsAllDead = false;
    c.isUpdateMonsterAndHeroState = false;
    flags.attackCombo = 0;
    c.isUpdate = true;
    c.chest = 0;
    c.reviveTimes = 0;
    // Made in every battle but added to the scene only in debug mode, so whoever writes to it
    // finds a label either way.
    c.debugLabel = engine::ui::Text::create("", "", 80);
    c.debugLabel->setColor({255, 0, 0});
    c.debugLabel->setPosition(200, 600);
    if (isDebug && scene) scene->addChild(c.debugLabel, 999999);
}

void clearConfigData() {
    BattleChargeBars& c = g_battleChargeBars;
    BattleFlags& flags = g_battleFlags;
    c.attackChargePercent = 0;
    c.defenseChargePercent = 0;
    flags.isClearAttackChargePercent = false;
    flags.isResetAttackChargePercent = false;
    flags.isResetDefenseChargePercent = false;
    c.isAttackCharging = false;
    c.isDefenseCharging = false;
    flags.isAttackEnergyFull = false;
    flags.isDefenseEnergyFull = false;
    // initConfigData does not touch the times; they go back to 0 here and with each served
    // request.
    c.attackChargeTime = 0;
    c.defenseChargeTime = 0;
    c.restore_attack_energy_full = false;
    c.restore_defense_energy_full = false;
    c.monsterAndHeroIsAllDead = false;
    c.isUpdateMonsterAndHeroState = false;
    // Has to happen before the link to the monster is dropped below.
    if (auto e = c.enemy.lock()) e->setEnemyDefenseType(-1);
    c.isUpdate = false;
    c.teamTotalHp = 0;
    c.cur_star = 0;
    c.reviveTimes = 0;
    c.attackSpeed = nullptr;
    c.defenseSpeed = nullptr;
    c.enemy.reset();
    c.attackButtonGlow.reset();
    c.defenseButtonGlow.reset();
    if (c.debugLabel) c.debugLabel->removeFromParent();
    c.debugLabel.reset();
}
