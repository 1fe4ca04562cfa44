// The battle HUD: the layout's widgets, the control switches, the presses and the
// per-frame refresh.
#include "scene/BattlePause.h"
#include "scene/BattleStageScene.h"

engine::LayerPtr BattleStageScene::createLayer() { return nullptr; }
void BattleStageScene::updateBattleHud(float) {}
void BattleStageScene::setAttackButtonState(bool, bool) {}
void BattleStageScene::setDefenseButtonState(bool, bool) {}
void BattleStageScene::setWeaponBarState(bool, int, bool) {}
void BattleStageScene::setOperationPanel(bool, bool) {}
void BattleStageScene::setPauseButtonState(bool) {}
void BattleStageScene::setWidgetTreeState(const engine::NodePtr&, bool, bool) {}
void BattleStageScene::enableGuideWeaponSlot(int) {}
void BattleStageScene::lockDeadHeroSlot(int) {}
void BattleStageScene::onControlTouch(engine::ui::Widget*, engine::TouchPhase) {}
void BattleStageScene::onPauseTouch(engine::ui::Widget*, engine::TouchPhase) {}
void BattleStageScene::showRiposteButton() {}
void BattleStageScene::onRiposteTouch(const std::vector<engine::Vec2>&) {}
void BattleStageScene::showHurtFlash(int) {}
void BattleStageScene::initPauseMenuLayer() {}
void BattleStageScene::initBattleLayer() {}
