/*
 * Turns sound names into resource paths and passes the work to the shared engine::AudioEngine
 * instance. The class has no fields of its own, so what is playing is known to the engine alone.
 * Preloading, playing and unloading an effect build the path with the same helper, so one name
 * reaches one file in all three.
 */
#include "sound/Sound.h"

#include "engine/AudioEngine.h"
#include "engine/Log.h"

// Null until the result of create() is stored here.
std::unique_ptr<Sound> g_sound;

namespace {
engine::AudioEngine& audio() {
    return engine::AudioEngine::getInstance();
}
} // namespace

std::unique_ptr<Sound> Sound::create() {
    // The constructor is private, so std::make_unique could not call it; new inside a member can.
    return std::unique_ptr<Sound>(new Sound());
}

std::string Sound::soundFile(const std::string& name) {
    return "res/sound/" + name + ".mp3";
}
std::string Sound::monsterSoundFile(const std::string& name) {
    return "res/sound/monsterSE/" + name + ".mp3";
}

void Sound::playBgMusic(const std::string& name) {
    if (name.empty()) return;
    engine::debugLog("play music ,and the filename is : %s", name.c_str());
    audio().playMusic(soundFile(name), true);
}

void Sound::stopMusic() {
    audio().stopMusic();
}
void Sound::pauseMusic() {
    audio().pauseMusic();
}
void Sound::resumeMusic() {
    audio().resumeMusic();
}
bool Sound::isMusicPlaying() const {
    return audio().isMusicPlaying();
}

void Sound::preloadMusic(const std::string& name) {
    if (name.empty()) return;
    audio().preloadMusic(soundFile(name));
}

int Sound::playEffect(const std::string& name) {
    engine::debugLog("正在播放的音效名称是: %s", name.c_str());
    // The engine's id is returned unchanged, so stopEffect can hand it straight back.
    return audio().playEffect(soundFile(name));
}

int Sound::playEffectMonster(const std::string& name) {
    engine::debugLog("正在播放的音效名称是: %s", name.c_str());
    return audio().playEffect(monsterSoundFile(name));
}

void Sound::preloadEffect(const std::string& name) {
    engine::debugLog("Sound : preloadEffect() and name is : ->  %s", name.c_str());
    audio().preloadEffect(soundFile(name));
}

void Sound::stopEffect(int id) {
    audio().stopEffect(id);
}
void Sound::unloadEffect(const std::string& name) {
    audio().unloadEffect(soundFile(name));
}
