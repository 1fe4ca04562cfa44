#pragma once
// The program's entry into the game: resource lookup, the view, the title
// scene, the process-wide services and the global tick.
#include <string>
#include <vector>

#include "engine/Scene.h"

namespace engine {
class ScriptRunner;
}

// Runs the start-up steps and shows the title. Called once per run (and once per
// test game); the engine's director and back end must be in place. An error on the
// way is reported with its stack trace and thrown on: the start does not go on.
void startGame();

// The title layer of the start: the cover animation, then the tap prompt (default
// platform) or the server list (Mi, UC).
engine::LayerPtr createMainMenu();

// A new title scene after a forced logout: the cover and the server list on every
// platform. Replaces the running scene; returns the title layer.
engine::LayerPtr reCreateMainMenu();

// Opens the login panel on a title layer (default platform), as a tap on the title does; false when
// the layer is no title or its panel has been opened already.
bool openTitleLoginPanel(engine::Node* titleLayer);

// The game's per-frame tick, registered with the global scheduler; dt is not used.
void schduleGlobal(float dt);

// The game's own script commands and text readers.
void prepareGameScript(engine::ScriptRunner& runner);

// The 50 resource search paths in their order, then the folders the modules append.
const std::vector<std::string>& gameSearchPaths();
