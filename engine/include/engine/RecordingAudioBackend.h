#pragma once
#include "engine/AudioBackend.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace engine {

// Keeps every call in order and the state they lead to, without making a sound. Tests and headless runs use it.
struct AudioRecord {
    enum class Kind {
        PlayMusic,
        StopMusic,
        PauseMusic,
        ResumeMusic,
        PreloadMusic,
        PlayEffect,
        StopEffect,
        StopAllEffects,
        PreloadEffect,
        UnloadEffect,
        SetMusicVolume,
        SetEffectsVolume,
    };
    Kind kind{};
    std::string file{}; // as the game named it
    int id = 0;         // effects
    bool loop = false;
    std::string path{};   // where it was found; "" = missing
    float volume = 0;     // volume calls
    bool release = false; // stopMusic
};

const char* toString(AudioRecord::Kind kind);

class RecordingAudioBackend : public AudioBackend {
public:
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

    const std::vector<AudioRecord>& records() const { return records_; }
    std::vector<AudioRecord> recordsOf(AudioRecord::Kind kind) const;
    // Forgets the records; the state (music, live effects, volumes) stays.
    void clear() { records_.clear(); }

    // The music that is loaded (playing or paused); "" when none.
    const std::string& currentMusic() const { return musicFile_; }
    bool isMusicPaused() const { return musicPaused_; }
    // Effects play until stopped or unloaded: this back end has no notion of their length.
    std::set<int> liveEffects() const;
    bool isEffectLive(int id) const { return liveEffects_.count(id) > 0; }
    float musicVolume() const { return musicVolume_; }
    float effectsVolume() const { return effectsVolume_; }

private:
    std::vector<AudioRecord> records_;
    std::string musicFile_;
    bool musicPaused_ = false;
    std::map<int, std::string> liveEffects_; // id -> path
    float musicVolume_ = 1;
    float effectsVolume_ = 1;
};

} // namespace engine
