// The shipped sounds as a player hears them: every generated file decodes through SDL_mixer
// (the library the game plays them with) to exactly the samples the generator wrote, the
// levels sit sensibly side by side, the music loops without a click or a gap, and the sound
// service reaches every file by the name the tables use.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "GameMain.h"
#include "engine/AudioEngine.h"
#include "engine/FileUtils.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/SdlMixerAudioBackend.h"
#include "sound/Sound.h"

namespace {

const std::string kTree = std::string(VELMORA_SOURCE_DIR) + "/res/";

struct Entry {
    std::string file; // under res/sound, as the sound service names it with ".mp3"
    std::string kind; // "music" (a loop) or "effect"
    std::string klass;
    long long samples = 0;
};

std::vector<Entry> manifestEntries() {
    std::ifstream in(kTree + "sound.manifest.json");
    std::ostringstream text;
    text << in.rdbuf();
    auto m = engine::parseJson(text.str());
    std::vector<Entry> out;
    if (!m || !m->contains("files")) return out;
    for (const auto& [file, e] : (*m)["files"].items())
        if (file.rfind("sound/", 0) == 0)
            out.push_back({file.substr(6), e.value("kind", ""), e.value("class", ""), e.value("samples", 0LL)});
    return out;
}

double dbfs(double meanSquare) {
    return 10 * std::log10(std::max(meanSquare, 1e-12));
}

// One file decoded the way the game's effects are: the whole file into memory, mono 16-bit at 44.1 kHz.
struct Decoded {
    std::vector<int16_t> samples;

    double rmsDb() const {
        double sum = 0;
        for (int16_t s : samples)
            sum += double(s) * s;
        return dbfs(sum / std::max<size_t>(1, samples.size()) / (32768.0 * 32768.0));
    }
    // The loudest 50 ms: how loud a short effect is at its height.
    double loudestDb() const {
        const size_t w = 2205;
        double acc = 0, best = 0;
        for (size_t i = 0; i < samples.size(); ++i) {
            acc += double(samples[i]) * samples[i];
            if (i >= w) acc -= double(samples[i - w]) * samples[i - w];
            best = std::max(best, acc);
        }
        return dbfs(best / double(std::min(w, samples.size())) / (32768.0 * 32768.0));
    }
    int peak() const {
        int p = 0;
        for (int16_t s : samples)
            p = std::max(p, std::abs(int(s)));
        return p;
    }
};

// SDL_mixer on the dummy driver: no device needed, the decoders are the real ones.
class SoundFiles : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
        ASSERT_NE(Mix_Init(MIX_INIT_MP3) & MIX_INIT_MP3, 0) << "SDL_mixer has no MP3 decoder: " << Mix_GetError();
        ASSERT_EQ(Mix_OpenAudio(44100, AUDIO_S16SYS, 1, 1024), 0) << Mix_GetError();
        int rate = 0, channels = 0;
        Uint16 format = 0;
        Mix_QuerySpec(&rate, &format, &channels);
        ASSERT_EQ(rate, 44100);
        ASSERT_EQ(format, AUDIO_S16SYS);
        ASSERT_EQ(channels, 1);
        for (const Entry& e : manifestEntries()) {
            Mix_Chunk* chunk = Mix_LoadWAV((kTree + "sound/" + e.file).c_str());
            Decoded d;
            if (chunk) {
                auto* s = reinterpret_cast<const int16_t*>(chunk->abuf);
                d.samples.assign(s, s + chunk->alen / 2);
                Mix_FreeChunk(chunk);
            }
            decoded().emplace(e.file, std::move(d));
        }
    }
    static void TearDownTestSuite() {
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        decoded().clear();
    }
    static std::map<std::string, Decoded>& decoded() {
        static std::map<std::string, Decoded> d;
        return d;
    }
    const std::vector<Entry> entries = manifestEntries();
};

TEST_F(SoundFiles, EveryGeneratedFileDecodesToTheSamplesItWasMadeOf) {
    ASSERT_GE(entries.size(), 100u) << "the manifest lists too few sounds";
    for (const Entry& e : entries) {
        const Decoded& d = decoded().at(e.file);
        ASSERT_FALSE(d.samples.empty()) << e.file << " does not decode";
        // The encoder's delay and padding are cut off by the decoder (the file's Info tag says how
        // much), so a loop plays exactly its own length: anything else is a gap at the seam.
        EXPECT_EQ(static_cast<long long>(d.samples.size()), e.samples) << e.file;
        EXPECT_LT(d.peak(), 32700) << e.file << " clips";
    }
}

TEST_F(SoundFiles, LevelsSitSensiblySideBySide) {
    std::vector<double> effects;
    std::vector<double> clicks;
    std::vector<double> music;
    for (const Entry& e : entries) {
        const Decoded& d = decoded().at(e.file);
        if (d.samples.empty()) continue;
        if (e.kind == "music") {
            music.push_back(d.rmsDb());
            EXPECT_GT(d.rmsDb(), -25.0) << e.file << " is too quiet to carry a scene";
            EXPECT_LT(d.rmsDb(), -14.0) << e.file << " would drown the effects";
        } else if (e.klass == "ui") {
            clicks.push_back(d.loudestDb());
            EXPECT_GT(d.loudestDb(), -32.0) << e.file << " is too quiet to hear";
        } else {
            effects.push_back(d.loudestDb());
            EXPECT_GT(d.loudestDb(), -24.0) << e.file << " is too quiet beside the others";
            EXPECT_LT(d.loudestDb(), -4.0) << e.file << " is too loud beside the others";
        }
    }
    ASSERT_FALSE(effects.empty());
    ASSERT_FALSE(music.empty());
    ASSERT_FALSE(clicks.empty());
    std::sort(effects.begin(), effects.end());
    const double typicalEffect = effects[effects.size() / 2];
    // The music plays under the battle's blows and voices, and the pieces match one another.
    for (double m : music)
        EXPECT_LT(m, typicalEffect - 3.0);
    EXPECT_LT(*std::max_element(music.begin(), music.end()) - *std::min_element(music.begin(), music.end()), 6.0);
    // The buttons' click is the softest thing in the game.
    for (double c : clicks)
        EXPECT_LT(c, effects.front());
}

TEST_F(SoundFiles, MusicLoopsWithoutAClickOrAGap) {
    int loops = 0;
    for (const Entry& e : entries) {
        if (e.kind != "music") continue;
        ++loops;
        const std::vector<int16_t>& s = decoded().at(e.file).samples;
        ASSERT_GT(s.size(), 44100u * 10) << e.file << " is shorter than a loop should be";
        // Across the seam the wave moves no more than it does between most neighbouring samples.
        std::vector<int> steps;
        steps.reserve(s.size());
        for (size_t i = 1; i < s.size(); ++i)
            steps.push_back(std::abs(int(s[i]) - int(s[i - 1])));
        std::nth_element(steps.begin(), steps.begin() + steps.size() * 99 / 100, steps.end());
        const int p99 = steps[steps.size() * 99 / 100];
        EXPECT_LE(std::abs(int(s.back()) - int(s.front())), p99) << e.file << " clicks where it loops";
        // And it does not start from silence (a gap the listener would hear at every turn).
        Decoded head{std::vector<int16_t>(s.begin(), s.begin() + 882)};
        EXPECT_GT(head.rmsDb(), -40.0) << e.file << " starts with a gap";
    }
    EXPECT_GE(loops, 5);
}

// The game's own path: the sound service, by the names the tables give, through the SDL back end.
TEST(ShippedSounds, TheSoundServicePlaysEveryOneByItsName) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto& fu = engine::FileUtils::getInstance();
    fu.setRootDir(VELMORA_SOURCE_DIR);
    fu.setSearchPaths(gameSearchPaths());
    auto& audio = engine::AudioEngine::getInstance();
    audio.setBackend(std::make_unique<engine::SdlMixerAudioBackend>());
    std::vector<std::string> failures;
    engine::setLogSink([&](std::string_view line) {
        if (line.find("audio:") != std::string_view::npos) failures.emplace_back(line);
    });
    auto sound = Sound::create();
    int music = 0;
    for (const Entry& e : manifestEntries()) {
        std::string name = e.file.substr(0, e.file.size() - 4); // without ".mp3"
        if (e.kind == "music") {
            sound->playBgMusic(name);
            EXPECT_TRUE(sound->isMusicPlaying()) << name;
            sound->stopMusic();
            ++music;
        } else if (name.rfind("monsterSE/", 0) == 0) {
            sound->stopEffect(sound->playEffectMonster(name.substr(10)));
        } else {
            sound->stopEffect(sound->playEffect(name));
        }
    }
    engine::setLogSink(nullptr);
    audio.setBackend(nullptr);
    fu.setSearchPaths({});
    EXPECT_GT(music, 0);
    for (const auto& f : failures)
        ADD_FAILURE() << f;
}

} // namespace
