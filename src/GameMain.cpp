#include "GameMain.h"

#include <cstdlib>
#include <exception>

#include "DevScriptCommands.h"
#include "GameGlobal.h"
#include "GameScriptCommands.h"
#include "TitleHooks.h"
#include "dialog/DialogButton.h"
#include "dialog/DialogTip.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/HttpClient.h"
#include "engine/Log.h"
#include "engine/ScriptRunner.h"
#include "engine/UserDefault.h"
#include "engine/anim/Armature.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "http/HttpJson.h"
#include "load/LoadLoginData.h"
#include "manager/ManagerAchievement.h"
#include "manager/ManagerBattleBuffer.h"
#include "manager/ManagerGuide.h"
#include "manager/ManagerHeartBeat.h"
#include "manager/ManagerMail.h"
#include "manager/ManagerMidasTouch.h"
#include "manager/ManagerTask.h"
#include "manager/ManagerUserData.h"
#include "platform/ChannelLoginState.h"
#include "platform/NativePlatform.h"
#include "platform/NativeUtil.h"
#include "platform/PlatformBridge.h"
#include "sound/Sound.h"
#include "ui/InventoryHooks.h"
#include "ui/hero/EquipmentHooks.h"
#include "ui/RewardHooks.h"
#include "ui/SelectServer.h"
#include "ui/TopInfo.h"
#include "util/NodeFunctions.h"
#include "util/Popup.h"
#include "util/ValueFunctions.h"
#include "util/WidgetScriptHooks.h"

namespace {

// Where the resource tree lives: VELMORA_RES_ROOT, else the source tree of this build.
std::string resourceRoot() {
    const char* v = std::getenv("VELMORA_RES_ROOT");
    return (v && *v) ? std::string(v) : std::string(VELMORA_RES_ROOT);
}

int g_httpPoller = 0;

constexpr const char* kCover = "fengmiandonghua";
constexpr const char* kPrompt = "click_to_start_the_game";
constexpr const char* kTouchLogin = "touch_login";
constexpr const char* kSkipItem = "tiaoguo";
constexpr int kLoginPanelZOrder = 2000;
// The skip item stands above the full-screen tap widget, so that it gets its own taps.
constexpr int kSkipItemZOrder = 10;
constexpr int kTouchLoginZOrder = 1;

bool onPlatform(int type) {
    return g_nativeplatform && g_nativeplatform->getPlatformType() == type;
}

// A start begins from what a fresh process holds, also when a test boots the game again.
void beginFromFreshState() {
    g_load_update_pause = false;
    g_enum_cur_battle_type = g_enum_battle_type::DEFAULE_TYPE;
    g_data_config = engine::Json::object();
    ManagerGuide::b_guide_close = false;
    g_manageruserdata.reset();
    g_managerheartbeat.reset();
    g_managerguide.reset();
    ManagerGuide::installBattleGuide();
    g_managertask.reset();
    g_managermail.reset();
    g_managermidastouch.reset();
    g_managerachievement.reset();
    g_managerbattlebuffer.reset();
    resetChannelLoginState();
    SelectServer::reset();
    clearHttpUrl();
    forgetLastLoginAccount();
    g_sound.reset();
    g_nativeutil.reset();
    g_nativeplatform.reset();
    g_umeng.reset();
    g_dialogtip.reset();
    g_dialogbutton.reset();
}

engine::Vec2 visibleCentre() {
    return {g_size_visible.width / 2, g_size_visible.height / 2};
}

std::shared_ptr<engine::Armature> addPrompt(const engine::LayerPtr& layer) {
    loadArmature(kPrompt);
    auto prompt = engine::Armature::create(kPrompt);
    prompt->setName(kPrompt);
    engine::Vec2 c = visibleCentre();
    prompt->setPosition(c.x, c.y - 180);
    layer->addChild(prompt);
    prompt->getAnimation().play("Animation1");
    return prompt;
}

// Keeps the login panel's object alive as long as the title that opened it.
class TitlePanelHolder : public engine::Node {
public:
    TitlePanel panel;
};
constexpr const char* kPanelHolder = "title_login_panel";

// The login panel on the title, once per title: the tap widget is disabled by the first.
bool openLoginPanel(engine::Node& title, engine::ui::Widget& touch) {
    if (!onPlatform(g_n_platform::KT_PLATFORM_DEFAULT) || !touch.isTouchEnabled()) return false;
    auto holder = std::make_shared<TitlePanelHolder>();
    holder->setName(kPanelHolder);
    holder->setVisible(false);
    title.addChild(holder);
    if (titleHooks().createLoginPanel) holder->panel = titleHooks().createLoginPanel();
    if (holder->panel.layer) {
        title.addChild(holder->panel.layer, kLoginPanelZOrder);
        if (holder->panel.popup) setLayerScaleTo(*holder->panel.popup);
    }
    if (g_sound) g_sound->playBgMusic("denglu_music_x");
    if (auto prompt = title.getChildByName(kPrompt)) prompt->setVisible(false);
    touch.setTouchEnabled(false);
    return true;
}

// The full-screen tap widget of the title; on the default platform its release opens the
// login panel, once.
engine::ui::LayoutPtr addTouchLogin(const engine::LayerPtr& layer, int zOrder) {
    auto touch = engine::ui::Layout::create();
    touch->setName(kTouchLogin);
    touch->setContentSize(g_size_visible);
    touch->setPosition(0, 0);
    touch->setTouchEnabled(true);
    std::weak_ptr<engine::Layer> weakLayer = layer;
    touch->addTouchEventListener([weakLayer](engine::ui::Widget* sender, engine::TouchPhase phase) {
        if (phase != engine::TouchPhase::Ended) return;
        if (auto title = weakLayer.lock()) openLoginPanel(*title, *sender);
    });
    layer->addChild(touch, zOrder);
    return touch;
}

void openServerList(engine::Node* parent) {
    if (titleHooks().showUIServerList) titleHooks().showUIServerList(parent);
}

engine::ScenePtr showTitleScene(const engine::LayerPtr& layer) {
    auto scene = engine::Scene::create();
    scene->setName("title");
    scene->addChild(layer);
    auto& director = engine::Director::getInstance();
    // Whatever was pushed beneath the scene being left goes with it.
    if (director.getRunningScene())
        director.replaceAllScenes(scene);
    else
        director.runWithScene(scene);
    return scene;
}

void runStartUp() {
    // 1. Resource lookup before anything else.
    auto& fu = engine::FileUtils::getInstance();
    fu.setRootDir(resourceRoot());
    fu.setSearchPaths(gameSearchPaths());

    // 2. The shared tables are compile-time definitions; what is left of a module's set-up
    // is the state a fresh process starts from. The debug switch is fixed in this build.
    beginFromFreshState();
    engine::setDebugLogEnabled(isDebug);
    // The settings are read now, not at their first use: stale temporary files of saves that a kill
    // cut short go at start-up.
    engine::UserDefault::getInstance().reload();

    // 4. The portrait view. The window itself is the back end's (720 x 1280 design, "Velmora").
    auto& director = engine::Director::getInstance();
    director.setDesignResolutionSize({720, 1280});
    g_size_visible = director.getVisibleSize();
    if (g_httpPoller) director.removeFramePoller(g_httpPoller);
    g_httpPoller = director.addFramePoller([] { engine::HttpClient::getInstance().poll(); });

    // 5. The title.
    engine::ScenePtr titleScene = showTitleScene(createMainMenu());

    // 6. The process-wide services, in this order.
    g_dialogtip = DialogTip::create();
    g_dialogbutton = DialogButton::create();
    g_nativeutil = NativeUtil::create();
#ifdef __ANDROID__
    g_umeng = std::make_unique<Umeng>();
#endif
    engine::debugLog("native memory: %lld", g_nativeutil->getMemory());
    g_nativeplatform = NativePlatform::create();

    // 7. The channel SDK of the build.
    switch (g_nativeplatform->getPlatformType()) {
    case g_n_platform::KT_PLATFORM_UC:
        g_nativeplatform->initUC();
        break;
    case g_n_platform::KT_PLATFORM_MI:
        g_nativeplatform->setMiLogin();
        break;
    default:
        break;
    }

    // 8.
    g_sound = Sound::create();

    // 9.
    setBackKeyHandle(titleScene);
    installRewardHooks();
    installInventoryHooks();
    installEquipmentHooks();

    // 10. Shorter than any frame: the scheduler fires it once a frame, whatever scene is up.
    director.getScheduler().schedule(schduleGlobal, nullptr, 0.001f, false, "schduleGlobal");
}

} // namespace

const std::vector<std::string>& gameSearchPaths() {
    static const std::vector<std::string> paths = {
        "res", "res/pavoui", "res/player", "res/scene", "res/icons/task", "res/icons/mail", "res/pavoui/images",
        "res/pavoui/imagesjosn", "res/goods/Sand", "res/goods/icons", "res/goods/mode", "res/skill/icon",
        "res/map/battleScene", "res/map/icon", "res/map/monsterIcon", "res/hero/portrait", "res/hero/camp",
        "res/hero/avatar", "res/hero/WeaponAttributes", "res/hero/natureIcon", "res/icons", "res/zhuangbei",
        "res/hero/armature/", "res/enemyani/", "res/defense_eft", "res/hurt_eft", "res/effect/attack",
        "res/armature/generalsAttackEffect/", "res/Animation", "res/Animation/fengmiandonghua",
        "res/pavoui/jindutiao_1", "res/pavoui/general_navigation_down_1", "res/pavoui/zhandouzhong",
        "res/monster_ossel", "res/effect/critical", "res/ui", "res/ui/mailbox_fairy", "res/fonts",
        "res/pavoui/click_to_start_the_game", "res/portrait", "res/level/scene", "res/level/boss", "res/loading", "src",
        "src/game", "src/scene", "src/json", "layer", "res/sound/skill", "res/monster_ossel/",
        // Appended by the game's own modules: the configuration tables, the hero actor's battle effects,
        // the dragon-boss encounter's layouts.
        "res/json", "res/effect/battle/", "res/pavoui/bailong/",
        // The battle module's: its HUD effects, sounds and boss entrance, and the backgrounds' scene effects.
        "res/effect/effect_attack_button/", "res/sound/", "res/effect/boss_appear1/", "res/effect/boss_appear/",
        "res/effect/attack_2/", "res/effect/scene_eft/",
        // The binary layouts, which the build compiles into its own tree.
        std::string(VELMORA_GENERATED_RES) + "/ui"};
    return paths;
}

void startGame() {
    try {
        runStartUp();
    } catch (const std::exception& e) {
        engine::reportError(e.what());
        throw;
    }
}

engine::LayerPtr createMainMenu() {
    auto layer = engine::Layer::create();
    layer->setName("title_layer");
    const engine::Vec2 c = visibleCentre();

    // A developer aid: closes the tutorial for the rest of the run.
    auto skip = engine::ui::Button::create("tiaoguo.png");
    skip->setName(kSkipItem);
    skip->setPosition(c.x + 220, c.y - 570);
    skip->setTouchEnabled(true);
    skip->setVisible(isDebug);
    skip->addTouchEventListener([](engine::ui::Widget*, engine::TouchPhase phase) {
        if (phase != engine::TouchPhase::Ended) return;
        if (g_sound) g_sound->playEffect("ui");
        ManagerGuide::b_guide_close = true;
    });
    layer->addChild(skip, kSkipItemZOrder);

    loadArmature(kCover);
    auto cover = engine::Armature::create(kCover);
    cover->setName(kCover);
    cover->setPosition(c);
    layer->addChild(cover);
    cover->getAnimation().play("Animation1");

    auto prompt = addPrompt(layer);
    prompt->setVisible(false);

    std::weak_ptr<engine::Layer> weakLayer = layer;
    std::weak_ptr<engine::Armature> weakPrompt = prompt;
    cover->getAnimation().setMovementEventCallFunc(
        [weakLayer, weakPrompt](engine::Armature* armature, engine::MovementEventType type, const std::string& id) {
            // The tap widget comes once, after the first movement; the second one loops.
            if (type != engine::MovementEventType::COMPLETE || id != "Animation1") return;
            auto title = weakLayer.lock();
            auto prompt = weakPrompt.lock();
            if (!title || !prompt) return;
            auto touch = addTouchLogin(title, kTouchLoginZOrder);
            prompt->setVisible(true);
            if (!onPlatform(g_n_platform::KT_PLATFORM_DEFAULT)) {
                touch->setTouchEnabled(false);
                prompt->setVisible(false);
                openServerList(engine::Director::getInstance().getRunningScene());
            }
            armature->getAnimation().play("Animation2");
        });
    return layer;
}

engine::LayerPtr reCreateMainMenu() {
    auto layer = engine::Layer::create();
    layer->setName("title_layer");
    loadArmatureJson(std::string("res/Animation/fengmiandonghua/") + kCover);
    auto cover = engine::Armature::create(kCover);
    cover->setName(kCover);
    cover->setPosition(visibleCentre());
    layer->addChild(cover);
    cover->getAnimation().play("Animation1");

    // The server list's Enter on the default platform only records the chosen server, so
    // this title also keeps the way to the login panel: the prompt, and a tap anywhere the
    // server list leaves free (the widget lies under everything else of the layer).
    if (onPlatform(g_n_platform::KT_PLATFORM_DEFAULT)) {
        addPrompt(layer);
        addTouchLogin(layer, -1);
    }

    openServerList(layer.get());
    showTitleScene(layer);
    return layer;
}

bool openTitleLoginPanel(engine::Node* titleLayer) {
    if (!titleLayer) return false;
    auto touch = engine::nodeCast<engine::ui::Widget>(titleLayer->getChildByName(kTouchLogin));
    return touch && openLoginPanel(*titleLayer, *touch);
}

void schduleGlobal(float) {
    if (g_load_update_pause) return;
    updatePlatform();
    if (g_manageruserdata) g_manageruserdata->updateUserData();
    flushTopInfo();
    if (g_managerguide) g_managerguide->updateGuide();
    if (g_managerheartbeat) g_managerheartbeat->update();
    if (g_managertask) g_managertask->update();
}

void prepareGameScript(engine::ScriptRunner& runner) {
    registerWidgetScriptHooks(runner);
    registerGameScriptCommands(runner);
    registerDevScriptCommands(runner);
}
