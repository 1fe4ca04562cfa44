/*
 * Reads the level, campaign, activity, price and sign-in tables and turns each broken rule into
 * one line of text. The entry at the bottom gathers the known good, monster and hero ids, then
 * runs one checker per group of tables, all appending to the same list. A checker wraps a row in a
 * Row, whose readers report a missing, null or mistyped column themselves, so the checker only
 * adds rules on values and links. The campaign check must run before the activity check, which
 * needs its battle ids. A member that is no row is reported and skipped, and the rest of its table
 * is still checked.
 */
#include "data/PlayerDataCheck.h"

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <set>
#include <string_view>

#include "GameGlobal.h"
#include "JsonConfig.h"
#include "base/BaseDataActivities.h"
#include "util/ValueFunctions.h"

namespace {
namespace T = g_enum_n_json_file_name_id;

using Lines = std::vector<std::string>;

// Makes an owned string of the table's file name, so callers can build messages from it with +.
std::string fileOf(int table) {
    return std::string(getJsonFileName(table));
}

// A row under check: every report names the file and the row.
struct Row {
    // lines and row are references, so a Row must not outlive the list or the table row it was
    // built from; the checkers make a short-lived one per row.
    Lines& lines;
    std::string file;
    const Json& row;
    // Names the row in reports: an id such as 12 in keyed tables, a position such as "level 3" or
    // "day 5" in lists.
    std::string id;

    // Can be const although it appends, because the list is held by reference; the readers below
    // can thus report and stay const too.
    void problem(const std::string& what) const { lines.push_back(file + " " + id + ": " + what); }
    // Null stands for a missing field and for a null one, and either has been reported by then.
    // Callers just stop on null, as a report of their own would double the line.
    const Json* required(std::string_view key) const {
        const Json* v = jsonMember(row, key);
        if (!v)
            problem("missing field \"" + std::string(key) + "\"");
        else if (v->is_null())
            problem("field \"" + std::string(key) + "\" is null");
        return v && !v->is_null() ? v : nullptr;
    }
    // A whole number, not below min when one is given.
    std::optional<long long> integer(std::string_view key, std::optional<long long> min = std::nullopt) const {
        const Json* v = required(key);
        if (!v) return std::nullopt;
        // A value written as 3.0 is stored as floating point and fails here, though it equals a
        // whole number.
        if (!v->is_number_integer()) {
            problem("field \"" + std::string(key) + "\" is not a whole number");
            return std::nullopt;
        }
        const long long n = v->get<long long>();
        // A value below min is reported but still returned, so the caller's own rules run on it
        // too: with min 1, a 0 gives a line and comes back as 0. Only a missing, null or non-whole
        // value comes back empty.
        if (min && n < *min) problem("field \"" + std::string(key) + "\" is below " + std::to_string(*min));
        return n;
    }
    std::optional<std::string> text(std::string_view key) const {
        const Json* v = required(key);
        if (!v) return std::nullopt;
        if (!v->is_string()) {
            problem("field \"" + std::string(key) + "\" is not a text");
            return std::nullopt;
        }
        return v->get<std::string>();
    }
};

// The rows of an object table keyed by id; reports a member that is no row or is keyed other than its id.
std::map<long long, const Json*> keyedRows(Lines& lines, const std::string& file, const Json& table) {
    // Holds pointers into table, not copies, so the caller must keep the table in a variable that
    // outlives this map. The map also sorts the rows by number, which the order checks of the
    // campaign rely on.
    std::map<long long, const Json*> out;
    if (!table.is_object()) {
        lines.push_back(file + ": is not an object of rows keyed by id");
        return out;
    }
    for (auto& [key, row] : table.items()) {
        Row r{lines, file, row, key};
        if (!row.is_object()) {
            r.problem("is not a row");
            continue;
        }
        auto id = r.integer("id");
        if (!id) continue;
        // Compares texts, so key "07" with id 7 is reported although the numbers agree. The row is
        // kept all the same, under its id and not its key, so that links to it still resolve.
        if (std::to_string(*id) != key) r.problem("is keyed \"" + key + "\" but its id is " + std::to_string(*id));
        out[*id] = &row;
    }
    return out;
}

// The ids of an object table, from its keys.
std::set<long long> idsOf(const Json& table) {
    std::set<long long> out;
    // Anything but an object gives an empty set without a report, so each id looked up in it later
    // counts as unknown.
    if (!table.is_object()) return out;
    for (auto& [key, row] : table.items()) {
        (void)row;
        // stoll throws on a key that does not start with a number or is too large for long long.
        // Such a key is dropped in silence, since this function only answers which ids exist.
        try {
            size_t used = 0;
            const long long id = std::stoll(key, &used);
            // stoll stops at the first character it cannot read: for "12a" it returns 12 with used
            // 2 against a size of 3, so the key is refused instead of passing as 12.
            if (used == key.size()) out.insert(id);
        } catch (...) {
        }
    }
    return out;
}

// The order has no meaning here, since knownIds pours the tables into one set.
constexpr int kGoodsTables[] = {T::GOOD_EQUIPMENT, T::GOOD_SCROLL, T::GOOD_FRAGMENT, T::GOOD_SOUL, T::GOOD_SUPPLY};

struct Known {
    // goods joins the ids of all goods tables, so a lookup tells that a good exists but not of
    // which kind it is.
    std::set<long long> goods, monsters, heroes;
};

Known knownIds() {
    Known k;
    for (int table : kGoodsTables) {
        auto ids = idsOf(getJsonData(table));
        k.goods.insert(ids.begin(), ids.end());
    }
    k.monsters = idsOf(getJsonData(T::ALL_MONSTERS));
    k.heroes = idsOf(getJsonData(T::ALL_HEROS));
    return k;
}

// ---------------------------------------------------------------- player levels

void checkLevelTable(Lines& lines) {
    const std::string file = fileOf(T::USER_LEVLE);
    const std::vector<Json> rows = getJsonArrayData(T::USER_LEVLE);
    // Rows are addressed by position, so the count must match exactly. A row missing in the middle
    // also shifts the later ones, which then fail the comparison of their level field below.
    if (rows.size() != size_t(g_n_user_max_level))
        lines.push_back(file + ": has " + std::to_string(rows.size()) + " rows, not one per level up to " +
                        std::to_string(g_n_user_max_level));
    std::set<std::string> named;
    // Starts at 0 so that the first level's cap passes the comparison with the level before.
    long long lastHeroCap = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        const long long level = static_cast<long long>(i) + 1;
        Row r{lines, file, rows[i], "level " + std::to_string(level)};
        if (!rows[i].is_object()) {
            r.problem("is not a row");
            continue;
        }
        if (auto l = r.integer("level"); l && *l != level) r.problem("field \"level\" is " + std::to_string(*l));
        // The walk up the table stops at a row that costs nothing only at the top.
        r.integer("exp", level < g_n_user_max_level ? 1 : 0);
        if (auto cap = r.integer("stamina_limit", 1); cap && *cap > g_n_user_stamina_max)
            r.problem("field \"stamina_limit\" is above " + std::to_string(g_n_user_stamina_max));
        if (auto cap = r.integer("hero_level_limit", 1)) {
            if (*cap > g_n_user_max_level) r.problem("field \"hero_level_limit\" is above the highest hero level");
            if (*cap < lastHeroCap) r.problem("field \"hero_level_limit\" falls below the level before's");
            // Moves on even after a fall, so a level is measured against the last cap that could
            // be read: caps 10, 8, 9 give one line, for the 8.
            lastHeroCap = *cap;
        }
        r.integer("stamina_award", 0);
        // Both columns of a pair must be texts, but only the second one is gathered for the search
        // after the loop.
        for (auto [label, name] : {std::pair{"desc_1", "desc_2"}, {"desca_2", "descf_2"}, {"desca_3", "descf_3"}}) {
            r.text(label);
            if (auto n = r.text(name)) named.insert(*n);
        }
    }
    // Compares whole texts, so a name here must match the table's column character for character.
    // One level naming it is enough.
    for (const char* feature : {"驻守", "黄沙百战", "Velmora列传"})
        if (!named.count(feature)) lines.push_back(file + ": no level opens \"" + feature + "\"");
}

// ---------------------------------------------------------------- monster lists

// The per-battle monster lists of the campaign or the activities: each key a
// battle, each row that battle's, the monster and the goods known, a boss, and
// as many rows as the battle has rounds.
void checkMonsterLists(Lines& lines, int table, const std::map<long long, const Json*>& battles, int battlesTable,
                       const Known& known) {
    const std::string file = fileOf(table);
    const Json lists = getJsonData(table);
    std::set<long long> listed;
    if (!lists.is_object()) lines.push_back(file + ": is not an object of lists keyed by battle id");
    for (auto& [key, list] : lists.items()) {
        Row owner{lines, file, list, "battle " + key};
        auto battle = battles.end();
        // Wraps the key in a one-member object to reuse the parsing of idsOf, which yields one id
        // or none. Key "101" looks up battle 101; key "12a" yields nothing, so battle stays at the
        // end and the list is reported as naming an unknown battle.
        for (const long long id : idsOf(Json{{key, nullptr}}))
            battle = battles.find(id);
        if (battle == battles.end()) {
            owner.problem("names a battle that " + fileOf(battlesTable) + " does not hold");
            continue;
        }
        // Marked before the list itself is tested, so a battle with an empty or malformed list
        // gets that report and not also the one about having no monsters.
        listed.insert(battle->first);
        if (!list.is_array() || list.empty()) {
            owner.problem("is not a list of monster rows");
            continue;
        }
        int bosses = 0;
        for (size_t i = 0; i < list.size(); ++i) {
            Row r{lines, file, list[i], "battle " + key + " row " + std::to_string(i + 1)};
            if (!list[i].is_object()) {
                r.problem("is not a row");
                continue;
            }
            if (auto b = r.integer("battle"); b && *b != battle->first)
                r.problem("field \"battle\" is " + std::to_string(*b));
            if (auto m = r.integer("monster_id"); m && !known.monsters.count(*m))
                r.problem("field \"monster_id\" names monster " + std::to_string(*m) + ", which " +
                          fileOf(T::ALL_MONSTERS) + " does not hold");
            if (auto boss = r.integer("is_boss")) {
                if (*boss != 0 && *boss != 1) r.problem("field \"is_boss\" is neither 0 nor 1");
                // One boss row is enough and more are allowed; a value other than 0 or 1 is
                // reported and not counted.
                bosses += *boss == 1;
            }
            for (int p = 1; p <= 6; ++p) {
                const std::string col = "prop_" + std::to_string(p);
                const Json* good = jsonMember(list[i], col);
                // A drop column may be left empty. One that is filled must be a whole number and
                // name a row of some goods table.
                if (isNil(good)) continue;
                if (!good->is_number_integer())
                    r.problem("field \"" + col + "\" is not a good id");
                else if (!known.goods.count(good->get<long long>()))
                    r.problem("field \"" + col + "\" names good " + std::to_string(good->get<long long>()) +
                              ", which no goods table holds");
            }
        }
        if (bosses == 0) owner.problem("has no boss row");
        // The fallback -1 equals no list size, so a battle without round_num is reported here too.
        // With round_num 3 and two monster rows the line shows 3 against 2.
        const long long rounds = initJsonField<long long>(*battle->second, "round_num", -1);
        if (rounds != (long long)list.size())
            owner.problem("rounds in " + fileOf(battlesTable) + ": " + std::to_string(rounds) +
                          ", monster rows: " + std::to_string(list.size()));
    }
    // The loop above starts from the lists and cannot see a battle that has none, so the battles
    // are walked as well.
    for (auto& [id, row] : battles)
        if (!listed.count(id))
            lines.push_back(fileOf(battlesTable) + " " + std::to_string(id) + ": has no monsters in " + file);
}

// The columns a battle card, the team confirmation and the battle read of a battle row.
void checkBattleColumns(const Row& r) {
    // The results are dropped on purpose: the readers report by themselves, and these columns have
    // no further rule.
    r.text("name");
    r.text("info");
    r.text("scene");
    r.integer("stamina", 0);
    r.integer("lose_stamina", 0);
    r.integer("round_num", 1);
    r.integer("normal_gold_bonus", 0);
    r.integer("boss_gold_bonus", 0);
    r.integer("exp_award", 0);
}

// ---------------------------------------------------------------- campaign

// The campaign's battle ids.
std::set<long long> checkCampaign(Lines& lines, const Known& known) {
    // These copies stay until the function returns, because chapters, stages and battles below
    // point into them.
    const Json chapterTable = getJsonData(T::LEVLE_CHAPTERS);
    const Json stageTable = getJsonData(T::LEVLE_STAGES);
    const Json battleTable = getJsonData(T::LEVLE_BATTLES);
    const auto chapters = keyedRows(lines, fileOf(T::LEVLE_CHAPTERS), chapterTable);
    const auto stages = keyedRows(lines, fileOf(T::LEVLE_STAGES), stageTable);
    const auto battles = keyedRows(lines, fileOf(T::LEVLE_BATTLES), battleTable);

    // Chapters are addressed by position: their ids must be 1, 2, 3, ...
    long long position = 0;
    for (auto& [id, row] : chapters) {
        Row r{lines, fileOf(T::LEVLE_CHAPTERS), *row, std::to_string(id)};
        // The map runs in id order, so ids 1, 2, 4 fail at position 3. Later ids stay shifted and
        // are reported too: a following 5 stands at position 4.
        if (id != ++position) r.problem("the chapter at position " + std::to_string(position) + " has another id");
        r.text("name");
    }
    if (chapters.empty()) lines.push_back(fileOf(T::LEVLE_CHAPTERS) + ": holds no chapter");

    std::map<long long, std::vector<long long>> stagesOfChapter; // ascending ids
    for (auto& [id, row] : stages) {
        Row r{lines, fileOf(T::LEVLE_STAGES), *row, std::to_string(id)};
        r.text("name");
        r.text("icon");
        r.integer("sortid", 1);
        // A stage with an unknown chapter gets its report here and stays out of the order checks
        // below, which go chapter by chapter.
        if (auto c = r.integer("chapter")) {
            if (!chapters.count(*c))
                r.problem("field \"chapter\" names chapter " + std::to_string(*c) + ", which " +
                          fileOf(T::LEVLE_CHAPTERS) + " does not hold");
            else
                stagesOfChapter[*c].push_back(id);
        }
    }
    long long lastOfPrevious = 0;
    for (auto& [chapter, ids] : stagesOfChapter) {
        // The ids ascend, so a stage's place is its rank by id: stages 4, 5, 6 of one chapter need
        // sortid 1, 2, 3. The fallback 0 is no place, so a missing sortid fails too.
        for (size_t i = 0; i < ids.size(); ++i)
            if (initJsonField<long long>(*stages.at(ids[i]), "sortid", 0) != (long long)i + 1)
                lines.push_back(fileOf(T::LEVLE_STAGES) + " " + std::to_string(ids[i]) +
                                ": field \"sortid\" is not its place in the chapter");
        // The id ranges of successive chapters must not overlap: if one ends with stage 9 and the
        // next begins with stage 8, stage 8 is reported.
        if (ids.front() < lastOfPrevious)
            lines.push_back(fileOf(T::LEVLE_STAGES) + " " + std::to_string(ids.front()) +
                            ": the stage ids of chapter " + std::to_string(chapter) +
                            " do not follow the chapter before's");
        lastOfPrevious = ids.back();
    }

    // Battles per stage and difficulty, ascending ids.
    std::map<long long, std::array<std::vector<long long>, 2>> ofStage;
    for (auto& [id, row] : battles) {
        Row r{lines, fileOf(T::LEVLE_BATTLES), *row, std::to_string(id)};
        checkBattleColumns(r);
        r.integer("sortid", 1);
        // Chooses the battle's list in ofStage: 0 goes to slot 0, normal, and anything else to
        // slot 1, elite. A battle with an unknown stage or an unreadable is_extra joins neither
        // list and skips the order checks.
        auto extra = r.integer("is_extra");
        if (extra && *extra != 0 && *extra != 1) r.problem("field \"is_extra\" is neither 0 nor 1");
        auto stage = r.integer("stage");
        if (stage && !stages.count(*stage))
            r.problem("field \"stage\" names stage " + std::to_string(*stage) + ", which " + fileOf(T::LEVLE_STAGES) +
                      " does not hold");
        else if (stage && extra)
            ofStage[*stage][*extra != 0].push_back(id);
    }
    // Progress compares ids: within a difficulty ascending ids follow the stages, and a
    // stage's elite battles lie after its normal ones and before the next stage's, so
    // that they open once the stage's normal battles are cleared.
    const std::string bfile = fileOf(T::LEVLE_BATTLES);
    // One mark per difficulty, because normal and elite ids interleave and can only be put in
    // order separately. lastBattleOf is compared, while lastStageOf just names the stage in the
    // report.
    std::array<long long, 2> lastStageOf{0, 0};
    std::array<long long, 2> lastBattleOf{0, 0};
    for (auto it = ofStage.begin(); it != ofStage.end(); ++it) {
        const auto& [stageId, lists] = *it;
        // A stage has an entry only once a battle was filed under it, so an empty normal list here
        // means that its battles are all elite.
        if (lists[0].empty())
            lines.push_back(fileOf(T::LEVLE_STAGES) + " " + std::to_string(stageId) + ": has no normal battle");
        for (int e = 0; e < 2; ++e) {
            for (size_t i = 0; i < lists[e].size(); ++i) {
                const long long id = lists[e][i];
                if (initJsonField<long long>(*battles.at(id), "sortid", 0) != (long long)i + 1)
                    lines.push_back(bfile + " " + std::to_string(id) +
                                    ": field \"sortid\" is not its place in the stage");
                // The marks move only after a whole list is done, so this compares with the last
                // earlier stage that had battles of this difficulty: if it ended with battle 12, a
                // battle 11 here is reported.
                if (id < lastBattleOf[size_t(e)])
                    lines.push_back(bfile + " " + std::to_string(id) + ": comes before a battle of stage " +
                                    std::to_string(lastStageOf[size_t(e)]) + " in the order of play");
            }
            if (!lists[e].empty()) {
                lastBattleOf[size_t(e)] = lists[e].back();
                lastStageOf[size_t(e)] = stageId;
            }
        }
        auto next = std::next(it);
        // Passes over stages without normal battles, as front() needs at least one element, and so
        // finds the next normal battle in the order of play.
        while (next != ofStage.end() && next->second[0].empty())
            ++next;
        for (long long elite : lists[1]) {
            // With normal battles 1 to 3 here and the next stage's starting at 6, elites 4 and 5
            // pass and 7 fails. A side without a battle to compare with sets no limit, so the last
            // stage has no upper bound.
            const bool afterOwn = lists[0].empty() || elite > lists[0].back();
            const bool beforeNext = next == ofStage.end() || elite < next->second[0].front();
            if (!afterOwn || !beforeNext)
                lines.push_back(
                    bfile + " " + std::to_string(elite) +
                    ": an elite battle's id must lie after its stage's normal battles and before the next stage's");
        }
    }

    checkMonsterLists(lines, T::BATTLE_MONSTERS, battles, T::LEVLE_BATTLES, known);
    // Copies the ids out, because the pointers in battles end with this function's tables.
    std::set<long long> ids;
    for (auto& entry : battles)
        ids.insert(entry.first);
    return ids;
}

// ---------------------------------------------------------------- activities

void checkActivities(Lines& lines, const Known& known, const std::set<long long>& campaignBattles) {
    const std::string bfile = fileOf(T::BASE_ACTIVITIES);
    const Json base = getJsonData(T::BASE_ACTIVITIES);
    std::set<long long> modes;
    std::map<long long, long long> modeOfActivity;
    // "AMode" must come first: it fills modes, against which the second pass tests the mode of an
    // activity. In the other order an activity's mode would always look unknown.
    for (const char* key : {"AMode", "Activity"}) {
        const Json* list = jsonMember(base, key);
        if (!list || !list->is_array()) {
            lines.push_back(bfile + ": \"" + key + "\" is not a list");
            continue;
        }
        for (size_t i = 0; i < list->size(); ++i) {
            const Json& row = (*list)[i];
            Row r{lines, bfile, row, std::string(key) + " " + std::to_string(i + 1)};
            if (!row.is_object()) {
                r.problem("is not a row");
                continue;
            }
            auto id = r.integer("id");
            r.text("name");
            // The string_view makes this compare characters instead of pointers. A mode row ends
            // here, as the columns below belong to activities.
            if (std::string_view(key) == "AMode") {
                if (id) modes.insert(*id);
                continue;
            }
            r.text("icon");
            r.integer("limit", 1);
            auto mode = r.integer("mode");
            if (mode && !modes.count(*mode))
                r.problem("field \"mode\" names mode " + std::to_string(*mode) + ", which \"AMode\" does not hold");
            // Kept even when the mode is unknown, so that a battle of this activity is not
            // reported for the same fault.
            if (id && mode) modeOfActivity[*id] = *mode;
            // The column must exist, but null is accepted; any other value must be a whole number
            // from 1 to 4.
            const Json* camp = jsonMember(row, "countries");
            if (!camp)
                r.problem("missing field \"countries\"");
            else if (!camp->is_null() &&
                     (!camp->is_number_integer() || camp->get<long long>() < 1 || camp->get<long long>() > 4))
                r.problem("field \"countries\" is no camp 1..4");
            const Json* week = r.required("week");
            // Also false when week is missing, which required has reported, so the final test asks
            // for week first. An empty list fails, and so does one bad day among good ones, as in
            // 1, 3, 8.
            bool weekOk = week && week->is_array() && !week->empty();
            if (weekOk)
                for (const Json& d : *week)
                    weekOk = weekOk && d.is_number_integer() && d.get<long long>() >= 1 && d.get<long long>() <= 7;
            if (week && !weekOk) r.problem("field \"week\" is not a list of weekdays 1..7");
        }
    }
    namespace F = g_battle_activities_forbiddenarea_id;
    namespace B = g_battle_activities_biographies_id;
    using Expected = std::pair<long long, long long>;
    // The code names these activities by constants, so the table must hold each of them under the
    // mode paired with it here.
    for (auto [id, mode] : {Expected{F::TOMBS, g_battle_mode::FORBIDDENAREA},
                            {F::DEVIL, g_battle_mode::FORBIDDENAREA},
                            {B::SHU, g_battle_mode::BIOGRAPHIES},
                            {B::WEI, g_battle_mode::BIOGRAPHIES},
                            {B::WU, g_battle_mode::BIOGRAPHIES},
                            {B::QU, g_battle_mode::BIOGRAPHIES}}) {
        auto it = modeOfActivity.find(id);
        if (it == modeOfActivity.end())
            lines.push_back(bfile + ": has no activity " + std::to_string(id));
        else if (it->second != mode)
            lines.push_back(bfile + ": activity " + std::to_string(id) + " is not of mode " + std::to_string(mode));
    }

    const std::string lfile = fileOf(T::DETAILED_ACTIVITIES);
    const Json ldTable = getJsonData(T::DETAILED_ACTIVITIES);
    const auto battles = keyedRows(lines, lfile, ldTable);
    std::set<long long> withBattles;
    for (auto& [id, row] : battles) {
        Row r{lines, lfile, *row, std::to_string(id)};
        checkBattleColumns(r);
        if (auto lv = r.integer("player_lv", 1); lv && *lv > g_n_user_max_level)
            r.problem("field \"player_lv\" is above the highest player level");
        if (auto a = r.integer("activity_id")) {
            if (!modeOfActivity.count(*a))
                r.problem("field \"activity_id\" names activity " + std::to_string(*a) + ", which " + bfile +
                          " does not hold");
            withBattles.insert(*a);
        }
        // An id found in both battle tables is reported on the activity's side only.
        if (campaignBattles.count(id)) r.problem("the id is also a campaign battle's");
    }
    for (auto& entry : modeOfActivity)
        if (!withBattles.count(entry.first))
            lines.push_back(bfile + ": activity " + std::to_string(entry.first) + " has no battle in " + lfile);
    checkMonsterLists(lines, T::ACTIVITIES_MONSTER, battles, T::DETAILED_ACTIVITIES, known);
}

// ---------------------------------------------------------------- prices and the sign-in calendar

void checkPrices(Lines& lines) {
    const std::string rfile = fileOf(T::ALL_RESURE);
    const Json resure = getJsonData(T::ALL_RESURE);
    const auto revives = keyedRows(lines, rfile, resure);
    // Row n prices the n-th revive, the tenth every later one.
    if (revives.size() < 10)
        lines.push_back(rfile + ": has " + std::to_string(revives.size()) + " rows, fewer than 10");
    for (auto& [id, row] : revives) {
        Row r{lines, rfile, *row, std::to_string(id)};
        r.integer("resure_num", 0);
        r.integer("money_num", 0);
    }

    const std::string gfile = fileOf(T::REFRESH_COST);
    const std::vector<Json> rows = getJsonArrayData(T::REFRESH_COST);
    std::set<long long> counts;
    for (size_t i = 0; i < rows.size(); ++i) {
        Row r{lines, gfile, rows[i], "row " + std::to_string(i + 1)};
        if (!rows[i].is_object()) {
            r.problem("is not a row");
            continue;
        }
        r.integer("cost_money", 0);
        // insert tells through second whether the count was new, so the later of two equal rows is
        // the one named.
        if (auto c = r.integer("count", 1); c && !counts.insert(*c).second)
            r.problem("repeats count " + std::to_string(*c));
    }
    // The gold store asks for the day's refreshes plus one, at most 100.
    for (long long c = 1; c <= 100; ++c)
        if (!counts.count(c)) {
            // Stops at the first gap: a table that ends at count 40 gives one line, for refresh
            // 41, instead of sixty.
            lines.push_back(gfile + ": has no price for refresh " + std::to_string(c));
            break;
        }
}

void checkSignIn(Lines& lines, const Known& known) {
    const std::string file = kSignInTableFile;
    const Json table = readDataFile(file, JsonShape::Array);
    // A shorter list ends the check with this one line. Rows past the 31st are allowed and checked
    // like the others.
    if (!table.is_array() || table.size() < 31) {
        lines.push_back(file + ": is not a list of at least 31 days");
        return;
    }
    for (size_t i = 0; i < table.size(); ++i) {
        Row r{lines, file, table[i], "day " + std::to_string(i + 1)};
        if (!table[i].is_object()) {
            r.problem("is not a row");
            continue;
        }
        if (auto d = r.integer("count_id"); d && *d != (long long)i + 1)
            r.problem("field \"count_id\" is " + std::to_string(*d));
        auto type = r.text("type");
        // Required for each type, but only hero and item look it up below; for money and gold a
        // whole number from 0 up is enough.
        auto id = r.integer("id", 0);
        r.integer("num", 1);
        // Whatever is missing has been reported, and without both values there is nothing to look
        // up.
        if (!type || !id) continue;
        if (*type == "hero") {
            if (!known.heroes.count(*id))
                r.problem("names hero " + std::to_string(*id) + ", which " + fileOf(T::ALL_HEROS) + " does not hold");
        } else if (*type == "item") {
            if (!known.goods.count(*id))
                r.problem("names good " + std::to_string(*id) + ", which no goods table holds");
        } else if (*type != "money" && *type != "gold") {
            r.problem("field \"type\" holds \"" + *type + "\", which is none of hero, item, money, gold");
        }
    }
}

} // namespace

std::vector<std::string> checkPlayerDataTables() {
    Lines lines;
    const Known known = knownIds();
    checkLevelTable(lines);
    const std::set<long long> campaign = checkCampaign(lines, known);
    checkActivities(lines, known, campaign);
    checkPrices(lines);
    checkSignIn(lines, known);
    return lines;
}
