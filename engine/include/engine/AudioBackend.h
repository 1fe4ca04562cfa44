#pragma once
#include <string>

namespace engine {

// What AudioEngine hands to a back end. `file` is the name the game asked for; `path` is where FileUtils
// found it, "" when it was not found (a back end then plays nothing). Effect ids are chosen by AudioEngine.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual void playMusic(const std::string& file, const std::string& path, bool loop) = 0;
    virtual void stopMusic(bool release) = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    // Paused or stopped music is not playing.
    virtual bool isMusicPlaying() const = 0;
    virtual void preloadMusic(const std::string& file, const std::string& path) = 0;
    virtual void playEffect(int id, const std::string& file, const std::string& path, bool loop) = 0;
    // Ids that are unknown, finished or already stopped are ignored.
    virtual void stopEffect(int id) = 0;
    virtual void stopAllEffects() = 0;
    virtual void preloadEffect(const std::string& file, const std::string& path) = 0;
    virtual void unloadEffect(const std::string& file, const std::string& path) = 0;
    // 0 (silent) to 1 (full).
    virtual void setMusicVolume(float volume) = 0;
    virtual void setEffectsVolume(float volume) = 0;
};

} // namespace engine
