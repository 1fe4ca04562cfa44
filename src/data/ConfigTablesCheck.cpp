/*
 * Reads the game's JSON tables and a few fixed files under a resource directory and collects
 * readable messages about rows that are malformed or point at nothing. Tables are loaded first,
 * then the fixed files, then the links between them; that order matters, because the link checks
 * look rows up in the loaded tables and take scene names from the background file. Findings gather
 * in one report: problems for wrong data, notes for files the game can do without. A table that is
 * absent or unusable is remembered as such, and checks that depend on it are skipped, so one
 * broken file does not flood the report.
 */
#include "data/ConfigTablesCheck.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <utility>
#include <sstream>

#include "GameGlobal.h"
#include "JsonConfig.h"
#include "base/BaseAchievement.h"
#include "base/BaseTask.h"
#include "game/BattleGuide.h"
#include "util/ValueFunctions.h"

namespace fs = std::filesystem;

namespace {

using Ids = std::set<std::string>;

// An id as the tables write it, as text: 12 and "12" are one id.
std::optional<std::string> idText(const Json* v) {
    // Accepting null lets callers pass the result of jsonMember straight in; an absent field
    // simply has no id.
    if (!v) return std::nullopt;
    if (v->is_number_integer()) return std::to_string(v->get<long long>());
    if (v->is_number_float()) {
        double d = v->get<double>();
        // A float counts only when it is whole: 12.0 becomes "12", while 12.5 is no id at all.
        if (d == static_cast<double>(static_cast<long long>(d))) return std::to_string(static_cast<long long>(d));
        return std::nullopt;
    }
    // Text is taken as it stands, without trimming or number parsing, so "012" and 12 are
    // different ids.
    if (v->is_string()) return v->get<std::string>();
    return std::nullopt;
}

std::string shapeName(JsonShape s) {
    return s == JsonShape::Array ? "an array" : "an object";
}

// Holds the state of a single check. The helpers append to report_ instead of returning errors, so
// a check carries on after a bad row and one run can list many faults.
class Checker {
public:
    explicit Checker(const std::string& resDir) : res_(resDir) {}

    ConfigCheckReport run() {
        readTables();
        checkFixedFiles();
        checkLinks();
        // Moving the report out leaves the member in an unspecified state, so a Checker is good
        // for one run only.
        return std::move(report_);
    }

private:
    void problem(const std::string& file, const std::string& what) { report_.problems.push_back(file + ": " + what); }
    void rowProblem(const std::string& file, const std::string& row, const std::string& what) {
        report_.problems.push_back(file + " " + row + ": " + what);
    }

    // nullopt when the file is missing (noted or reported by the caller) or unusable (reported).
    std::optional<Json> read(const std::string& rel, bool* missing) {
        *missing = false;
        // Binary mode hands the parser the bytes as stored, with no newline translation. A file
        // that cannot be opened for whatever reason counts as missing.
        std::ifstream in(res_ / rel, std::ios::binary);
        if (!in) {
            *missing = true;
            return std::nullopt;
        }
        std::ostringstream text;
        text << in.rdbuf();
        // Counted before parsing, so a file with invalid JSON is still included in filesRead.
        ++report_.filesRead;
        auto parsed = engine::parseJson(text.str());
        if (!parsed) {
            problem(rel, "not valid JSON");
            return std::nullopt;
        }
        return parsed;
    }

    void readTables() {
        // File name ids start at 1 and kCount itself is a valid one, hence the inclusive bound.
        for (int id = 1; id <= g_enum_n_json_file_name_id::kCount; ++id) {
            const std::string file(getJsonFileName(id));
            // Two ids may give the same file name. Looking in both sets keeps such a file from
            // being read, counted and reported twice.
            if (tables_.count(file) || absent_.count(file)) continue;
            const std::string rel = "json/" + file;
            bool missing = false;
            auto t = read(rel, &missing);
            // Only a missing file earns a note here; a file that failed to parse was already
            // reported by read, and both end up in absent_.
            if (missing) report_.notes.push_back(rel + ": missing; the game reads it as an empty table");
            if (!t) {
                absent_.insert(file);
                continue;
            }
            // When ids share a file, the shape expected is that of the lowest id, since later ids
            // are skipped above.
            JsonShape want = expectedJsonShape(id);
            bool ok = want == JsonShape::Array ? t->is_array() : t->is_object();
            if (!ok) {
                problem(rel, "expected " + shapeName(want) + " of rows, found " +
                                 (t->is_array()    ? "an array"
                                  : t->is_object() ? "an object"
                                                   : "no table"));
                // A table of the wrong shape is treated like an absent one, so table() returns
                // null for it and later checks need not test the shape again.
                absent_.insert(file);
                continue;
            }
            tables_[file] = std::move(*t);
        }
    }

    // The tutorial's step machine waits for four engagements, so its battle needs four monsters; and
    // no blow it cues may fell a tutorial hero: the second monster strikes on cue twice (steps 9 and
    // 14), the fourth once (step 31). Each blow is bounded by the monster's attack at its heaviest
    // factor and the element edge (1.5), with no guard and no defence counted; their sum must stay
    // below the level-1 HP of each tutorial hero.
    void checkTutorialBlows(const Json& list) {
        const std::string file = "json/battleGuide.json";
        constexpr size_t kEntrances = 4;
        // The indexes 1 and 3 used below are valid only past this test, so a shorter list has to
        // return here.
        if (list.size() < kEntrances) {
            problem(file, "holds " + std::to_string(list.size()) + " monsters; the tutorial waits for " +
                              std::to_string(kEntrances) + " entrances");
            return;
        }
        const Json* monsters = table("AllMonsters.json");
        const Json* grades = table("HeroGradeTable.json");
        if (!monsters || !grades) return;
        // Upper bound of one blow, with a zero-based index. With ap 100 and attack factors 1.2 and
        // 2, the result is 100 * 1.5 * 2 = 300. A monster without a numeric ap or an attack list
        // gives nullopt.
        auto heaviestBlow = [&](size_t index) -> std::optional<double> {
            const auto id = idText(jsonMember(list[index], "id"));
            const Json* row = id ? jsonMember(*monsters, *id) : nullptr;
            const Json* ap = row ? jsonMember(*row, "ap") : nullptr;
            const Json* attacks = row ? jsonMember(*row, "attack_config") : nullptr;
            if (!ap || !ap->is_number() || !attacks || !attacks->is_array()) return std::nullopt;
            // Starting at 1 means that a monster whose attacks list no factor, or only smaller
            // ones, is still counted at its full attack.
            double factor = 1;
            for (const Json& a : *attacks)
                if (const Json* f = jsonMember(a, "factor"); f && f->is_number()) factor = std::max(factor, f->get<double>());
            return ap->get<double>() * 1.5 * factor;
        };
        const auto second = heaviestBlow(1), fourth = heaviestBlow(3);
        if (!second || !fourth) return; // the monster table's own check names the broken row
        // With a second monster worth 300 and a fourth worth 200, the cued sum is 2 * 300 + 200 =
        // 800.
        const double cued = 2 * *second + *fourth;
        for (int hero : BattleGuide::kTutorialHeroIds) {
            // The HP comes from the hero's row of grade "white". The search does not stop at a
            // match, so of several matching rows the last one with a numeric "hp" counts.
            std::optional<double> hp;
            for (const Json& row : *grades)
                if (idText(jsonMember(row, "heroid")) == std::to_string(hero) &&
                    initJsonField<std::string>(row, "grade", "") == "white")
                    if (const Json* v = jsonMember(row, "hp"); v && v->is_number()) hp = v->get<double>();
            if (!hp) {
                problem("json/HeroGradeTable.json", "tutorial hero " + std::to_string(hero) + " has no first-grade HP");
            } else if (cued >= *hp) {
                // A sum equal to the HP is reported too, since 800 damage against 800 HP leaves
                // nothing. The casts drop fractions in the message only; the comparison uses the
                // full values.
                problem(file, "the cued blows (up to " + std::to_string(long(cued)) + ") can fell tutorial hero " +
                                  std::to_string(hero) + " (" + std::to_string(long(*hp)) + " HP)");
            }
        }
    }

    // Takes the bare file name, without "json/". Null means the table was missing, unreadable or
    // of the wrong shape. The pointer stays valid through the link checks because tables_ is
    // filled before them and not changed afterwards.
    const Json* table(const std::string& file) const {
        auto it = tables_.find(file);
        return it == tables_.end() ? nullptr : &it->second;
    }

    // The rows of an object table keyed by id: each row's "id" must be its key.
    Ids keyedIds(const std::string& file, bool rowsCarryId) {
        Ids ids;
        const Json* t = table(file);
        if (!t) return ids;
        for (auto& [key, row] : t->items()) {
            // The key is recorded even if the row's own "id" is missing or differs. Links to that
            // key then still resolve, and the fault is reported once, at its source.
            ids.insert(key);
            if (!rowsCarryId) continue;
            auto id = idText(jsonMember(row, "id"));
            if (!id)
                rowProblem("json/" + file, key, "row has no \"id\"");
            else if (*id != key)
                rowProblem("json/" + file, key, "row's \"id\" is " + *id + ", not its key");
        }
        return ids;
    }

    Ids rowIds(const std::string& file) {
        Ids ids;
        const Json* t = table(file);
        if (!t) return ids;
        // Works for a list and for an object of rows alike, since iteration yields the values in
        // both. Rows without a usable id are passed over silently here.
        for (auto& row : *t)
            if (auto id = idText(jsonMember(row, "id"))) ids.insert(*id);
        return ids;
    }

    // A row's field names an id of another table; checked only when that table exists.
    void link(const std::string& file, const std::string& row, const Json& fields, const std::string& field,
              const std::optional<Ids>& target, const std::string& targetFile, bool optional = false) {
        // No target set means the other table could not be loaded, so nothing can be judged. An
        // empty set is different: the table exists, and every id given is then reported.
        if (!target) return;
        const Json* v = jsonMember(fields, field);
        // Null is treated like a missing field. The optional flag excuses only these two cases; a
        // value that is present must resolve even in an optional field.
        if (!v || v->is_null()) {
            if (!optional) rowProblem("json/" + file, row, "missing field \"" + field + "\"");
            return;
        }
        // A value that cannot be an id, such as 12.5 or a list, is reported with its JSON text in
        // place of the id.
        auto id = idText(v);
        if (!id || !target->count(*id))
            rowProblem("json/" + file, row,
                       "field \"" + field + "\" names " + (id ? *id : v->dump()) + ", which is not in " + targetFile);
    }

    // Keeps "table absent" apart from "table empty", which link relies on. With keyed set, the ids
    // are the object's keys and the rows' own "id" fields are not compared with them.
    std::optional<Ids> idsIfPresent(const std::string& file, bool keyed) {
        if (!table(file)) return std::nullopt;
        return keyed ? keyedIds(file, false) : rowIds(file);
    }

    // Merges the ids of five goods tables into one set, because a drop or reward names a good
    // without saying which table holds it.
    std::optional<Ids> goodIds() {
        std::optional<Ids> all;
        for (int id : {g_enum_n_json_file_name_id::GOOD_EQUIPMENT, g_enum_n_json_file_name_id::GOOD_SCROLL,
                       g_enum_n_json_file_name_id::GOOD_FRAGMENT, g_enum_n_json_file_name_id::GOOD_SOUL,
                       g_enum_n_json_file_name_id::GOOD_SUPPLY}) {
            auto ids = idsIfPresent(std::string(getJsonFileName(id)), true);
            if (!ids) continue;
            // The set comes into being with the first table found. With none loaded the result
            // stays nullopt and goods links are skipped; with only some loaded, goods are judged
            // against those.
            if (!all) all.emplace();
            all->insert(ids->begin(), ids->end());
        }
        return all;
    }

    // Per-battle monster lists: battle id -> rows (a list, or an object of rows).
    void checkMonsterLists(const std::string& file, const std::optional<Ids>& battles, const std::string& battlesFile,
                           const std::optional<Ids>& monsters, const std::optional<Ids>& goods) {
        const Json* t = table(file);
        if (!t) return;
        for (auto& [battle, rows] : t->items()) {
            // The battle id is the key itself, not a field, so it is compared directly instead of
            // through link. Its monster rows are still checked when the battle is unknown.
            if (battles && !battles->count(battle))
                rowProblem("json/" + file, battle, "battle " + battle + " is not in " + battlesFile);
            if (!rows.is_array() && !rows.is_object()) {
                rowProblem("json/" + file, battle, "expected the battle's list of monster rows");
                continue;
            }
            for (auto& row : rows) {
                link(file, battle, row, "monster_id", monsters, "AllMonsters.json");
                // The six drop columns, prop_1 to prop_6, may each be absent or null; a filled one
                // must name a known good.
                for (int k = 1; k <= 6; ++k)
                    link(file, battle, row, "prop_" + std::to_string(k), goods, "the goods tables", true);
            }
        }
    }

    void checkLinks() {
        const std::optional<Ids> monsters = idsIfPresent("AllMonsters.json", true);
        const std::optional<Ids> goods = goodIds();
        std::optional<Ids> scenes;
        // Stays nullopt when the background file was unusable, and the scene links below then pass
        // without a message.
        if (battleScenes_) scenes = battleScenes_;

        // The campaign: a stage names its chapter, a battle its stage, a monster list its battle.
        std::optional<Ids> chapters;
        // A list gives its ids through the rows, an object through its keys. The position test
        // that follows counts up to the number of distinct ids: with 1, 2 and 4 it tries 1 to 3
        // and reports 3 as missing.
        if (table("AllChapters.json"))
            chapters =
                table("AllChapters.json")->is_array() ? rowIds("AllChapters.json") : keyedIds("AllChapters.json", true);
        // A stage names its chapter by position, so chapter ids must be the positions 1 .. n.
        if (chapters)
            for (size_t n = 1; n <= chapters->size(); ++n)
                if (!chapters->count(std::to_string(n)))
                    problem("json/AllChapters.json", "chapter ids must run 1 .. " + std::to_string(chapters->size()) +
                                                         "; " + std::to_string(n) + " is missing");
        // The table test comes first because keyedIds returns an empty set for an absent table,
        // which would make every stage link fail instead of being skipped.
        std::optional<Ids> stages;
        if (table("AllStages.json")) stages = keyedIds("AllStages.json", true);
        std::optional<Ids> battles;
        if (table("AllBattles.json")) battles = keyedIds("AllBattles.json", true);
        if (const Json* t = table("AllStages.json"))
            for (auto& [key, row] : t->items())
                link("AllStages.json", key, row, "chapter", chapters, "AllChapters.json");
        if (const Json* t = table("AllBattles.json"))
            for (auto& [key, row] : t->items()) {
                // The stage is required for a battle, while the scene on the next line may be left
                // out.
                link("AllBattles.json", key, row, "stage", stages, "AllStages.json");
                link("AllBattles.json", key, row, "scene", scenes, "battleground/battleScene.json", true);
            }
        checkMonsterLists("AllBattleMonsters.json", battles, "AllBattles.json", monsters, goods);

        // The activities: the same shape, over the activity battles.
        std::optional<Ids> activityBattles;
        if (table("ActivityLDTable.json")) activityBattles = keyedIds("ActivityLDTable.json", true);
        if (const Json* t = table("ActivityLDTable.json"))
            for (auto& [key, row] : t->items())
                link("ActivityLDTable.json", key, row, "scene", scenes, "battleground/battleScene.json", true);
        checkMonsterLists("ActivityMonsters.json", activityBattles, "ActivityLDTable.json", monsters, goods);
        if (const Json* t = table("ActivityBase.json"))
            for (const char* member : {"AMode", "Activity"}) {
                // Both lists are required. Only their being lists is tested; the entries are not
                // looked into here.
                const Json* list = jsonMember(*t, member);
                if (!list || !list->is_array())
                    problem("json/ActivityBase.json", std::string("expected a list \"") + member + "\"");
            }

        // The tutorial battle's start data: every key a campaign battle reads, its monsters known to
        // the monster table and driven by the tutorial's behaviour table.
        if (const Json* t = table("battleGuide.json")) {
            const std::string file = "battleGuide.json";
            // Unlike a campaign battle, the tutorial battle must name its scene, so the optional
            // flag is left off.
            link(file, "the battle", *t, "battle_scene", scenes, "battleground/battleScene.json");
            // Only the presence of these keys is tested, not the type or range of their values.
            for (const char* key : {"monster_normal_gold", "monster_boss_gold", "exp_award", "defaultBattle"})
                if (!jsonMember(*t, key)) problem("json/" + file, std::string("missing key \"") + key + "\"");
            const Json* list = jsonMember(*t, "monsters");
            if (!list || !list->is_array() || list->empty()) {
                problem("json/" + file, "expected a non-empty list \"monsters\"");
            } else {
                // Left as nullopt when the behaviour table is not loaded, which turns off the
                // second of the two id links in the loop.
                const std::optional<Ids> guided = idsIfPresent("guide_monster_ai.json", true);
                for (size_t i = 0; i < list->size(); ++i) {
                    const Json& m = (*list)[i];
                    // Monsters are numbered from 1 in messages, so "monster 2" is list index 1.
                    const std::string row = "monster " + std::to_string(i + 1);
                    link(file, row, m, "id", monsters, "AllMonsters.json");
                    link(file, row, m, "id", guided, "guide_monster_ai.json");
                    const Json* props = jsonMember(m, "props");
                    if (!props || !props->is_array()) {
                        rowProblem("json/" + file, row, "expected a list \"props\"");
                        continue;
                    }
                    // The drops here are bare ids in a list, not the prop_1 to prop_6 columns of
                    // the campaign rows. Each entry is therefore passed to idText directly.
                    for (const Json& good : *props)
                        if (goods && (!idText(&good) || !goods->count(*idText(&good))))
                            rowProblem("json/" + file, row, "drops " + good.dump() + ", which no goods table has");
                }
                // Called once for the whole list, after the row checks, because it needs several
                // monsters together.
                checkTutorialBlows(*list);
            }
        }

        // A dragon battle's background is its boss's scene.
        if (const Json* t = table("AllBLMonsters.json"))
            for (auto& row : *t)
                link("AllBLMonsters.json", idText(jsonMember(row, "id")).value_or("?"), row, "task_scene", scenes,
                     "battleground/battleScene.json");

        // Tables keyed by monster id: a monster's or a dragon boss's (a dragon battle runs the same enemy actor).
        Ids dragons;
        // A plain set and not an optional one: without the dragon table it is empty, and the keys
        // below must then all be found among the monsters.
        if (const Json* t = table("AllBLMonsters.json"))
            for (auto& row : *t)
                if (auto id = idText(jsonMember(row, "id"))) dragons.insert(*id);
        for (const char* file : {"monster_ai.json", "monster_sound_config.json"}) {
            const Json* t = table(file);
            // Without the monster table every ordinary monster key would look unknown, so the test
            // is skipped altogether.
            if (!t || !monsters) continue;
            for (auto& [key, v] : t->items()) {
                (void)v;
                if (!monsters->count(key) && !dragons.count(key))
                    rowProblem(std::string("json/") + file, key,
                               "monster " + key + " is not in AllMonsters.json or AllBLMonsters.json");
            }
        }

        checkAchievements(goods);
        checkDailyTasks(goods);
        checkGoldStoreTable(goods);
        checkCashCow();
        checkCampaignRoad();
    }

    // The cash cow's price rows run 1, 2, 3 ... in order (the local server offers a use a row, and the popup
    // prices the n-th use by row n), neither price nor gold below 1; the run lengths have rows for levels 0 to
    // 5, each at least 1, and the cash cow's own level 3 among them.
    void checkCashCow() {
        if (const Json* t = table("CashCowInfo.json")) {
            if (t->empty()) problem("json/CashCowInfo.json", "expected a row for every use of a day, found none");
            // Counts rows by position, not by their content. Rows with counts 1, 3, 3 give one
            // report: the second row should be 2, while the third matches.
            int expected = 1;
            for (auto& row : *t) {
                const std::string id = "use " + std::to_string(expected);
                if (initJsonField<int>(row, "count", 0) != expected)
                    rowProblem("json/CashCowInfo.json", id, "expected \"count\" " + std::to_string(expected));
                // The fallback of 0 lies below the minimum, so an absent price or amount is
                // reported by the same test as one that is too low.
                for (const char* field : {"cost_money", "receive_gold"})
                    if (initJsonField<long long>(row, field, 0) < 1)
                        rowProblem("json/CashCowInfo.json", id, std::string("expected \"") + field + "\" of at least 1");
                // Advances after a mismatch as well, so a mistyped count affects only its own row.
                // A left-out row, as in 1, 3, 4, shifts the ones behind it and each of those is
                // reported.
                ++expected;
            }
        }
        if (const Json* t = table("vip.json")) {
            std::set<int> levels;
            for (auto& row : *t) {
                // The fallback is -1 because 0 is a real level: a row without "vip_level" must not
                // pass for the row of level 0.
                const int level = initJsonField<int>(row, "vip_level", -1);
                const std::string id = "level " + std::to_string(level);
                // insert reports false in .second when the level was already there, which is how a
                // repeated row is found.
                if (!levels.insert(level).second) rowProblem("json/vip.json", id, "a second row of the level");
                if (initJsonField<int>(row, "cashcow_continuous_len", 0) < 1)
                    rowProblem("json/vip.json", id, "expected \"cashcow_continuous_len\" of at least 1");
            }
            // Only levels 0 to 5 must exist; rows for higher levels are accepted.
            for (int level = 0; level <= 5; ++level)
                if (!levels.count(level)) problem("json/vip.json", "expected a row for VIP level " + std::to_string(level));
        }
    }

    // What the chapter map, the battle list and the local server's hire list can show: a map
    // layout per chapter and a slot per stage, a price for every reset of a day, robots of real heroes.
    void checkCampaignRoad() {
        // These limits restate what the map and the reset list provide. Some messages below spell
        // out 7 and 14 as text, so a changed limit has to be changed there too.
        constexpr size_t kMapLayouts = 3;    // "ditu_1.json" .. "ditu_3.json" and their elite forms
        constexpr int kSlotsOnAMap = 7;      // "stage_icon_1" .. "stage_icon_7"
        constexpr int kResetsADay = 14;
        if (const Json* t = table("AllChapters.json"); t && t->size() > kMapLayouts)
            problem("json/AllChapters.json", std::to_string(t->size()) + " chapters, but the map has layouts for " +
                                                 std::to_string(kMapLayouts));
        if (const Json* t = table("AllStages.json")) {
            std::map<int, int> perChapter;
            for (auto& [key, row] : t->items()) {
                // Counted before the slot test, so a hidden stage also uses up one of its
                // chapter's seven places. A stage without a chapter is counted under 0.
                ++perChapter[initJsonField<int>(row, "chapter", 0)];
                if (!jsonMember(row, "sortid")) continue; // a stage without a slot is hidden on the map
                // The field is known to be present here, so the fallback of 0 stands for an
                // unusable value, and 0 lies outside the slots and is reported.
                const int slot = initJsonField<int>(row, "sortid", 0);
                if (slot < 1 || slot > kSlotsOnAMap)
                    rowProblem("json/AllStages.json", key,
                               "sortid " + std::to_string(slot) + " is no slot of the map (1 .. 7)");
            }
            for (auto [chapter, n] : perChapter)
                if (n > kSlotsOnAMap)
                    problem("json/AllStages.json", "chapter " + std::to_string(chapter) + " has " + std::to_string(n) +
                                                       " stages, more than the map's 7 slots");
        }
        if (const Json* t = table("BTElite.json")) {
            std::map<int, int> costs;
            for (auto& row : *t) {
                const int count = initJsonField<int>(row, "count", 0);
                // Three faults share one message: a count below 1 (also the result of a missing
                // one), a count above 14, and a count already seen.
                if (count < 1 || count > kResetsADay || costs.count(count)) {
                    problem("json/BTElite.json", "row " + (jsonMember(row, "count") ? jsonMember(row, "count")->dump()
                                                                                    : std::string("without count")) +
                                                     " is not one of the day's resets 1 .. 14, each once");
                    // Skipping the row keeps the price of the first row with that count from being
                    // overwritten by a repeat.
                    continue;
                }
                // The entry is stored even when the price is not positive, so such a row is
                // reported as costing nothing but not also as a missing reset.
                costs[count] = initJsonField<int>(row, "cost", 0);
                if (costs[count] <= 0) problem("json/BTElite.json", "row " + std::to_string(count) + " costs nothing");
            }
            // The second pass finds gaps. If 3 appears twice and 4 not at all, the loop above
            // reports the repeat and this one the lack of a price for 4.
            for (int k = 1; k <= kResetsADay; ++k)
                if (!costs.count(k)) problem("json/BTElite.json", "no price for reset " + std::to_string(k));
        }

        const std::string file = "server/EmployRobots.json";
        bool missing = false;
        std::optional<Json> robots = read(file, &missing);
        // The robots are optional, so a missing file is a note. Returning here also keeps the
        // later test on robots for files that read has already reported.
        if (missing) {
            report_.notes.push_back(file + ": missing; the local server offers players' heroes alone");
            return;
        }
        if (!robots) return;
        if (!robots->is_array()) {
            problem(file, "expected an array of rows");
            return;
        }
        // With no hero table loaded, only the hero id test is dropped; nick and level are still
        // checked for each robot.
        const std::optional<Ids> heroes = idsIfPresent("AllHeros.json", true);
        for (size_t i = 0; i < robots->size(); ++i) {
            const Json& row = (*robots)[i];
            const std::string name = "robot " + std::to_string(i + 1);
            if (heroes) {
                auto id = idText(jsonMember(row, "heroid"));
                if (!id || !heroes->count(*id)) rowProblem(file, name, "\"heroid\" names no hero of AllHeros.json");
            }
            if (initJsonField<std::string>(row, "nick", "").empty()) rowProblem(file, name, "missing \"nick\"");
            // A robot without a level falls back to 0 and is reported here as well.
            if (initJsonField<int>(row, "level", 0) < 1) rowProblem(file, name, "\"level\" below 1");
        }
    }

    // Achievements: the columns the store reads, a kind it knows, and reward goods that resolve with a quantity.
    void checkAchievements(const std::optional<Ids>& goods) {
        const Json* t = table("achievement_info.json");
        if (!t) return;
        const std::string file = "json/achievement_info.json";
        for (auto& row : *t) {
            // The "?" only labels messages for a row without a usable id; the field loop below
            // reports an absent or null id itself.
            std::string id = idText(jsonMember(row, "id")).value_or("?");
            for (const char* field : {"id", "type", "name", "desc", "icon"}) {
                const Json* v = jsonMember(row, field);
                if (!v || v->is_null()) rowProblem(file, id, std::string("missing field \"") + field + "\"");
            }
            const int type = initJsonField<int>(row, "type", 0);
            // The presence test keeps a row without "type" from being reported twice, once as a
            // missing field and once as an unknown kind 0.
            if (jsonMember(row, "type") && !enumHasValue(g_enum_n_achievement_type::kValues, type))
                rowProblem(file, id, "type " + std::to_string(type) + " is no achievement kind");
            for (int k = 1; k <= 3; ++k) {
                const std::string column = "prop_id_" + std::to_string(k);
                // The good is optional, as an achievement may fill fewer than three reward
                // columns.
                link("achievement_info.json", id, row, column, goods, "the goods tables", true);
                const Json* good = jsonMember(row, column);
                // A quantity is asked for only where a good is named. "prop_id_2" goes with
                // "prop_num_2", and a missing quantity falls back to 0 and is reported.
                if (good && !good->is_null() && initJsonField<long long>(row, "prop_num_" + std::to_string(k), 0) < 1)
                    rowProblem(file, id, column + " names a good without a quantity");
            }
        }
    }

    // The local server's daily tasks: kinds, meal windows, reward goods, and chain links to rows that exist.
    void checkDailyTasks(const std::optional<Ids>& goods) {
        const std::string file = "server/DailyTaskTable.json";
        bool missing = false;
        std::optional<Json> t = read(file, &missing);
        if (missing) {
            report_.notes.push_back(file + ": missing; the local server sends no daily tasks");
            return;
        }
        if (!t) return;
        if (!t->is_array()) {
            problem(file, "expected an array of rows");
            return;
        }
        // The ids are collected in a pass of their own, because a task may link to a row that
        // comes later in the list.
        Ids ids;
        for (auto& row : *t)
            if (auto id = idText(jsonMember(row, "id"))) ids.insert(*id);
        for (auto& row : *t) {
            const std::string id = idText(jsonMember(row, "id")).value_or("?");
            if (id == "?") rowProblem(file, id, "row has no \"id\"");
            const int type = initJsonField<int>(row, "type", 0);
            // A missing kind falls back to 0, which is not among the values 1 to 9, so it is
            // reported here too.
            if (!enumHasValue(g_enum_n_task_type::kValues, type))
                rowProblem(file, id, "type " + std::to_string(type) + " is no task kind");
            const Json* window = jsonMember(row, "window");
            // A window is exactly two integers. The order of the hours and their range are not
            // examined.
            const bool hasWindow = window && window->is_array() && window->size() == 2 &&
                                   (*window)[0].is_number_integer() && (*window)[1].is_number_integer();
            // Only a meal must have a window; for other kinds its absence or shape goes
            // unreported.
            if (type == g_enum_n_task_type::FOOD && !hasWindow)
                rowProblem(file, id, "a meal needs its \"window\": [start hour, end hour]");
            // 0 ends a chain and needs no row. Other values are compared as text, so 7 looks for
            // the id "7". A row that links to itself passes, since only existence is tested.
            const long long next = initJsonField<long long>(row, "nextStepId", 0);
            if (next != 0 && !ids.count(std::to_string(next)))
                rowProblem(file, id, "nextStepId " + std::to_string(next) + " names no row");
            const Json* reward = jsonMember(row, "reward");
            const Json* props = reward ? jsonMember(*reward, "prop") : nullptr;
            // Ends the work on this row when there are no reward goods or no goods tables to
            // compare with. A check added below this line would be skipped for those rows too.
            if (!props || !goods) continue;
            if (!props->is_array()) {
                rowProblem(file, id, "reward.prop: expected a list of {id, num}");
                continue;
            }
            for (auto& prop : *props) {
                auto good = idText(jsonMember(prop, "id"));
                if (!good || !goods->count(*good))
                    rowProblem(file, id,
                               "reward.prop names " + good.value_or("nothing") + ", which is not in the goods tables");
                // Matters because RewardBundle::fromTaskReward reads a missing "num" as 0 and
                // would still add the good, with nothing in it.
                if (initJsonField<long long>(prop, "num", 0) < 1)
                    rowProblem(file, id, "reward.prop " + good.value_or("?") + " has no quantity");
            }
        }
    }

    // The local server's gold-store offers: goods of the tables with a quantity and a price, no two of one good
    // and currency (a purchase names only those two), enough of them for the longest list, and restock hours.
    void checkGoldStoreTable(const std::optional<Ids>& goods) {
        const std::string file = "server/GoldStoreTable.json";
        bool missing = false;
        std::optional<Json> t = read(file, &missing);
        if (missing) {
            report_.notes.push_back(file + ": missing; the local server's gold store offers nothing");
            return;
        }
        if (!t) return;
        const Json* offers = jsonMember(*t, "offers");
        if (!offers || !offers->is_array()) {
            problem(file, "expected an object with a list \"offers\"");
            return;
        }
        // Key of an offer: the good's id, and whether its money_type is 1.
        std::set<std::pair<std::string, bool>> pairs;
        for (size_t i = 0; i < offers->size(); ++i) {
            const Json& o = (*offers)[i];
            const std::string row = "offer " + std::to_string(i + 1);
            const auto good = idText(jsonMember(o, "prop_id"));
            // Without goods tables only an offer that has no usable id is reported, and "nothing"
            // stands in for it in the message.
            if (!good || (goods && !goods->count(*good)))
                rowProblem(file, row, "prop_id " + good.value_or("nothing") + " is not in the goods tables");
            if (initJsonField<long long>(o, "nums", 0) < 1) rowProblem(file, row, "has no quantity");
            // The fallback is -1 so that an absent price is reported while a price of 0 is
            // accepted.
            if (initJsonField<long long>(o, "price", -1) < 0) rowProblem(file, row, "has no price");
            if (initJsonField<long long>(o, "weight", 0) < 1) rowProblem(file, row, "has no weight");
            // Every money_type other than 1 counts as the same currency, so 0 and 2 for one good
            // are a repeat. The pair is stored by this very test, so the first offer passes and
            // later ones are reported.
            if (good && !pairs.insert({*good, initJsonField<int>(o, "money_type", 0) == 1}).second)
                rowProblem(file, row, "repeats good " + *good + " in the same currency");
        }
        const Json* size = jsonMember(*t, "listSize");
        // A "listSize" that is not a list of two gives 0 for both bounds, which fails the test
        // below instead of needing a message of its own.
        const long long most = size && size->is_array() && size->size() == 2 ? initJsonData<long long>((*size)[1], 0) : 0;
        const long long fewest = size && size->is_array() && size->size() == 2 ? initJsonData<long long>((*size)[0], 0) : 0;
        // [4, 6] passes and [6, 4] does not. The longest list is then measured against distinct
        // pairs, not rows: six offers with one repeat make five pairs, too few for a list of 6.
        if (fewest < 1 || most < fewest) problem(file, "expected \"listSize\": [fewest, most] offers of a list");
        else if (static_cast<long long>(pairs.size()) < most)
            problem(file, "has " + std::to_string(pairs.size()) + " offers, fewer than a list of " + std::to_string(most));
        const Json* hours = jsonMember(*t, "restockHours");
        bool hoursOk = hours && hours->is_array() && !hours->empty();
        // The integer test stands before the reads in the chain, so get is not called on text.
        // Hours 0 and 23 pass, 24 does not, and one bad hour fails the list.
        if (hoursOk)
            for (const Json& h : *hours)
                hoursOk = hoursOk && h.is_number_integer() && h.get<long long>() >= 0 && h.get<long long>() < 24;
        if (!hoursOk) problem(file, "expected \"restockHours\": a list of hours 0..23");
    }

    // The files read here are required, so a missing one is a problem and not a note. In each else
    // branch the missing flag is tested because read has already reported a file that is there but
    // not valid JSON.
    void checkFixedFiles() {
        // One flag serves all three files, since read clears it at the start of each call.
        bool missing = false;
        // Enemy effects: per element, the armature file and name of its block and its hit sparks.
        const std::string eftFile = "json/enemydefandhureft.json";
        if (auto eft = read(eftFile, &missing)) {
            for (const char* kind : {"effectsDefense", "effectsHurt"}) {
                const Json* byElement = jsonMember(*eft, kind);
                if (!byElement || !byElement->is_object()) {
                    problem(eftFile, std::string("expected an object \"") + kind + "\"");
                    continue;
                }
                // Elements are numbered 1 to 6, and their names from elementNameOf are the keys of
                // both effect objects.
                for (int e = 1; e <= 6; ++e) {
                    const std::string element(elementNameOf(e));
                    // An element without an entry leaves this null, and each of the two fields is
                    // then reported as missing.
                    const Json* entry = jsonMember(*byElement, element);
                    for (const char* field : {"effectArmatureFile", "effectArmatureName"})
                        if (!entry || initJsonField(*entry, field, "").empty())
                            problem(eftFile, std::string(kind) + "." + element + ": missing \"" + field + "\"");
                }
            }
        } else if (missing) {
            problem(eftFile, "missing");
        }

        // Battle backgrounds: each scene has its four layers.
        const std::string sceneFile = "battleground/battleScene.json";
        if (auto scenes = read(sceneFile, &missing)) {
            if (!scenes->is_object()) {
                problem(sceneFile, "expected an object keyed by scene name");
            } else {
                // Created only once the file has proved to be an object. A usable file with no
                // scenes gives an empty set, and scene links are then reported instead of skipped.
                battleScenes_.emplace();
                for (auto& [name, entry] : scenes->items()) {
                    // The name is recorded before the layers are checked, so a battle that uses a
                    // scene with a faulty layer is not reported as naming an unknown scene.
                    battleScenes_->insert(name);
                    for (const char* layer : {"far", "middle", "near", "fg"}) {
                        const Json* l = jsonMember(entry, layer);
                        if (!l || !l->is_object()) {
                            rowProblem(sceneFile, name, std::string("missing layer \"") + layer + "\"");
                            continue;
                        }
                        // A layer must exist as an object but may go without a file; only a "file"
                        // that is not text is reported.
                        const Json* f = jsonMember(*l, "file");
                        if (f && !f->is_string())
                            rowProblem(sceneFile, name, std::string(layer) + ".file: expected a file name");
                    }
                    // Music is optional too, and its name is checked for type only, not against a
                    // list of sounds.
                    const Json* music = jsonMember(entry, "music");
                    if (music && !music->is_string()) rowProblem(sceneFile, name, "music: expected a sound name");
                }
            }
        } else if (missing) {
            problem(sceneFile, "missing");
        }

        // Battle tunables.
        const std::string configFile = "data_config.json";
        if (auto cfg = read(configFile, &missing)) {
            const Json* battle = jsonMember(*cfg, "battleConfig");
            // Each step down passes null on if the level above is absent, so a missing
            // "battleConfig" and a missing "middle" end in the same message.
            const Json* breaks = battle ? jsonMember(*battle, "attackBreakTimes") : nullptr;
            if (!breaks || !breaks->is_object() || !jsonMember(*breaks, "middle") ||
                !jsonMember(*breaks, "middle")->is_number())
                problem(configFile, "battleConfig.attackBreakTimes needs a number \"middle\"");
            const Json* scene = jsonMember(*cfg, "battleScene");
            for (const char* key : {"riposteActionSlowMagnification", "winActionSlowMagnification"}) {
                // The two slow-motion factors need only be numbers; no range is imposed on them.
                const Json* v = scene ? jsonMember(*scene, key) : nullptr;
                if (!v || !v->is_number())
                    problem(configFile, std::string("battleScene needs a number \"") + key + "\"");
            }
        } else if (missing) {
            problem(configFile, "missing");
        }
    }

    // The resource root. Paths in messages are relative to it.
    fs::path res_;
    ConfigCheckReport report_;
    // Usable tables only, keyed by bare file name such as "vip.json". Files read directly by
    // single checks, like those under server/, are not put here.
    std::map<std::string, Json> tables_;
    // Bare names of files that were tried and found missing, invalid or of the wrong shape.
    std::set<std::string> absent_;
    // Names of the battle backgrounds; nullopt until checkFixedFiles has read a usable file.
    std::optional<Ids> battleScenes_;
};

} // namespace

// Builds a new Checker for each call, so nothing carries over between checks. The directory given
// is the one that holds json/, server/ and battleground/.
ConfigCheckReport checkConfigTables(const std::string& resDir) {
    return Checker(resDir).run();
}
