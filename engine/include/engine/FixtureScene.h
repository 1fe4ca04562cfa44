#pragma once
#include "engine/Scene.h"

namespace engine {

// A scene that exercises every kind of drawing: a colour layer, a frame of shapes,
// placeholder sprites (one rotated and tinted), labels in Chinese with an outline
// and a wrapped paragraph. Tapping "start" sets "status" to "已点击". It stands in
// until the game brings its own first scene, and serves the window and script tests.
ScenePtr createFixtureScene();

} // namespace engine
