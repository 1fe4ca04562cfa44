/*
 * Turns the command line into options and hands them to the engine's run loop with two callbacks:
 * one starts the game and yields the running scene, the other prepares the script runner.
 * Unparsable arguments end with exit code 2.
 */
#include "engine/App.h"
#include "GameMain.h"
#include "engine/Director.h"
#include "engine/Log.h"

int main(int argc, char** argv) {
    std::string error;
    auto options = engine::parseAppArgs(argc, argv, &error);
    if (!options) {
        engine::logLine("velmora: " + error);
        engine::logLine(engine::appUsage());
        return 2;
    }
    if (options->help) {
        engine::logLine(engine::appUsage());
        return 0;
    }
    return engine::runApp(*options, {.firstScene =
                                          [] {
                                              startGame();
                                              return engine::Director::getInstance().getRunningScenePtr();
                                          },
                                      .prepareScript = [](engine::ScriptRunner& r) { prepareGameScript(r); }});
}
