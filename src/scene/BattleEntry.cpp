// Each monster comes on through a scroll of the background; the fight starts
// only when both the monster's entry and the hero's stop have played out, so
// neither side can strike while the other is still walking in.
#include "GameGlobal.h"
#include "ResPath.h"
#include "base/BaseMonster.h"
#include "engine/Action.h"
#include "engine/ui/ImageView.h"
#include "game/BattleFlags.h"
#include "game/Enemy.h"
#include "game/Player.h"
#include "game/SkillEffects.h"
#include "layer/BattleGround.h"
#include "scene/BattleLoopText.h"
#include "scene/BattleStageScene.h"
#include "sound/Sound.h"

using battleloop::setWidgetText;
using battleloop::wholeText;

namespace {
// Monsters with this id or a higher one count as dragons, and enterMonster leaves the scale of
// their layer alone.
constexpr long long kFirstDragonId = 8000;
}

void BattleStageScene::showMonsterInfoPanel() {
    if (!monsterInfoPanel) return;
    monsterInfoPanel->setVisible(true);
    // ScaleBy multiplies the current height, so this tenfold growth undoes the shrinking in
    // hideMonsterInfoPanel: 1 to 0.1 and back to 1. The two must alternate; after two hides in a
    // row the height would be 0.01 and one show would bring back only 0.1.
    monsterInfoPanel->runAction(engine::ScaleBy::create(0.2f, 1.0f, 10.0f));
}

void BattleStageScene::hideMonsterInfoPanel() {
    if (!monsterInfoPanel) return;
    // The panel vanishes at once, so the shrinking is not seen; it only prepares the height for
    // the next show.
    monsterInfoPanel->setVisible(false);
    monsterInfoPanel->runAction(engine::ScaleBy::create(0.1f, 1.0f, 0.1f));
}

// Brings on the monster at a 1-based place in the battle's list; a place outside the list is
// ignored. It swaps the monster in, fills the info panel while that is hidden, and picks a
// background scroll whose callbacks show the monster and stop the hero. The fight itself waits for
// startEngagement.
void BattleStageScene::enterMonster(int index) {
    if (!enemy || !player) return;
    const int n = int(t_monster_array.size());
    if (index < 1 || index > n) return;
    if (firstEntry) {
        firstEntry = false;
        setOperationPanel(false);
    }
    hideMonsterInfoPanel();
    setInVisible(monsterGuardLayer);
    hidden = false;
    const auto& monster = t_monster_array[size_t(index - 1)];
    // Comes before the HP is read below, so the panel and the HP object get the new monster's
    // maximum.
    enemy->changeNextEnemy(monster);
    const bool dragon = monster && monster->getId() >= kFirstDragonId;
    if (!dragon && enemyLayer && monster) enemyLayer->setScale(float(monster->getZoom()));
    player->monsterAndHeroAllDead = false;
    monsterHp = enemy->getMaxHp();
    monsterDown = false;

    setWidgetText(roundNum, std::to_string(index) + "/" + std::to_string(n));
    if (monster) {
        setWidgetText(monsterName, monster->getName());
        // A node that is no image view keeps its picture but is still shown.
        if (auto* icon = dynamic_cast<engine::ui::ImageView*>(monsterTypeIcon.get()))
            icon->loadTexture(getResPathStringMonsterNatureTypeString(*monster));
        setVisible(monsterTypeIcon);
    }
    setWidgetText(monsterHpTotal, wholeText(monsterHp));
    setWidgetText(monsterHpLeft, wholeText(monsterHp));
    enemyHpObject.setMaxHp(monsterHp);
    enemyHpObject.setHp(monsterHp);
    if (skilleffects) skilleffects->setShowMonsterAbsorbLight(true);
    player->setIsHeroKeyFrame(false);
    note("enter " + std::to_string(index) + "/" + std::to_string(n));

    // The scroll can outlast the scene or the player's patience, so each callback holds the scene
    // weakly and does nothing once it is gone or the battle is given up.
    std::weak_ptr<BattleStageScene> weak = weak_from_this();
    auto call = [weak](void (BattleStageScene::*op)()) {
        return [weak, op] {
            if (auto self = weak.lock(); self && !self->isBattleGivenUp()) ((*self).*op)();
        };
    };
    const bool reviving = g_battleFlags.playerCurrentState == PlayerState::REVIVE;
    const bool normalRevive = reviving && player->getResturrectionType() == Player::resurrecNormal;
    auto& f = g_battleFlags;
    // A lone monster takes this path although it is also the last one. With three monsters, 1 and
    // 2 come by runToEnemy and 3 by runToBoss.
    if (battleKind == BattleStartData::Kind::Dragon || n == 1) {
        if (battleGround) battleGround->runToBaiLong({call(&BattleStageScene::onDragonArrived)});
        player->setPlayerStateAndCheckAction(PlayerState::RUN, true);
    } else if (index == n) {
        // On a normal revival neither the hero's state nor the background is touched here, but the
        // monster and its panel are already set up.
        if (normalRevive) return;
        if (reviving) player->setPlayerStateAndCheckAction(PlayerState::RUN, true);
        if (battleGround)
            battleGround->runToBoss({call(&BattleStageScene::bossAlert), call(&BattleStageScene::continueRun),
                                     call(&BattleStageScene::hightSpeed), call(&BattleStageScene::hightSpeedEaseOut),
                                     call(&BattleStageScene::waitForBossEntrance),
                                     call(&BattleStageScene::bossWalkRightPlace)});
        f.g_enemy_play_other_action = false;
        setInVisible(defenseTypeLayer);
    } else if (reviving) {
        if (normalRevive) return;
        player->setPlayerStateAndCheckAction(PlayerState::RUN, true);
        setInVisible(defenseTypeLayer);
        if (battleGround) battleGround->runToEnemy({call(&BattleStageScene::onMonsterArrived)});
    } else {
        player->setPlayerStateAndCheckAction(PlayerState::RUN, true);
        setInVisible(defenseTypeLayer);
        if (battleGround) battleGround->runToEnemy({call(&BattleStageScene::onMonsterArrived)});
    }
}

// Starts the monster's entry and the hero's stop together; each takes its own time, and
// startEngagement waits for both.
void BattleStageScene::onMonsterArrived() {
    showMonsterInfoPanel();
    setVisible(enemyLayer);
    enemy->setEnemyState(enemyState::COME);
    player->setPlayerStateAndCheckAction(PlayerState::STOP, true);
    note("arrived " + std::to_string(enemy->getEnemyIndex()));
}

void BattleStageScene::onDragonArrived() {
    std::weak_ptr<BattleStageScene> weak = weak_from_this();
    // The hero first moves for half a second and gets the stop only on arrival, while the monster
    // starts its entry at once.
    if (heroLayer)
        heroLayer->runAction(engine::Sequence::create(engine::MoveTo::create(0.5f, {152, 560}),
                                                      engine::CallFunc::create([weak] {
                                                          // Checked again at the end of the move, since the
                                                          // battle may have been given up or the scene
                                                          // released during it.
                                                          auto self = weak.lock();
                                                          if (self && self->player && !self->isBattleGivenUp())
                                                              self->player->setPlayerStateAndCheckAction(
                                                                  PlayerState::STOP, true);
                                                      })));
    showMonsterInfoPanel();
    setVisible(enemyLayer);
    enemy->setEnemyState(enemyState::COME);
    note("arrived " + std::to_string(enemy->getEnemyIndex()));
}

void BattleStageScene::bossAlert() {
    setOperationPanel(true, true);
    setPauseButtonState(false);
    setVisible(operationMaskLayer);
    g_battleFlags.g_enemy_play_other_action = false;
    if (bossAlertBgEft) bossAlertBgEft->getAnimation().play("boss_appear1");
    const std::string music = getSceneMusicName();
    // The music is swapped only when some is playing and the scene names its own, so a silent
    // battle stays silent.
    if (soundBattleStatgeInstance && soundBattleStatgeInstance->isMusicPlaying() && !music.empty()) {
        soundBattleStatgeInstance->stopMusic();
        soundBattleStatgeInstance->playBgMusic("qiangdilaixi");
    }
    note("boss alert");
}

void BattleStageScene::continueRun() {
    setOperationPanel(false);
    // The alert ends in an animation callback, after the frame's loop has turned the tutorial's
    // pause button off: it would take touches until the next frame.
    setPauseButtonState(!isTutorialBattleRunning());
    setInVisible(operationMaskLayer);
    // Takes the hero layer left to x -210; bossWalkRightPlace later brings it back to 152.
    if (heroLayer) heroLayer->runAction(engine::MoveTo::create(1.0f, {-210, 560}));
    note("boss continue");
}

void BattleStageScene::hightSpeed() { note("boss high speed"); }

void BattleStageScene::hightSpeedEaseOut() {
    setVisible(enemyLayer);
    enemy->stopAction();
    enemy->setEnemyState(enemyState::COME);
    // Puts the boss at half the screen width, from where waitForBossEntrance moves it to its home
    // position in one second.
    if (enemyLayer) enemyLayer->setPosition(g_size_visible.width / 2, 560);
    note("boss ease out");
}

void BattleStageScene::waitForBossEntrance() {
    if (enemyLayer) enemyLayer->runAction(engine::MoveTo::create(1.0f, {enemyHomeX, enemyHomeY}));
    note("boss walks in");
}

// The boss already began its entry in hightSpeedEaseOut, so only the hero's return and stop and
// the info panel are left for this step.
void BattleStageScene::bossWalkRightPlace() {
    std::weak_ptr<BattleStageScene> weak = weak_from_this();
    if (heroLayer)
        heroLayer->runAction(engine::Sequence::create(engine::MoveTo::create(0.3f, {152, 560}),
                                                      engine::CallFunc::create([weak] {
                                                          auto self = weak.lock();
                                                          if (self && self->player && !self->isBattleGivenUp())
                                                              self->player->setPlayerStateAndCheckAction(
                                                                  PlayerState::STOP, true);
                                                      })));
    showMonsterInfoPanel();
    note("boss in place");
}

void BattleStageScene::onBossAlertFrameEvent(const std::string& event) {
    if (!player) return;
    const int slot = player->getHeroIndex();
    // Hero slots count from 1 and the table from 0, so slot 3 reads entry 2. Outside 1 to 4 the
    // icon is null and is handed on as null.
    engine::NodePtr icon = slot >= 1 && slot <= 4 ? heroIconTable[size_t(slot - 1)] : nullptr;
    if (event == "san") {
        if (exclamationEft) exclamationEft->getAnimation().play("boss_appear");
        bossAlertHeroIconAppearAni(icon);
    } else if (event == "herogo") {
        bossAlertHeroIconForwardAni(icon);
    } else if (event == "heroout") {
        bossAlertHeroIconDisappearAni(icon);
    } else {
        // Other events leave without a note.
        return;
    }
    note("alert " + event);
}

void BattleStageScene::startEngagement() {
    if (!enemy || !player || isBattleGivenUp()) return;
    // Nothing happens until both sides are done, so the order in which they finish does not
    // matter: a call that finds both flags set opens the fight.
    if (enemy->comeOnOver != true || !player->heroStopOver) return;
    enemy->setEnemyState(enemyState::IDEL);
    g_battleFlags.g_enemy_play_other_action = true;
    setOperationPanel(true);
    setPauseButtonState(true);
    setVisible(attackButtonGlow);
    setVisible(defenseButtonGlow);
    if (skilleffects) skilleffects->resetSkillTime();
    // Both flags are lowered so that another call cannot open the same fight again; the next
    // monster's entry and the hero's next stop have to raise them anew.
    enemy->comeOnOver = false;
    player->heroStopOver = false;
    note("engage " + std::to_string(enemy->getEnemyIndex()));
    // Runs last, so the tutorial finds the panel and the pause button already switched on and its
    // changes are not overwritten here.
    onTutorialEngagement();
}
