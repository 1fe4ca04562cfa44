/*
 * Decodes the monsters' behaviour JSON into weighted action sequences and classifies action names
 * by their spelling. A single bad sequence makes its monster's whole entry unusable, while the
 * other monsters still decode. The unusable entry stays in the table with its problem, so callers
 * of find must check usable() besides null.
 */
#include "game/MonsterAiTable.h"

#include <cmath>

#include "JsonConfig.h"
#include "util/ValueFunctions.h"

MonsterActionKind monsterActionKind(std::string_view action) {
    // A name shorter than four letters is taken whole, without an error, and ends as Other.
    std::string_view head = action.substr(0, 4);
    if (head == "load") return MonsterActionKind::Idle;
    if (head == "atta") return MonsterActionKind::Attack;
    if (head == "defe") return MonsterActionKind::Defense;
    return MonsterActionKind::Other;
}

int monsterAttackNumber(std::string_view action) {
    if (action.empty()) return 0;
    // "attack_02" gives 2 and "attack_04" gives 0; just the last character counts.
    char c = action.back();
    return (c >= '1' && c <= '3') ? c - '0' : 0;
}

int MonsterAiEntry::weightSum() const {
    int sum = 0;
    for (const auto& s : sequences)
        sum += s.weight;
    return sum;
}

namespace {
// A share as whole hundredths; false for what is not a share written in hundredths.
bool hundredths(const engine::Json* v, int& out) {
    if (!v || !v->is_number()) return false;
    // 0.29 * 100 is 28.999999999999996 in a double, so the product is rounded to 29 and accepted
    // because it lies within 1e-6 of it. 0.125 gives 12.5, half a unit away from a whole number,
    // and is refused.
    double d = v->get<double>() * 100;
    double r = std::round(d);
    if (!std::isfinite(d) || r < 0 || r > 100 || std::fabs(d - r) > 1e-6) return false;
    out = int(r);
    return true;
}

std::string parseSequence(const engine::Json& e, MonsterActionSeq& out) {
    if (!e.is_object()) return "a sequence entry is not an object";
    if (!hundredths(jsonMember(e, "weight"), out.weight)) return "\"weight\" is not a share from 0 to 1 in hundredths";
    const engine::Json* seq = jsonMember(e, "actionSeq");
    if (!seq || !seq->is_array() || seq->empty()) return "\"actionSeq\" is not a list of action names";
    for (const auto& a : *seq) {
        std::string name = initJsonData(a, "");
        if (name.empty()) return "\"actionSeq\" holds something that is not an action name";
        if (monsterActionKind(name) == MonsterActionKind::Attack && monsterAttackNumber(name) == 0)
            return "attack action \"" + name + "\" does not end in its attack number 1 to 3";
        out.actionSeq.push_back(std::move(name));
    }
    return {};
}

MonsterAiEntry parseEntry(const engine::Json& v) {
    MonsterAiEntry entry;
    if (!v.is_array() && !v.is_object()) {
        entry.problem = "not a collection of sequence entries";
        return entry;
    }
    if (v.empty()) {
        entry.problem = "no sequence entries";
        return entry;
    }
    // A list or an object: either way in document order.
    for (const auto& e : v) {
        MonsterActionSeq s;
        std::string problem = parseSequence(e, s);
        if (!problem.empty()) {
            // The sequences read before the bad one go too, so an unusable entry has a weight sum
            // of 0.
            entry.sequences.clear();
            entry.problem = problem;
            return entry;
        }
        entry.sequences.push_back(std::move(s));
    }
    return entry;
}
} // namespace

MonsterAiTable MonsterAiTable::decode(const engine::Json& table, std::vector<std::string>* problems) {
    MonsterAiTable t;
    if (!table.is_object()) {
        if (problems) problems->push_back("(root): not an object keyed by monster id");
        return t;
    }
    for (const auto& [key, v] : table.items()) {
        MonsterAiEntry entry = parseEntry(v);
        if (!entry.usable() && problems) problems->push_back(key + ": " + entry.problem);
        // Stored even when unusable: find then returns an entry that says what is wrong, not null.
        t.entries.insert_or_assign(key, std::move(entry));
    }
    return t;
}

MonsterAiTable MonsterAiTable::load(int jsonId) {
    return decode(getJsonData(jsonId));
}

const MonsterAiEntry* MonsterAiTable::find(std::string_view monsterId) const {
    auto it = entries.find(monsterId);
    return it == entries.end() ? nullptr : &it->second;
}

MonsterAiTable ai_array;
