#pragma once
#include "engine/AudioBackend.h"

#include <memory>
#include <string>

namespace engine {

// SDL2_mixer (MP3, OGG, WAV). The audio device opens on the first call that needs it; when no device can be
// opened, every call does nothing and one log line says so.
class SdlMixerAudioBackend : public AudioBackend {
public:
    SdlMixerAudioBackend();
    ~SdlMixerAudioBackend() override;
    SdlMixerAudioBackend(const SdlMixerAudioBackend&) = delete;
    SdlMixerAudioBackend& operator=(const SdlMixerAudioBackend&) = delete;

    void playMusic(const std::string& file, const std::string& path, bool loop) override;
    void stopMusic(bool release) override;
    void pauseMusic() override;
    void resumeMusic() override;
    bool isMusicPlaying() const override;
    void preloadMusic(const std::string& file, const std::string& path) override;
    void playEffect(int id, const std::string& file, const std::string& path, bool loop) override;
    void stopEffect(int id) override;
    void stopAllEffects() override;
    void preloadEffect(const std::string& file, const std::string& path) override;
    void unloadEffect(const std::string& file, const std::string& path) override;
    void setMusicVolume(float volume) override;
    void setEffectsVolume(float volume) override;

    // Opens the device now if it is not open yet; false when there is none.
    bool deviceOpen();

private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace engine
