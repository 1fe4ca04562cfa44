#include "game/SkillEffects.h"

#include "base/BaseGenerals.h"
#include "base/BaseSkill.h"
#include "base/BaseSkillPackage.h"
#include "engine/Clock.h"
#include "game/BattleStageSide.h"
#include "game/Enemy.h"
#include "game/Player.h"
#include "manager/ManagerBattleBuffer.h"

std::shared_ptr<SkillEffects> SkillEffects::create() {
    return std::make_shared<SkillEffects>();
}

void SkillEffects::initVariable(const std::shared_ptr<Player>& p, const std::shared_ptr<Enemy>& e,
                                const std::shared_ptr<BattleStageSide>& scene,
                                std::vector<std::shared_ptr<BaseGenerals>> heroes) {
    player = p;
    enemy = e;
    battle_scene = scene;
    t_basegenerals = std::move(heroes);
}

void SkillEffects::pauseSkillTime() {
    n_pause_time = engine::clock().wallSeconds();
    // A clock stopped at the epoch's second 0 must still read as stopped.
    if (n_pause_time == 0) n_pause_time = -1;
}

void SkillEffects::update(float dt) {
    if (!isSkillTimeRunning()) return;
    auto& buffs = ManagerBattleBuffer::getInstance();
    buffs.handleContinueBuffer(dt);
    buffs.handleBufferEffect();
}

double SkillEffects::getBufferValue(int effectType) {
    record("getBufferValue", effectType);
    return ManagerBattleBuffer::getInstance().getBufferValue(effectType);
}

double SkillEffects::getBufferValueAndHandle(int effectType, double damage) {
    record("getBufferValueAndHandle", effectType, damage);
    return ManagerBattleBuffer::getInstance().getBufferValueAndHandle(effectType, damage);
}

void SkillEffects::removeBufferByType(int kind, int heroId) {
    record("removeBufferByType", kind, heroId);
    const BaseGenerals* previous = nullptr;
    if (kind == 2)
        for (const auto& h : t_basegenerals)
            if (h && h->getId() == heroId) {
                previous = h.get();
                break;
            }
    ManagerBattleBuffer::getInstance().removeBufferByType(kind, previous);
}

void SkillEffects::resetRoundInfo() {
    record("resetRoundInfo", 0);
    for (const auto& h : t_basegenerals) {
        if (!h) continue;
        for (const auto& skill : h->t_baseskill) {
            if (!skill) continue;
            for (const auto& p : skill->t_base_skill_page)
                if (p) p->n_round_use_count = 0;
        }
    }
}

void SkillEffects::setEnemyHurt(double damage, HurtMode mode) {
    record("setEnemyHurt", static_cast<int>(mode), damage);
}

void SkillEffects::addBufferHpAdd(const std::vector<std::shared_ptr<BaseGenerals>>& targets, double value, int kind) {
    SkillSystem::addBufferHpAdd(targets, value, kind);
}

void SkillEffects::removeSkillEffectArmByBaseSkillPackage(const std::shared_ptr<BaseSkillPackage>& package, int mode) {
    record("removeSkillEffectArmByBaseSkillPackage", mode, package ? package->n_id : 0);
}

void SkillEffects::flushBufferLayerByBaseSkillPackage(const std::shared_ptr<BaseSkillPackage>& package) {
    record("flushBufferLayerByBaseSkillPackage", package ? package->n_buff_pos_type : 0, package ? package->n_id : 0);
}
