#pragma once
// The battle's skill system, one per battle: what the buff engine reads of the
// battle (the hero actor, the enemy actor, the battle scene and the heroes by slot),
// the buff clock, and the per-frame drive of the engine. The actors' buffer
// questions (modifiers, shields, removals) are answered by the buff engine through
// it. The trigger dispatch still answers as a battle without skills, and the
// services through which skills act on the battle (damage to the monster, heals,
// effect animations, the icon rows) do nothing but note the call: the skill
// dispatcher and effect application build on these seams.
//
// The battle scene makes it, hands it to the buff engine's init and attaches it to
// the hero actor; it holds the actors and the scene weakly, so a battle torn down
// leaves nothing for it to reach.
#include <cstdint>
#include <memory>
#include <vector>

#include "game/SkillSystem.h"

class BaseGenerals;
class BaseSkillPackage;
class BattleStageSide;
class Enemy;
class Player;

class SkillEffects : public SkillSystem, public std::enable_shared_from_this<SkillEffects> {
public:
    // The hurt modes of setEnemyHurt: handed to the enemy actor as a landed hero blow; the
    // monster's HP drops at once with the hurt show (1) or quietly (2); the battle loop takes
    // it at its next frame through the monster-damage flag.
    enum class HurtMode { Blow, Shown, Quiet, Flag };

    // A dispatcher with its buff clock running; call records off.
    static std::shared_ptr<SkillEffects> create();
    SkillEffects() { b_record = false; }

    // Stores the battle's actors, scene and heroes (slots 1-4 at 0-3; the table the hero
    // actor holds as holdWeapons).
    void initVariable(const std::shared_ptr<Player>& player, const std::shared_ptr<Enemy>& enemy,
                      const std::shared_ptr<BattleStageSide>& battleScene,
                      std::vector<std::shared_ptr<BaseGenerals>> heroes);

    // --- the buff clock ---
    // Stops it: n_pause_time becomes the wall-clock second.
    void pauseSkillTime();
    // Lets it run again.
    void resetSkillTime() { n_pause_time = 0; }
    bool isSkillTimeRunning() const { return n_pause_time == 0; }
    // While the clock runs: the buff engine ages its buffs, then pays the ticks due.
    void update(float dt) override;

    // --- the actors' buffer questions, answered by the buff engine ---
    double getBufferValue(int effectType) override;
    double getBufferValueAndHandle(int effectType, double damage) override;
    void removeBufferByType(int kind, int heroId = 0) override;
    // Every package of every hero of the battle: per-monster use count 0.
    void resetRoundInfo() override;

    // --- services the buff engine calls ---
    virtual void setEnemyHurt(double damage, HurtMode mode);
    void addBufferHpAdd(const std::vector<std::shared_ptr<BaseGenerals>>& targets, double value, int kind) override;
    // Removes the package's continuous animation (mode 2: the buff has ended).
    virtual void removeSkillEffectArmByBaseSkillPackage(const std::shared_ptr<BaseSkillPackage>& package, int mode);
    // Redraws the icon row of the package's side; both rows for no package.
    virtual void flushBufferLayerByBaseSkillPackage(const std::shared_ptr<BaseSkillPackage>& package);

    // --- what the buff engine reads ---
    std::shared_ptr<Player> getPlayer() const { return player.lock(); }
    std::shared_ptr<Enemy> getEnemy() const { return enemy.lock(); }
    std::shared_ptr<BattleStageSide> getBattleScene() const { return battle_scene.lock(); }

    std::weak_ptr<Player> player;
    std::weak_ptr<Enemy> enemy;
    std::weak_ptr<BattleStageSide> battle_scene;
    // The battle's heroes by slot 1..4 at 0..3; any slot may be empty (slot 4 is the hired hero).
    std::vector<std::shared_ptr<BaseGenerals>> t_basegenerals;
    // 0 while the buff clock runs, else the wall-clock second it stopped at.
    int64_t n_pause_time = 0;
};
