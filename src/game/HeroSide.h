#pragma once
// The hero actor as the enemy actor sees it: the few states it reads, the calls
// it makes, and the fields that serve as flags between the two. The hero actor
// (Player) derives from it; tests put a scripted hero in its place.
#include <memory>
#include <string>

#include "game/SkillSystem.h"

class HeroSide {
public:
    virtual ~HeroSide() = default;

    // The big state (PlayerState) the hero actor keeps.
    virtual int getPlayerState() const = 0;
    // The kind of the current attack or defence (PlayerState small states, NONE).
    virtual int getPlayerSmallState() const = 0;
    // Sets the big state; with check true its animation starts on the next frame.
    virtual void setPlayerStateAndCheckAction(int state, bool check) = 0;
    // Every hero of the battle has fallen.
    virtual bool isHeroAllDead() const = 0;
    // The element name of the fielded hero ("earth" ... "dark").
    virtual std::string getCurWeaponAttribu() const = 0;
    // The fielded hero's defence as the damage formulas read it.
    virtual double getHeroDefense() const = 0;
    // The damage of the hero side's last blow, which the monster takes next.
    virtual double getEnemyDamageValue() const = 0;
    virtual void setEnemyDamageValue(double damage) = 0;
    // The element of the monster on stage, for the hurt effect the hero shows when struck.
    virtual void setHeroHurtEftEnemyNature(const std::string& element) = 0;
    // The hero parries at once (a buff that turns every blow into a parry).
    virtual void handleDefParry() = 0;
    // The digits of the enemy actor's hero damage value over the hero.
    virtual void showDamage() = 0;

    // --- fields that serve as flags between the actors ---
    // A hero blow waits for the enemy actor to block or land it.
    bool isHeroKeyFrame = false;
    // A landed blow counts for the combo (raised by the enemy actor, consumed by the hero).
    bool isUpdateUI = false;
    // Grant the skill energy of the current move (raised by the enemy actor too).
    bool isStartSetPlayerSmallState = false;
    // The hero's "dead" animation has started.
    bool heroStartDead = false;
    // The battle's skill system, once the battle scene attaches it; until then the
    // actors answer their queries as a battle without skills.
    std::shared_ptr<SkillSystem> skilleffects;
};
