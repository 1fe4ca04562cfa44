/*
 * Plays the hero's half of a battle from timers, flags and a script instead of animations. The
 * layer made by attach() calls update() once a frame, which ends timed states, consumes the flags
 * raised in g_battleFlags, answers an enemy blow by the chosen defence and then lands the hero's
 * own blows. The order inside update() matters: a flag raised late in one frame is picked up early
 * in the next.
 */
#include "support/ScriptedHero.h"

#include "game/BattleFlags.h"
#include "game/Enemy.h"

namespace testsupport {

std::vector<SkillReturnInfo> ScriptedSkills::setSkillTriggerState(int state, const SkillTriggerParam& value) {
    SkillSystem::setSkillTriggerState(state, value);
    auto it = triggerResults.find(state);
    return it == triggerResults.end() ? std::vector<SkillReturnInfo>{} : it->second;
}

// The base is asked first even when a test has set a value, so its side of the call still happens.
double ScriptedSkills::getBufferValue(int effectType) {
    double neutral = SkillSystem::getBufferValue(effectType);
    auto it = bufferValues.find(effectType);
    return it == bufferValues.end() ? neutral : it->second;
}

double ScriptedSkills::getBufferValueAndHandle(int effectType, double damage) {
    double passed = SkillSystem::getBufferValueAndHandle(effectType, damage);
    // The shield function gets the incoming damage, not what the base let through.
    return shield ? shield(damage) : passed;
}

ScriptedHero::ScriptedHero() : bigState(PlayerState::IDEL), smallState(PlayerState::NONE) {
    skilleffects = std::make_shared<ScriptedSkills>();
}

engine::NodePtr ScriptedHero::attach() {
    layer = engine::Node::create();
    layer->setName("heroLayer");
    // The hero owns the layer, so a strong pointer in the layer's callback would keep both alive
    // in a cycle. The hero must already be held by a shared_ptr here, or the weak pointer is empty
    // and update() never runs.
    std::weak_ptr<ScriptedHero> self = weak_from_this();
    layer->schedule(
        [self](float dt) {
            if (auto h = self.lock()) h->update(dt);
        },
        0.0f, "updateHeroFrame");
    return layer;
}

void ScriptedHero::setPlayerStateAndCheckAction(int state, bool) {
    bigState = state;
    g_battleFlags.playerCurrentState = state;
    statesAsked.push_back(state);
    switch (state) {
    case PlayerState::STOP:
        stateTimer_ = stopSeconds;
        break;
    case PlayerState::VICTORY:
        smallState = PlayerState::VICTORY;
        stateTimer_ = winSeconds;
        break;
    case PlayerState::HIT:
        stateTimer_ = hurtSeconds;
        break;
    default:
        // A negative timer is off, so these states last until something else changes them.
        stateTimer_ = -1;
        break;
    }
}

void ScriptedHero::handleDefParry() {
    ++parries;
    smallState = PlayerState::PARRY_DEFENSE;
    if (auto e = enemy.lock()) e->setEnemyState(enemyState::IDEL);
    g_battleFlags.g_enemy_play_other_action = false;
    g_battleFlags.isEnemyAttackEvent = false;
    isStartSetPlayerSmallState = true;
    parryTimer_ = parryHold;
    // CRITICAL switches stateTimer_ off, which leaves parryTimer_ alone to bring the hero back to
    // idle.
    setPlayerStateAndCheckAction(PlayerState::CRITICAL, true);
    g_battleFlags.isPlayBigAttackAni = true;
}

void ScriptedHero::strike(double damage) {
    setEnemyDamageValue(damage);
    isHeroKeyFrame = true;
    blowAge_ = 0;
    ++blowsStruck;
    g_battleFlags.isResetAttackChargePercent = true;
}

void ScriptedHero::update(float dt) {
    time += dt;
    if (!consumes) return;
    auto& f = g_battleFlags;

    // The ends of its own animations.
    if (stateTimer_ >= 0 && (stateTimer_ -= dt) < 0) {
        if (bigState == PlayerState::STOP) heroStopOver = true;
        if (bigState == PlayerState::VICTORY) f.enemyDeadOver = true;
        if (bigState != PlayerState::DEAD && bigState != PlayerState::VICTORY) {
            bigState = PlayerState::IDEL;
            f.playerCurrentState = bigState;
        }
    }
    if (parryTimer_ >= 0 && (parryTimer_ -= dt) < 0) {
        smallState = PlayerState::NONE;
        bigState = PlayerState::IDEL;
        f.playerCurrentState = bigState;
    }
    if (isHeroKeyFrame && (blowAge_ += dt) > blowLifetime) isHeroKeyFrame = false;

    if (isUpdateUI) {
        isUpdateUI = false;
        ++f.attackCombo;
    }
    // The defence branches below raise this flag after this check, so their energy grant is
    // counted in the next frame.
    if (isStartSetPlayerSmallState) {
        isStartSetPlayerSmallState = false;
        ++energyGrants;
    }
    // A parry also lowers g_enemy_play_other_action, so the engaged test further down fails in the
    // same frame and no periodic blow follows it.
    if (f.isEnemyAttackEvent && defence != Defence::Ignore) {
        switch (defence) {
        case Defence::Take:
            ++hits;
            if (auto e = enemy.lock()) e->heroTakesStrike();
            f.isEnemyAttackEvent = false;
            f.isShowHeroDamage = true;
            f.attackCombo = 0;
            smallState = PlayerState::HIT;
            isStartSetPlayerSmallState = true;
            showDamage();
            break;
        case Defence::Parry:
            if (auto e = enemy.lock()) e->dropStrike();
            handleDefParry();
            break;
        case Defence::Guard:
            ++guards;
            f.isEnemyAttackEvent = false;
            smallState = PlayerState::COMMON_DEFENSE;
            isStartSetPlayerSmallState = true;
            if (auto e = enemy.lock()) e->calculationDefHurt();
            break;
        case Defence::Ignore:
            break;
        }
    }

    const bool engaged = f.g_enemy_play_other_action && !isHeroKeyFrame;
    if (attackEvery > 0 && engaged && time >= nextBlow_) {
        strike(blowDamage);
        // Counted from the blow just struck, so time spent not engaged doesn't pile up blows.
        nextBlow_ = time + attackEvery;
    }
    // One listed blow is struck a frame, in list order, so blowsAt must be ascending. Two equal
    // times land on successive frames, and the small tolerance absorbs rounding in the summed
    // time.
    if (nextScripted_ < blowsAt.size() && time + 1e-9 >= blowsAt[nextScripted_]) {
        ++nextScripted_;
        strike(blowDamage);
    }
}

} // namespace testsupport
