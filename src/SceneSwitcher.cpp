#include "SceneSwitcher.h"

#include <array>
#include <limits>
#include <map>
#include <string>

#include "GameGlobal.h"
#include "SceneHooks.h"
#include "SceneSequence.h"
#include "engine/AudioEngine.h"
#include "sound/Sound.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "util/NodeFunctions.h"
#include "util/SingleTouch.h"

namespace {

using namespace g_enum_scene_id;

constexpr std::array<std::string_view, kCount> kSceneIdNames = {
    "SELECT_LEVLE",
    "COMBAT_LEVLE",
    "SELECT_Friend",
    "ATTACKCONFIRM",
    "HOME_PAGE_SCENE",
    "GAME_BATTLE_SCENE",
    "GAME_BATTLE_RESULT_SCENE",
    "MALL_SCENE",
    "WEAPON_CONFING_INFO",
    "GENERALS_LIST",
    "LOGIN",
    "BACKPACK",
    "GENERALS_DETAILS",
    "NBBOSS_ENTER_SCENE",
    "ACTIVITIES_SCENE",
    "FORBIDDEN_AREA",
    "BIOGRAPHIES_SCENE",
    "COMBAT_COPY_LEVEL",
    "SINGIN_SCENE",
    "EMAIL_SCENE",
    "OPTIONS_SCENE",
    "DAILYTASK_SCENE",
    "ACHIEVEMENT_SCENE",
};

// The name of the node that carries a switcher-made scene's id and screen.
constexpr const char* kScreenHolderName = "scene_switcher_screen";

// Holds the screen object for as long as its scene is shown. The director
// cleans a scene up when it is replaced or popped, at the end of a frame, never
// inside a handler of the screen, so that is where the screen is let go
// (the screen usually holds its scene, so waiting for the scene to die would
// wait for ever).
class ScreenHolder : public engine::Node {
public:
    ScreenHolder(int sceneId, std::shared_ptr<void> screen) : sceneId_(sceneId), screen_(std::move(screen)) {
        setName(kScreenHolderName);
        setVisible(false);
    }
    void cleanup() override {
        engine::Node::cleanup();
        screen_.reset();
    }
    int sceneId() const { return sceneId_; }
    const std::shared_ptr<void>& screen() const { return screen_; }

private:
    int sceneId_;
    std::shared_ptr<void> screen_;
};

// The game's own screens, registered at static initialisation; tests put
// stand-ins over them without losing them.
std::map<int, SceneFactory>& builtinFactories() {
    static std::map<int, SceneFactory> map;
    return map;
}

std::map<int, SceneFactory>& factories() {
    static std::map<int, SceneFactory> registry;
    return registry;
}

// The screens whose create takes the switch's data; the others get nil.
bool passesData(int sceneId) {
    switch (sceneId) {
    case WEAPON_CONFING_INFO:
    case GENERALS_LIST:
    case BACKPACK:
    case EMAIL_SCENE:
    case DAILYTASK_SCENE:
    case ACHIEVEMENT_SCENE:
        return false;
    default:
        return true;
    }
}

bool toldToTutorial(int sceneId) {
    switch (sceneId) {
    case SELECT_LEVLE:
    case COMBAT_LEVLE:
    case SELECT_Friend:
    case ATTACKCONFIRM:
    case HOME_PAGE_SCENE:
    case MALL_SCENE:
    case GENERALS_LIST:
    case GENERALS_DETAILS:
        return true;
    default:
        return false;
    }
}

ScreenResult placeholderScreen(int sceneId) {
    auto scene = engine::Scene::create();
    scene->setName(std::string(getSceneIdName(sceneId)));
    auto label =
        engine::Label::create(std::string(getSceneIdName(sceneId)) + " (" + std::to_string(sceneId) + ")", "", 36);
    label->setName("scene_placeholder");
    label->setAnchorPoint({0.5f, 0.5f});
    const engine::Size visible = engine::Director::getInstance().getVisibleSize();
    label->setPosition(visible.width / 2, visible.height / 2);
    scene->addChild(label);
    return {scene, nullptr};
}

// The screen of an id, its scene marked with the id and holding the screen object.
ScreenResult makeScreen(int sceneId, const SceneValue& data) {
    ScreenResult result;
    const SceneFactory* factory = nullptr;
    if (auto it = factories().find(sceneId); it != factories().end())
        factory = &it->second;
    else if (auto builtin = builtinFactories().find(sceneId); builtin != builtinFactories().end())
        factory = &builtin->second;
    if (factory) {
        result = (*factory)(data);
        if (!result.scene) {
            engine::reportError("the screen of scene " + std::string(getSceneIdName(sceneId)) + " made no scene");
            result = placeholderScreen(sceneId);
        }
    } else {
        result = placeholderScreen(sceneId);
    }
    result.scene->addChild(std::make_shared<ScreenHolder>(sceneId, result.screen), std::numeric_limits<int>::min());
    return result;
}

// Music that plays goes on; silence gets the menu music.
void keepHomeMusic() {
    if (g_sound) {
        if (!g_sound->isMusicPlaying()) g_sound->playBgMusic("shouye");
        return;
    }
    auto& audio = engine::AudioEngine::getInstance();
    if (!audio.isMusicPlaying()) audio.playMusic("res/sound/shouye.mp3", true);
}

} // namespace

SceneManagerHooks& sceneManagerHooks() {
    static SceneManagerHooks hooks;
    return hooks;
}

void registerSceneFactory(int sceneId, SceneFactory factory) {
    if (factory)
        factories()[sceneId] = std::move(factory);
    else
        factories().erase(sceneId);
}

ScreenRegistrar::ScreenRegistrar(int sceneId, SceneFactory factory) {
    builtinFactories()[sceneId] = std::move(factory);
}

std::vector<int> registeredScreenIds() {
    std::vector<int> ids;
    for (const auto& [id, factory] : builtinFactories())
        ids.push_back(id);
    return ids;
}

std::string_view getSceneIdName(int sceneId) {
    if (sceneId < 1 || sceneId > kCount) return {};
    return kSceneIdNames[static_cast<std::size_t>(sceneId - 1)];
}

bool sceneIdHasScreen(int sceneId) {
    return sceneId >= 1 && sceneId <= kCount && sceneId != LOGIN && sceneId != ACTIVITIES_SCENE &&
           sceneId != SINGIN_SCENE && sceneId != OPTIONS_SCENE;
}

GameGlobal& GameGlobal::getInstance() {
    static GameGlobal instance;
    return instance;
}

std::shared_ptr<void> GameGlobal::setCurrentScene(int sceneId, const SceneValue& data) {
    if (!sceneIdHasScreen(sceneId)) {
        engine::reportError("setCurrentScene: scene id " + std::to_string(sceneId) + " has no screen");
        return nullptr;
    }
    resetTouchInfoAll();
    keepHomeMusic();
    if (g_scenesequence) g_scenesequence->addScene(sceneId, data);

    ScreenResult screen = makeScreen(sceneId, passesData(sceneId) ? data : SceneValue());
    // A switch leaves the pushed screens too (Back from the hero list over home switches to home):
    // the scenes beneath would otherwise stay on the stack, stale, one more at every round trip.
    engine::Director::getInstance().replaceAllScenes(screen.scene);
    if (sceneId == GAME_BATTLE_RESULT_SCENE && sceneManagerHooks().showPlayerUpLevelUI)
        sceneManagerHooks().showPlayerUpLevelUI(screen.scene.get());

    if (sceneId == GAME_BATTLE_SCENE) return screen.screen;
    if (toldToTutorial(sceneId) && sceneManagerHooks().nextGuideStep)
        sceneManagerHooks().nextGuideStep(screen.scene.get());
    setBackKeyHandle(screen.scene);
    return nullptr;
}

void GameGlobal::setPushScene(int sceneId, const SceneValue& data) {
    if (sceneId != GENERALS_LIST && sceneId != GENERALS_DETAILS) {
        engine::reportError("setPushScene: scene id " + std::to_string(sceneId) + " is never pushed");
        return;
    }
    ScreenResult screen = makeScreen(sceneId, data);
    engine::Director::getInstance().pushScene(screen.scene);
    if (sceneManagerHooks().nextGuideStep) sceneManagerHooks().nextGuideStep(screen.scene.get());
    if (g_scenesequence) g_scenesequence->addScene(sceneId, data);
}

void GameGlobal::setPopScene() {
    resetTouchOnlyInfoNode();
    engine::Director::getInstance().popScene();
    if (g_scenesequence) g_scenesequence->removeLastScene();
}

engine::Scene* GameGlobal::getCurrentScene() const {
    return engine::Director::getInstance().getRunningScene();
}

int GameGlobal::getCurrentSceneId() const {
    engine::Scene* running = getCurrentScene();
    if (!running) return -1;
    auto holder = engine::nodeCast<ScreenHolder>(running->getChildByName(kScreenHolderName));
    return holder ? holder->sceneId() : -1;
}

std::shared_ptr<void> getSceneScreen(engine::Scene* scene) {
    if (!scene) return nullptr;
    auto holder = engine::nodeCast<ScreenHolder>(scene->getChildByName(kScreenHolderName));
    return holder ? holder->screen() : nullptr;
}
