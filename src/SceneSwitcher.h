#pragma once
// The scene switcher `GameGlobal`: every full-screen change goes through it.
// It makes the screen of a scene id, shows its scene, records the change in the
// scene history, keeps the home music going and tells the tutorial.
// (The class lives here; GameGlobal.h holds the shared definitions.)
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "SceneValue.h"
#include "engine/Scene.h"

// What a screen's factory hands back: its scene, and the screen object, which
// the scene keeps alive while it is shown and lets go when it is left.
struct ScreenResult {
    engine::ScenePtr scene;
    std::shared_ptr<void> screen;
};
using SceneFactory = std::function<ScreenResult(const SceneValue& data)>;

// A screen registers its factory once, at static initialisation, from its own
// source file: `VELMORA_REGISTER_SCREEN(g_enum_scene_id::BACKPACK, &Backpack::makeScreen);`
// (velmora_game is linked whole, so a registration nothing else refers to is kept).
struct ScreenRegistrar {
    ScreenRegistrar(int sceneId, SceneFactory factory);
};
#define VELMORA_SCREEN_CONCAT2(a, b) a##b
#define VELMORA_SCREEN_CONCAT(a, b) VELMORA_SCREEN_CONCAT2(a, b)
#define VELMORA_REGISTER_SCREEN(sceneId, factory)                                                                 \
    static const ScreenRegistrar VELMORA_SCREEN_CONCAT(velmoraScreenRegistrar_, __LINE__){(sceneId), (factory)}

// The ids of the game's own screens, in id order.
std::vector<int> registeredScreenIds();

// Tests put a stand-in over an id (or over the placeholder of an id without a
// screen); an empty factory takes the stand-in back, and the game's own
// screen, if it has one, shows again.
void registerSceneFactory(int sceneId, SceneFactory factory);

// The screen object the switcher made for the scene (its own type is the scene id's); null for a scene
// it did not make or a screen without an object.
std::shared_ptr<void> getSceneScreen(engine::Scene* scene);

// "HOME_PAGE_SCENE" for 5; "" for a number that is no scene id.
std::string_view getSceneIdName(int sceneId);
// Whether the switcher has a screen for the id (LOGIN, ACTIVITIES_SCENE,
// SINGIN_SCENE and OPTIONS_SCENE have none).
bool sceneIdHasScreen(int sceneId);

class GameGlobal {
public:
    static GameGlobal& getInstance();

    // Replaces the running scene by the screen of the id, from the next frame on.
    // Returns the screen object for GAME_BATTLE_SCENE (the battle), null otherwise.
    std::shared_ptr<void> setCurrentScene(int sceneId, const SceneValue& data = {});
    // Pushes GENERALS_LIST or GENERALS_DETAILS over the running scene, which stays below.
    void setPushScene(int sceneId, const SceneValue& data = {});
    // Back from a pushed scene.
    void setPopScene();
    // Where toasts, dialogs and bars attach: the running scene.
    engine::Scene* getCurrentScene() const;
    // The id of the screen on the running scene; -1 when the switcher did not make it (the title).
    int getCurrentSceneId() const;

private:
    GameGlobal() = default;
};
