/*
 * Builds the pause menu and carries out its two ways out of a frozen battle. One touch handler
 * serves all four buttons and tells them apart by widget name. Continuing undoes the freeze in
 * resumeBattle; giving up first shows the confirmation, and only its ok button reaches
 * confirmGiveUp, which ends the battle, takes the stamina and leaves.
 */
#include "scene/BattlePause.h"

#include <string>

#include "SceneSequence.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/ui/Helper.h"
#include "engine/ui/LayoutReader.h"
#include "game/SkillEffects.h"
#include "layer/BattleGround.h"
#include "manager/ManagerGuide.h"
#include "manager/ManagerUserData.h"
#include "scene/BattleStageScene.h"
#include "sound/Sound.h"
#include "util/NodeFunctions.h"
#include "util/TouchGuard.h"

namespace {

using engine::ui::Widget;
using engine::ui::WidgetPtr;

// Brings back music, time scale, nodes and skill time together. The music resumes only when the
// battleground has scene music; the other steps do not depend on it.
void resumeBattle(Sound* sound, BattleStageScene& battle) {
    auto ground = battle.getBattleGround();
    if (ground && ground->getSceneMusic() && sound) sound->resumeMusic();
    engine::Director::getInstance().setTimeScale(1);
    if (battle.scene) setNodeResume(battle.scene);
    if (battle.skilleffects) battle.skilleffects->resetSkillTime();
}

// The time scale is global to the director, so it is put back to 1 before the player moves on;
// otherwise the next scene would inherit the battle's.
void confirmGiveUp(BattleStageScene& battle) {
    engine::Director::getInstance().setTimeScale(1);
    // The battle is over from here: nothing of it may move, win or report while the way back
    // fetches the battle list's scores, so its nodes stay frozen and only the menu stays live.
    battle.giveUpBattle();
    if (g_manageruserdata) g_manageruserdata->reduceStaminaValue(static_cast<long long>(battle.n_lose_stamina));
    // With a guide running, its next step decides where the player goes, so leaveBattle is not
    // called as well.
    if (g_managerguide && g_managerguide->isGuideDoing()) {
        g_managerguide->resetGuideStep();
        g_managerguide->nextGuideStep();
        return;
    }
    battle.leaveBattle();
}

} // namespace

// Both layouts are loaded and checked before the layer is made, so a failure returns null without
// a half-built menu.
engine::LayerPtr createPauseLayer(Sound* sound, const std::shared_ptr<BattleStageScene>& scene) {
    if (!sound) {
        engine::logInfo("sound object is nil");
        return nullptr;
    }
    if (!scene) {
        engine::logInfo("scene object is nil");
        return nullptr;
    }
    auto pauseWidget = engine::ui::LayoutReader::load("pause_1.ExportJson");
    auto giveUpWidget = engine::ui::LayoutReader::load("two_give_up.ExportJson");
    if (!giveUpWidget) {
        engine::logInfo("the giveUpWidget is nil");
        return nullptr;
    }
    if (!pauseWidget) {
        engine::logInfo("the pause widget is nil");
        return nullptr;
    }
    auto layer = engine::Layer::create();
    layer->setName("battle_pause");
    layer->addChild(pauseWidget, 0, 0);
    giveUpWidget->setVisible(false);
    layer->addChild(giveUpWidget, 1);

    // The buttons store the handler and the layer holds the buttons, so strong references here
    // would form a cycle. The sound service is captured as a plain pointer and must outlive the
    // menu.
    std::weak_ptr<engine::Layer> weakLayer = layer;
    std::weak_ptr<BattleStageScene> weakScene = scene;
    std::weak_ptr<Widget> weakGiveUp = giveUpWidget;
    auto handler = [sound, weakLayer, weakScene, weakGiveUp](Widget* sender, engine::TouchPhase phase) {
        if (!sender || !isButtonTouch(sender, g_enum_n_node_touch_enable_type::DEFAULT)) return;
        // Only the lifted finger acts; the other touch phases are ignored.
        if (phase != engine::TouchPhase::Ended) return;
        setButtonTouchTime(sender);
        auto battle = weakScene.lock();
        auto self = weakLayer.lock();
        auto confirm = weakGiveUp.lock();
        if (!battle || !self) return;
        const std::string& name = sender->getName();
        if (name == "continues_game_bt_pause") {
            self->setVisible(false);
            resumeBattle(sound, *battle);
        } else if (name == "give_up_bt_pause") {
            if (confirm) confirm->setVisible(true);
            // Back and give up again must work at once.
            resetButtonTouchTime(sender);
        } else if (name == "return_two_give_up") {
            if (confirm) confirm->setVisible(false);
        } else if (name == "ok_two_give_up") {
            confirmGiveUp(*battle);
        }
    };
    // Each button is looked up in its own layout. One that is missing is logged and skipped, and
    // the others still work.
    for (const auto& [root, name] : {std::pair{WidgetPtr(pauseWidget), "continues_game_bt_pause"},
                                     std::pair{WidgetPtr(pauseWidget), "give_up_bt_pause"},
                                     std::pair{WidgetPtr(giveUpWidget), "ok_two_give_up"},
                                     std::pair{WidgetPtr(giveUpWidget), "return_two_give_up"}}) {
        if (auto button = engine::ui::Helper::seekWidgetByName(root, name))
            button->addTouchEventListener(handler);
        else
            engine::logInfo("the pause menu lacks %s", name);
    }
    return layer;
}
