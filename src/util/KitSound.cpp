#include "util/KitSound.h"

#include "engine/AudioEngine.h"
#include "sound/Sound.h"

void playKitEffect(const std::string& name) {
    if (g_sound) {
        g_sound->playEffect(name);
        return;
    }
    engine::AudioEngine::getInstance().playEffect("res/sound/" + name + ".mp3");
}
