#pragma once
// The program's entry into the game: resource lookup, the view, the title
// scene, the process-wide services and the global tick.
#include "engine/Scene.h"

namespace engine {
class ScriptRunner;
}

// Runs the start-up steps and shows the title. Called once per run (and once per
// test game); the engine's director and back end must be in place.
void startGame();

// A new title scene showing the server list, in place of whatever scene runs;
// the forced logout's way back. Returns the title's layer.
engine::LayerPtr reCreateMainMenu();

// The game's per-frame tick, registered with the global scheduler.
void schduleGlobal(float dt);

// The game's own script commands and text readers.
void prepareGameScript(engine::ScriptRunner& runner);

// The 50 resource search paths in their order, then the folders the modules append.
const std::vector<std::string>& gameSearchPaths();
