/*
 * Collects one text line per inconsistency between the monster tables, the behaviour, sound and
 * effect tables, and the animation descriptors they name. checkEnemyTables first gathers the
 * monsters of both record tables, then decodes the behaviour and sound tables, so that decode
 * problems come before the cross-checks. For each monster it loads the animation and holds the
 * table entries against its clips and frame events; afterwards it looks the other way, for entries
 * that no monster owns. One Check object runs through all of this, carrying the growing list of
 * lines and a cache of parsed descriptors.
 */
#include "data/EnemyDataCheck.h"

#include <cstdio>
#include <map>
#include <memory>
#include <set>

#include "GameGlobal.h"
#include "JsonConfig.h"
#include "LoadGameData.h"
#include "engine/FileUtils.h"
#include "engine/anim/AnimationData.h"
#include "game/Enemy.h"
#include "game/EnemyEffectTable.h"
#include "game/MonsterAiTable.h"
#include "game/MonsterSoundConfig.h"
#include "util/ValueFunctions.h"

namespace {
namespace T = g_enum_n_json_file_name_id;
using engine::anim::AnimationSet;

// One row of either record table, cut down to what is needed to find its animation. The source
// table stays with it because the same id may stand in both tables, and problem lines must name
// the right one.
struct MonsterRef {
    std::string table; // the record table the monster comes from
    std::string id;
    std::string res;
    std::string kind;
};

struct Descriptor {
    std::string file; // as the actor names it
    std::shared_ptr<const AnimationSet> set;
};

class Check {
public:
    // Open to direct pushes as well as add(), for lines that already carry their own prefix, such
    // as decode problems and parser errors.
    std::vector<std::string> lines;

    void add(std::string_view file, const std::string& id, const std::string& what) {
        lines.push_back(std::string(file) + " " + id + ": " + what);
    }

    // The descriptor a name resolves to, parsed as the given kind; null (with the
    // problems noted against `owner`) when it is missing or unusable.
    std::shared_ptr<const AnimationSet> descriptor(const std::string& name, bool armature, const std::string& ownerFile,
                                                   const std::string& ownerId) {
        // The kind is part of the key because it picks the parser: one name asked for as a
        // skeleton and as an armature needs two separate results.
        auto key = std::make_pair(name, armature);
        if (auto it = cache_.find(key); it != cache_.end()) {
            // A cached null is a failure already explained in full. Each further owner gets just
            // this short line, so every affected monster or effect is still named while the
            // parser's errors are not repeated.
            if (!it->second)
                add(ownerFile, ownerId, "its animation descriptor \"" + name + "\" is missing or unusable");
            return it->second;
        }
        auto& fu = engine::FileUtils::getInstance();
        const std::string full = fu.fullPathForFilename(name);
        auto text = full.empty() ? std::nullopt : fu.getStringFromFile(full);
        std::shared_ptr<const AnimationSet> set;
        if (!text) {
            add(ownerFile, ownerId, "no animation descriptor \"" + name + "\" is found");
        } else {
            auto parsed = armature ? engine::anim::parseArmatureDescriptor(*text, name)
                                   : engine::anim::parseSkeletonDescriptor(*text, name);
            // Errors and data are independent here: a descriptor may come with errors and still be
            // returned, and is then checked further.
            for (const auto& e : parsed.errors)
                lines.push_back(e);
            set = parsed.data;
            if (!set) add(ownerFile, ownerId, "its animation descriptor \"" + name + "\" is unusable");
        }
        // Failures are stored too, so a bad file is looked up and parsed once per kind.
        cache_[key] = set;
        return set;
    }

private:
    // Descriptor name and armature flag to the parsed set; null marks a lookup that failed.
    std::map<std::pair<std::string, bool>, std::shared_ptr<const AnimationSet>> cache_;
};

std::string monsterAiFile() {
    return std::string(getJsonFileName(T::MONSTER_AI));
}
std::string guideAiFile() {
    return std::string(getJsonFileName(T::GUIDE_MONSTER_AI));
}
std::string soundFile() {
    return std::string(getJsonFileName(T::MONSTER_SOUND_CONFIG));
}
constexpr const char* kEffectFile = "enemydefandhureft.json";

// Lists the monster table first, with its object keys as ids, then the dragon-boss array, whose
// numeric ids are turned into text so that both can be matched against the string keys of the
// other tables.
std::vector<MonsterRef> monsters() {
    std::vector<MonsterRef> out;
    const std::string monsterFile(getJsonFileName(T::ALL_MONSTERS));
    const Json table = getJsonData(T::ALL_MONSTERS);
    if (table.is_object())
        for (const auto& [key, row] : table.items())
            out.push_back({monsterFile, key, initJsonField(row, "res", ""), initJsonField(row, "res_type", "")});
    const std::string sacredFile(getJsonFileName(T::ALL_SACRED));
    for (const auto& row : getJsonArrayData(T::ALL_SACRED)) {
        std::string id = std::to_string(initJsonField<long long>(row, "id", -1));
        // When an id repeats within the boss array, the later row replaces the earlier one. A row
        // of the monster table with the same id is kept, and both are then checked.
        std::erase_if(out, [&](const MonsterRef& m) { return m.table == sacredFile && m.id == id; });
        out.push_back({sacredFile, id, initJsonField(row, "res", ""), initJsonField(row, "res_type", "")});
    }
    return out;
}

// Where the actor finds a monster's animation: "<res>.json" (skeleton) or "<res>.csb" (armature).
std::shared_ptr<const AnimationSet> monsterAnimation(Check& c, const MonsterRef& m) {
    // Surrounding blanks in the kind are ignored. A kind that trims to nothing becomes empty and
    // ends in the problem at the bottom.
    const std::string kind = trimAll(m.kind).value_or("");
    if (kind == "ossel") return c.descriptor(m.res + ".json", false, m.table, m.id);
    if (kind == "pavo") {
        auto set = c.descriptor(m.res + ".csb", true, m.table, m.id);
        // The armature's name must equal the whole resource path, not just its last part. On a
        // mismatch the set is still returned, so the clip checks go on and can report more.
        if (set && set->name != m.res)
            c.add(m.table, m.id,
                  "its armature file \"" + m.res + ".csb\" names the armature \"" + set->name + "\", not \"" + m.res +
                      "\"");
        return set;
    }
    c.add(m.table, m.id, "animation kind \"" + m.kind + "\" is neither \"ossel\" nor \"pavo\"");
    return nullptr;
}

bool hasEvent(const engine::anim::Clip& clip, std::string_view event) {
    for (const auto& e : clip.events)
        if (e.name == event) return true;
    return false;
}

void checkBehaviour(Check& c, const std::string& file, const std::string& id, const MonsterAiEntry& entry,
                    const AnimationSet* anim) {
    // Checks one behaviour entry against its monster's animation. The weights are tested even when
    // there is no animation; the actions can be tested only with one.
    if (!entry.usable()) return; // reported by the decode
    // Weights are held as whole hundredths, which makes the exact comparison possible: a sum of 95
    // is reported as 0.95.
    if (entry.weightSum() != 100) {
        char sum[32];
        std::snprintf(sum, sizeof sum, "%.2f", entry.weightSum() / 100.0);
        c.add(file, id, std::string("the weights sum to ") + sum + ", not 1");
    }
    if (!anim) return;
    // Actions recur across sequences. With sequences "a, b" and "b, a", each of the two is looked
    // up once, so a missing clip gives one line per entry, not one per use.
    std::set<std::string> reported;
    for (const auto& s : entry.sequences)
        for (const auto& a : s.actionSeq) {
            if (!reported.insert(a).second) continue;
            const auto* clip = anim->findClip(a);
            if (!clip) {
                c.add(file, id, "action \"" + a + "\" has no animation in " + anim->file);
                continue;
            }
            // The strike event carries the same name as the action, so the action name serves for
            // both the clip and the event lookup. Other kinds of action need no such event.
            if (monsterActionKind(a) == MonsterActionKind::Attack && !hasEvent(*clip, a))
                c.add(file, id, "attack \"" + a + "\" has no frame event \"" + a + "\" to strike at in " + anim->file);
        }
}

void checkEffects(Check& c) {
    std::vector<std::string> problems;
    const EnemyEffectTable t = EnemyEffectTable::decode(LoadGameData::getEnemyDefAndHurEftTable(), &problems);
    for (const auto& p : problems)
        c.lines.push_back(std::string(kEffectFile) + " " + p);
    // Walks the fixed list of nature names rather than the table, so a missing entry is noticed.
    // Each entry must load as an armature, carry the stated name and hold the given movement; the
    // last two are tested separately, so one effect can yield both lines.
    auto each = [&](const std::map<std::string, EnemyEffectInfo, std::less<>>& list, std::string_view key,
                    std::string_view movement) {
        for (std::string_view e : g_enum_s_monster_nature_type::kNames) {
            auto it = list.find(e);
            if (it == list.end()) {
                c.add(kEffectFile, std::string(key), "has no entry for \"" + std::string(e) + "\"");
                continue;
            }
            // Gives problem lines a path into the table, the list name and the nature joined by a
            // dot.
            const std::string owner = std::string(key) + "." + std::string(e);
            auto set = c.descriptor(it->second.effectArmatureFile, true, kEffectFile, owner);
            if (!set) continue;
            if (set->name != it->second.effectArmatureName)
                c.add(kEffectFile, owner,
                      "\"" + it->second.effectArmatureFile + "\" makes the armature \"" + set->name + "\", not \"" +
                          it->second.effectArmatureName + "\"");
            if (!set->findClip(movement))
                c.add(kEffectFile, owner,
                      "armature \"" + set->name + "\" has no movement \"" + std::string(movement) + "\"");
        }
    };
    each(t.effectsDefense, "effectsDefense", "defense");
    each(t.effectsHurt, "effectsHurt", "hurt");

    const std::string prompt(Enemy::kAttackPromptFile);
    // The warning's file comes from the actor's constant, not from a table, so the file stands as
    // its own owner. If it can't be loaded, descriptor() has already added the line.
    if (auto set = c.descriptor(prompt, true, prompt, "point_attack")) {
        if (set->name != "point_attack") c.add(prompt, "point_attack", "names the armature \"" + set->name + "\"");
        if (!set->findClip("Animation1")) c.add(prompt, "point_attack", "has no movement \"Animation1\"");
    }
}
} // namespace

std::vector<std::string> checkEnemyTables() {
    Check c;
    const auto all = monsters();
    // Ids of both tables together, needed at the end to tell which entries belong to no monster.
    std::set<std::string> ids;
    for (const auto& m : all)
        ids.insert(m.id);

    std::vector<std::string> problems;
    const MonsterAiTable ai = MonsterAiTable::decode(getJsonData(T::MONSTER_AI), &problems);
    for (const auto& p : problems)
        c.lines.push_back(monsterAiFile() + " " + p);
    // The list is shared by the three decodes. Without emptying it, problems of the previous table
    // could be listed again under this file's name.
    problems.clear();
    const MonsterAiTable guide = MonsterAiTable::decode(getJsonData(T::GUIDE_MONSTER_AI), &problems);
    for (const auto& p : problems)
        c.lines.push_back(guideAiFile() + " " + p);
    problems.clear();
    const MonsterSoundConfig sounds = MonsterSoundConfig::decode(getJsonData(T::MONSTER_SOUND_CONFIG), &problems);
    for (const auto& p : problems)
        c.lines.push_back(soundFile() + " " + p);

    std::map<std::string, std::shared_ptr<const AnimationSet>> animOf;
    for (const auto& m : all) {
        auto anim = monsterAnimation(c, m);
        animOf[m.id] = anim;
        // These four clips are required of every monster, whatever its behaviour entry names.
        // Without a descriptor they are skipped, since its absence is already reported.
        if (anim)
            for (std::string_view a : {enemyAniSeq::IDEL, enemyAniSeq::HURT, enemyAniSeq::DEATH, enemyAniSeq::COME_0N})
                if (!anim->findClip(a))
                    c.add(m.table, m.id, "has no animation \"" + std::string(a) + "\" in " + anim->file);
        const MonsterAiEntry* entry = ai.find(m.id);
        if (!entry)
            c.add(monsterAiFile(), m.id, "monster " + m.id + " of " + m.table + " has no behaviour entry");
        else
            checkBehaviour(c, monsterAiFile(), m.id, *entry, anim.get());
        // A guide entry is optional: its absence is no problem, but one that exists must meet the
        // same rules as the main entry.
        if (const MonsterAiEntry* g = guide.find(m.id)) checkBehaviour(c, guideAiFile(), m.id, *g, anim.get());
        if (const MonsterSoundMap* s = sounds.find(m.id); s && anim)
            for (const auto& [event, sound] : *s) {
                bool found = false;
                // The event may sit in any clip of the monster, as the sound is bound to the event
                // name and not to an action.
                for (const auto& clip : anim->clips)
                    found = found || hasEvent(clip, event);
                if (!found)
                    c.add(soundFile(), m.id,
                          "sound \"" + sound + "\" is bound to frame event \"" + event + "\", which no animation of " +
                              anim->file + " has");
            }
    }
    // The reverse check. It uses the keys alone, which lets one generic lambda serve tables with
    // different value types.
    auto dangling = [&](const std::string& file, const auto& entries) {
        for (const auto& [key, v] : entries)
            if (!ids.count(key)) c.add(file, key, "names no monster of the monster or dragon-boss tables");
    };
    dangling(monsterAiFile(), ai.entries);
    dangling(guideAiFile(), guide.entries);
    dangling(soundFile(), sounds.entries);

    checkEffects(c);
    return c.lines;
}
