/*
 * Keeps one process-wide flag, off at start, behind a setter and getter.
 */
#include "engine/DeveloperMode.h"

namespace engine {

namespace {
bool developerMode = false;
}

void setDeveloperMode(bool on) {
    developerMode = on;
}

bool isDeveloperMode() {
    return developerMode;
}

} // namespace engine
