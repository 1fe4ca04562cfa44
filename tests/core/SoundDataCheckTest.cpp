/*
 * Tests that each sound named by a data table or by the code exists, was made by the generator and
 * is still current. The first test runs on the repository's data; the others build a small tree,
 * spoil it and compare the complete list of messages. That list joins two checks: checkSounds
 * starts from the names, checkGeneratedFiles from the manifest's hashes. The tree's sources have
 * to be written before its sounds, and the manifest last, because each step records hashes of the
 * one before.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include "data/GeneratedFilesCheck.h"
#include "data/SoundDataCheck.h"
#include "engine/Json.h"

namespace fs = std::filesystem;

namespace {

TEST(SoundDataCheck, TheRepositorySoundsAreAllThereAndCurrent) {
    const std::string res = std::string(VELMORA_SOURCE_DIR) + "/res";
    SoundCheckReport report = checkSounds(res);
    for (const auto& p : report.problems)
        ADD_FAILURE() << p;
    // Guards against a check that reads no tables and so finds no problems.
    EXPECT_GT(report.named, 100u);
    // Only messages that start with "sound" count here, which takes in sound.manifest.json itself;
    // faults in other generated files are left out.
    for (const auto& p : checkGeneratedFiles(res).problems)
        if (p.rfind("sound", 0) == 0) ADD_FAILURE() << p;
}

// A repository in small: tables that name a sound of each kind, the sounds, a generator and
// its recipe, and the manifest that records their hashes as the generator would.
class SoundTree : public ::testing::Test {
public: // the cases below spoil the tree from lambdas
    void SetUp() override {
        root = fs::temp_directory_path() / ("velmora-sound-" + std::to_string(::getpid()));
        fs::remove_all(root);
        // Some tests call SetUp again on the same object, so entries from the previous tree have
        // to go.
        entries = engine::Json::object();
        // The empty sword_hurt, the scene without music and the null sound_name below name no
        // sound, and must not be reported as missing.
        write("res/json/hero_sound_effects.json", R"({"sword": {"attack_weak1": "sword_weak", "sword_hurt": ""}})");
        write("res/json/monster_sound_config.json",
              R"({"1001": {"attack_01": "monster_01_attack1"}, "1009": {"attack_01": "monster_01_attack1"}})");
        write("res/json/battle_sound_effect_config.json", R"({"dianji": "dianji"})");
        write("res/battleground/battleScene.json", R"({"battle_bg_1": {"music": "zhandou_1"}, "battle_bg_2": {}})");
        write("res/json/HeroSkillBaseInfo.json",
              R"([{"skill_id": 1011, "sound_name": "skill_1011"}, {"skill_id": 1012, "sound_name": null}])");
        write("res/json/HeroSkillEffectInfo.json", R"([{"effect_id": 10001, "buff_once_sound_name": "hit"}])");
        // Both sources have to exist before the first generate call, which reads them for the
        // source hash.
        write("tools/gen.py", "generator, version 1\n");
        write("tools/sound/recipes.json", "{\"recipes\": 1}\n");
        // The folder depends on the table: monster sounds lie in monsterSE/, skill sounds in
        // skill/, though the tables give the bare name.
        for (const char* name : {"sword_weak", "monsterSE/monster_01_attack1", "dianji", "zhandou_1",
                                 "skill/skill_1011", "hit"})
            generate(name);
        for (const FixedSound& f : fixedSounds())
            generate(f.name);
        writeManifest();
    }
    void TearDown() override { fs::remove_all(root); }

    void write(const std::string& rel, const std::string& text) {
        fs::create_directories((root / rel).parent_path());
        std::ofstream(root / rel, std::ios::binary) << text;
    }
    // A missing file reads as an empty string, with no error.
    std::string read(const std::string& rel) {
        std::ifstream in(root / rel, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // A "sound" and its manifest entry, made as the generator makes them: the source hash is the
    // hash of what sha256sum prints for the sources.
    void generate(const std::string& name) {
        const std::string rel = "sound/" + name + ".mp3";
        const std::string bytes = "ID3 sound " + name;
        write("res/" + rel, bytes);
        // The order of the two lines, the two spaces and the line ends all go into the hash, so
        // they have to match the order of "sources" below.
        const std::string listing = sha256OfText(read("tools/sound/recipes.json")) + "  tools/sound/recipes.json\n" +
                                    sha256OfText(read("tools/gen.py")) + "  tools/gen.py\n";
        entries[rel] = {{"sources", {"tools/sound/recipes.json", "tools/gen.py"}},
                        {"sourceHash", sha256OfText(listing)},
                        {"sha256", sha256OfText(bytes)}};
    }
    void writeManifest() {
        write("res/sound.manifest.json", engine::Json{{"generator", "tools/gen-sound.py"}, {"files", entries}}.dump(1));
    }

    // What the data check prints about the sounds: the named sounds, then the generated files.
    std::vector<std::string> problems(const std::string& tree = "res") {
        // Messages about named sounds come first, then those about generated files; the expected
        // lists rely on this order.
        auto found = checkSounds((root / tree).string()).problems;
        for (const auto& p : checkGeneratedFiles((root / tree).string()).problems)
            found.push_back(p);
        return found;
    }

    fs::path root;
    // Manifest entries by path below res. generate fills it, writeManifest saves it, and tests use
    // its size as the number of generated sounds.
    engine::Json entries = engine::Json::object();
};

TEST_F(SoundTree, ASoundAndCurrentTreeHasNoProblemsWhateverItsFolderIsCalled) {
    EXPECT_EQ(problems(), std::vector<std::string>{});
    // The tables name six different sounds: sword_weak, monster_01_attack1, dianji, zhandou_1,
    // skill_1011 and hit. The monster sound is named twice but counts once.
    EXPECT_EQ(checkSounds((root / "res").string()).named, 6 + fixedSounds().size());
    // The tools folder stays where it was, so the sources have to be found beside the given
    // folder, whatever its name.
    fs::rename(root / "res", root / "data");
    EXPECT_EQ(problems("data"), std::vector<std::string>{});
    // With a trailing slash, parent_path() of "data/" gives "data" itself, so a check that simply
    // took the parent would look for tools/ in the wrong place.
    EXPECT_EQ(problems("data/"), std::vector<std::string>{});
}

TEST_F(SoundTree, EachFaultIsReportedByTheFileAndWhatNamesOrMadeIt) {
    const std::string addRecipe = ": add its recipe to tools/sound/ and run tools/gen-sound.py";
    struct Case {
        const char* what;
        std::function<void(SoundTree&)> spoil;
        std::vector<std::string> expected;
    };
    // Each fault gives exactly one message. A listed file that is gone is reported from the
    // manifest alone, not again by the table that names it; a sound without an entry is reported
    // by the place that names it.
    const std::vector<Case> cases = {
        {"a monster sound two monsters name is gone",
         [](SoundTree& t) { fs::remove(t.root / "res/sound/monsterSE/monster_01_attack1.mp3"); },
         {"sound/monsterSE/monster_01_attack1.mp3: missing (listed in sound.manifest.json)"}},
        {"a sound the code plays by name is gone", [](SoundTree& t) { fs::remove(t.root / "res/sound/open door.mp3"); },
         {"sound/open door.mp3: missing (listed in sound.manifest.json)"}},
        {"a table names a sound nobody made",
         [](SoundTree& t) {
             // Two keys name bow_weak, so the message gives the first one and "1 more" instead of
             // repeating itself.
             t.write("res/json/hero_sound_effects.json", R"({"sword": {"attack_weak1": "sword_weak"},
                                                            "bow": {"attack_weak1": "bow_weak", "attack_weak2": "bow_weak"}})");
         },
         {"sound/bow_weak.mp3: missing (named by json/hero_sound_effects.json bow.attack_weak1 and 1 more)" + addRecipe}},
        {"a skill names a sound nobody made",
         [](SoundTree& t) { t.write("res/json/HeroSkillBaseInfo.json", R"([{"skill_id": 1021, "sound_name": "skill_1021"}])"); },
         {"sound/skill/skill_1021.mp3: missing (named by json/HeroSkillBaseInfo.json 1021.sound_name)" + addRecipe}},
        {"a scene's music nobody made",
         [](SoundTree& t) { t.write("res/battleground/battleScene.json", R"({"battle_bg_1": {"music": "zhandou_9"}})"); },
         {"sound/zhandou_9.mp3: missing (named by battleground/battleScene.json battle_bg_1.music)" + addRecipe}},
        {"a table names a sound the generator never made",
         [](SoundTree& t) {
             t.write("res/json/battle_sound_effect_config.json", R"({"dianji": "dianji", "lose": "shibai"})");
             // The file exists but has no manifest entry: putting a sound in by hand does not
             // satisfy the check.
             t.write("res/sound/shibai.mp3", "ID3 found somewhere");
         },
         {"sound/shibai.mp3: not made by the generator (no entry in sound.manifest.json)" + addRecipe}},
        {"a file was edited after it was generated",
         [](SoundTree& t) { t.write("res/sound/hit.mp3", "ID3 a hand-made hit"); },
         {"sound/hit.mp3: changed since it was generated (sound.manifest.json)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The test framework calls SetUp once per test, not per case, so the tree is rebuilt here
        // to keep one case's fault out of the next.
        TearDown();
        SetUp();
        c.spoil(*this);
        EXPECT_EQ(problems(), c.expected);
    }
}

TEST_F(SoundTree, AChangedRecipeOrGeneratorMakesEveryFileItMadeStale) {
    const std::string stale = ": out of date with its sources (sound.manifest.json): run tools/gen-sound.py";
    // The manifest is not rewritten, so it still holds the hash of the old recipe. Each entry
    // lists both sources, hence one message per generated sound.
    write("tools/sound/recipes.json", "{\"recipes\": 2}\n");
    auto found = problems();
    ASSERT_EQ(found.size(), entries.size());
    // The messages follow the order in which SetUp generated the sounds: sword_weak first and, as
    // checked further down, the last fixed sound at the end.
    EXPECT_EQ(found.front(), "sound/sword_weak.mp3" + stale);

    TearDown();
    SetUp();
    write("tools/gen.py", "generator, version 2\n");
    found = problems();
    ASSERT_EQ(found.size(), entries.size());
    EXPECT_EQ(found.back(), "sound/" + std::string(fixedSounds().back().name) + ".mp3" + stale);

    TearDown();
    SetUp();
    // A source that is gone gets its own message instead of "out of date", again once per sound.
    fs::remove(root / "tools/gen.py");
    found = problems();
    ASSERT_EQ(found.size(), entries.size());
    EXPECT_EQ(found.front(), "sound/sword_weak.mp3: its source 'tools/gen.py' is missing");
}

TEST_F(SoundTree, WithoutAManifestNoSoundCountsAsGenerated) {
    fs::remove(root / "res/sound.manifest.json");
    auto found = problems();
    // One message for each named sound, though all the files are still there.
    ASSERT_EQ(found.size(), 6 + fixedSounds().size());
    EXPECT_EQ(found.front(),
              "sound/back.mp3: not made by the generator: there is no sound.manifest.json (run tools/gen-sound.py)");

    // A manifest that does not read is the shared check's to report, once.
    write("res/sound.manifest.json", "{\"files\": [");
    // Unlike with no manifest at all, the named sounds add no messages of their own here.
    EXPECT_EQ(problems(), std::vector<std::string>{"sound.manifest.json: not a manifest (an object with \"files\")"});
}

} // namespace
