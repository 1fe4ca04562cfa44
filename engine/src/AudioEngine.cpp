/*
 * Puts one shared AudioEngine in front of a replaceable back end and forwards the game's sound
 * calls to it. File names are resolved through FileUtils on the way, and volumes are limited to
 * the range 0 to 1. Effect ids are made here, not by the back end, so the numbering carries on
 * when the back end changes.
 */
#include "engine/AudioEngine.h"

#include "engine/FileUtils.h"

#include <algorithm>
#include <limits>

namespace engine {
namespace {

std::string resolve(const std::string& file) {
    return FileUtils::getInstance().fullPathForFilename(file);
}

float clampVolume(float v) {
    // NaN is the one value unequal to itself; clamp() would let it through, so it becomes silence.
    // 1.7 gives 1 and -0.2 gives 0.
    return v != v ? 0.0f : std::clamp(v, 0.0f, 1.0f);
}

} // namespace

AudioEngine::AudioEngine() : backend_(std::make_unique<RecordingAudioBackend>()) {}

AudioEngine& AudioEngine::getInstance() {
    static AudioEngine instance;
    return instance;
}

void AudioEngine::setBackend(std::unique_ptr<AudioBackend> backend) {
    // A null argument selects the recording back end, so backend_ is never left null and the
    // forwarding calls need no check.
    backend_ = backend ? std::move(backend) : std::make_unique<RecordingAudioBackend>();
}

AudioBackend& AudioEngine::backend() {
    return *backend_;
}

RecordingAudioBackend* AudioEngine::recordingBackend() {
    // Null while another kind of back end is installed.
    return dynamic_cast<RecordingAudioBackend*>(backend_.get());
}

void AudioEngine::playMusic(const std::string& file, bool loop) {
    backend_->playMusic(file, resolve(file), loop);
}
void AudioEngine::stopMusic(bool release) {
    backend_->stopMusic(release);
}
void AudioEngine::pauseMusic() {
    backend_->pauseMusic();
}
void AudioEngine::resumeMusic() {
    backend_->resumeMusic();
}
bool AudioEngine::isMusicPlaying() const {
    return backend_->isMusicPlaying();
}
void AudioEngine::preloadMusic(const std::string& file) {
    backend_->preloadMusic(file, resolve(file));
}

int AudioEngine::nextEffectId() {
    // Ids stay positive, so 0 and negative values remain free for "no effect" in the game's own code.
    lastEffectId_ = lastEffectId_ == std::numeric_limits<int>::max() ? 1 : lastEffectId_ + 1;
    // After the largest int the count restarts at 1, so ids can repeat in a very long run.
    return lastEffectId_;
}

int AudioEngine::playEffect(const std::string& file, bool loop) {
    int id = nextEffectId();
    backend_->playEffect(id, file, resolve(file), loop);
    return id;
}

void AudioEngine::stopEffect(int id) {
    backend_->stopEffect(id);
}
void AudioEngine::stopAllEffects() {
    backend_->stopAllEffects();
}
void AudioEngine::preloadEffect(const std::string& file) {
    backend_->preloadEffect(file, resolve(file));
}
void AudioEngine::unloadEffect(const std::string& file) {
    backend_->unloadEffect(file, resolve(file));
}
void AudioEngine::setMusicVolume(float volume) {
    backend_->setMusicVolume(clampVolume(volume));
}
void AudioEngine::setEffectsVolume(float volume) {
    backend_->setEffectsVolume(clampVolume(volume));
}

} // namespace engine
