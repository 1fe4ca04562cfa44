#include "data/SoundDataCheck.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>

#include "GameGlobal.h"
#include "engine/Json.h"
#include "engine/Sha256.h"
#include "sound/Sound.h"

namespace fs = std::filesystem;
using engine::Json;

namespace {

const char* const kManifest = "sound.manifest.json";
const char* const kRegenerate = " (run tools/gen-sound.py)";

// A path a manifest writes: relative, '/'-separated, never climbing out of where it is read from.
bool insideTree(const std::string& path) {
    if (path.empty() || path.front() == '/') return false;
    for (const auto& part : fs::path(path))
        if (part == "..") return false;
    return true;
}

// A sound's file in the tree: the sound service's path without its leading "res/".
std::string treePath(const std::string& servicePath) {
    return servicePath.rfind("res/", 0) == 0 ? servicePath.substr(4) : servicePath;
}

class Checker {
public:
    explicit Checker(const std::string& resDir) : res_(resDir) {
        if (!res_.has_filename()) res_ = res_.parent_path(); // "res/" names the folder "res"
        root_ = res_.parent_path();
        if (root_.empty()) root_ = ".";
    }

    SoundCheckReport run() {
        collectNames();
        report_.named = named_.size();
        readManifest();
        for (const auto& [rel, namers] : named_)
            checkNamed(rel, namers);
        for (const auto& [rel, entry] : manifest_)
            checkGenerated(rel, entry);
        return std::move(report_);
    }

private:
    void problem(const std::string& file, const std::string& what) { report_.problems.push_back(file + ": " + what); }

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

    void name(const std::string& servicePath, std::string namer) {
        named_[treePath(servicePath)].push_back(std::move(namer));
    }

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

    void collectNames() {
        for (const FixedSound& f : fixedSounds())
            name(Sound::soundFile(f.name), std::string("the code (") + f.playedBy + ")");

        namespace T = g_enum_n_json_file_name_id;
        nameFromMap("json/" + std::string(getJsonFileName(T::HERO_SOUND_CONFIG)), false);
        nameFromMap("json/" + std::string(getJsonFileName(T::MONSTER_SOUND_CONFIG)), true);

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

    static std::string rowId(const Json& row, const char* key) {
        if (!row.contains(key)) return "?";
        const Json& id = row[key];
        if (id.is_number_integer()) return std::to_string(id.get<long long>());
        if (id.is_string()) return id.get<std::string>();
        return "?";
    }

    void readManifest() {
        auto m = readJson(res_ / kManifest, kManifest, false);
        if (!m) {
            manifestMissing_ = !fs::exists(res_ / kManifest);
            return;
        }
        const Json* files = m->is_object() && m->contains("files") ? &(*m)["files"] : nullptr;
        if (!files || !files->is_object()) {
            problem(kManifest, "expected an object \"files\"");
            return;
        }
        for (const auto& [rel, entry] : files->items()) {
            bool sound = entry.is_object() && entry.contains("sha256") && entry["sha256"].is_string() &&
                         entry.contains("sourceHash") && entry["sourceHash"].is_string() &&
                         entry.contains("sources") && entry["sources"].is_array();
            for (const Json& s : sound ? entry["sources"] : Json::array())
                sound = sound && s.is_string() && insideTree(s.get<std::string>());
            if (!insideTree(rel)) {
                problem(kManifest, rel + ": not a path inside the tree");
                continue;
            }
            if (!sound) {
                problem(kManifest, rel + ": expected \"sources\" (paths from the repository root), \"sourceHash\" and \"sha256\"");
                continue;
            }
            manifest_[rel] = entry;
        }
    }

    void checkNamed(const std::string& rel, const std::vector<std::string>& namers) {
        std::string by = namers.front();
        if (namers.size() > 1) by += " and " + std::to_string(namers.size() - 1) + " more";
        if (!fs::is_regular_file(res_ / rel)) {
            problem(rel, "missing (named by " + by + ")");
            reportedMissing_[rel] = true;
            return;
        }
        if (!manifest_.count(rel))
            problem(rel, std::string("not made by the generator: ") +
                             (manifestMissing_ ? "there is no " + std::string(kManifest)
                                               : "no entry in " + std::string(kManifest)) +
                             kRegenerate);
    }

    void checkGenerated(const std::string& rel, const Json& entry) {
        auto actual = engine::sha256FileHex((res_ / rel).string());
        if (!actual) {
            if (!reportedMissing_.count(rel)) problem(rel, std::string("missing (listed in ") + kManifest + ")" + kRegenerate);
            return;
        }
        if (*actual != entry["sha256"].get<std::string>()) {
            problem(rel, std::string("changed since it was generated: its hash is not the one ") + kManifest +
                             " records" + kRegenerate);
            return;
        }
        // What `sha256sum SOURCES` prints from the repository root, hashed: one line a source.
        std::string listing;
        for (const Json& s : entry["sources"]) {
            const std::string& source = s.get_ref<const std::string&>();
            auto hash = hashOfSource(source);
            if (!hash) {
                problem(rel, "its source " + source + " is missing");
                return;
            }
            listing += *hash + "  " + source + "\n";
        }
        if (engine::sha256Hex(listing) != entry["sourceHash"].get<std::string>())
            problem(rel, std::string("out of date with its sources (") + joinSources(entry["sources"]) + ")" + kRegenerate);
    }

    static std::string joinSources(const Json& sources) {
        std::string out;
        for (const Json& s : sources)
            out += (out.empty() ? "" : ", ") + s.get<std::string>();
        return out;
    }

    // Sources are shared by many files: each is read once.
    std::optional<std::string> hashOfSource(const std::string& source) {
        auto it = sourceHashes_.find(source);
        if (it == sourceHashes_.end())
            it = sourceHashes_.emplace(source, engine::sha256FileHex((root_ / source).string())).first;
        return it->second;
    }

    fs::path res_;
    fs::path root_;
    SoundCheckReport report_;
    std::map<std::string, std::vector<std::string>> named_;
    std::map<std::string, Json> manifest_;
    std::map<std::string, bool> reportedMissing_;
    std::map<std::string, std::optional<std::string>> sourceHashes_;
    bool manifestMissing_ = false;
};

} // namespace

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
    };
    return kSounds;
}

SoundCheckReport checkSounds(const std::string& resDir) {
    return Checker(resDir).run();
}
