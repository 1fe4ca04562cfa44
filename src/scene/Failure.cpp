#include "scene/Failure.h"

#include "GameGlobal.h"
#include "LoadgameUI.h"
#include "LoadingFight.h"
#include "SceneSequence.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutReader.h"
#include "http/HttpApi.h"
#include "http/HttpJson.h"
#include "http/HttpTip.h"
#include "manager/ManagerFightConfig.h"
#include "manager/ManagerUserData.h"
#include "scene/BattleStageScene.h"
#include "scene/BattleStart.h"
#include "util/KitSound.h"
#include "util/TouchGuard.h"
#include "util/ValueFunctions.h"

namespace {
using engine::ui::findWidget;
using engine::ui::Widget;

constexpr const char* kLayout = "resurrection_2.json";

bool defaultRetryStarter(const std::shared_ptr<BattleStartData>& data, const std::shared_ptr<LoadingFight>& loading) {
    return startBattle(data, loading) != nullptr;
}

Failure::RetryStarter& retryStarter() {
    static Failure::RetryStarter starter = defaultRetryStarter;
    return starter;
}
} // namespace

std::shared_ptr<Failure> Failure::create() {
    return std::make_shared<Failure>();
}

void Failure::setRetryStarter(RetryStarter starter) {
    retryStarter() = starter ? std::move(starter) : RetryStarter(defaultRetryStarter);
}

engine::NodePtr Failure::showInfo(std::shared_ptr<BattleStartData> data) {
    tData = data ? std::move(data) : std::make_shared<BattleStartData>();
    tryAaginTouchDown = false;
    returnTouchDown = false;
    layer = engine::Layer::create();
    widget = LoadgameUI::getInstance().loadWidgetByID(g_enum_n_ui_file_name_id::FAILUER_INGO);
    if (!widget) {
        engine::logInfo("%s", "ERRORS: resurrection_2.json could not be loaded");
        widget = Widget::create();
    }
    layer->addChild(widget, 0, 0);
    load = LoadingFight::create();

    std::weak_ptr<Failure> self = weak_from_this();
    auto wire = [&](const std::string& name, void (Failure::*act)(Widget*)) {
        auto button = findWidget<engine::ui::Button>(widget, name, kLayout);
        button->addTouchEventListener([self, act](Widget* b, engine::TouchPhase phase) {
            if (phase != engine::TouchPhase::Ended || !isButtonTouch(b, g_enum_n_node_touch_enable_type::DEFAULT))
                return;
            if (auto s = self.lock()) ((*s).*act)(b);
        });
        return button;
    };
    auto tryAgain = wire("try_again", &Failure::onTryAgain);
    wire("returns_the_level", &Failure::onBack);
    for (int i = 1; i <= 4; ++i)
        wire("butten_" + std::to_string(i), &Failure::onShortcut);
    if (tData->bailong) {
        // A dragon encounter is granted once: there is no second fight of it.
        tryAgain->setBright(false);
        tryAgain->setTouchEnabled(false);
    }
    return layer;
}

std::shared_ptr<BattleStartData> Failure::completeRetry(const engine::Json& reply, const BattleStartData& lost) {
    auto data = BattleStartData::fromJson(reply);
    data->gold = g_manageruserdata ? double(g_manageruserdata->getUserData().getUserGold()) : 0;
    data->battle_scene = lost.battle_scene;
    data->stamina = lost.stamina;
    data->lose_stamina = lost.lose_stamina;
    data->battleid = lost.battleid;
    data->friendHero = lost.friendHero;
    data->monster_normal_gold = lost.monster_normal_gold;
    data->monster_boss_gold = lost.monster_boss_gold;
    data->exp_award = lost.exp_award;
    data->stage_id = lost.stage_id;
    data->defaultBattle = lost.defaultBattle;
    if (lost.activities) {
        data->activities = true;
        data->countries = lost.countries;
    } else {
        data->bElite = lost.bElite;
    }
    return data;
}

void Failure::onTryAgain(Widget* button) {
    if (tryAaginTouchDown || returnTouchDown || tData->bailong) return;
    playKitEffect("ui");
    tryAaginTouchDown = true;
    const int curSet = ManagerFightConfig::getInstance().getCurrentFightIndex();
    // The hired hero of the lost battle fights again: no hire keys, no second fee.
    const bool activity = tData->activities;
    engine::Json body = activity ? engine::Json{{"battleId", tData->battleid}, {"curSet", curSet}}
                                 : engine::Json{{"battleId", tData->battleid},
                                                {"xinshou", isTutorialBattleRunning() ? 1 : 0},
                                                {"curSet", curSet}};
    const int api = activity ? g_enum_http_api_id::DO_USER_ACTIVITIES : g_enum_http_api_id::USER_DO_BATTLE;
    // Hidden and stamped before the request goes: a reply may come back at once.
    layer->setVisible(false);
    if (button) setButtonTouchTime(button);
    std::weak_ptr<Failure> self = weak_from_this();
    std::weak_ptr<engine::Node> weakButton;
    if (button) weakButton = button->shared_from_this();
    sendHttpJson(api, body, [self, weakButton](bool ok, const engine::Json& reply) {
        auto s = self.lock();
        if (!s) return; // the battle scene went with the panel
        auto b = std::dynamic_pointer_cast<Widget>(weakButton.lock());
        s->onRetryReply(ok, reply, b.get());
    });
}

void Failure::onRetryReply(bool ok, const engine::Json& reply, Widget* button) {
    if (!ok) {
        setHttpTip(jsonMember(reply, "msg"));
        showAgain(button);
        return;
    }
    if (g_manageruserdata) g_manageruserdata->resetOldTopBattleId();
    auto data = completeRetry(reply, *tData);
    // Each attempt covers its battle with a loading screen of its own: a refused start has closed the last.
    if (!load || load->isFinished()) load = LoadingFight::create();
    auto loading = load;
    if (button) resetButtonTouchTime(button);
    if (!retryStarter()(data, loading)) showAgain(button);
}

void Failure::showAgain(Widget* button) {
    // A refused retry leaves the lost battle on screen: the panel comes back with both buttons free, or the
    // player would have nothing to press.
    tryAaginTouchDown = false;
    if (layer) layer->setVisible(true);
    if (button) resetButtonTouchTime(button);
}

void Failure::onBack(Widget* button) {
    if (tryAaginTouchDown || returnTouchDown) return;
    playKitEffect("ui");
    returnTouchDown = true;
    if (tData->fun) tData->fun();
    if (button) setButtonTouchTime(button);
}

void Failure::onShortcut(Widget* button) {
    // Back waits for the battle list's scores; a jump now would be overtaken by that reply.
    if (returnTouchDown) return;
    playKitEffect("ui");
    // The lost battle leaves the history: only its loading screen can set a battle scene up.
    if (g_scenesequence && g_scenesequence->getEndSceneId().first == g_enum_scene_id::GAME_BATTLE_SCENE)
        g_scenesequence->removeLastScene();
    GameGlobal::getInstance().setCurrentScene(g_enum_scene_id::GENERALS_LIST);
    if (button) setButtonTouchTime(button);
}
