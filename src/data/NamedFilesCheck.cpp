/*
 * Finds the files that the game's data tables and fixed lists name, and reports those that do not
 * resolve. File names come from the path builders wherever one applies, and animations are also
 * parsed to look for the bones, movements and frame events that are asked of them. checkNamedFiles
 * runs the passes over one shared Check, whose lines collect the faults. Each pass reads the
 * tables it needs by itself, so their order decides only the order of the report.
 */
#include "data/NamedFilesCheck.h"

#include <algorithm>
#include <array>
#include <map>
#include <memory>

#include "GameGlobal.h"
#include "JsonConfig.h"
#include "LoadGameData.h"
#include "ResPath.h"
#include "base/BaseGenerals.h"
#include "base/BaseSkillPackage.h"
#include "game/DamageDigit.h"
#include "engine/FileUtils.h"
#include "engine/anim/AnimationData.h"
#include "util/ValueFunctions.h"

namespace {
namespace T = g_enum_n_json_file_name_id;

// Stand-ins with the getters the path builders read, so that the check builds
// each name exactly as the game does.
struct HeroNames {
    // A plain field without a getter, filled before a skeleton path is built. heroSkeletons sets
    // nothing else, so the skeleton's path must not come to depend on the other fields.
    std::string s_armature_skin_name;
    std::string icon, type;
    // Stays 0 in the passes below: heroes() gives the element's text straight to the icon
    // builders.
    int nature = 0;
    const std::string& getIconName() const { return icon; }
    const std::string& getSType() const { return type; }
    int getNatureTypeNumber() const { return nature; }
};

// Shared by the passes, which either go through need() for a plain missing file or push their own
// line when the fault lies inside a file.
class Check {
public:
    std::vector<std::string> lines;

    // A file the table names: "<table> <id>: <what> '<file>' does not exist" unless it resolves.
    void need(std::string_view table, const std::string& id, const std::string& what, const std::string& file) {
        if (file.empty() || engine::FileUtils::getInstance().isFileExist(file)) return;
        lines.push_back(std::string(table) + " " + id + ": " + what + " '" + file + "' does not exist");
    }

    // Object tables keyed by id and array tables alike, with each row's id.
    template <class F> void rows(int tableId, F each) {
        const Json table = getJsonData(tableId);
        const std::string_view name = getJsonFileName(tableId);
        auto visit = [&](const std::string& key, const Json& row) {
            if (!row.is_object()) return;
            const Json* id = jsonMember(row, "id");
            std::string rowId = key;
            // An integer "id" in the row wins over its key or index: key "a" with id 1001 is
            // reported as 1001, while an array's first row without an id is reported as 0. Other
            // kinds of id are ignored.
            if (id && id->is_number_integer()) rowId = std::to_string(id->get<long long>());
            each(name, rowId, row);
        };
        if (table.is_object()) {
            for (auto it = table.begin(); it != table.end(); ++it)
                visit(it.key(), *it);
        } else if (table.is_array()) {
            for (size_t i = 0; i < table.size(); ++i)
                visit(std::to_string(i), table[i]);
        }
    }
};

// The empty default stands for "names nothing", which is what the passes test with empty() before
// they build a path. Building one from an empty name would ask for a file that no row wants.
std::string text(const Json& row, std::string_view key) {
    return initJsonField(row, key, std::string());
}

// The descriptor behind a file name, parsed by its kind; null when it cannot be read or used.
std::shared_ptr<const engine::anim::AnimationSet> descriptorOf(const std::string& file, bool skeleton) {
    const auto content = engine::FileUtils::getInstance().getStringFromFile(file);
    if (!content) return nullptr;
    return skeleton ? engine::anim::parseSkeletonDescriptor(*content, file).data
                    : engine::anim::parseArmatureDescriptor(*content, file).data;
}

void heroes(Check& c) {
    c.rows(T::ALL_HEROS, [&](std::string_view table, const std::string& id, const Json& row) {
        HeroNames h;
        h.s_armature_skin_name = text(row, "skin");
        h.icon = text(row, "icon");
        h.type = text(row, "type");
        const std::string nature = text(row, "nature");
        if (!h.s_armature_skin_name.empty()) {
            const std::string skeleton = getResPathStringGeneralsOsselJson(h);
            c.need(table, id, "its skeleton", skeleton);
            // The skill effects placed on the fielded hero follow this bone.
            auto data = descriptorOf(skeleton, true);
            // A skeleton that is missing gives no data, so only the line from need() above appears
            // and the bone is not reported on top of it.
            if (data && data->findBone("heroeffect") < 0)
                c.lines.push_back(std::string(table) + " " + id + ": its skeleton '" + skeleton +
                                  "' has no bone 'heroeffect'");
        }
        if (!h.icon.empty()) {
            c.need(table, id, "its portrait", getResPathStringHeroProtos(h));
            c.need(table, id, "its avatar", getResPathStringHeroHead(h.icon));
        }
        if (!nature.empty()) {
            c.need(table, id, "its element icon", elementIconPath(nature));
            c.need(table, id, "its card background", elementCardBackPath(nature));
        }
        if (!h.type.empty()) {
            c.need(table, id, "its weapon icon", getResPathStringHeroWeaponIconType(h));
            c.need(table, id, "its weapon badge", getResPathStringHeroWeaponAttributesIconType(h));
        }
        const std::string bloc = text(row, "bloc");
        for (size_t i = 0; i < g_enum_n_generals_camp::kNames.size(); ++i)
            if (g_enum_n_generals_camp::kNames[i] == bloc)
                c.need(table, id, "its camp icon", getResPathStringCamp(int(i) + 1));
    });
    c.rows(T::HERO_PROTOS, [&](std::string_view table, const std::string& id, const Json& row) {
        for (const char* set : {"effectsAttack", "effectsHurt", "effectsDefense"}) {
            const Json* effects = jsonMember(row, set);
            if (!effects || !effects->is_object()) continue;
            // The set and its key go into the report, as in "effectsHurt.<key>", because one hero
            // row can name many effect files. An entry without a file is passed over by need().
            for (auto it = effects->begin(); it != effects->end(); ++it)
                c.need(table, id, std::string(set) + "." + it.key(), text(*it, "effectArmatureFile"));
        }
    });
}

// A monster's animation file as the enemy actor loads it, by the kind of its resource.
void monsterFiles(Check& c, std::string_view table, const std::string& id, const Json& row) {
    const std::string res = text(row, "res"), kind = text(row, "res_type");
    if (res.empty()) return;
    if (kind == "pavo") c.need(table, id, "its armature", res + ".csb");
    if (kind == "ossel") c.need(table, id, "its skeleton", res + ".json");
    c.need(table, id, "its map icon", getResPathStringMonsterIcon(res));
}

void monsters(Check& c) {
    c.rows(T::ALL_MONSTERS, [&](std::string_view table, const std::string& id, const Json& row) {
        monsterFiles(c, table, id, row);
    });
    c.rows(T::ALL_SACRED, [&](std::string_view table, const std::string& id, const Json& row) {
        monsterFiles(c, table, id, row);
        const std::string icon = text(row, "task_icon");
        // Task icons go through the same path builder as map icons, but from a field of their own,
        // so they are checked apart from res.
        if (!icon.empty()) c.need(table, id, "its task icon", getResPathStringMonsterIcon(icon));
    });
    const std::string effectTable = "enemydefandhureft.json";
    // This file is read directly and not through rows(), because its entries sit one level deeper,
    // under the two effect sets. The set and the entry's key together take the place of a row id.
    const Json effects = readDataFile(effectTable, JsonShape::Object);
    for (const char* set : {"effectsDefense", "effectsHurt"}) {
        const Json* byElement = jsonMember(effects, set);
        if (!byElement || !byElement->is_object()) continue;
        for (auto it = byElement->begin(); it != byElement->end(); ++it)
            c.need(effectTable, std::string(set) + "." + it.key(), "its effect", text(*it, "effectArmatureFile"));
    }
}

// A skill effect animation the skill tables name: its descriptor, with the movement the skill
// system plays and the frame events the skill acts and sounds at.
void skillAnimation(Check& c, std::string_view table, const std::string& id, const std::string& what,
                    const std::string& name, const std::vector<std::string>& events) {
    if (name.empty()) return;
    const std::string file = getResPathStringSkillEffectArmature(name) + ".ExportJson";
    const std::string where = std::string(table) + " " + id + ": " + what + " '" + name + "'";
    if (!engine::FileUtils::getInstance().isFileExist(file)) {
        c.lines.push_back(where + " has no descriptor '" + file + "'");
        return;
    }
    auto data = descriptorOf(file, false);
    // A descriptor that exists but does not parse also ends here and is reported as having no
    // movement 'Animation1'.
    const engine::anim::Clip* clip = data ? data->findClip("Animation1") : nullptr;
    if (!clip) {
        c.lines.push_back(where + " has no movement 'Animation1'");
        return;
    }
    for (const auto& e : events) {
        // Callers pass event fields as they stand in the table, so an empty one means that the row
        // names no event.
        if (e.empty()) continue;
        const bool found = std::any_of(clip->events.begin(), clip->events.end(),
                                       [&](const engine::anim::ClipEvent& ce) { return ce.name == e; });
        if (!found) c.lines.push_back(where + " has no frame event '" + e + "'");
    }
}

// The hero skeletons by hero id, as the battle plays them.
std::vector<std::pair<std::string, std::shared_ptr<const engine::anim::AnimationSet>>> heroSkeletons(Check& c) {
    std::vector<std::pair<std::string, std::shared_ptr<const engine::anim::AnimationSet>>> out;
    c.rows(T::ALL_HEROS, [&](std::string_view, const std::string& id, const Json& row) {
        HeroNames h;
        h.s_armature_skin_name = text(row, "skin");
        if (h.s_armature_skin_name.empty()) return;
        if (auto data = descriptorOf(getResPathStringGeneralsOsselJson(h), true)) out.push_back({id, data});
    });
    return out;
}

void skills(Check& c) {
    // Every hero can field any active skill (the tutorial heroes borrow theirs), so each
    // skeleton must hold every cast animation an active skill names.
    const auto skeletons = heroSkeletons(c);
    // Filled before the skill pass below, which has to know the type of the effects a skill refers
    // to by id.
    std::map<long long, int> effectTypes;
    c.rows(T::SKILL_EFFECT_INFO, [&](std::string_view, const std::string&, const Json& row) {
        effectTypes[initJsonField<long long>(row, "effect_id", 0)] = initJsonField<int>(row, "effect_type", 0);
    });
    c.rows(T::SKILL_BASE_INFO, [&](std::string_view table, const std::string&, const Json& row) {
        // Reports carry the skill_id, so the id that rows() found is left unnamed and unused here.
        const std::string id = std::to_string(initJsonField<long long>(row, "skill_id", 0));
        // This pass is for active skills, type 1, alone. The second pass over the same table takes
        // in the passive ones too.
        if (initJsonField<int>(row, "skill_type", 0) != 1) return;
        const std::string where = std::string(table) + " " + id + ": ";
        const std::string cast = text(row, "generals_armature");
        if (!cast.empty())
            for (const auto& [hero, data] : skeletons)
                if (!data->findClip(cast))
                    c.lines.push_back(where + "its cast animation '" + cast + "' is missing from hero " + hero +
                                      "'s skeleton");
        // A skill that counts its hits plays one movement per count of its level.
        bool counts = false;
        // One counting effect among the three slots is enough. An empty slot looks up id 0, which
        // finds nothing as long as no effect row has that id.
        for (const char* k : {"effect_id1", "effect_id2", "effect_id3"}) {
            auto it = effectTypes.find(initJsonField<long long>(row, k, 0));
            counts = counts || (it != effectTypes.end() &&
                                it->second == g_enum_n_skill_effect_type::GENERALS_ATTACK_COUNT_AND_ENEMY_HURT_POINT_REDUCE);
        }
        const std::string anim = text(row, "generals_effect");
        if (!counts || anim.empty()) return;
        auto data = descriptorOf(getResPathStringSkillEffectArmature(anim) + ".ExportJson", false);
        // Silent on purpose of order: the second pass below checks the same animation through
        // skillAnimation and reports a descriptor that cannot be used.
        if (!data) return;
        // Eight movements are wanted, 'wanjian_5' to 'wanjian_12'. Only the first gap is reported:
        // with 7 and 8 both missing, the line names 7.
        for (int n = 5; n <= 12; ++n)
            if (!data->findClip("wanjian_" + std::to_string(n))) {
                c.lines.push_back(where + "its animation '" + anim + "' has no movement 'wanjian_" +
                                  std::to_string(n) + "'");
                break;
            }
    });
    c.rows(T::SKILL_BASE_INFO, [&](std::string_view table, const std::string&, const Json& row) {
        const std::string id = std::to_string(initJsonField<long long>(row, "skill_id", 0));
        // An active skill acts and sounds at its animation's frame events; a passive one with an
        // animation acts at its event frame.
        const bool active = initJsonField<int>(row, "skill_type", 0) == 1;
        // For a passive skill the list holds the event frame alone. Either entry may be empty,
        // which skillAnimation skips.
        std::vector<std::string> events = {text(row, "effect_event_frame")};
        if (active) events.push_back(text(row, "sound_frame"));
        skillAnimation(c, table, id, "its animation", text(row, "generals_effect"), events);
        // skillAnimation returns silently on an empty name, which is right for a passive skill, so
        // the missing animation of an active one has to be caught here.
        if (active && text(row, "generals_effect").empty())
            c.lines.push_back(std::string(table) + " " + id + ": an active skill without an animation");
    });
    c.rows(T::SKILL_EFFECT_INFO, [&](std::string_view table, const std::string&, const Json& row) {
        const std::string id = std::to_string(initJsonField<long long>(row, "effect_id", 0));
        // Buff animations are held to their descriptor and 'Animation1' only; the empty list asks
        // for no frame events.
        skillAnimation(c, table, id, "its once animation", text(row, "buff_once_effect"), {});
        skillAnimation(c, table, id, "its continuous animation", text(row, "buff_continue_effect"), {});
    });
}

void battleScenes(Check& c) {
    const std::string table = "battleScene.json";
    const Json scenes = LoadGameData::getAllScenes();
    if (!scenes.is_object()) return;
    for (auto it = scenes.begin(); it != scenes.end(); ++it)
        for (const char* layer : {"far", "middle", "near", "fg"}) {
            const Json* l = jsonMember(*it, layer);
            // A scene may lack a layer or leave its file empty; both give an empty name here and
            // are skipped, so no layer is required.
            const std::string file = l ? text(*l, "file") : std::string();
            if (file.empty()) continue;
            c.need(table, it.key(), std::string("its ") + layer + " tile", "res/battleground/" + file);
            // The battle cuts every JPEG tile by its mask.
            const auto dot = file.rfind(".jpg");
            if (text(*l, "type") == "jpg" && dot != std::string::npos)
                c.need(table, it.key(), std::string("its ") + layer + " tile's mask",
                       "res/battleground/" + file.substr(0, dot) + "_Black.jpg");
        }
}

// The armatures the battle set-up loads or makes, with the movements and frame events the battle plays.
void battleArmatures(Check& c) {
    struct Wanted {
        const char* file;
        // An empty string asks for the first movement. It must not be null, because the first
        // character is read below.
        const char* movement;
        std::vector<std::string> events;
    };
    // One entry stands for one movement, so a file with two movements to check, such as
    // attack.ExportJson, is listed twice. Events are looked for only in the movement of their own
    // entry.
    static const std::vector<Wanted> kWanted = {
        {"res/ui/loading/open_the_door.ExportJson", "Animation1", {}},
        {"res/ui/loading/loading.ExportJson", "loading1", {}},
        {"res/ui/jinbidiaoluo/jinbidiaoluo.ExportJson", "goldDropAni", {"money_fly_se01"}},
        {"res/ui/jinbitexiao/jinbitexiao.ExportJson", "goldTileAni", {}},
        {"res/ui/baoxiang1/baoxiang1.ExportJson", "chestDrop", {}},
        {"res/effect/attack/attack.ExportJson", "attack", {"pause"}},
        {"res/effect/attack/attack.ExportJson", "attack2", {"pause"}},
        {"res/effect/attack_2/attack_2.ExportJson", "attack_diffuse", {}},
        {"res/effect/boss_appear1/boss_appear1.ExportJson", "boss_appear1", {"san", "herogo", "heroout"}},
        {"res/effect/boss_appear/boss_appear.ExportJson", "boss_appear", {}},
        {"res/pavoui/zhandouzhong/gongji.ExportJson", "Animation1", {}},
        {"res/pavoui/zhandouzhong/fangyu.ExportJson", "fangyuani", {}},
        {"res/armature/ui/zhandoushengli.ExportJson", "game_win", {}},
        {"res/armature/ui/zhandoushibai.ExportJson", "game_fail", {}},
        // The active-skill cut-in, the hero switch and the full meter's glow.
        {"res/armature/skill/battleScene/skill_fullfill.ExportJson", "Animation1", {}},
        {"res/armature/skill/battleScene/strokes_1.ExportJson", "strokes", {}},
        {"res/armature/skill/battleScene/skill_halo.ExportJson", "strokes", {}},
        {"res/armature/skill/battleScene/kezhi.ExportJson", "Animation1", {}},
        {"res/armature/skill/battleScene/change_weapon.csb", "change_weapons", {}},
        {"res/armature/skill/battleScene/change_weapon_2.ExportJson", "", {"guanjianzhen"}},
    };
    for (const Wanted& w : kWanted) {
        const std::string where = std::string("battle set-up: '") + w.file + "'";
        if (!engine::FileUtils::getInstance().isFileExist(w.file)) {
            c.lines.push_back(where + " does not exist");
            continue;
        }
        auto data = descriptorOf(w.file, false);
        // No movement named: the first one plays.
        const engine::anim::Clip* clip = !data                 ? nullptr
                                         : *w.movement == '\0' ? (data->clips.empty() ? nullptr : &data->clips.front())
                                                               : data->findClip(w.movement);
        if (!clip) {
            c.lines.push_back(where + " has no movement '" + (*w.movement ? w.movement : "(first)") + "'");
            continue;
        }
        for (const auto& e : w.events)
            if (std::none_of(clip->events.begin(), clip->events.end(),
                             [&](const engine::anim::ClipEvent& ce) { return ce.name == e; }))
                c.lines.push_back(where + " movement '" + clip->name + "' has no frame event '" + e + "'");
    }
}

// The frame lists the battle-scene animations bind their pictures through.
void battleSheets(Check& c) {
    // The pictures and frame lists are only tested for existence; the frames inside a list are not
    // compared with what the animations use.
    for (const char* f : {"res/armature/skill/battleScene/skill_fullfill0.plist",
                          "res/armature/skill/battleScene/skill_fullfill0.png",
                          "res/armature/skill/battleScene/change_weapon_20.plist"})
        if (!engine::FileUtils::getInstance().isFileExist(f))
            c.lines.push_back(std::string("battle set-up: '") + f + "' does not exist");
}

void goods(Check& c) {
    for (int id : {T::GOOD_EQUIPMENT, T::GOOD_SCROLL, T::GOOD_FRAGMENT, T::GOOD_SOUL, T::GOOD_SUPPLY}) {
        // Fragments and souls take the "_1" frame of their grade and the other goods the "_2"
        // frame: a grade "g" asks for "g_1" as a fragment and "g_2" as equipment. A new kind of
        // goods gets "_2" unless it is added here.
        const bool masked = id == T::GOOD_FRAGMENT || id == T::GOOD_SOUL;
        c.rows(id, [&](std::string_view table, const std::string& rowId, const Json& row) {
            const std::string res = text(row, "res"), grade = text(row, "grade");
            if (!res.empty()) c.need(table, rowId, "its icon", getResPathStringGoodsIconType(res));
            if (!grade.empty())
                c.need(table, rowId, "its frame", getResPathStringGoodsIconType(grade + (masked ? "_1" : "_2")));
        });
    }
    // The goods icon's own pieces: the fragments' mask and the souls' badge.
    c.need("goods icon", "mask", "the mask", getResPathStringGoodsIconType("black_1"));
    c.need("goods icon", "soul", "the badge", getResPathStringGoodsIconType("soul"));
}

// Files the game loads by a fixed name.
void fixedFiles(Check& c) {
    // The array size must equal the number of entries. More entries do not compile, but fewer
    // leave pairs of null pointers at the end, which the loop below would turn into strings.
    static const std::array<std::pair<const char*, const char*>, 15> kFiles = {{
        {"title cover", "res/Animation/fengmiandonghua/fengmiandonghua.ExportJson"},
        {"title prompt", "click_to_start_the_game.ExportJson"},
        {"critical effect", "res/effect/battle/effect_critical.ExportJson"},
        {"revive flash", "res/armature/skill/battleScene/change_weapon.csb"},
        {"attack warning", "res/effect/monster_attack_prompt/point_attack.csb"},
        {"hero shadow", "res/ui/shadow.png"},
        {"gold icon", "REWARD_TYPE_1.png"},
        {"premium currency icon", "REWARD_TYPE_5.png"},
        {"chosen icon's frame", "icon_pitch_down_2.png"},
        {"tutorial skip button", "tiaoguo.png"},
        {"result level-up effect", "res/Animation/dengjitisheng/dengjitisheng.ExportJson"},
        {"dragon weak point", "res/ui/point_of_junction.png"},
        {"dragon strong point", "res/ui/point_of_junction_sanjiao.png"},
        {"dragon alarm", "res/pavoui/bailong/long_Alarm_01.ExportJson"},
        {"dragon card", "res/pavoui/bailong/name_bg_1.ExportJson"},
    }};
    for (const auto& [what, file] : kFiles)
        c.need("battle and title", what, "the file", file);
    // Digit pictures are built from the colour by damageDigitImage, so a colour added to
    // DamageDigitColor is checked only once it is listed here too.
    for (std::string_view color : {DamageDigitColor::RED, DamageDigitColor::YELLOW, DamageDigitColor::ORANGE,
                                   DamageDigitColor::GREEN, DamageDigitColor::VIOLET})
        c.need("battle and title", "damage digits", std::string(color) + " digits", damageDigitImage(color));
}

} // namespace

std::vector<std::string> checkNamedFiles() {
    Check c;
    heroes(c);
    monsters(c);
    skills(c);
    battleScenes(c);
    battleArmatures(c);
    battleSheets(c);
    goods(c);
    fixedFiles(c);
    return c.lines;
}
