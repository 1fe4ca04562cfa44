/*
 * Takes audio commands without making any sound: each one is appended to a list of records, and a
 * little state is kept to tell what would be playing. That state is the current music file with
 * its paused flag, the live effect ids with their paths, and two volumes. Nothing ends by itself
 * here, so even an effect that does not loop stays live until it is stopped or unloaded.
 */
#include "engine/RecordingAudioBackend.h"

namespace engine {

const char* toString(AudioRecord::Kind kind) {
    using K = AudioRecord::Kind;
    // There is no default case, so compilers can warn about a kind without a name. The return
    // after the switch covers values outside the enum.
    switch (kind) {
    case K::PlayMusic:
        return "PlayMusic";
    case K::StopMusic:
        return "StopMusic";
    case K::PauseMusic:
        return "PauseMusic";
    case K::ResumeMusic:
        return "ResumeMusic";
    case K::PreloadMusic:
        return "PreloadMusic";
    case K::PlayEffect:
        return "PlayEffect";
    case K::StopEffect:
        return "StopEffect";
    case K::StopAllEffects:
        return "StopAllEffects";
    case K::PreloadEffect:
        return "PreloadEffect";
    case K::UnloadEffect:
        return "UnloadEffect";
    case K::SetMusicVolume:
        return "SetMusicVolume";
    case K::SetEffectsVolume:
        return "SetEffectsVolume";
    }
    return "?";
}

// An empty path stands for a file that was not found: the call is still recorded, but
// isMusicPlaying() then answers false.
void RecordingAudioBackend::playMusic(const std::string& file, const std::string& path, bool loop) {
    records_.push_back({AudioRecord::Kind::PlayMusic, file, 0, loop, path});
    // Starting other music replaces the current track, even when the new file is missing.
    musicFile_ = path.empty() ? std::string() : file;
    musicPaused_ = false;
}

void RecordingAudioBackend::stopMusic(bool release) {
    AudioRecord r{AudioRecord::Kind::StopMusic};
    // The release flag is kept only in the record; the state ends up the same either way.
    r.release = release;
    records_.push_back(r);
    musicFile_.clear();
    musicPaused_ = false;
}

void RecordingAudioBackend::pauseMusic() {
    records_.push_back({AudioRecord::Kind::PauseMusic});
    // A pause without a current track is recorded but changes no state.
    if (!musicFile_.empty()) musicPaused_ = true;
}

void RecordingAudioBackend::resumeMusic() {
    records_.push_back({AudioRecord::Kind::ResumeMusic});
    // Clearing the flag cannot start anything: after stopMusic() the file name is empty, so
    // isMusicPlaying() stays false.
    musicPaused_ = false;
}

bool RecordingAudioBackend::isMusicPlaying() const {
    return !musicFile_.empty() && !musicPaused_;
}

void RecordingAudioBackend::preloadMusic(const std::string& file, const std::string& path) {
    records_.push_back({AudioRecord::Kind::PreloadMusic, file, 0, false, path});
}

void RecordingAudioBackend::playEffect(int id, const std::string& file, const std::string& path, bool loop) {
    records_.push_back({AudioRecord::Kind::PlayEffect, file, id, loop, path});
    // An effect with an empty path is recorded without becoming live. The path is stored because
    // unloadEffect() matches on it.
    if (!path.empty()) liveEffects_[id] = path;
}

void RecordingAudioBackend::stopEffect(int id) {
    records_.push_back({AudioRecord::Kind::StopEffect, {}, id});
    liveEffects_.erase(id);
}

void RecordingAudioBackend::stopAllEffects() {
    records_.push_back({AudioRecord::Kind::StopAllEffects});
    liveEffects_.clear();
}

void RecordingAudioBackend::preloadEffect(const std::string& file, const std::string& path) {
    records_.push_back({AudioRecord::Kind::PreloadEffect, file, 0, false, path});
}

// Effects are matched by path and not by id, since one file may sound under several ids: if 3 and
// 5 share the path, both are dropped. An empty path matches nothing.
void RecordingAudioBackend::unloadEffect(const std::string& file, const std::string& path) {
    records_.push_back({AudioRecord::Kind::UnloadEffect, file, 0, false, path});
    // An unloaded sound cannot go on playing.
    std::erase_if(liveEffects_, [&](const auto& live) { return !path.empty() && live.second == path; });
}

void RecordingAudioBackend::setMusicVolume(float volume) {
    AudioRecord r{AudioRecord::Kind::SetMusicVolume};
    r.volume = volume;
    records_.push_back(r);
    // The volume is stored as given, without clamping.
    musicVolume_ = volume;
}

void RecordingAudioBackend::setEffectsVolume(float volume) {
    AudioRecord r{AudioRecord::Kind::SetEffectsVolume};
    r.volume = volume;
    records_.push_back(r);
    effectsVolume_ = volume;
}

std::set<int> RecordingAudioBackend::liveEffects() const {
    std::set<int> ids;
    for (const auto& live : liveEffects_)
        ids.insert(live.first);
    return ids;
}

// Returns copies in the order the calls came in, so later calls do not change a result already
// taken.
std::vector<AudioRecord> RecordingAudioBackend::recordsOf(AudioRecord::Kind kind) const {
    std::vector<AudioRecord> out;
    for (const AudioRecord& r : records_)
        if (r.kind == kind) out.push_back(r);
    return out;
}

} // namespace engine
