#pragma once
// The click and other effects that the UI kit plays, named as the sound service
// names them ("ui" is res/sound/ui.mp3).
#include <string>

void playKitEffect(const std::string& name);
