// The battle's frame: what the actors and the skill system raised is consumed
// here in a fixed order, so that a blow, a death and the reward that follows it
// are each acted on once and in the frame after they happened.
#include <cmath>

#include "GameGlobal.h"
#include "base/BaseGenerals.h"
#include "base/BaseMonster.h"
#include "base/BaseSkillPackage.h"
#include "engine/Action.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"
#include "game/BattleFlags.h"
#include "game/Enemy.h"
#include "game/Player.h"
#include "game/SkillEffects.h"
#include "game/SkillTriggerState.h"
#include "layer/BattleGround.h"
#include "manager/ManagerBattleBuffer.h"
#include "scene/BattleChargeBars.h"
#include "scene/BattleClock.h"
#include "scene/BattleLoopText.h"
#include "scene/BattleStageScene.h"
#include "sound/Sound.h"
#include "util/ValueFunctions.h"

using battleloop::setWidgetText;
using battleloop::wholeText;

// Wires the battle's callbacks, arms the first-frame flag and lets the loop run. The clock, the
// skill effects and the revive and defeat hooks are set up before updateBattleLoop is scheduled,
// because the first tick already brings a monster in and may use them.
void BattleStageScene::createScene() {
    battleTimer(std::dynamic_pointer_cast<engine::ui::TextAtlas>(hourglassAtlas));
    initSkillEft();

    // Each callback holds the scene weakly and locks it when it fires. A strong reference would
    // keep the scene alive for as long as an armature or the scheduler stores the callback; with a
    // weak one, a late event after the scene has gone does nothing.
    std::weak_ptr<BattleStageScene> weak = weak_from_this();
    auto frameEvents = [weak](const std::string& armature) {
        return [weak, armature](engine::Bone*, const std::string& event, int, int) {
            if (auto self = weak.lock()) self->onEffectFrameEvent(armature, event);
        };
    };
    // Only a movement that has run to its end is passed on, so starts and other movement events
    // never reach the reward steps.
    auto movementEnds = [weak](const std::string& armature) {
        return [weak, armature](engine::Armature*, engine::MovementEventType type, const std::string& movement) {
            if (type != engine::MovementEventType::COMPLETE) return;
            if (auto self = weak.lock()) self->onEffectMovementEvent(armature, movement);
        };
    };
    if (goldDropAni) {
        goldDropAni->getAnimation().setFrameEventCallFunc(frameEvents("jinbidiaoluo"));
        goldDropAni->getAnimation().setMovementEventCallFunc(movementEnds("jinbidiaoluo"));
    }
    if (goldTitleAni) goldTitleAni->getAnimation().setMovementEventCallFunc(movementEnds("jinbitexiao"));
    if (bossAlertBgEft)
        bossAlertBgEft->getAnimation().setFrameEventCallFunc(
            [weak](engine::Bone*, const std::string& event, int, int) {
                if (auto self = weak.lock()) self->onBossAlertFrameEvent(event);
            });
    startEngagementStep = [weak] {
        if (auto self = weak.lock()) self->startEngagement();
    };
    installReviveAndDefeat();

    // Raised before the loop is scheduled, so the first tick that is not held back brings in the
    // first monster.
    g_battleFlags.isFirstEnterScene = true;
    if (scene)
        scene->schedule(
            [weak](float dt) {
                if (auto self = weak.lock()) self->updateBattleLoop(dt);
            },
            0.0f, "updateBattleLoop");

    const std::string music = getSceneMusicName();
    if (soundBattleStatgeInstance && !music.empty()) soundBattleStatgeInstance->playBgMusic(music);
    startGame = true;
}

// Deaths are arbitrated before this frame's blows are applied. A blow that empties a bar here
// therefore only marks the death, and the next tick's arbitrateDeaths acts on it. Moving the
// arbitration below the damage would run both in the same frame.
void BattleStageScene::updateBattleLoop(float) {
    // A confirmed give-up ends the battle: nothing may be won or lost after it.
    if (g_load_update_pause || isBattleGivenUp() || !player || !enemy) return;
    auto& f = g_battleFlags;
    // A hero slot without HP takes no further blow: the enemy's pending attack and its damage are
    // dropped before anything below can consume them.
    if (getCurHeroHp() <= 0) {
        f.isEnemyAttackEvent = false;
        f.isShowHeroDamage = false;
    }
    arbitrateDeaths();
    // The flag is cleared before the damage is applied, so one raised blow lowers the slot's HP
    // once. This takes from the fielded hero's slot, not from the pool that updatePlayerHpFunction
    // keeps.
    if (f.isShowHeroDamage) {
        f.isShowHeroDamage = false;
        playerHpBarObject.playDamage(enemy->getHeroDamageValue());
        updatePlayerSingleHpFunction(player->getHeroIndex());
    }
    if (f.isStartDamageEnemy) {
        // Both values are read first because updateEnemyHpFunction changes them. The bar then
        // drops by the HP really lost: with 30 HP left, a blow of 50 moves it by 30. A monster
        // that was already down plays no drop.
        const double before = monsterHp;
        const bool wasDown = monsterDown;
        player->setEnemyDamageValue(takeStartDamageEnemy());
        updateEnemyHpFunction();
        if (!wasDown) enemyHpObject.playDamage(before - monsterHp);
    }
    // During the scripted fight the two end flags are not consumed here, so the ordinary victory
    // and defeat steps do not start.
    if (!isTutorialBattleRunning()) checkBattleOver();
    if (f.startStackScreen) {
        f.startStackScreen = false;
        shakeScreen(0.02f, 10, -10);
    }
    if (f.g_dropGold) {
        playGoldDrop();
        playChestDrop();
        f.g_dropGold = false;
    }
    grantKillReward();
    showRiposteButton();
    runTutorialBattleStep();
    if (f.isAddHeroHp) {
        f.isAddHeroHp = false;
        if (skilleffects) skilleffects->setSkillTriggerState(g_enum_n_skill_trigger_state::TREAT);
        refreshHeroHpDisplay();
    }
    if (f.isFirstEnterScene) {
        enterMonster(enemy->getEnemyIndex());
        f.isFirstEnterScene = false;
    }
    showHurtFlash(f.playerCurrentState);
}

// Takes the player's stored damage from the monster, so setEnemyDamageValue must come first. The
// rest is rounded up: 12 HP less 11.8 leaves 0.2, which becomes 1, and the monster lives.
void BattleStageScene::updateEnemyHpFunction() {
    // A monster dies once: a blow whose hit frame comes after the kill, or a tick, must not
    // mark it dead again (a second death, reward and ENEMY_DIE) before the next one enters.
    if (monsterDown || !enemy || !player) return;
    monsterHp = std::ceil(monsterHp - player->getEnemyDamageValue());
    if (monsterHp <= 0) {
        enemy->nextState = false;
        // Two marks with different lives: this one is consumed by arbitrateDeaths to run the death
        // once, while monsterDown stays set and turns later blows away.
        enemy->setMonsterIsDead(true);
        g_battleChargeBars.setAttackAndDefenseEnergyBarFull();
        monsterHp = 0;
        monsterDown = true;
        enemy->setMaxHp(0);
    }
    setWidgetText(monsterHpLeft, wholeText(monsterHp));
}

// Lowers the HP pool by the given damage, or by the enemy's current hero damage when none is
// given. The result is rounded up, so 100 less 12.5 leaves 88.
void BattleStageScene::updatePlayerHpFunction(std::optional<double> damage) {
    if (!player || !enemy || g_battleFlags.playerCurrentState == PlayerState::DEAD) return;
    const double d = damage ? *damage : enemy->getHeroDamageValue();
    heroMaxHp = std::ceil(heroMaxHp - d);
    if (heroMaxHp <= 0.001) {
        heroMaxHp = 0;
        // In a rotation battle the fielded hero falls with its slot's HP and only then: a heal
        // raises the slot and not the pool, so an emptied pool must not leave a hero that can
        // neither act nor fall.
        if (getCurHeroHp() <= 0) {
            // Blows still pending on either side go with the hero; left set, the next tick would
            // apply them after the fall.
            auto& f = g_battleFlags;
            f.isShowHeroDamage = false;
            f.isStartDamageEnemy = false;
            f.n_enemy_damage_pending = 0;
            f.g_enemy_play_other_action = false;
            enemy->setEnemyState(enemyState::IDEL);
            setOperationPanel(false);
            player->setHeroMaxHp(0);
        }
    }
    setWidgetText(heroHpLeft, wholeText(heroMaxHp));
}

// Lowers one slot's HP, rounded down, so a rest of 0.2 is already a fall, unlike the monster's,
// which rounds up to 1. Reaching zero marks the hero dead but leaves the death itself to
// arbitrateDeaths on the next tick.
void BattleStageScene::updatePlayerSingleHpFunction(int slot) {
    if (!player || !enemy || g_battleFlags.playerCurrentState == PlayerState::DEAD) return;
    // Slots count from 1 to 4 and the array from 0, so slot 3 is element 2. An index outside the
    // range changes nothing.
    if (slot < 1 || slot > 4) return;
    double& hp = small_blood_value[size_t(slot - 1)];
    hp = std::floor(hp - enemy->getHeroDamageValue());
    if (hp <= 0) {
        auto& f = g_battleFlags;
        f.isShowHeroDamage = false;
        f.isEnemyAttackEvent = false;
        // The loop applies the hero's damage before the enemy's, so clearing this also cancels a
        // blow the falling hero had pending in the same frame.
        f.isStartDamageEnemy = false;
        f.n_enemy_damage_pending = 0;
        f.g_enemy_play_other_action = false;
        enemy->nextState = false;
        enemy->playEnemyAniByNama("loading_01");
        g_battleChargeBars.setAttackAndDefenseEnergyBarFull();
        // The player's mark and the slot's mark below are both needed: arbitrateDeaths runs the
        // hero's death only when it finds the two together.
        player->setHeroIsDead(true);
        setOperationPanel(false);
        hp = 0;
        setHeroIsDead(slot);
        note("hero falls " + std::to_string(slot));
    }
    setWidgetText(heroHpLeft, wholeText(hp));
}

// A label of another widget kind comes back as null. The bar is handed out by address and stays
// the scene's, so the pointer must not outlive the scene.
BattleStageSide::GeneralsHpUI BattleStageScene::getGeneralsHpUI() {
    return {std::dynamic_pointer_cast<engine::ui::Text>(heroHpLeft),
            std::dynamic_pointer_cast<engine::ui::Text>(heroHpTotal), &playerHpBarObject};
}

// Settles at most one outcome a call: both fallen, the hero alone, or the monster alone. The
// double death is tested first, since either single branch would otherwise treat the other side as
// the survivor.
void BattleStageScene::arbitrateDeaths() {
    const int slot = player->getHeroIndex();
    // Read from the HP itself and not from the death marks, which the branches below consume.
    const bool bothDead = getCurHeroHp() <= 0 && monsterHp <= 0;
    if (bothDead && !player->monsterAndHeroAllDead) {
        player->monsterAndHeroAllDead = true;
        g_battleChargeBars.setAttackAndDefenseEnergyBarFull();
        handleSimultaneousDeath();
        return;
    }
    // Once a double death has been handled, neither single death runs until monsterAndHeroAllDead
    // is cleared again.
    if (bothDead || player->monsterAndHeroAllDead) return;
    if (player->getHeroIsDead() && getHeroIsDeadBySeq(slot) && !enemy->getMonsterIsDead()) {
        // The player's mark is consumed before the death logic runs, so the next tick does not
        // repeat it; the slot keeps its own dead mark.
        player->setHeroIsDead(false);
        player->heroDeadLogicState();
        return;
    }
    // The monster's death waits until the fielded slot holds a living hero. Until then its mark
    // stays set and is tested again each tick.
    if (enemy->getMonsterIsDead() && getHeroIsAliveBySeq(slot)) {
        enemy->setMonsterIsDead(false);
        enemy->monsterDeadLogic();
        note("monster dies " + std::to_string(enemy->getEnemyIndex()));
    }
}

// Cancels the blows pending on both sides, then starts each side's fall only while that side's own
// counter is zero, so a fall already counted is not started again.
void BattleStageScene::handleSimultaneousDeath() {
    auto& f = g_battleFlags;
    f.isShowHeroDamage = false;
    f.isStartDamageEnemy = false;
    f.n_enemy_damage_pending = 0;
    f.g_enemy_play_other_action = false;
    setOperationPanel(false);
    g_battleChargeBars.setAttackAndDefenseEnergyBarFull();
    // This path is the monster's death: left marked, the next fielded hero would find a dead
    // monster beside a living hero and run its death, ENEMY_DIE and kill reward a second time.
    enemy->setMonsterIsDead(false);
    if (enemy->monsterPlayDeadTimes == 0) {
        enemy->setEnemyState(enemyState::DEAD);
        enemy->dead();
    }
    if (player->resurrectionMonsterDeadTimes == 0) player->setPlayerStateAndCheckAction(PlayerState::DEAD, true);
    note("both fall " + std::to_string(enemy->getEnemyIndex()));
}

// Pays for a kill once: enabledOperationPanel clears enemyIsStartDead, so the next tick finds
// nothing to pay. If a hero's death is raised in the same frame, the kill goes first and the
// hero's branch runs on the following tick.
void BattleStageScene::grantKillReward() {
    auto& f = g_battleFlags;
    if (f.enemyIsStartDead) {
        if (skilleffects) skilleffects->addWeaponEnergyValue(PlayerStateString::KILL_ENEMY);
        // Read once, so every filled slot among the first four is given the same heal; empty slots
        // are skipped.
        const double heal = player->getKillMonsterHeroLifeValue();
        for (size_t i = 0; i < 4 && i < t_hero_array.size(); ++i)
            if (t_hero_array[i]) addHeroHp(t_hero_array[i], heal);
        note("kill reward " + std::to_string(enemy->getEnemyIndex()));
        enabledOperationPanel();
        onTutorialKill();
    } else if (player->heroStartDead) {
        player->resetCombo();
        // Cleared here because enabledOperationPanel resets only the monster's flag; left set, the
        // combo would be reset every tick.
        player->heroStartDead = false;
        enabledOperationPanel();
    }
}

// Puts the controls and overlays back to rest after a death. It also clears enemyIsStartDead, so a
// caller must read that flag before calling.
void BattleStageScene::enabledOperationPanel() {
    g_battleFlags.g_enemy_play_other_action = false;
    setOperationPanel(false);
    setInVisible(attackButtonGlow);
    setInVisible(defenseButtonGlow);
    setInVisible(monsterGuardLayer);
    hidden = true;
    setDefenseDisvisible();
    setInVisible(fullSceneLayer);
    enemy->turnRedHurt(false);
    g_battleFlags.enemyIsStartDead = false;
    if (skilleffects) skilleffects->pauseSkillTime();
}

// The end of this movement is what books the gold, chests and experience. onEffectMovementEvent
// compares the movement's name, so the two strings must change together.
void BattleStageScene::playGoldDrop() {
    if (!goldDropAni) return;
    goldDropAni->setAnchorPoint({0, 0});
    goldDropAni->setPosition(380, 640);
    goldDropAni->setVisible(true);
    goldDropAni->getAnimation().play("goldDropAni");
    note("gold drop " + std::to_string(enemy->getEnemyIndex()));
}

void BattleStageScene::playChestDrop() {
    if (!chestAni) return;
    chestAni->setPosition(510, 640);
    const int i = enemy->getEnemyIndex();
    // Monsters count from 1, so monster 3 reads entry 2. An index of 0 or one past the list means
    // no chest.
    const bool drops = i >= 1 && size_t(i) <= t_drop_list.size() && t_drop_list[size_t(i - 1)] > 0;
    if (battleKind != BattleStartData::Kind::Dragon && drops) {
        chestAni->setVisible(true);
        chestAni->getAnimation().play("chestDrop");
        note("chest drop " + std::to_string(i));
    }
}

// Below the last monster the total is recomputed from the index; from the last one on, the boss's
// gold is added to it. With three monsters, 10 gold each and 50 for the boss, the totals are 10,
// 20 and 70. The boss branch adds on every call, so it must run once per kill.
double BattleStageScene::computeGoldReward(int i) {
    const int n = int(t_monster_array.size());
    if (battleKind == BattleStartData::Kind::Dragon)
        gold = n_sacred_gold;
    else if (i < n)
        gold = i * n_monster_normal_gold;
    else
        gold = gold + n_monster_boss_gold;
    return gold;
}

// Chests accumulate across calls: drops of 2, 0 and 1 give 2, 2 and 3. Call it once per monster,
// or its chests count twice.
double BattleStageScene::computeChestCount(int i) {
    if (battleKind == BattleStartData::Kind::Dragon) {
        g_battleChargeBars.chest = 0;
    } else if (i >= 1 && size_t(i) <= t_drop_list.size() && t_drop_list[size_t(i - 1)] > 0) {
        g_battleChargeBars.chest += t_drop_list[size_t(i - 1)];
    }
    return g_battleChargeBars.chest;
}

// Recomputed from the index and not added up, so a repeated call is harmless: 15 a monster gives
// 45 at the third.
double BattleStageScene::computeExpReward(int i) {
    experience = n_exp_award * i;
    return experience;
}

// Consumes the end flags that the death sequences raise. Victory is tested first; a hero's end
// raised in the same frame stays set for the next call, because only the branch taken clears its
// flag.
void BattleStageScene::checkBattleOver() {
    auto& f = g_battleFlags;
    if (f.enemyDeadOver) {
        f.enemyDeadOver = false;
        // One victory per battle: the simultaneous death at the last monster raises it once at
        // once and again when the dead monster's gold drop ends in the hero's "win".
        if (victoryStarted) return;
        victoryStarted = true;
        f.g_startScheduler = false;
        playBattleResultAni("success");
        setVisible(battleResultSuccessEft);
        setOperationPanel(false);
        setPauseButtonState(false);
        setInVisible(defenseTypeLayer);
        setInVisible(fullSceneLayer);
        if (soundBattleStatgeInstance) soundBattleStatgeInstance->pauseMusic();
        note("victory");
    } else if (player->isHeroDeadOver) {
        player->isHeroDeadOver = false;
        setInVisible(defenseTypeLayer);
        setInVisible(fullSceneLayer);
        decideAfterHeroDeath();
    }
}

// Each cycle moves out and back twice, so the offsets cancel and the layers end where they began.
// Five cycles of four moves at 0.02 seconds last 0.4 seconds.
void BattleStageScene::shakeScreen(float step, float dx, float dy) {
    if (!player->isStartShakeSceen()) return;
    auto cycle = [&] {
        return engine::Repeat::create(
            engine::Sequence::create(engine::MoveBy::create(step, {dx, dy}), engine::MoveBy::create(step, {-dx, -dy}),
                                     engine::MoveBy::create(step, {dx, dy}), engine::MoveBy::create(step, {-dx, -dy})),
            5);
    };
    // The action is built anew for each layer, so no two layers share one running action.
    for (const auto& node : {heroLayer, bgLayer, enemyLayer, fgLayer})
        if (node) node->runAction(cycle());
    note("shake");
}

// The sound's name comes from the configuration; a missing or non-text entry leaves the event
// silent.
void BattleStageScene::onEffectFrameEvent(const std::string& armature, const std::string& event) {
    if (armature == "jinbidiaoluo" && event == "money_fly_se01" && soundBattleStatgeInstance) {
        const engine::Json* name = battleSoundEft.is_object() ? jsonMember(battleSoundEft, "jinbizhiding") : nullptr;
        if (name && name->is_string()) soundBattleStatgeInstance->playEffect(name->get<std::string>());
    }
}

// Carries the reward from one animation to the next: the end of the gold drop books the figures
// and starts the title, and the end of the title raises the flag for the next enemy level.
void BattleStageScene::onEffectMovementEvent(const std::string& armature, const std::string& movement) {
    if (armature == "jinbidiaoluo" && movement == "goldDropAni") {
        const int i = enemy ? enemy->getEnemyIndex() : 0;
        setWidgetText(coinAtlas, wholeText(computeGoldReward(i)));
        setWidgetText(treasureAtlas, wholeText(computeChestCount(i)));
        // Called for the experience it stores; the returned figure is not shown here.
        computeExpReward(i);
        note("gold " + wholeText(gold));
        if (goldDropAni) goldDropAni->setVisible(false);
        if (goldTitleAni) {
            goldTitleAni->setVisible(true);
            goldTitleAni->getAnimation().play("goldTileAni");
        }
    } else if (armature == "jinbitexiao" && movement == "goldTileAni") {
        if (goldTitleAni) goldTitleAni->setVisible(false);
        g_battleFlags.g_updateEnemyLevelState = true;
    }
}
