/*
 * Plays a named effect by building its mp3 path under res/sound.
 */
#include "util/KitSound.h"

#include "engine/AudioEngine.h"

void playKitEffect(const std::string& name) {
    engine::AudioEngine::getInstance().playEffect("res/sound/" + name + ".mp3");
}
