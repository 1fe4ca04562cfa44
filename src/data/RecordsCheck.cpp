/*
 * Checks the tables of goods, heroes, skills, effects, monsters and dragon bosses, and collects
 * the problems in one Check. Goods are read first, because hero souls and equipment are looked up
 * in them, and effects before the skills that name them. A Row bound to one table row supplies the
 * readers, which report a missing or mistyped column themselves. The maps built along the way
 * point into Json tables, so those tables stay in variables of the entry function until it
 * returns. In the star, grade and skill tables a row's place among the rows of its hero stands for
 * its star, grade or slot.
 */
#include "data/RecordsCheck.h"

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string_view>

#include "GameGlobal.h"
#include "JsonConfig.h"
#include "base/BaseGenerals.h"
#include "base/BaseGood.h"
#include "base/BaseMonster.h"
#include "base/BaseSkill.h"
#include "base/BaseSkillPackage.h"
#include "util/ValueFunctions.h"

namespace {
namespace T = g_enum_n_json_file_name_id;

// One object is passed by reference through the whole run, so the lines come out in the order in
// which the tables are checked.
class Check {
public:
    std::vector<std::string> lines;

    void add(int table, const std::string& id, const std::string& what) {
        lines.push_back(std::string(getJsonFileName(table)) + " " + id + ": " + what);
    }
};

// Finds a name for a row even when its id column is bad: a whole number gives its digits, a text
// is used as it stands, and anything else gives the fallback, such as "row 4".
std::string idText(const Json& row, std::string_view key, const std::string& fallback) {
    const Json* v = jsonMember(row, key);
    if (v && v->is_number_integer()) return std::to_string(v->get<long long>());
    if (v && v->is_string()) return v->get<std::string>();
    return fallback;
}

// A row check bound to one row: reports name the table and the row.
struct Row {
    // c and row are references, so a Row must be gone before either of them is.
    Check& c;
    int table;
    const Json& row;
    std::string id;

    void problem(const std::string& what) const { c.add(table, id, what); }
    // Meant for columns that must exist but may be null, such as an equipment slot. A missing
    // field is reported and gives a null pointer; a null value is handed back without a report.
    const Json* present(std::string_view key) const {
        const Json* v = jsonMember(row, key);
        if (!v) problem("missing field \"" + std::string(key) + "\"");
        return v;
    }
    // Present and not null.
    const Json* required(std::string_view key) const {
        // present has already reported a missing field, so only the null case is added here and a
        // fault gives one line.
        const Json* v = present(key);
        if (v && v->is_null()) problem("field \"" + std::string(key) + "\" is null");
        return v && !v->is_null() ? v : nullptr;
    }
    std::optional<double> number(std::string_view key) const {
        const Json* v = required(key);
        if (!v) return std::nullopt;
        // Takes whole and fractional numbers alike, unlike integer below, which refuses even 2.0.
        if (!v->is_number()) {
            problem("field \"" + std::string(key) + "\" is not a number");
            return std::nullopt;
        }
        return v->get<double>();
    }
    std::optional<long long> integer(std::string_view key) const {
        const Json* v = required(key);
        if (!v) return std::nullopt;
        if (!v->is_number_integer()) {
            problem("field \"" + std::string(key) + "\" is not a whole number");
            return std::nullopt;
        }
        return v->get<long long>();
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
    // An integer that must be one of an enumeration's values; absent or null counts
    // as the substitute when one is given.
    template <size_t N>
    void enumValue(std::string_view key, const std::array<int, N>& values, std::optional<int> substitute = {}) const {
        // Without a substitute, required reports an absent or null field. With one, the field is
        // looked up without a report, and the substitute stands in for it.
        const Json* v = substitute ? jsonMember(row, key) : required(key);
        if (!v || v->is_null()) {
            // The substitute must be a defined value itself: if 0 stands for an empty field and
            // the enumeration has no 0, the empty field is a problem. Without a substitute the
            // report has been made already and nothing is added.
            if (substitute && !enumHasValue(values, *substitute))
                problem("field \"" + std::string(key) + "\" is empty, which defines nothing");
            return;
        }
        if (!v->is_number_integer() || !enumHasValue(values, int(v->get<long long>())))
            problem("field \"" + std::string(key) + "\" holds " + v->dump() +
                    ", which the enumeration does not define");
    }
    template <size_t N> void enumName(std::string_view key, const std::array<std::string_view, N>& names) const {
        auto t = text(key);
        if (!t) return;
        // Compares the whole text, letter case included.
        for (auto n : names)
            if (n == *t) return;
        problem("field \"" + std::string(key) + "\" holds \"" + *t + "\", which the enumeration does not define");
    }
    // A list of numbers of a given length.
    void numberList(std::string_view key, size_t length) const {
        const Json* v = required(key);
        if (!v) return;
        if (!v->is_array() || v->size() != length) {
            problem("field \"" + std::string(key) + "\" is not a list of " + std::to_string(length) + " numbers");
            return;
        }
        for (auto& e : *v)
            if (!e.is_number()) {
                // Ends at the first bad element, so a list gives at most one line.
                problem("field \"" + std::string(key) + "\" holds " + e.dump() + ", not a number");
                return;
            }
    }
};

// The rows of an object table keyed by id; reports a key that differs from the row's id.
std::map<long long, const Json*> keyedRows(Check& c, int table, const Json& t) {
    // Points into t, which must outlive the map. A table that is no object gives an empty map and
    // no report.
    std::map<long long, const Json*> out;
    if (!t.is_object()) return out;
    for (auto& [key, row] : t.items()) {
        if (!row.is_object()) {
            c.add(table, key, "is not a row");
            continue;
        }
        Row r{c, table, row, key};
        auto id = r.integer("id");
        if (!id) continue;
        // The mismatch is reported, but the row is still filed under its own id, which is what the
        // later lookups use.
        if (std::to_string(*id) != key) r.problem("is keyed \"" + key + "\" but its id is " + std::to_string(*id));
        out[*id] = &row;
    }
    return out;
}

// A parameter column: a number, "A", "B" or a numeral.
bool resolvable(const Json* v) {
    // An absent or null field counts as not resolvable, which suits compulsory parameters. Where
    // the column is optional, the caller has to let the empty case through first, as with
    // buff_interval_time.
    if (!v || v->is_null()) return false;
    if (v->is_number()) return true;
    if (!v->is_string()) return false;
    const std::string& s = v->get_ref<const std::string&>();
    // These two pass by name alone; no number behind them is looked at.
    if (s == "A" || s == "B") return true;
    // Lets BaseSkillPackage parse the text, so this check accepts the numerals that its
    // getConditionValue1 can read and there is no second parser to keep in step. The object is
    // thrown away; only whether a value comes back matters.
    BaseSkillPackage probe;
    probe.n_condition_type_parm1 = s;
    return probe.getConditionValue1().has_value();
}

struct Goods {
    // Kinds count from 1 and slots from 0, so kind 2 lies in slot 1. has therefore needs a kind
    // from 1 to 5, while 0, which means no particular kind to ingredient below, has to go through
    // any.
    std::array<std::map<long long, const Json*>, 5> byKind;
    bool has(int kind, long long id) const { return byKind[size_t(kind - 1)].count(id) > 0; }
    bool any(long long id) const {
        for (auto& k : byKind)
            if (k.count(id)) return true;
        return false;
    }
};

// The order is part of the logic: kind n is read from place n - 1 and compared with
// g_enum_n_good_type. A table moved to another place would be checked by another kind's rules.
constexpr int kGoodsTables[] = {T::GOOD_EQUIPMENT, T::GOOD_SCROLL, T::GOOD_FRAGMENT, T::GOOD_SOUL, T::GOOD_SUPPLY};

// keep belongs to the caller and must outlive the returned Goods, whose maps point into the tables
// stored there.
Goods checkGoods(Check& c, std::vector<Json>& keep) {
    Goods g;
    // All tables are loaded before a row is checked, since a recipe may name goods of a later
    // kind.
    for (int kind = 1; kind <= 5; ++kind) {
        // Growing keep may move the earlier tables, but a moved Json object hands its members over
        // without copying them, so the row pointers taken from it still hold.
        keep.push_back(getJsonData(kGoodsTables[kind - 1]));
        g.byKind[size_t(kind - 1)] = keyedRows(c, kGoodsTables[kind - 1], keep.back());
    }
    std::map<long long, int> firstKind;
    for (int kind = 1; kind <= 5; ++kind) {
        const int table = kGoodsTables[kind - 1];
        for (auto& entry : g.byKind[size_t(kind - 1)]) {
            // Named, not structured bindings: clang 14 cannot capture those in the lambda below.
            const long long id = entry.first;
            const Json* row = entry.second;
            Row r{c, table, *row, std::to_string(id)};
            // emplace keeps the first kind that used an id, so the report falls on the later row
            // and names the earlier table: an id used by kinds 1 and 4 is reported at kind 4.
            if (auto [it, fresh] = firstKind.emplace(id, kind); !fresh)
                r.problem("the id is also a row of " + std::string(getJsonFileName(kGoodsTables[it->second - 1])));
            r.text("name");
            r.text("res");
            r.enumName("grade", g_enum_n_good_grade::kNames);
            r.integer("sell_price");
            // Checks one ingredient and its amount. wantKind is the kind the good must be of, or 0
            // when a good of whatever kind will do.
            auto ingredient = [&](std::string_view idKey, std::string_view numKey, int wantKind) {
                const Json* v = jsonMember(*row, idKey);
                if (!v) {
                    r.present(idKey);
                    return;
                }
                // Null and 0 both mean that the slot is unused, and the amount beside it is then
                // not looked at.
                if (v->is_null() || (v->is_number_integer() && v->get<long long>() == 0)) return;
                if (!v->is_number_integer()) {
                    r.problem("field \"" + std::string(idKey) + "\" is not a good id");
                    return;
                }
                const long long ing = v->get<long long>();
                const bool found = wantKind ? g.has(wantKind, ing) : g.any(ing);
                if (!found)
                    r.problem("field \"" + std::string(idKey) + "\" names good " + std::to_string(ing) + ", which " +
                              (wantKind ? std::string(getJsonFileName(kGoodsTables[wantKind - 1])) : "no goods table") +
                              " holds");
                // The amount is compulsory only next to a real ingredient, and must be at least 1.
                auto n = r.integer(numKey);
                if (n && *n < 1) r.problem("field \"" + std::string(numKey) + "\" is below 1");
            };
            switch (kind) {
            case g_enum_n_good_type::EQUIPMENT: {
                r.integer("level_limit");
                for (auto col : g_enum_n_equipment_add_value::kColumns)
                    r.number(col);
                // Must exist but may be null. enumValue cannot express this: without a substitute
                // it reports the null, and with one it accepts a missing column.
                const Json* prio = jsonMember(*row, "compound_priority");
                if (!prio)
                    r.present("compound_priority");
                else if (!prio->is_null() &&
                         (!prio->is_number_integer() ||
                          !enumHasValue(g_enum_n_priority_type::kValues, int(prio->get<long long>()))))
                    r.problem("field \"compound_priority\" holds " + prio->dump() +
                              ", which the enumeration does not define");
                ingredient("scroll", "s_num", g_enum_n_good_type::SCROLL);
                ingredient("fragment", "f_num", g_enum_n_good_type::FRAGMENT);
                // Materials may come from whichever goods table, hence the 0, while the scroll and
                // the fragment above are tied to their own.
                for (int m = 1; m <= 4; ++m)
                    ingredient("material_" + std::to_string(m), "num_" + std::to_string(m), 0);
                const bool made =
                    prio && prio->is_number_integer() && prio->get<long long>() == g_enum_n_priority_type::SYNTHESIS;
                // One filled slot out of the six makes a recipe. A missing field reads as 0 and
                // counts as unused.
                bool hasRecipe = false;
                for (auto key : {"scroll", "fragment", "material_1", "material_2", "material_3", "material_4"})
                    hasRecipe = hasRecipe || initJsonField<long long>(*row, key, 0) != 0;
                if (made && !hasRecipe) r.problem("is made by synthesis but has no recipe");
                break;
            }
            case g_enum_n_good_type::SCROLL:
                ingredient("fragment", "f_num", g_enum_n_good_type::FRAGMENT);
                break;
            case g_enum_n_good_type::SOUL: {
                // The column has to be there, but a soul without a guide may hold null.
                const Json* guide = r.present("guide");
                if (guide && !guide->is_null() && !guide->is_string()) r.problem("field \"guide\" is not a text");
                break;
            }
            case g_enum_n_good_type::SUPPLY:
                r.enumName("type", g_enum_s_supply_type::kNames);
                r.number("value");
                break;
            // Reached by fragments, which have no columns beyond the common ones checked above.
            default:
                break;
            }
        }
    }

    // Recipes: equipment -> scroll, fragment, materials; scroll -> fragment. A good
    // reached again while its own recipe is being walked closes a cycle.
    std::map<long long, std::vector<long long>> edges;
    // Only these two kinds get outgoing edges, so a walk ends at a good of another kind.
    for (int kind : {g_enum_n_good_type::EQUIPMENT, g_enum_n_good_type::SCROLL}) {
        for (auto& [id, row] : g.byKind[size_t(kind - 1)]) {
            std::vector<std::string> keys = {"fragment"};
            if (kind == g_enum_n_good_type::EQUIPMENT)
                keys = {"scroll", "fragment", "material_1", "material_2", "material_3", "material_4"};
            // An unused slot gives no edge. An ingredient that no table holds does get one, but
            // nothing leads on from it, so it cannot close a cycle.
            for (auto& k : keys)
                if (long long ing = initJsonField<long long>(*row, k, 0)) edges[id].push_back(ing);
        }
    }
    // An id not seen yet reads as 0, because operator[] creates it with that value.
    std::map<long long, int> state; // 1 on the walk, 2 done
    std::vector<long long> path;
    // Keyed by the members of a cycle, so the same one is reported once. It can be met twice, for
    // instance when a good names the same ingredient in two slots.
    std::set<std::set<long long>> reported;
    // A depth-first walk in which path holds the goods from the start down to the current one. It
    // is a std::function because the lambda has to call itself by name.
    std::function<void(long long)> walk = [&](long long id) {
        state[id] = 1;
        path.push_back(id);
        // For a good without a recipe, edges[id] adds an empty entry. This may happen while the
        // loop below runs over edges, because inserting into a std::map leaves its iterators and
        // references valid.
        for (long long next : edges[id]) {
            if (state[next] == 1) {
                // next is still being walked, so the cycle runs from its place to the end of path.
                // With path 10, 20, 30 and 30 naming 20, from points at 20 and the text becomes
                // "20 -> 30 -> 20"; 10 only leads into the cycle and stays out.
                auto from = std::find(path.begin(), path.end(), next);
                std::set<long long> members(from, path.end());
                if (reported.insert(members).second) {
                    std::string text;
                    for (auto it = from; it != path.end(); ++it)
                        text += std::to_string(*it) + " -> ";
                    text += std::to_string(next);
                    // A good inside a cycle has a recipe of its own, so it is either equipment or
                    // a scroll, and one lookup decides which table to name.
                    const int kind = g.has(g_enum_n_good_type::EQUIPMENT, next) ? 1 : 2;
                    c.add(kGoodsTables[kind - 1], std::to_string(next), "recipe cycle " + text);
                }
            } else if (state[next] == 0) {
                walk(next);
            }
        }
        path.pop_back();
        // Marked done only after all its ingredients. An ingredient shared by several recipes is
        // thus walked once, and meeting it again is not taken for a cycle.
        state[id] = 2;
    };
    for (auto& [id, _] : edges)
        if (state[id] == 0) walk(id);
    return g;
}

// Rows of an array table grouped by an id column, in file order.
std::map<long long, std::vector<const Json*>> groupBy(Check& c, int table, const std::vector<Json>& rows,
                                                      std::string_view column) {
    // Points into rows, so that vector must outlive the map and stay unchanged. Order within a
    // group matters, because the callers read a row's index as its star, grade or skill slot.
    std::map<long long, std::vector<const Json*>> out;
    for (size_t i = 0; i < rows.size(); ++i) {
        Row r{c, table, rows[i], "row " + std::to_string(i + 1)};
        if (!rows[i].is_object()) {
            r.problem("is not a row");
            continue;
        }
        if (auto id = r.integer(column)) out[*id].push_back(&rows[i]);
    }
    return out;
}

void checkEffects(Check& c, const std::vector<Json>& rows, std::map<long long, const Json*>& effects) {
    for (size_t i = 0; i < rows.size(); ++i) {
        const Json& row = rows[i];
        const std::string id = idText(row, "effect_id", "row " + std::to_string(i + 1));
        Row r{c, T::SKILL_EFFECT_INFO, row, id};
        if (!row.is_object()) {
            r.problem("is not a row");
            continue;
        }
        if (auto eid = r.integer("effect_id")) {
            // The first row keeps a repeated id and the later one is reported; the columns of both
            // are still checked.
            if (!effects.emplace(*eid, &row).second) r.problem("the effect id is used by an earlier row");
        }
        r.enumValue("trigger_type", g_enum_n_skill_trigger_type::kValues);
        r.enumValue("trigger_event_type1", g_enum_n_skill_trigger_event_type::kValues);
        // 0 or an empty field means that there is no second event, so only another value has to be
        // defined. equation_type and the two align columns below are handled in the same way.
        const int event2 = initJsonField<int>(row, "trigger_event_type2", 0);
        if (event2 != 0) r.enumValue("trigger_event_type2", g_enum_n_skill_trigger_event_type::kValues);
        // The last argument makes the column optional: when left out or null it counts as 0, which
        // passes if the enumeration defines 0.
        r.enumValue("condition_type1", g_enum_n_skill_condition_type::kValues, 0);
        r.enumValue("effect_type", g_enum_n_skill_effect_type::kValues);
        r.enumValue("continue_type", g_enum_n_skill_continued_type::kValues);
        r.enumValue("overlay_type", g_enum_n_skill_overlay_type::kValues, g_enum_n_skill_overlay_type::NON);
        r.enumValue("buff_pos_type", g_enum_n_skill_effect_buff_icon_pos_type::kValues, 0);
        r.enumValue("is_play_base_effect", g_enum_n_is_play_base_effect::kValues, 0);
        r.enumValue("sequence_handle_type", std::array<int, 2>{0, 1}, 0);
        if (initJsonField<int>(row, "equation_type", 0) != 0)
            r.enumValue("equation_type", g_enum_n_equation_type::kValues);
        for (auto key : {"buff_once_align", "buff_continue_align"})
            if (initJsonField<int>(row, key, 0) != 0) r.enumValue(key, g_enum_n_skill_armature_type::kValues);
        // These may be left out or null; only a value of another type than a number is reported.
        for (auto key : {"effect_value1", "effect_value2", "effect_step_value1", "effect_step_value2"}) {
            const Json* v = jsonMember(row, key);
            if (v && !v->is_null() && !v->is_number()) r.problem("field \"" + std::string(key) + "\" is not a number");
        }
        namespace Cn = g_enum_n_skill_condition_type;
        const int cond = initJsonField<int>(row, "condition_type1", 0);
        // For a condition in this list condition_type_parm1 becomes compulsory. The size is
        // written out, so adding a condition also means raising the 9.
        static constexpr std::array<int, 9> kNeedsParm = {Cn::RANDOM,
                                                          Cn::HURT_VALUE,
                                                          Cn::PLAYER_HP_LESS_VALUE,
                                                          Cn::PLAYER_HP_LESS_PERCENT,
                                                          Cn::PLAYER_HP_MORE_PERCENT,
                                                          Cn::ENEMY_HURT,
                                                          Cn::GENERALS_ATTRIBUTE,
                                                          Cn::ENEMY_ATTRIBUTE,
                                                          Cn::GENERALS_TYPE};
        if (enumHasValue(kNeedsParm, cond) && !resolvable(jsonMember(row, "condition_type_parm1")))
            r.problem("field \"condition_type_parm1\" is neither a number, \"A\" nor \"B\"");
        // These two conditions go by a number of events, so a count that is missing or 0 is
        // refused.
        if ((cond == Cn::CONTINUE || cond == Cn::DISCONTINUOUS) &&
            initJsonField<int>(row, "trigger_event_type_count1", 0) < 1)
            r.problem("field \"trigger_event_type_count1\" must count at least one event for its condition");
        // The trigger history a counting condition reads is kept bounded; no rule needs more.
        for (auto key : {"trigger_event_type_count1", "trigger_event_type_count2"})
            if (initJsonField<int>(row, key, 0) > 64)
                r.problem("field \"" + std::string(key) + "\" counts more than 64 events");
        // Only CONTINUE requires a duration; for the other kinds continue_time is not tested.
        if (initJsonField<int>(row, "continue_type", 0) == g_enum_n_skill_continued_type::CONTINUE &&
            !resolvable(jsonMember(row, "continue_time")))
            r.problem("field \"continue_time\" is neither a number, \"A\" nor \"B\"");
        // resolvable refuses an empty field, so the absent and null cases are let through before
        // it is asked.
        const Json* interval = jsonMember(row, "buff_interval_time");
        if (interval && !interval->is_null() && !resolvable(interval))
            r.problem("field \"buff_interval_time\" is neither a number, \"A\" nor \"B\"");
        // Only the presence of the column is tested; null passes too.
        r.present("buff_type");
    }
}

// Shared by monsters and dragon bosses, which have the same combat columns. The Row passed in
// decides which table the reports name.
void checkMonsterCombat(const Row& r) {
    r.text("name");
    r.text("res");
    r.number("hp");
    r.number("ap");
    r.number("dp");
    auto kind = r.text("res_type");
    // text has reported a missing kind, so this adds a line only for a text that is neither of the
    // two.
    if (kind && *kind != "ossel" && *kind != "pavo")
        r.problem("field \"res_type\" holds \"" + *kind + "\", which is no animation kind");
    r.numberList("type_absorb", 4);
    r.numberList("nature_absorb", 6);
    const Json* attacks = r.required("attack_config");
    if (attacks && (!attacks->is_array() || attacks->size() != 3)) {
        r.problem("field \"attack_config\" is not a list of three attacks");
    } else if (attacks) {
        // Tested attack by attack, but the report gives no position: two bad attacks give two
        // equal lines.
        for (auto& a : *attacks)
            if (!a.is_object() || !jsonMember(a, "factor") || !jsonMember(a, "factor")->is_number())
                r.problem("an attack of \"attack_config\" has no numeric \"factor\"");
    }
}
} // namespace

std::vector<std::string> checkRecordTables() {
    Check c;
    // Owns the goods tables that goods points into, so it has to live as long as goods is used.
    std::vector<Json> keep;
    const Goods goods = checkGoods(c, keep);

    // Heroes and what they name.
    const Json heroTable = getJsonData(T::ALL_HEROS);
    const Json protos = getJsonData(T::HERO_PROTOS);
    const auto heroes = keyedRows(c, T::ALL_HEROS, heroTable);
    const auto growupRows = getJsonArrayData(T::GENERALS_STAR_UP);
    const auto growup = groupBy(c, T::GENERALS_STAR_UP, growupRows, "heroid");
    const auto gradeRows = getJsonArrayData(T::GENERALS_GRADE_DATA);
    const auto grades = groupBy(c, T::GENERALS_GRADE_DATA, gradeRows, "heroid");
    const auto skillRows = getJsonArrayData(T::SKILL_BASE_INFO);
    const auto skills = groupBy(c, T::SKILL_BASE_INFO, skillRows, "generals_id");
    // checkEffects fills this and the skill loop looks ids up in it, so that call must stay ahead
    // of the loop.
    std::map<long long, const Json*> effects;
    const auto effectRows = getJsonArrayData(T::SKILL_EFFECT_INFO);
    checkEffects(c, effectRows, effects);

    for (auto& [id, row] : heroes) {
        Row r{c, T::ALL_HEROS, *row, std::to_string(id)};
        r.text("name");
        r.text("icon");
        r.text("skin");
        r.enumName("type", g_enum_n_generals_type::kNames);
        r.enumName("nature", g_enum_n_generals_attribute_type::kNames);
        r.enumName("bloc", g_enum_n_generals_camp::kNames);
        r.enumValue("isok", std::array<int, 3>{0, 1, 2});
        if (auto star = r.integer("star"); star && (*star < 1 || *star > g_generals_star_max_num))
            r.problem("field \"star\" is outside 1..5");
        r.integer("soul_num");
        // Only the soul table counts here; an id that belongs to another goods table is refused.
        if (auto soul = r.integer("soul"); soul && !goods.has(g_enum_n_good_type::SOUL, *soul))
            r.problem("field \"soul\" names good " + std::to_string(*soul) + ", which AllSouls.json does not hold");
        // The prototype table is keyed by armature name, so the hero's text is looked up directly
        // as a member name.
        if (auto arm = r.text("armature"); arm && !jsonMember(protos, *arm))
            r.problem("field \"armature\" names \"" + *arm + "\", which HeroProtos.json does not hold");
        // Gives 0 for a hero without rows, where at alone would throw, so a hero absent from a
        // table is reported with 0 rows. The three counts must match exactly, because a row's
        // place stands for its star, grade or slot.
        auto count = [](const auto& m, long long k) { return m.count(k) ? m.at(k).size() : size_t(0); };
        if (count(growup, id) != size_t(g_generals_star_max_num))
            r.problem("has " + std::to_string(count(growup, id)) + " rows in HeroGrowupTable.json, not one per star");
        if (count(grades, id) != size_t(g_generals_equipment_grade_max_num))
            r.problem("has " + std::to_string(count(grades, id)) + " rows in HeroGradeTable.json, not one per grade");
        if (count(skills, id) != size_t(g_n_max_skill_length))
            r.problem("has " + std::to_string(count(skills, id)) + " rows in HeroSkillBaseInfo.json, not four skills");
    }
    if (protos.is_object()) {
        for (auto& [key, proto] : protos.items()) {
            Row r{c, T::HERO_PROTOS, proto, key};
            r.text("armatureFile");
            for (auto set : {"effectsAttack", "effectsHurt", "effectsDefense"}) {
                const Json* e = r.required(set);
                if (!e) continue;
                // Each effect set needs an entry with both file and name for each nature; a set
                // lacking two natures gives two lines.
                for (auto nature : g_enum_n_generals_attribute_type::kNames) {
                    const Json* n = jsonMember(*e, nature);
                    if (!n || !jsonMember(*n, "effectArmatureFile") || !jsonMember(*n, "effectArmatureName"))
                        r.problem("\"" + std::string(set) + "\" has no complete entry for " + std::string(nature));
                }
            }
        }
    }
    for (auto& [hero, rows] : growup) {
        for (size_t s = 0; s < rows.size(); ++s) {
            Row r{c, T::GENERALS_STAR_UP, *rows[s], "hero " + std::to_string(hero) + " star " + std::to_string(s + 1)};
            // The hero loop finds heroes without rows, and this finds rows without a hero. It is
            // tested row by row, so an unknown hero with five rows gives five lines.
            if (!heroes.count(hero))
                r.problem("names hero " + std::to_string(hero) + ", which AllHeros.json does not hold");
            r.number("k_ap");
            r.number("k_dp");
            r.number("k_hp");
        }
    }
    for (auto& [hero, rows] : grades) {
        for (size_t g = 0; g < rows.size(); ++g) {
            Row r{c, T::GENERALS_GRADE_DATA, *rows[g],
                  "hero " + std::to_string(hero) + " grade " + std::to_string(g + 1)};
            if (!heroes.count(hero))
                r.problem("names hero " + std::to_string(hero) + ", which AllHeros.json does not hold");
            if (auto key = r.text("grade")) {
                // A result of 0 is treated as an unknown key. Otherwise the grade must equal the
                // row's place: the third row of a hero, with g at 2, needs the key of grade 3.
                const int named = g_enum_n_generals_rank_type::gradeOfColourKey(*key);
                if (named == 0)
                    r.problem("field \"grade\" holds \"" + *key + "\", which the enumeration does not define");
                else if (named != int(g) + 1)
                    r.problem("field \"grade\" holds \"" + *key + "\" but the row stands for grade " +
                              std::to_string(g + 1));
            }
            for (auto stat : g_enum_generals_grade_property_value::kNames)
                r.number(stat);
            r.number("defense_charge");
            for (int slot = 1; slot <= g_generals_equipment__max_num; ++slot) {
                const std::string key = "equipment_" + std::to_string(slot);
                const Json* v = r.present(key);
                if (!v || v->is_null()) continue;
                // The fallback -1 differs from the 0 of an empty slot, so a value that cannot be
                // read goes on to the lookup instead of passing as empty.
                const long long need = initJsonData<long long>(v, -1);
                if (need != 0 && !goods.has(g_enum_n_good_type::EQUIPMENT, need))
                    r.problem("field \"" + key + "\" names good " + std::to_string(need) +
                              ", which AllEquipments.json does not hold");
            }
        }
    }
    for (auto& [hero, rows] : skills) {
        for (size_t k = 0; k < rows.size(); ++k) {
            const Json& row = *rows[k];
            Row r{c, T::SKILL_BASE_INFO, row, idText(row, "skill_id", "hero " + std::to_string(hero))};
            if (!heroes.count(hero))
                r.problem("names hero " + std::to_string(hero) + ", which AllHeros.json does not hold");
            r.integer("skill_id");
            r.text("skill_name");
            // Covers both directions in one comparison: the first row must have skill_type 1 and
            // the later ones must not. A 1 in the second row fails, and so does a 2 in the first.
            if (auto type = r.integer("skill_type"); type && (*type == 1) != (k == 0))
                r.problem(k == 0 ? "stands in slot 1 but is not the active skill (skill_type 1)"
                                 : "is an active skill (skill_type 1) outside slot 1");
            r.enumValue("effect_align", g_enum_n_skill_armature_type::kValues);
            // Left out or null, the field counts as MASTER_SKILL_SAME.
            r.enumValue("armature_play_sequence", g_enum_n_skill_armature_play_sequence::kValues,
                        g_enum_n_skill_armature_play_sequence::MASTER_SKILL_SAME);
            // Only the active skill in slot 1 has to carry an energy value.
            if (k == 0) r.number("energy");
            int packages = 0;
            for (int e = 1; e <= 3; ++e) {
                const std::string key = "effect_id" + std::to_string(e);
                const Json* v = r.present(key);
                if (!v || v->is_null()) continue;
                // Counts filled columns, known effect or not, so a skill whose single effect id is
                // unknown gets that report and not also the one about having no package.
                ++packages;
                if (!v->is_number_integer() || !effects.count(v->get<long long>()))
                    r.problem("field \"" + key + "\" names effect " + v->dump() +
                              ", which HeroSkillEffectInfo.json does not hold");
            }
            if (packages == 0) r.problem("has no effect package");
        }
    }

    // Level, star and skill-gold tables: indexed by position.
    const auto levels = getJsonArrayData(T::GENERALS_LEVEL_UP);
    // More rows than levels are allowed here, while the star table below must match exactly.
    if (levels.size() < size_t(g_n_user_max_level))
        c.add(T::GENERALS_LEVEL_UP, "table",
              "has " + std::to_string(levels.size()) + " rows, fewer than the top level");
    // The Row exists just for this call and the number read is dropped; only the report matters.
    for (size_t i = 0; i < levels.size(); ++i)
        Row{c, T::GENERALS_LEVEL_UP, levels[i], "level " + std::to_string(i + 1)}.integer("exp");
    const auto stars = getJsonArrayData(T::GENERALS_STAR_GOLD_UP);
    if (stars.size() != size_t(g_generals_star_max_num))
        c.add(T::GENERALS_STAR_GOLD_UP, "table", "has " + std::to_string(stars.size()) + " rows, not one per star");
    for (size_t i = 0; i < stars.size(); ++i)
        Row{c, T::GENERALS_STAR_GOLD_UP, stars[i], "star " + std::to_string(i + 1)}.integer("soul_num");
    const auto skillGold = getJsonArrayData(T::SKILL_LEVEL_UP);
    for (size_t i = 0; i < skillGold.size(); ++i) {
        Row r{c, T::SKILL_LEVEL_UP, skillGold[i], "row " + std::to_string(i + 1)};
        // Slots count from 1, so 1 up to g_n_max_skill_length itself passes.
        if (auto slot = r.integer("s_no"); slot && (*slot < 1 || *slot > g_n_max_skill_length))
            r.problem("field \"s_no\" is no skill slot");
        r.integer("lv");
        r.integer("gold");
    }

    // Monsters and dragon bosses.
    const Json monsterTable = getJsonData(T::ALL_MONSTERS);
    // The loop keeps the returned map alive, but the map points into monsterTable, so the table
    // must be a variable and not a temporary in the call.
    for (auto& [id, row] : keyedRows(c, T::ALL_MONSTERS, monsterTable)) {
        Row r{c, T::ALL_MONSTERS, *row, std::to_string(id)};
        checkMonsterCombat(r);
        r.enumName("nature", g_enum_s_monster_nature_type::kNames);
        r.number("zoom");
        // The two tables share one id range, split at g_n_sacred_min_id. With the border at 8000,
        // as the messages give it, monster 7999 passes and 8000 is reported, while for dragon
        // bosses it is the other way round.
        if (id >= g_n_sacred_min_id) r.problem("has a dragon-boss id (8000 and above)");
    }
    const auto dragons = getJsonArrayData(T::ALL_SACRED);
    for (size_t i = 0; i < dragons.size(); ++i) {
        // This table is a list without keys, so the id column names the row in reports, and its
        // position does when the id cannot be used.
        Row r{c, T::ALL_SACRED, dragons[i], idText(dragons[i], "id", "row " + std::to_string(i + 1))};
        if (auto id = r.integer("id"); id && *id < g_n_sacred_min_id) r.problem("has an id below 8000");
        checkMonsterCombat(r);
        r.text("task_scene");
        for (auto key : {"stamina", "player_exp", "hero_exp", "gold_award"})
            r.number(key);
    }
    return c.lines;
}
