// The scripted first battle: while guide 1001 runs, the battle stops at fixed step
// indexes for the guide's dialogs, lets the monster strike on cue and switches single
// controls on. A step's on-entry actions run on the first loop frame with the guide's
// latch (g_battleFlags.updateGuide) up; a tap on the dialog advances and raises it
// again, so every freeze waits for the player.
#include "engine/Director.h"
#include "game/BattleFlags.h"
#include "game/Enemy.h"
#include "game/Player.h"
#include "game/SkillEffects.h"
#include "manager/ManagerGuide.h"
#include "scene/BattleChargeBars.h"
#include "scene/BattleStageScene.h"
#include "util/NodeFunctions.h"

// Gives 0 outside the tutorial. No case below uses 0, so the onTutorial handlers do nothing in an
// ordinary battle.
int BattleStageScene::tutorialStep() const {
    if (!isTutorialBattleRunning()) return 0;
    return g_managerguide->getGuideStepCurent()->getStepIndex();
}

// Does not raise the latch itself: a caller whose next step has on-entry actions must do that. The
// note shows the step reached, not the one left.
void BattleStageScene::tutorialAdvance() {
    if (g_managerguide) g_managerguide->nextGuideStep(scene.get());
    note("tutorial step " + std::to_string(tutorialStep()));
}

void BattleStageScene::tutorialFreeze() {
    // The dialog must run on while the battle stands; the loop lives on the scene node.
    setNodePause(scene);
    // These two resumes must follow the pause, or it would stop the guide and the loop as well.
    if (g_managerguide) g_managerguide->resume(scene.get());
    if (scene) scene->resume();
    note("tutorial freeze " + std::to_string(tutorialStep()));
}

void BattleStageScene::tutorialUnfreeze() {
    setNodeResume(scene);
    note("tutorial unfreeze " + std::to_string(tutorialStep()));
}

// Narrower than a freeze: it stops the hero and enemy layers while the rest of the scene goes on,
// so a button can still be pressed.
void BattleStageScene::tutorialHoldActors(bool hold) {
    for (const auto& layerNode : {heroLayer, enemyLayer}) {
        if (!layerNode) continue;
        if (hold)
            setNodePause(layerNode);
        else
            setNodeResume(layerNode);
    }
}

// Runs once per loop frame. Code outside a latch or an event test repeats for as long as the step
// lasts, so it must bear repeating. The step is chosen once at the switch, so an advance made
// inside a case takes effect on the next frame.
void BattleStageScene::runTutorialBattleStep() {
    if (!isTutorialBattleRunning() || !player || !enemy) return;
    setPauseButtonState(false);
    auto& f = g_battleFlags;
    // A latch row runs once: it takes the latch (and gives it back where the step keeps it up).
    auto latch = [&] {
        if (!f.updateGuide) return false;
        f.updateGuide = false;
        return true;
    };
    switch (tutorialStep()) {
    case 2:
    case 8:
    case 28:
    case 30:
    case 32:
        if (latch()) tutorialFreeze();
        // Cleared throughout step 28 so that a hit taken earlier cannot end step 31, which waits
        // for this flag.
        if (tutorialStep() == 28) player->guideHurt = false;
        break;
    case 3:
        if (latch()) tutorialUnfreeze();
        if (enemy->guide_attack_enabled) {
            enemy->guide_attack_enabled = false;
            setAttackButtonState(false);
        }
        if (enemy->guideHurtOver) {
            // Step 4 does not take the latch, so it stays up for step 5 to unfreeze with.
            f.updateGuide = true;
            tutorialAdvance();
            enemy->guideHurtOver = false;
        }
        break;
    case 4:
        setAttackButtonState(true);
        break;
    case 5:
    case 7:
    case 29:
        if (latch()) tutorialUnfreeze();
        break;
    case 6:
        // Passes straight on. The latch that onTutorialKill raised at step 5 is left up, and step
        // 7 unfreezes with it.
        tutorialAdvance();
        break;
    case 9:
        if (latch()) {
            tutorialUnfreeze();
            enemy->setEnemyState(enemyState::ATTACK);
        }
        // The event of the attack started above ends the step; the raised latch lets step 10 hold
        // the actors and offer the defence button.
        if (enemy->guideEenemyEvent) {
            enemy->guideEenemyEvent = false;
            f.updateGuide = true;
            tutorialAdvance();
        }
        break;
    case 10:
        if (latch()) {
            tutorialHoldActors(true);
            setDefenseButtonState(true);
        }
        break;
    case 11:
        // A press after the arrow has held the actors lets the blow land past the guard window: the hurt cuts the
        // defence short, and its movement's end never comes. The defence is over all the same.
        if (player->getPlayerState() == PlayerState::HIT) player->guideDefense = true;
        // Waits for three things: the latch raised by the press in step 10, the end of the
        // defence, and the enemy back at rest. The latch is tested but not taken, because step 12
        // needs it for its freeze.
        if (f.updateGuide && player->guideDefense && enemy->getEnemyState() == enemyState::IDEL) {
            player->guideDefense = false;
            setDefenseButtonState(false);
            // Cleared so that an event left from the earlier attack cannot end step 14 before its
            // own attack arrives.
            enemy->guideEenemyEvent_2 = false;
            tutorialAdvance();
        }
        break;
    case 12:
        if (latch()) {
            tutorialFreeze();
            setDefenseButtonState(false);
        }
        break;
    case 13:
        break; // the latch stays up for step 14
    case 14:
        if (latch()) {
            tutorialUnfreeze();
            enemy->setEnemyState(enemyState::ATTACK);
        }
        if (enemy->guideEenemyEvent_2) {
            enemy->guideEenemyEvent_2 = false;
            f.updateGuide = true;
            // The actors stand still from here until the press in step 15 releases them through
            // onTutorialDefencePress.
            tutorialHoldActors(true);
            tutorialAdvance();
            setDefenseButtonState(true);
        }
        break;
    case 15:
        // Drops an old signal, so step 16 ends on the hurt that the press in step 15 causes.
        if (latch()) enemy->guideHurtOver = false;
        break;
    case 16:
        if (g_managerguide) g_managerguide->removeArrow(scene.get());
        if (enemy->guideHurtOver) {
            enemy->guideHurtOver = false;
            tutorialHoldActors(true);
            tutorialAdvance();
        }
        break;
    case 17:
        if (bigAttackEvent) {
            bigAttackEvent = false;
            tutorialAdvance();
        }
        break;
    case 18:
        if (latch()) {
            // The unfreeze comes first; a resume of the whole scene after the hold could set the
            // actors moving again.
            tutorialUnfreeze();
            tutorialHoldActors(true);
        }
        break;
    case 19:
        // Both values are set again on each frame of this step. Step 23 replaces the 500 with 0.
        player->setIsParry(true);
        player->setHeroAttack(500);
        break;
    case 20:
        if (latch()) {
            tutorialFreeze();
            if (riposteButtonLayer) riposteButtonLayer->setContentSize({0, 0});
        }
        break;
    case 21:
        // The latch is read but not taken, so this repeats while it is up. onTutorialEngagement
        // raises it when leaving, and step 22 takes it to freeze.
        if (f.updateGuide) {
            setInVisible(fullSceneLayer);
            tutorialUnfreeze();
        }
        break;
    case 22:
        if (latch()) {
            tutorialFreeze();
            // Cleared before the player can strike, so step 23 waits for a new hurt.
            enemy->guideHurtOver = false;
            setVisible(fullSceneLayer);
        }
        break;
    case 23:
        if (latch()) {
            tutorialUnfreeze();
            setAttackButtonState(true);
            player->setHeroAttack(0);
            setVisible(fullSceneLayer);
        }
        if (enemy->guideHurtOver) {
            enemy->guideHurtOver = false;
            setVisible(fullSceneLayer);
            tutorialAdvance();
            // Raised for step 24, which freezes on entry.
            f.updateGuide = true;
        }
        break;
    case 24:
        if (latch()) {
            setInVisible(fullSceneLayer);
            tutorialFreeze();
            setAttackButtonState(true);
        }
        break;
    case 26:
        setOperationPanel(false);
        setAttackButtonState(false);
        enableGuideWeaponSlot(2);
        enemy->guideHurtOver = false;
        break;
    case 27:
        if (latch()) {
            tutorialUnfreeze();
            if (g_managerguide) g_managerguide->removeArrow(scene.get());
            setOperationPanel(false);
            setAttackButtonState(true);
        }
        break;
    case 31:
        if (latch()) {
            tutorialUnfreeze();
            setOperationPanel(false);
            setInVisible(attackButtonGlow);
            enemy->setEnemyState(enemyState::ATTACK);
        }
        // The hit from the attack started on entry ends the step, and the raised latch makes step
        // 32 freeze.
        if (player->guideHurt) {
            player->guideHurt = false;
            tutorialAdvance();
            f.updateGuide = true;
        }
        break;
    case 33:
        if (latch()) {
            tutorialUnfreeze();
            setOperationPanel(false);
            enableGuideWeaponSlot(1);
            if (skilleffects) skilleffects->addWeaponEnergyValue(PlayerStateString::GUIDE);
        }
        break;
    case 35:
        if (player->guideHeroWindOver) {
            player->guideHeroWindOver = false;
            // Moves three guide steps within one frame, so the loop does not run the steps in
            // between. The latch is lowered afterwards, so no on-entry action fires from it on the
            // next frame.
            for (int i = 0; i < 3; ++i) tutorialAdvance();
            f.updateGuide = false;
        }
        break;
    default:
        break; // 1, 25 and 34 wait for the engagement or the guide
    }
}

// Steps 7, 21 and 29 raise the latch because 8, 22 and 30 freeze on entry. Step 1 leaves it as it
// stands, so the freeze of step 2 depends on it being up already.
void BattleStageScene::onTutorialEngagement() {
    switch (tutorialStep()) {
    case 1:
        tutorialAdvance();
        setOperationPanel(false);
        setAttackButtonState(true);
        break;
    case 7:
        tutorialAdvance();
        g_battleFlags.updateGuide = true;
        setOperationPanel(false);
        setInVisible(attackButtonGlow);
        break;
    case 21:
    case 29:
        g_battleFlags.updateGuide = true;
        tutorialAdvance();
        setOperationPanel(false);
        break;
    default:
        break;
    }
}

// A kill counts in steps 5 and 27 alone. The latch raised here serves step 7, reached through 6,
// or the freeze of step 28.
void BattleStageScene::onTutorialKill() {
    const int step = tutorialStep();
    if (step != 5 && step != 27) return;
    g_battleFlags.updateGuide = true;
    tutorialAdvance();
}

// In step 3 the press puts the enemy into its hurt directly. The step itself does not advance
// here: the loop does that once guideHurtOver is set. Switching the button off keeps one press to
// one blow.
void BattleStageScene::onTutorialAttackPress() {
    switch (tutorialStep()) {
    case 3:
        enemy->setEnemyState(enemyState::HURT);
        enemy->playEnemyAniByNama(enemyAniSeq::HURT);
        setAttackButtonState(false);
        break;
    case 23:
        setAttackButtonState(false);
        break;
    default:
        break;
    }
}

void BattleStageScene::onTutorialDefencePress() {
    switch (tutorialStep()) {
    case 10:
        // Step 11 tests this latch, so without it the defence would never lead on.
        g_battleFlags.updateGuide = true;
        tutorialAdvance();
        // The hold from step 10 is lifted before the defence starts, so that its movement can
        // play.
        tutorialHoldActors(false);
        setDefenseButtonState(false);
        player->defenseButton();
        player->playDefenseEffect();
        break;
    case 15:
        g_battleChargeBars.defenseChargeTime = 0;
        // The counter is staged: enemy and hero get their states while still held, and the release
        // below lets both move together. No latch is raised, since step 16 waits for guideHurtOver
        // instead.
        enemy->setEnemyState(enemyState::HURT);
        player->setPlayerSmallState(PlayerState::PARRY_DEFENSE);
        player->setPlayerStateAndCheckAction(PlayerState::CRITICAL, true);
        tutorialHoldActors(false);
        tutorialAdvance();
        break;
    default:
        break; // the tutorial's defence button does nothing elsewhere
    }
}
