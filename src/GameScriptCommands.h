#pragma once
// The script commands that read the game's own state: expect-toast and expect-scene.
namespace engine {
class ScriptRunner;
}

void registerGameScriptCommands(engine::ScriptRunner& runner);
