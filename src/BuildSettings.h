#pragma once
#include <string>

// Settings of the build, each overridable from the environment for tests and local play.
struct BuildSettings {
    static std::string directoryServer(); // VELMORA_DIRECTORY_SERVER
    static std::string gameServer();      // VELMORA_GAME_SERVER
    static int platform();                // VELMORA_PLATFORM
};
