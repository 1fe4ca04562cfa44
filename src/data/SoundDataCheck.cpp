/*
 * Cross-checks the sounds that are referred to against the files on disk and the generator's
 * manifest. It first gathers sound names from the fixed list and the JSON tables into a map from
 * file to the places that name it, then reads the manifest's file list, and last judges each
 * gathered file against both. The helpers share one object's state, so gathering and manifest
 * reading must both be done before the judging starts. Absent tables are skipped, while tables
 * that fail to parse are reported as problems of their own.
 */
#include "data/SoundDataCheck.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>

#include "GameGlobal.h"
#include "engine/Json.h"
#include "sound/Sound.h"

namespace fs = std::filesystem;
using engine::Json;

namespace {

const char* const kManifest = "sound.manifest.json";
const char* const kAddRecipe = ": add its recipe to tools/sound/ and run tools/gen-sound.py";

// A sound's file in the tree: the sound service's path without its leading "res/".
std::string treePath(const std::string& servicePath) {
    // Searching backwards from position 0 can match only at the very start, so "res/sound/a.mp3"
    // becomes "sound/a.mp3", while a "res/" further inside a path stays.
    return servicePath.rfind("res/", 0) == 0 ? servicePath.substr(4) : servicePath;
}

// Holds the state of one check. It serves a single run, because run() moves the report out at the
// end.
class Checker {
public:
    explicit Checker(const std::string& resDir) : res_(resDir) {
        if (!res_.has_filename()) res_ = res_.parent_path(); // "res/" names the folder "res"
    }

    SoundCheckReport run() {
        collectNames();
        // Counts distinct files, not mentions: a sound named by three tables adds one.
        report_.named = named_.size();
        readManifest();
        for (const auto& [rel, namers] : named_)
            checkNamed(rel, namers);
        return std::move(report_);
    }

private:
    void problem(const std::string& file, const std::string& what) { report_.problems.push_back(file + ": " + what); }

    // Returns nothing both for a file that can't be opened and for one that doesn't parse. Bad
    // JSON is always reported under the shown name, an unopened file only when reportMissing is
    // set.
    std::optional<Json> readJson(const fs::path& path, const std::string& shown, bool reportMissing) {
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            if (reportMissing) problem(shown, "missing");
            return std::nullopt;
        }
        std::ostringstream text;
        text << in.rdbuf();
        auto parsed = engine::parseJson(text.str());
        if (!parsed) problem(shown, "not valid JSON");
        return parsed;
    }

    // Tables arrive with the parts of the game that read them: an absent one names nothing.
    std::optional<Json> table(const std::string& rel) { return readJson(res_ / rel, rel, false); }

    // Grouping by file means each sound is judged once however many places name it. An entry is
    // created together with its first namer, so no list in the map is empty, which checkNamed
    // relies on when it takes the front one.
    void name(const std::string& servicePath, std::string namer) {
        named_[treePath(servicePath)].push_back(std::move(namer));
    }

    // Gives null for a non-string or an empty string, so callers skip cells that name no sound.
    // The pointer leads into v itself and is good only while that Json value lives.
    static const std::string* text(const Json& v) {
        return v.is_string() && !v.get_ref<const std::string&>().empty() ? &v.get_ref<const std::string&>() : nullptr;
    }

    // { key: { event: sound } }, as the hero and monster sound maps are laid out.
    void nameFromMap(const std::string& rel, bool monster) {
        auto t = table(rel);
        if (!t || !t->is_object()) return;
        for (const auto& [key, events] : t->items()) {
            if (!events.is_object()) continue;
            for (const auto& [event, sound] : events.items()) {
                if (const std::string* s = text(sound))
                    name(monster ? Sound::monsterSoundFile(*s) : Sound::soundFile(*s), rel + " " + key + "." + event);
            }
        }
    }

    // The fixed names go in first, so when the code and a table name the same file, the problem
    // text quotes the code as its namer.
    void collectNames() {
        for (const FixedSound& f : fixedSounds())
            name(Sound::soundFile(f.name), std::string("the code (") + f.playedBy + ")");

        namespace T = g_enum_n_json_file_name_id;
        nameFromMap("json/" + std::string(getJsonFileName(T::HERO_SOUND_CONFIG)), false);
        nameFromMap("json/" + std::string(getJsonFileName(T::MONSTER_SOUND_CONFIG)), true);

        // This table is flat, { key: sound }, without the event level that nameFromMap expects.
        const std::string battle = "json/" + std::string(getJsonFileName(T::BATTLE_SOUND_CONFIG));
        if (auto t = table(battle); t && t->is_object())
            for (const auto& [key, sound] : t->items())
                if (const std::string* s = text(sound)) name(Sound::soundFile(*s), battle + " " + key);

        const std::string scenes = "battleground/battleScene.json";
        if (auto t = table(scenes); t && t->is_object())
            for (const auto& [scene, entry] : t->items())
                if (entry.is_object() && entry.contains("music"))
                    if (const std::string* s = text(entry["music"])) name(Sound::soundFile(*s), scenes + " " + scene + ".music");

        // A skill's sound is "skill/" + its column; an effect package plays its once-sound by the name itself.
        const std::string skills = "json/HeroSkillBaseInfo.json";
        if (auto t = table(skills); t && t->is_array())
            for (const Json& row : *t)
                if (row.is_object() && row.contains("sound_name"))
                    if (const std::string* s = text(row["sound_name"]))
                        name(Sound::soundFile("skill/" + *s), skills + " " + rowId(row, "skill_id") + ".sound_name");
        const std::string effects = "json/HeroSkillEffectInfo.json";
        if (auto t = table(effects); t && t->is_array())
            for (const Json& row : *t)
                if (row.is_object() && row.contains("buff_once_sound_name"))
                    if (const std::string* s = text(row["buff_once_sound_name"]))
                        name(Sound::soundFile(*s), effects + " " + rowId(row, "effect_id") + ".buff_once_sound_name");
    }

    // The id only labels a problem message, so a row with a missing id or one of another type
    // still has its sound checked and is shown as "?".
    static std::string rowId(const Json& row, const char* key) {
        if (!row.contains(key)) return "?";
        const Json& id = row[key];
        if (id.is_number_integer()) return std::to_string(id.get<long long>());
        if (id.is_string()) return id.get<std::string>();
        return "?";
    }

    // Which files the generator made. Whether each is still what it made, and current with its
    // sources, is the shared check of generated files (checkGeneratedFiles), which reads every
    // manifest of the tree; a manifest it cannot read it reports, and here nothing counts as made.
    void readManifest() {
        // Opened directly rather than through readJson, because an absent manifest and an
        // unreadable one must be told apart here, and neither is reported at this point.
        std::ifstream in(res_ / kManifest, std::ios::binary);
        if (!in) {
            manifest_ = Manifest::Missing;
            return;
        }
        std::ostringstream text;
        text << in.rdbuf();
        auto m = engine::parseJson(text.str());
        // The tests run from the outside in, so "files" is looked up only once the root is known
        // to be an object that has it.
        if (!m || !m->is_object() || !m->contains("files") || !(*m)["files"].is_object()) {
            manifest_ = Manifest::Unreadable;
            return;
        }
        // An empty "files" object still counts as a manifest that was read, so each named sound
        // that exists is then reported as having no entry.
        for (const auto& [rel, entry] : (*m)["files"].items())
            listed_.insert(rel);
    }

    // Adds at most one problem per file, and quotes only the first namer: with three namers the
    // text reads "named by" the first "and 2 more".
    void checkNamed(const std::string& rel, const std::vector<std::string>& namers) {
        if (listed_.count(rel)) return; // made by the generator: the shared check says if it is gone or stale
        std::string by = namers.front();
        if (namers.size() > 1) by += " and " + std::to_string(namers.size() - 1) + " more";
        // A file absent from disk is reported whatever state the manifest is in. For a file that
        // exists, an unreadable manifest matches neither branch below and adds nothing, which
        // avoids one complaint per sound for a single broken manifest.
        if (!fs::is_regular_file(res_ / rel))
            problem(rel, "missing (named by " + by + ")" + kAddRecipe);
        else if (manifest_ == Manifest::Missing)
            problem(rel, std::string("not made by the generator: there is no ") + kManifest + " (run tools/gen-sound.py)");
        else if (manifest_ == Manifest::Read)
            problem(rel, std::string("not made by the generator (no entry in ") + kManifest + ")" + kAddRecipe);
    }

    fs::path res_;
    SoundCheckReport report_;
    // From a file's path in the tree to the places that name it. The map is sorted, so the
    // problems of named files come out in path order, after those of unparsable tables.
    std::map<std::string, std::vector<std::string>> named_;
    // Starts as Read; readManifest changes it only when it gives up early.
    enum class Manifest { Read, Missing, Unreadable } manifest_ = Manifest::Read;
    // The manifest's keys, compared as plain strings with the keys of named_, so both must be
    // written relative to the tree.
    std::set<std::string> listed_;
};

} // namespace

// Names are given without the "sound/" folder and the extension, but with any subfolder, as in
// "skill/wanjianqifa_att". The list is built on the first call and lives until the program ends,
// so the reference may be kept.
const std::vector<FixedSound>& fixedSounds() {
    static const std::vector<FixedSound> kSounds = {
        {"ui", "the click of buttons and list items"},
        {"back", "the top bar's back button"},
        {"shouye", "the home music"},
        {"denglu_music_x", "the login music on the title"},
        {"qiangdilaixi", "the boss's music in battle"},
        {"huan_wujiang", "a hero switch in battle"},
        {"open door", "the battle loading screen's door"},
        {"skill/wanjianqifa_att", "the many-swords skill"},
        {"good_wujiang", "a hero card turning up"},
        {"baoxiangopen", "a draw's chest opening"},
        {"shengxing", "the star-up show's frame event"},
        {"shengji", "the grade-up show's frame event"},
        {"pinjie_up", "a star-up's and a grade-up's result popup"},
        {"level_up", "a level passed in the levelling bar, or by a hero row of the battle result"},
        {"chuan_zhuangbei", "the equip show of the hero details"},
    };
    return kSounds;
}

SoundCheckReport checkSounds(const std::string& resDir) {
    return Checker(resDir).run();
}
