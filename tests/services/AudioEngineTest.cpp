/*
 * Runs the audio engine against two back ends: one that records calls and the playing state they
 * lead to, and one that plays through SDL. The fixture writes short sound files, puts their
 * directory on the search path and installs a recording back end, which the tests inspect through
 * a plain pointer. The engine and the file lookup are singletons, so tear-down resets both. The
 * SDL tests swap the back end, after which that pointer must not be used, and they choose the
 * audio driver through the environment before doing so.
 */
#include "ServicesTestSupport.h"

#include "engine/AudioEngine.h"
#include "engine/FileUtils.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <tuple>

using engine::AudioEngine;
using engine::AudioRecord;
using engine::RecordingAudioBackend;
using Kind = engine::AudioRecord::Kind;
using namespace services_test;

namespace {

// A real, tiny PCM WAV (a short tone), so the SDL back end has something it can decode.
std::string makeWav(int milliseconds) {
    // The sample count is cut to a whole number: 50 ms gives 22050 * 50 / 1000 = 1102 samples, or
    // 2204 bytes of data. The product fits 32 bits up to about 194 seconds.
    const uint32_t rate = 22050;
    const uint32_t samples = rate * static_cast<uint32_t>(milliseconds) / 1000;
    std::string wav;
    // WAV numbers are little-endian whatever the host is, so bytes go out lowest first: 22050, or
    // 0x5622, becomes 22 56 00 00.
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            wav.push_back(static_cast<char>(v >> (8 * i)));
    };
    auto u16 = [&](uint16_t v) {
        for (int i = 0; i < 2; ++i)
            wav.push_back(static_cast<char>(v >> (8 * i)));
    };
    wav += "RIFF";
    // This size counts all that follows it: 4 bytes of "WAVE", 24 of the format chunk, 8 of the
    // data header, then two bytes per sample.
    u32(36 + samples * 2);
    // Chunk names are four bytes long, so the space after "fmt" is part of the name.
    wav += "WAVEfmt ";
    // Length of the format fields that follow, up to the bits per sample.
    u32(16);
    u16(1); // PCM
    u16(1); // mono
    u32(rate);
    // Bytes per second, at two bytes per sample on one channel.
    u32(rate * 2);
    // Bytes per sample frame, followed by bits per sample. Both must agree with the byte rate
    // above.
    u16(2);
    u16(16);
    wav += "data";
    u32(samples * 2);
    // A square wave that changes sign every 25 samples, so a period is 50 samples and the tone is
    // 22050 / 50 = 441 Hz. The cast keeps the two's complement bits of the negative value.
    for (uint32_t i = 0; i < samples; ++i)
        u16(static_cast<uint16_t>((i / 25) % 2 ? 3000 : -3000));
    return wav;
}

// The engine with a fresh recording back end, and sound files found through a search path.
class AudioEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        sounds_.write("sound/bgm_main.wav", makeWav(50));
        sounds_.write("sound/bgm_battle.wav", makeWav(50));
        sounds_.write("sound/hit.wav", makeWav(50));
        sounds_.write("sound/coin.wav", makeWav(50));
        // The search path ends in the subdirectory, so tests ask for bare file names and the
        // records show the full path they resolved to.
        engine::FileUtils::getInstance().setSearchPaths({sounds_.str() + "/sound"});
        audio.setBackend(std::make_unique<RecordingAudioBackend>());
        // Borrowed from the engine, which owns the back end. It is valid only until the next
        // setBackend() call.
        rec = audio.recordingBackend();
        ASSERT_NE(rec, nullptr);
    }
    void TearDown() override {
        audio.setBackend(nullptr);
        engine::FileUtils::getInstance().setSearchPaths({});
    }
    std::string path(const std::string& name) const { return sounds_.str() + "/sound/" + name; }

    TempDir sounds_;
    AudioEngine& audio = AudioEngine::getInstance();
    RecordingAudioBackend* rec = nullptr;
};

TEST_F(AudioEngineTest, DefaultBackendIsTheRecordingOne) {
    // Passing null puts a new recording back end in place, with no records in it.
    audio.setBackend(nullptr);
    ASSERT_NE(audio.recordingBackend(), nullptr);
    EXPECT_TRUE(audio.recordingBackend()->records().empty());
    audio.setBackend(std::make_unique<engine::SdlMixerAudioBackend>());
    // Null tells the caller that the current back end is not a recording one.
    EXPECT_EQ(audio.recordingBackend(), nullptr);
}

TEST_F(AudioEngineTest, RecordsEveryCallInOrder) {
    audio.preloadMusic("bgm_main.wav");
    // No loop flag is given: the expected rows show that music loops by default and effects do
    // not.
    audio.playMusic("bgm_main.wav");
    audio.preloadEffect("hit.wav");
    int hit = audio.playEffect("hit.wav");
    int coin = audio.playEffect("coin.wav", true);
    audio.pauseMusic();
    audio.resumeMusic();
    audio.setMusicVolume(2.0f);
    audio.setEffectsVolume(-1.0f);
    audio.stopEffect(hit);
    audio.stopAllEffects();
    audio.unloadEffect("hit.wav");
    audio.playMusic("bgm_battle.wav", false);
    audio.stopMusic(true);

    using Row = std::tuple<Kind, std::string, int, bool, std::string>;
    const std::vector<Row> expected = {
        {Kind::PreloadMusic, "bgm_main.wav", 0, false, path("bgm_main.wav")},
        {Kind::PlayMusic, "bgm_main.wav", 0, true, path("bgm_main.wav")},
        {Kind::PreloadEffect, "hit.wav", 0, false, path("hit.wav")},
        {Kind::PlayEffect, "hit.wav", hit, false, path("hit.wav")},
        {Kind::PlayEffect, "coin.wav", coin, true, path("coin.wav")},
        {Kind::PauseMusic, "", 0, false, ""},
        {Kind::ResumeMusic, "", 0, false, ""},
        {Kind::SetMusicVolume, "", 0, false, ""},
        {Kind::SetEffectsVolume, "", 0, false, ""},
        {Kind::StopEffect, "", hit, false, ""},
        {Kind::StopAllEffects, "", 0, false, ""},
        {Kind::UnloadEffect, "hit.wav", 0, false, path("hit.wav")},
        {Kind::PlayMusic, "bgm_battle.wav", 0, false, path("bgm_battle.wav")},
        {Kind::StopMusic, "", 0, false, ""},
    };
    // Volume and the release flag are not part of a row, so they are checked on their own further
    // down.
    std::vector<Row> actual;
    for (const AudioRecord& r : rec->records())
        actual.emplace_back(r.kind, r.file, r.id, r.loop, r.path);
    EXPECT_EQ(actual, expected);

    // Volumes reach the back end clamped; the release flag is kept.
    EXPECT_EQ(rec->recordsOf(Kind::SetMusicVolume).at(0).volume, 1.0f);
    EXPECT_EQ(rec->recordsOf(Kind::SetEffectsVolume).at(0).volume, 0.0f);
    EXPECT_TRUE(rec->recordsOf(Kind::StopMusic).at(0).release);

    rec->clear();
    EXPECT_TRUE(rec->records().empty());
}

TEST_F(AudioEngineTest, IsMusicPlayingFollowsTheCalls) {
    EXPECT_FALSE(audio.isMusicPlaying());
    // Neither call may leave a state behind that makes the engine report music.
    audio.pauseMusic(); // nothing to pause
    audio.resumeMusic();
    EXPECT_FALSE(audio.isMusicPlaying());

    audio.playMusic("bgm_main.wav");
    EXPECT_TRUE(audio.isMusicPlaying());
    EXPECT_EQ(rec->currentMusic(), "bgm_main.wav");
    audio.pauseMusic();
    EXPECT_FALSE(audio.isMusicPlaying());
    EXPECT_TRUE(rec->isMusicPaused());
    audio.resumeMusic();
    EXPECT_TRUE(audio.isMusicPlaying());

    // Clearing the records keeps the state.
    rec->clear();
    EXPECT_TRUE(audio.isMusicPlaying());

    audio.pauseMusic();
    audio.playMusic("bgm_battle.wav"); // new music starts unpaused
    EXPECT_TRUE(audio.isMusicPlaying());
    EXPECT_EQ(rec->currentMusic(), "bgm_battle.wav");
    audio.stopMusic();
    EXPECT_FALSE(audio.isMusicPlaying());
    EXPECT_EQ(rec->currentMusic(), "");
}

TEST_F(AudioEngineTest, MissingMusicPlaysNothingAndEndsTheOldTrack) {
    audio.playMusic("bgm_main.wav");
    // A track that cannot be found still replaces the old one, so the resume below has nothing to
    // bring back.
    audio.playMusic("no_such_music.mp3");
    EXPECT_FALSE(audio.isMusicPlaying());
    EXPECT_EQ(rec->currentMusic(), "");
    audio.resumeMusic();
    EXPECT_FALSE(audio.isMusicPlaying());

    const AudioRecord asked = rec->recordsOf(Kind::PlayMusic).back();
    EXPECT_EQ(asked.file, "no_such_music.mp3"); // the request is still visible to tests
    EXPECT_EQ(asked.path, "");
}

TEST_F(AudioEngineTest, EffectsAreLiveUntilStoppedAndMissingOnesDoNothing) {
    int hit = audio.playEffect("hit.wav");
    int coin = audio.playEffect("coin.wav", true);
    int hit2 = audio.playEffect("hit.wav");
    int missing = audio.playEffect("no_such_effect.wav");

    // The missing effect gets a positive id of its own as well, so a caller can keep and stop it
    // like any other. Four distinct values in the set show that no id was shared.
    std::set<int> ids{hit, coin, hit2, missing};
    EXPECT_EQ(ids.size(), 4u);
    EXPECT_GT(*ids.begin(), 0);
    EXPECT_EQ(rec->liveEffects(), (std::set<int>{hit, coin, hit2}));
    EXPECT_FALSE(rec->isEffectLive(missing));

    audio.stopEffect(missing); // harmless
    // An id that was not handed out here is ignored too.
    audio.stopEffect(12345);
    audio.stopEffect(coin);
    EXPECT_EQ(rec->liveEffects(), (std::set<int>{hit, hit2}));

    audio.playEffect("coin.wav");
    audio.unloadEffect("hit.wav"); // an unloaded sound stops playing
    // Three were live before the unload: both hit sounds and the new coin. Unloading the file ends
    // both of its instances and leaves the coin.
    EXPECT_EQ(rec->liveEffects().size(), 1u);
    EXPECT_FALSE(rec->isEffectLive(hit));

    audio.stopAllEffects();
    EXPECT_TRUE(rec->liveEffects().empty());
}

// The SDL back end, on SDL's dummy audio driver: real decoding and mixing without a sound card.
class SdlMixerBackendTest : public AudioEngineTest {};

TEST_F(SdlMixerBackendTest, PlaysRealFilesOnTheDummyDevice) {
    // Has to be set before the back end opens its device, since SDL picks the driver at that
    // moment.
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    auto backend = std::make_unique<engine::SdlMixerAudioBackend>();
    // Kept because the engine takes over ownership in the next step, while the test still needs
    // the SDL type.
    engine::SdlMixerAudioBackend* sdl = backend.get();
    audio.setBackend(std::move(backend));
    ASSERT_TRUE(sdl->deviceOpen());

    audio.playMusic("bgm_main.wav");
    EXPECT_TRUE(audio.isMusicPlaying());
    audio.pauseMusic();
    EXPECT_FALSE(audio.isMusicPlaying());
    audio.resumeMusic();
    EXPECT_TRUE(audio.isMusicPlaying());
    audio.playMusic("no_such_music.mp3");
    EXPECT_FALSE(audio.isMusicPlaying());
    audio.playMusic("bgm_battle.wav");
    audio.stopMusic(true);
    EXPECT_FALSE(audio.isMusicPlaying());

    // Many effects at once, more than the first channel pool holds, then stopped in every way.
    std::vector<int> ids;
    // Odd indexes play the hit sound and even ones the coin. They loop, so none of these 40 ends
    // by itself before the calls below reach it.
    for (int i = 0; i < 40; ++i)
        ids.push_back(audio.playEffect(i % 2 ? "hit.wav" : "coin.wav", true));
    ids.push_back(audio.playEffect("no_such_effect.wav"));
    audio.stopEffect(ids[3]);
    audio.stopEffect(ids.back());
    audio.unloadEffect("hit.wav");
    audio.setEffectsVolume(0.5f);
    audio.setMusicVolume(0.25f);
    audio.stopAllEffects();
    // This one was already ended by stopAllEffects(), so its id is stale by now.
    audio.stopEffect(ids[0]);
    audio.setBackend(nullptr); // closes the device
}

TEST_F(SdlMixerBackendTest, NoDeviceMeansSilenceAndOneLogLine) {
    ScopedEnv driver("SDL_AUDIODRIVER", "velmora-no-such-driver");
    LogCapture log;
    auto backend = std::make_unique<engine::SdlMixerAudioBackend>();
    engine::SdlMixerAudioBackend* sdl = backend.get();
    audio.setBackend(std::move(backend));

    audio.preloadMusic("bgm_main.wav");
    audio.playMusic("bgm_main.wav");
    EXPECT_FALSE(audio.isMusicPlaying());
    // Callers get a usable id even without a device, so game code needs no special case.
    int id = audio.playEffect("hit.wav");
    EXPECT_GT(id, 0);
    audio.stopEffect(id);
    audio.pauseMusic();
    audio.resumeMusic();
    audio.unloadEffect("hit.wav");
    audio.stopAllEffects();
    audio.stopMusic(true);
    EXPECT_FALSE(sdl->deviceOpen());
    // Many calls above need the device, yet the log holds one line about it, so a failed opening
    // must not be reported again by later calls.
    EXPECT_EQ(log.countContaining("audio"), 1u);
    EXPECT_EQ(log.countContaining("sound is off"), 1u);
}

} // namespace
