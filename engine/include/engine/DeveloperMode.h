#pragma once

namespace engine {

// The developer mode shows what a player must never see: the names and the
// animations of placeholder figures, the file names on missing pictures. Off
// unless the executable is started with --dev or VELMORA_DEV=1.
void setDeveloperMode(bool on);
bool isDeveloperMode();

} // namespace engine
