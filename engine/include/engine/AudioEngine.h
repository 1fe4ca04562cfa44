#pragma once
#include "engine/AudioBackend.h"
#include "engine/RecordingAudioBackend.h"
#include "engine/SdlMixerAudioBackend.h"

#include <memory>
#include <string>

namespace engine {

// One music track and fire-and-forget effects. A file that cannot be found plays nothing: the music is then
// not playing, and playEffect still returns a fresh id (never 0) that stopEffect accepts and that does nothing.
// The back end starts as a RecordingAudioBackend; the executable installs the SDL one when it has a window.
class AudioEngine {
public:
    static AudioEngine& getInstance();

    // nullptr installs a fresh RecordingAudioBackend.
    void setBackend(std::unique_ptr<AudioBackend> backend);
    AudioBackend& backend();
    // The installed back end when it is the recording one, else nullptr.
    RecordingAudioBackend* recordingBackend();

    void playMusic(const std::string& file, bool loop = true);
    void stopMusic(bool release = false);
    void pauseMusic();
    void resumeMusic();
    bool isMusicPlaying() const;
    void preloadMusic(const std::string& file);

    int playEffect(const std::string& file, bool loop = false);
    void stopEffect(int id);
    void stopAllEffects();
    void preloadEffect(const std::string& file);
    void unloadEffect(const std::string& file);

    // Clamped to [0, 1].
    void setMusicVolume(float volume);
    void setEffectsVolume(float volume);

private:
    AudioEngine();
    int nextEffectId();

    std::unique_ptr<AudioBackend> backend_;
    int lastEffectId_ = 0;
};

} // namespace engine
