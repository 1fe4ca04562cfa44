#include "BuildSettings.h"

#include <cstdlib>

namespace {
std::string fromEnv(const char* name, const char* fallback) {
    const char* v = std::getenv(name);
    return (v && *v) ? std::string(v) : std::string(fallback);
}
} // namespace

std::string BuildSettings::directoryServer() { return fromEnv("VELMORA_DIRECTORY_SERVER", VELMORA_DEFAULT_DIRECTORY_SERVER); }
std::string BuildSettings::gameServer() { return fromEnv("VELMORA_GAME_SERVER", VELMORA_DEFAULT_GAME_SERVER); }
int BuildSettings::platform() {
    std::string v = fromEnv("VELMORA_PLATFORM", "");
    if (v == "0" || v == "1" || v == "2") return v[0] - '0';
    return VELMORA_DEFAULT_PLATFORM;
}
