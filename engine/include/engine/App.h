#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/Scene.h"

namespace engine {

class ScriptRunner;

// What the command line asks of a run.
struct AppOptions {
    bool headless = false; // --headless: no window even when a display is there
    bool developer = false; // --dev: the developer mode (engine/DeveloperMode.h); VELMORA_DEV=1 too
    long frames = -1;      // --frames N: stop after N frames (-1: no limit)
    double fps = 60;       // --fps F: frame delta 1/F
    std::string script;    // --script FILE
    bool help = false;     // --help
};

// nullopt with the reason on a bad command line (the caller prints appUsage and exits 2).
std::optional<AppOptions> parseAppArgs(const std::vector<std::string>& args, std::string* error);
std::optional<AppOptions> parseAppArgs(int argc, char** argv, std::string* error);
std::string appUsage(const std::string& program = "velmora");

struct AppHooks {
    // The first scene; built after the back end is in place, so labels measure with it.
    std::function<ScenePtr()> firstScene;
    // Registers the game's script commands and text accessors.
    std::function<void(ScriptRunner&)> prepareScript;
};

// Opens the window (or runs headless when asked or when no display opens), runs the
// first scene with a fixed frame delta, paced by real time in a window and as fast as
// possible headless, until the frame limit, the script's end or quit, or a Quit event.
// Returns the exit status: the script's when there is one, else 0.
int runApp(const AppOptions& options, const AppHooks& hooks);

} // namespace engine
