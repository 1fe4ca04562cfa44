/*
 * Checks how sound names become files under res/sound and what playing, preloading, stopping and
 * unloading them tells the audio engine. The fixture builds a temporary resource root and a new
 * Sound for each test; the test acts through that Sound and then reads the records of the
 * recording back end. Search paths, root folder and back end belong to process-wide singletons, so
 * they are set before a test and reset after it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/AudioEngine.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "sound/Sound.h"

namespace fs = std::filesystem;
using Kind = engine::AudioRecord::Kind;

namespace {

// A resource root holding a few sound files (the recording back end never decodes them).
class SoundService : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps the folders of test runs going on side by side apart.
        root = fs::temp_directory_path() / ("velmora-sound-" + std::to_string(::getpid()));
        for (const char* f : {"res/sound/shouye.mp3", "res/sound/denglu_music_x.mp3", "res/sound/open door.mp3",
                              "res/sound/skill/wanjianqifa_att.mp3", "res/sound/monsterSE/roar.mp3"}) {
            // An ofstream creates no folders, so the parent has to exist before the file is
            // written.
            fs::create_directories((root / f).parent_path());
            std::ofstream(root / f) << "mp3";
        }
        auto& fu = engine::FileUtils::getInstance();
        // Read before the paths are replaced below, as TearDown has nothing else to restore them
        // from.
        savedPaths = fu.getSearchPaths();
        fu.setRootDir(root.string());
        fu.setSearchPaths({"res"});
        engine::AudioEngine::getInstance().setBackend(nullptr);
        sound = Sound::create();
    }
    void TearDown() override {
        engine::AudioEngine::getInstance().setBackend(nullptr);
        auto& fu = engine::FileUtils::getInstance();
        fu.setRootDir("");
        fu.setSearchPaths(savedPaths);
        fs::remove_all(root);
    }
    // Dereferenced unchecked: the tests count on the engine having a recording back end after
    // setBackend(nullptr).
    engine::RecordingAudioBackend& audio() { return *engine::AudioEngine::getInstance().recordingBackend(); }
    std::string foundAt(const std::string& rel) const { return (root / rel).string(); }

    fs::path root;
    std::vector<std::string> savedPaths;
    std::unique_ptr<Sound> sound;
};

TEST_F(SoundService, NamesBecomeFilesUnderTheSoundFolder) {
    struct Case {
        // A member pointer lets one loop drive both playEffect and playEffectMonster.
        int (Sound::*play)(const std::string&);
        const char* name;
        const char* file;
    };
    const Case cases[] = {
        {&Sound::playEffect, "skill/wanjianqifa_att", "res/sound/skill/wanjianqifa_att.mp3"}, // a sub-folder
        {&Sound::playEffect, "open door", "res/sound/open door.mp3"},                         // a blank
        {&Sound::playEffectMonster, "roar", "res/sound/monsterSE/roar.mp3"},
        {&Sound::playEffect, "missing", "res/sound/missing.mp3"},
    };
    for (const Case& c : cases) {
        // Without this the records of earlier cases would add up and the size check of 1 would
        // fail from the second case on.
        audio().clear();
        int id = (sound.get()->*c.play)(c.name);
        auto played = audio().recordsOf(Kind::PlayEffect);
        ASSERT_EQ(played.size(), 1u) << c.name;
        EXPECT_EQ(played[0].file, c.file);
        EXPECT_FALSE(played[0].loop);
        // This holds for "missing" too, so a non-zero id doesn't prove that the file was found.
        EXPECT_NE(id, 0);
    }
    // A missing file is looked for and plays nothing; the others were found.
    EXPECT_EQ(audio().recordsOf(Kind::PlayEffect)[0].path, "");
}

TEST_F(SoundService, MonsterEffectsPreloadAndUnloadUnderTheirFolderName) {
    // The enemy actor preloads and releases "monsterSE/" + name, the very file playEffectMonster plays.
    sound->preloadEffect("monsterSE/roar");
    int id = sound->playEffectMonster("roar");
    sound->stopEffect(id);
    sound->unloadEffect("monsterSE/roar");
    auto pre = audio().recordsOf(Kind::PreloadEffect);
    auto play = audio().recordsOf(Kind::PlayEffect);
    auto unload = audio().recordsOf(Kind::UnloadEffect);
    ASSERT_EQ(pre.size(), 1u);
    ASSERT_EQ(play.size(), 1u);
    ASSERT_EQ(unload.size(), 1u);
    EXPECT_EQ(pre[0].path, foundAt("res/sound/monsterSE/roar.mp3"));
    // Preloading takes the folder in the name and playing adds it itself. If the two paths
    // differed, the preloaded file would not be the one played, and the unload would miss it.
    EXPECT_EQ(play[0].path, pre[0].path);
    EXPECT_EQ(unload[0].path, pre[0].path);
    EXPECT_FALSE(audio().isEffectLive(id));
}

TEST_F(SoundService, MusicLoopsAndAnEmptyNameLeavesItAlone) {
    sound->playBgMusic("shouye");
    EXPECT_TRUE(sound->isMusicPlaying());
    // Neither call with an empty name leaves a record: one PlayMusic and no PreloadMusic are
    // counted below.
    sound->playBgMusic("");
    sound->preloadMusic("");
    EXPECT_EQ(audio().currentMusic(), "res/sound/shouye.mp3");
    auto played = audio().recordsOf(Kind::PlayMusic);
    ASSERT_EQ(played.size(), 1u);
    EXPECT_TRUE(played[0].loop);
    EXPECT_TRUE(audio().recordsOf(Kind::PreloadMusic).empty());

    sound->pauseMusic();
    EXPECT_FALSE(sound->isMusicPlaying());
    sound->resumeMusic();
    EXPECT_TRUE(sound->isMusicPlaying());
    sound->playBgMusic("denglu_music_x"); // one track: the new music replaces the old
    EXPECT_EQ(audio().currentMusic(), "res/sound/denglu_music_x.mp3");
    sound->stopMusic();
    EXPECT_FALSE(sound->isMusicPlaying());
}

TEST_F(SoundService, DebugLinesNameTheSound) {
    std::vector<std::string> lines;
    // The sink holds a reference to the local lines, so it must be taken off before the test
    // returns.
    engine::setLogSink([&](std::string_view l) { lines.emplace_back(l); });
    engine::setDebugLogEnabled(true);
    sound->playBgMusic("shouye");
    // The root holds no ui.mp3, yet the line is expected: it names what was asked for, not what
    // was found.
    sound->playEffect("ui");
    sound->playEffectMonster("roar");
    sound->preloadEffect("back");
    engine::setDebugLogEnabled(false);
    // Debug logging is off by now, so this call must add no fifth line.
    sound->playEffect("ui");
    engine::setLogSink(nullptr);
    EXPECT_EQ(lines, (std::vector<std::string>{"play music ,and the filename is : shouye", "正在播放的音效名称是: ui",
                                               "正在播放的音效名称是: roar",
                                               "Sound : preloadEffect() and name is : ->  back"}));
}

} // namespace
