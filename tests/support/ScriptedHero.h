#pragma once
// Stand-ins for the hero actor and the skill system, for driving the enemy actor
// without them: the hero answers blows by a chosen policy and lands blows at
// chosen battle times; the skill system records what it is asked and answers
// what a test sets.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Node.h"
#include "game/HeroSide.h"
#include "game/SkillSystem.h"

class Enemy;

namespace testsupport {

// Neutral answers unless a test sets one; every call recorded.
class ScriptedSkills : public SkillSystem {
public:
    std::map<int, double> bufferValues;                         // effect type -> modifier
    std::map<int, std::vector<SkillReturnInfo>> triggerResults; // trigger state -> results
    // What passes the shields (all of it when unset).
    std::function<double(double)> shield;

    std::vector<SkillReturnInfo> setSkillTriggerState(int state, const SkillTriggerParam& param = {}) override;
    double getBufferValue(int effectType) override;
    double getBufferValueAndHandle(int effectType, double damage) override;
};

class ScriptedHero : public HeroSide, public std::enable_shared_from_this<ScriptedHero> {
public:
    // How the hero meets an enemy blow it has to resolve.
    enum class Defence {
        Take,   // it is hit: the hero side takes the damage
        Parry,  // it parries: the blow ends, the monster idles and its behaviour stops for parryHold s
        Guard,  // it guards: the enemy actor computes the guard damage
        Ignore, // it leaves the flag alone (to see who else lowers it)
    };

    ScriptedHero();

    // The hero's layer with its per-frame update; the driver puts it into the scene.
    engine::NodePtr attach();
    // One frame of the hero side: its state timers, then the flags it consumes, then its blows.
    void update(float dt);
    // The hit frame of a blow now: the damage stored, then the blow left pending for the enemy actor.
    void strike(double damage);

    // --- HeroSide ---
    int getPlayerState() const override { return bigState; }
    int getPlayerSmallState() const override { return smallState; }
    void setPlayerStateAndCheckAction(int state, bool check) override;
    bool isHeroAllDead() const override { return allDead; }
    std::string getCurWeaponAttribu() const override { return element; }
    double getHeroDefense() const override { return defense; }
    double getEnemyDamageValue() const override { return damageValue; }
    void setEnemyDamageValue(double d) override { damageValue = d; }
    void setHeroHurtEftEnemyNature(const std::string& e) override { naturesTold.push_back(e); }
    void handleDefParry() override;
    void showDamage() override { ++damageShown; }

    // --- the script ---
    Defence defence = Defence::Take;
    // false: the hero does nothing in its frames (flags it consumes wait).
    bool consumes = true;
    std::string element = "earth";
    double defense = 0;
    // Blows: every attackEvery seconds while the monster is engaged, and at the listed battle times.
    double attackEvery = 0;
    double blowDamage = 0;
    std::vector<double> blowsAt;
    // How long its own animations last: the stop in front of the monster, the win, a parry pose, a hurt.
    double stopSeconds = 0.3, winSeconds = 1.0, parryHold = 0.6, hurtSeconds = 0.4;
    // An unresolved blow is dropped when the hero's attack animation would end.
    double blowLifetime = 0.5;

    // --- state ---
    int bigState;
    int smallState;
    bool allDead = false;
    double damageValue = 0;
    bool heroStopOver = false;
    double time = 0;
    std::weak_ptr<Enemy> enemy;
    engine::NodePtr layer;

    // --- what happened ---
    std::vector<int> statesAsked;
    std::vector<std::string> naturesTold;
    int parries = 0, guards = 0, hits = 0, damageShown = 0, energyGrants = 0, blowsStruck = 0;

private:
    double stateTimer_ = -1; // counts down to the end of the current state's animation
    double parryTimer_ = -1;
    double nextBlow_ = 0;
    double blowAge_ = 0;
    size_t nextScripted_ = 0;
};

} // namespace testsupport
