/*
 * Plays one music track at a time and many overlapping effects through SDL_mixer. The device is
 * opened lazily: playing, preloading and deviceOpen go through ensureOpen, which makes a single
 * attempt, while stop, pause and volume calls reach the mixer only once that has succeeded. Loaded
 * tracks and effects stay cached by path until they are released, unloaded or freed with the
 * backend. Effects are tracked in both directions, id to channel and channel to id, so playing,
 * stopping and unloading must update the two tables together.
 */
#include "engine/SdlMixerAudioBackend.h"

#include "engine/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <set>
#include <unordered_map>
#include <vector>

namespace engine {

struct SdlMixerAudioBackend::State {
    bool tried = false;
    bool open = false;
    bool ownsAudioSubsystem = false;
    int mixInitFlags = 0;

    std::unordered_map<std::string, Mix_Music*> musics; // path -> loaded track
    std::string musicPath;                              // the track last started
    std::unordered_map<std::string, Mix_Chunk*> chunks; // path -> loaded effect
    // Follows the mixer's channel count; 0 marks a channel with no tracked effect. An entry can
    // outlast its sound, because nothing here is notified when an effect ends by itself.
    std::vector<int> channelOwner;                      // channel -> effect id that last used it
    std::unordered_map<int, int> effectChannel;         // effect id -> channel
    std::set<std::string> reportedFailures;             // paths whose failure to load was already logged

    float musicVolume = 1;
    float effectsVolume = 1;

    // Scales 1.0 to SDL_mixer's maximum of 128 and rounds to the nearest step: 0.3 gives 38.4, so
    // 38.
    static int toMixVolume(float v) { return static_cast<int>(std::lround(v * MIX_MAX_VOLUME)); }

    // After a failed attempt, later calls return false without touching the device or logging
    // again.
    bool ensureOpen() {
        if (tried) return open;
        tried = true;
        if (!SDL_WasInit(SDL_INIT_AUDIO)) {
            if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
                logInfo("audio: no audio device (%s); sound is off", SDL_GetError());
                return false;
            }
            // Set only when this object started the subsystem, so closeLibraries leaves alone
            // audio that the host program initialised itself.
            ownsAudioSubsystem = true;
        }
        // Partial success is fine: WAV needs no decoder library, and a missing decoder only fails its files.
        mixInitFlags = Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
        if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
            logInfo("audio: no audio device (%s); sound is off", Mix_GetError());
            closeLibraries();
            return false;
        }
        open = true;
        channelOwner.assign(static_cast<size_t>(Mix_AllocateChannels(16)), 0);
        // Volumes set before the device opened were only stored, so they take effect here.
        Mix_VolumeMusic(toMixVolume(musicVolume));
        Mix_Volume(-1, toMixVolume(effectsVolume));
        return true;
    }

    void closeLibraries() {
        if (mixInitFlags) Mix_Quit();
        mixInitFlags = 0;
        if (ownsAudioSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        ownsAudioSubsystem = false;
    }

    void reportLoadFailure(const std::string& path) {
        // insert reports true only the first time, so a file requested repeatedly logs once. The
        // failed load itself is not cached: music and chunk try the file again on the next
        // request.
        if (reportedFailures.insert(path).second) logInfo("audio: cannot load %s (%s)", path.c_str(), Mix_GetError());
    }

    Mix_Music* music(const std::string& path) {
        if (auto it = musics.find(path); it != musics.end()) return it->second;
        Mix_Music* m = Mix_LoadMUS(path.c_str());
        if (!m) {
            reportLoadFailure(path);
            return nullptr;
        }
        musics.emplace(path, m);
        return m;
    }

    Mix_Chunk* chunk(const std::string& path) {
        if (auto it = chunks.find(path); it != chunks.end()) return it->second;
        Mix_Chunk* c = Mix_LoadWAV(path.c_str());
        if (!c) {
            reportLoadFailure(path);
            return nullptr;
        }
        chunks.emplace(path, c);
        return c;
    }

    int playChunk(Mix_Chunk* c, bool loop) {
        int channel = Mix_PlayChannel(-1, c, loop ? -1 : 0);
        // The pool doubles from 16 to 32 to 64; with 64 channels busy the sound is dropped and a
        // negative channel is returned.
        if (channel < 0 && channelOwner.size() < 64) {
            // Every channel is busy: grow the pool rather than drop the sound.
            channelOwner.resize(static_cast<size_t>(Mix_AllocateChannels(static_cast<int>(channelOwner.size() * 2))),
                                0);
            channel = Mix_PlayChannel(-1, c, loop ? -1 : 0);
        }
        // Channels added by growth start at full volume, because an earlier Mix_Volume(-1) reached
        // only those that existed then.
        if (channel >= 0) Mix_Volume(channel, toMixVolume(effectsVolume));
        return channel;
    }
};

SdlMixerAudioBackend::SdlMixerAudioBackend() : state_(std::make_unique<State>()) {}

SdlMixerAudioBackend::~SdlMixerAudioBackend() {
    State& s = *state_;
    if (!s.open) return;
    if (!SDL_WasInit(SDL_INIT_AUDIO)) return; // SDL was shut down under us; its memory went with it
    // Playback stops before the chunks and tracks are freed, and they are freed while the mixer is
    // still open.
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    for (auto& [path, c] : s.chunks)
        Mix_FreeChunk(c);
    for (auto& [path, m] : s.musics)
        Mix_FreeMusic(m);
    Mix_CloseAudio();
    s.closeLibraries();
}

bool SdlMixerAudioBackend::deviceOpen() {
    return state_->ensureOpen();
}

void SdlMixerAudioBackend::playMusic(const std::string&, const std::string& path, bool loop) {
    State& s = *state_;
    if (!s.ensureOpen()) return;
    // Asking for other music ends the current track even when the new one cannot be played.
    Mix_HaltMusic();
    s.musicPath.clear();
    if (path.empty()) return;
    Mix_Music* m = s.music(path);
    if (!m) return;
    // For music the count is total plays, so 1 means once; for effects in playChunk it is extra
    // repeats, so once is 0.
    if (Mix_PlayMusic(m, loop ? -1 : 1) != 0) {
        logInfo("audio: cannot play %s (%s)", path.c_str(), Mix_GetError());
        return;
    }
    Mix_VolumeMusic(State::toMixVolume(s.musicVolume));
    // Recorded only after playback has started, so after a failed start stopMusic(true) finds no
    // path and the loaded track stays cached.
    s.musicPath = path;
}

void SdlMixerAudioBackend::stopMusic(bool release) {
    State& s = *state_;
    if (!s.open) return;
    Mix_HaltMusic();
    // The path is kept when a track ends by itself, so a finished track can still be released
    // here.
    if (release && !s.musicPath.empty()) {
        if (auto it = s.musics.find(s.musicPath); it != s.musics.end()) {
            Mix_FreeMusic(it->second);
            s.musics.erase(it);
        }
    }
    s.musicPath.clear();
}

void SdlMixerAudioBackend::pauseMusic() {
    if (state_->open) Mix_PauseMusic();
}

void SdlMixerAudioBackend::resumeMusic() {
    if (state_->open) Mix_ResumeMusic();
}

bool SdlMixerAudioBackend::isMusicPlaying() const {
    // Mix_PlayingMusic stays true for a paused track, so the pause state has to be checked as
    // well.
    return state_->open && Mix_PlayingMusic() && !Mix_PausedMusic();
}

void SdlMixerAudioBackend::preloadMusic(const std::string&, const std::string& path) {
    if (!path.empty() && state_->ensureOpen()) state_->music(path);
}

void SdlMixerAudioBackend::playEffect(int id, const std::string&, const std::string& path, bool loop) {
    State& s = *state_;
    if (path.empty() || !s.ensureOpen()) return;
    Mix_Chunk* c = s.chunk(path);
    if (!c) return;
    int channel = s.playChunk(c, loop);
    if (channel < 0) return;
    auto ch = static_cast<size_t>(channel);
    if (ch >= s.channelOwner.size()) s.channelOwner.resize(ch + 1, 0);
    // The channel's previous effect is over; forgetting it keeps the map as small as the channel pool.
    s.effectChannel.erase(s.channelOwner[ch]);
    // If effect 7 last used channel 3 and effect 9 now lands there, 7 has just been forgotten and
    // 9 becomes the owner, so stopEffect(7) finds nothing and cannot cut off 9.
    s.channelOwner[ch] = id;
    s.effectChannel[id] = channel;
}

void SdlMixerAudioBackend::stopEffect(int id) {
    State& s = *state_;
    auto it = s.effectChannel.find(id);
    if (it == s.effectChannel.end()) return;
    int channel = it->second;
    s.effectChannel.erase(it);
    // The effect may already have finished while its entry remained; halting an idle channel is
    // harmless.
    if (s.open && s.channelOwner[static_cast<size_t>(channel)] == id) {
        Mix_HaltChannel(channel);
        s.channelOwner[static_cast<size_t>(channel)] = 0;
    }
}

void SdlMixerAudioBackend::stopAllEffects() {
    State& s = *state_;
    if (!s.open) return;
    Mix_HaltChannel(-1);
    s.effectChannel.clear();
    std::fill(s.channelOwner.begin(), s.channelOwner.end(), 0);
}

void SdlMixerAudioBackend::preloadEffect(const std::string&, const std::string& path) {
    if (!path.empty() && state_->ensureOpen()) state_->chunk(path);
}

void SdlMixerAudioBackend::unloadEffect(const std::string&, const std::string& path) {
    State& s = *state_;
    auto it = s.chunks.find(path);
    if (it == s.chunks.end()) return;
    for (size_t ch = 0; ch < s.channelOwner.size(); ++ch) {
        // Mix_GetChunk returns the channel's latest chunk even after it has finished, so idle
        // channels that last played this file are cleared too. This must happen before the chunk
        // is freed.
        if (Mix_GetChunk(static_cast<int>(ch)) == it->second) {
            Mix_HaltChannel(static_cast<int>(ch));
            s.effectChannel.erase(s.channelOwner[ch]);
            s.channelOwner[ch] = 0;
        }
    }
    Mix_FreeChunk(it->second);
    s.chunks.erase(it);
}

void SdlMixerAudioBackend::setMusicVolume(float volume) {
    state_->musicVolume = volume;
    if (state_->open) Mix_VolumeMusic(State::toMixVolume(volume));
}

void SdlMixerAudioBackend::setEffectsVolume(float volume) {
    state_->effectsVolume = volume;
    if (state_->open) Mix_Volume(-1, State::toMixVolume(volume));
}

} // namespace engine
