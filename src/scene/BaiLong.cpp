/*
 * Shows the dragon encounter as one scene whose layer holds two widgets: the alarm, which plays at
 * once, and the card, which stays hidden until the alarm's last action shows it. makeScreen hands
 * the encounter to the one shared instance, and createScene replaces the scene, widgets and dragon
 * of the visit before. The card's buttons either start the fight through a replaceable starter or
 * go back through the scene sequence, and whichever acts first disables both.
 */
#include "scene/BaiLong.h"

#include "GameGlobal.h"
#include "LoadgameUI.h"
#include "LoadingFight.h"
#include "SceneSequence.h"
#include "base/BaseMonster.h"
#include "engine/Action.h"
#include "engine/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/Text.h"
#include "manager/ManagerSacred.h"
#include "scene/BattleStart.h"
#include "scene/BattleStartData.h"
#include "util/KitSound.h"
#include "util/NodeFunctions.h"
#include "util/TouchGuard.h"
#include "util/ValueFunctions.h"

namespace {
using engine::ui::findWidget;
using engine::ui::Widget;

constexpr const char* kAlarmFile = "long_Alarm_01.ExportJson";
constexpr const char* kCardFile = "name_bg_1.ExportJson";
constexpr float kFadeIn = 2;
constexpr float kGrow = 0.5f;
constexpr float kOpen = 0.5f;
constexpr float kClose = 2;

VELMORA_REGISTER_SCREEN(g_enum_scene_id::NBBOSS_ENTER_SCENE, &BaiLong::makeScreen);

// Leaving the encounter frees the pictures nothing shows any more.
class BaiLongScene : public engine::Scene {
public:
    void onExit() override {
        // The base class finishes its exit first, so the cache is cleared only after that.
        engine::Scene::onExit();
        setClearAllCache();
    }
};

// The dragon battle starts from the encounter itself, with the granting battle's hired hero in slot 4.
void defaultFightStarter(const std::shared_ptr<BaiLongEncounter>& encounter) {
    // Without an encounter the start data is read from an empty object and no hired hero is set.
    auto data = BattleStartData::fromJson(encounter ? encounter->bailong : engine::Json::object());
    if (encounter) data->friendHero = encounter->hiredHero;
    startBattle(data, LoadingFight::create());
}

BaiLong::FightStarter& fightStarter() {
    // Built on first use, so it exists however early setFightStarter is called.
    static BaiLong::FightStarter starter = defaultFightStarter;
    return starter;
}
} // namespace

const char* weakPointMark(double factor) {
    // A factor of exactly 1 still gets the first picture; 0.5 gets the second, and so does the 0
    // that initCard passes when there is no dragon.
    return factor >= 1 ? "res/ui/point_of_junction.png" : "res/ui/point_of_junction_sanjiao.png";
}

BaiLong& BaiLong::getInstance() {
    static BaiLong instance;
    return instance;
}

void BaiLong::setFightStarter(FightStarter starter) {
    fightStarter() = starter ? std::move(starter) : FightStarter(defaultFightStarter);
}

ScreenResult BaiLong::makeScreen(const SceneValue& data) {
    auto encounter = data.as<BaiLongEncounter>();
    // createScene reads the encounter without a null check, so an empty one stands in.
    if (!encounter) encounter = std::make_shared<BaiLongEncounter>();
    return {getInstance().createScene(encounter), nullptr};
}

engine::ScenePtr BaiLong::createScene(const std::shared_ptr<BaiLongEncounter>& encounter) {
    bailong = encounter;
    // The instance outlives the scene; a flag left from the last visit would keep both buttons
    // dead.
    b_left = false;
    scene = std::make_shared<BaiLongScene>();
    nbBossAlertWidget = LoadgameUI::getInstance().loadWidgetByID(g_enum_n_ui_file_name_id::DRAGON_ALERT);
    if (!nbBossAlertWidget) {
        engine::logInfo("%s", "ERRORS: self.nbBossAlertWidget is nil");
        // An empty widget stands in because initLayer works on it unchecked.
        nbBossAlertWidget = Widget::create();
    }
    nbBossEnterWidget = LoadgameUI::getInstance().loadWidgetByID(g_enum_n_ui_file_name_id::ENTER_DRAGON);
    if (!nbBossEnterWidget) {
        engine::logInfo("%s", "ERRORS: self.nbBossEnterWidget is nil");
        nbBossEnterWidget = Widget::create();
    }
    sacred_array.clear();
    const int id = initJsonField<int>(jsonMember(encounter->bailong, "monster") ? *jsonMember(encounter->bailong, "monster")
                                                                                 : engine::Json(),
                                      "id", 0);
    // When no dragon is made for the id the array stays empty, and initCard then shows a blank
    // name.
    if (auto sacred = ManagerSacred::getInstance().createSacred(id)) sacred_array.push_back(sacred);
    // Needs both widgets and sacred_array in place, since it fills the card and starts the alarm.
    initLayer();
    scene->addChild(layer, 1);
    return scene;
}

void BaiLong::initLayer() {
    layer = engine::Layer::create();
    nbBossAlertWidget->setAnchorPoint({0.5f, 0.5f});
    nbBossAlertWidget->setPosition({g_size_visible.width / 2, g_size_visible.height / 2});
    nbBossAlertWidget->setVisible(true);
    layer->addChild(nbBossAlertWidget, 1);
    nbBossEnterWidget->setVisible(false);
    layer->addChild(nbBossEnterWidget, 2);
    initCard();
    playAlarm();
}

void BaiLong::playAlarm() {
    auto model = findWidget(nbBossAlertWidget, "long_alarm_Model01", kAlarmFile);
    auto warning = findWidget(nbBossAlertWidget, "warning_01", kAlarmFile);
    // Fades in for 2 seconds and grows for 0.5, so it hides after 2.5 seconds, just as the
    // warning's sequence ends.
    model->setOpacity(0);
    model->runAction(engine::Sequence::create(engine::FadeIn::create(kFadeIn), engine::ScaleTo::create(kGrow, 2),
                                              engine::Hide::create()));
    warning->setVisible(false);
    // Weak pointers keep the pending action from holding the widgets alive; if they are gone when
    // it runs, nothing happens.
    std::weak_ptr<Widget> weakCard = nbBossEnterWidget;
    std::weak_ptr<Widget> weakModel = model;
    // The warning is squashed flat before it is shown, so it never flashes at full height. It
    // opens in 0.5 seconds and closes in 2, and the card appears at 2.5 seconds.
    warning->runAction(engine::Sequence::create(
        engine::ScaleTo::create(0, 1, 0.000001f), engine::Show::create(), engine::ScaleTo::create(kOpen, 1, 1),
        engine::ScaleTo::create(kClose, 1, 0.0000001f), engine::CallFunc::create([weakCard, weakModel] {
            if (auto card = weakCard.lock()) card->setVisible(true);
            if (auto m = weakModel.lock()) m->setVisible(false);
        })));
}

void BaiLong::initCard() {
    const auto sacred = sacred_array.empty() ? nullptr : sacred_array.front();
    findWidget<engine::ui::Text>(nbBossEnterWidget, "name", kCardFile)->setString(sacred ? sacred->getName() : "");
    for (int k = 1; k <= 4; ++k)
        findWidget<engine::ui::ImageView>(nbBossEnterWidget, "point_long_" + std::to_string(k), kCardFile)
            ->loadTexture(weakPointMark(sacred ? sacred->getWeaponAbsorbValue(k) : 0));

    // The listener keeps a bare this, which relies on the shared instance living until the process
    // ends.
    auto wire = [this](const char* name, void (BaiLong::*act)(Widget*)) {
        findWidget<engine::ui::Button>(nbBossEnterWidget, name, kCardFile)
            ->addTouchEventListener([this, act](Widget* button, engine::TouchPhase phase) {
                if (!isButtonTouch(button, g_enum_n_node_touch_enable_type::DEFAULT)) return;
                // The sound answers the press, while the action waits for the release.
                if (phase == engine::TouchPhase::Began) playKitEffect("ui");
                if (phase != engine::TouchPhase::Ended) return;
                (this->*act)(button);
                setButtonTouchTime(button);
            });
    };
    wire("OK_long_1", &BaiLong::onFight);
    wire("fanhui_long_2", &BaiLong::onBack);
}

void BaiLong::onFight(Widget*) {
    if (b_left) return;
    // Set before the starter runs, so another tap on either button during the scene change does
    // nothing.
    b_left = true;
    fightStarter()(bailong);
}

void BaiLong::onBack(Widget*) {
    if (b_left) return;
    b_left = true;
    SceneSequence::getInstance()->showLastSceneFromFinght();
}
