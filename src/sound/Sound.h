#pragma once
// The sound service: music and effects by sound name. A name may hold a
// sub-folder or a blank ("skill/wanjianqifa_att", "open door"); the file is
// "res/sound/" + name + ".mp3", monster effects under "res/sound/monsterSE/".
// A missing file plays nothing. There is no volume or mute setting.
#include <memory>
#include <string>

class Sound {
public:
    static std::unique_ptr<Sound> create();

    // Loops the music of the name; an empty name leaves the current music alone.
    void playBgMusic(const std::string& name);
    void stopMusic();
    void pauseMusic();
    void resumeMusic();
    bool isMusicPlaying() const;
    // An empty name preloads nothing.
    void preloadMusic(const std::string& name);

    // Plays the effect once; the id is what stopEffect takes.
    int playEffect(const std::string& name);
    // A monster's effect, "res/sound/monsterSE/" + name + ".mp3".
    int playEffectMonster(const std::string& name);
    void preloadEffect(const std::string& name);
    void stopEffect(int id);
    // Releases the file preloadEffect(name) loaded. A monster effect is preloaded and
    // released as "monsterSE/" + name, which reaches the file playEffectMonster plays.
    void unloadEffect(const std::string& name);

    // The file a sound name stands for.
    static std::string soundFile(const std::string& name);
    static std::string monsterSoundFile(const std::string& name);

private:
    Sound() = default;
};

extern std::unique_ptr<Sound> g_sound;
