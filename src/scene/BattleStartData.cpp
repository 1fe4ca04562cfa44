/*
 * Reads loosely typed JSON into a BattleStartData key by key, so one bad value does not spoil the
 * rest. Plain fields fall back to their current value, which lets readJson serve both a new table
 * and a second reading over a filled one. Optional fields differ: a key that is present but
 * unreadable clears them. kind() derives the battle's type from which optionals are set.
 */
#include "scene/BattleStartData.h"

#include <charconv>

#include "util/ValueFunctions.h"

namespace {

// An id as replies write them: an integer, a whole float, or a text of digits.
std::optional<long long> readId(const Json* v) {
    if (!v) return std::nullopt;
    if (auto n = detail::jsonAs<long long>(*v)) return n;
    if (v->is_string()) {
        const std::string& s = v->get_ref<const std::string&>();
        long long out = 0;
        auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
        // The whole text has to be a number that fits: "12" gives 12, while "12a", " 12", "" and
        // an overflowing text give nothing.
        if (ec == std::errc() && end == s.data() + s.size() && !s.empty()) return out;
    }
    return std::nullopt;
}

std::optional<BattleStartRecord> readRecord(const Json& json, std::string_view key) {
    const Json* v = jsonMember(json, key);
    if (!v || !v->is_object()) return std::nullopt;
    // An object without a readable id still makes a record, with id 0. So {"monster": {}} counts
    // as a dragon battle, and checkBattleStart then looks for dragon 0.
    return BattleStartRecord{readId(jsonMember(*v, "id")).value_or(0)};
}

// Bad values become 0 instead of being dropped, so positions hold and the last entry stays the
// boss. {"id": "101", "props": ["7", "x"]} becomes id 101 with props 7 and 0.
std::vector<BattleStartMonster> readMonsters(const Json& list) {
    std::vector<BattleStartMonster> out;
    out.reserve(list.size());
    for (const Json& entry : list) {
        BattleStartMonster m;
        m.id = readId(jsonMember(entry, "id")).value_or(0);
        if (const Json* props = jsonMember(entry, "props"); props && props->is_array()) {
            m.props.reserve(props->size());
            for (const Json& p : *props)
                m.props.push_back(readId(&p).value_or(0));
        }
        out.push_back(std::move(m));
    }
    return out;
}

// A flag written as a boolean or as a number (the activity road's `activities` is 1).
bool readFlag(const Json& json, std::string_view key, bool def) {
    const Json* v = jsonMember(json, key);
    if (!v) return def;
    if (v->is_boolean()) return v->get<bool>();
    // 0 is false and other numbers are true; a text such as "true" falls through to the default.
    if (v->is_number()) return v->get<double>() != 0;
    return def;
}

} // namespace

// Computed on each call, so a later readJson that sets or clears `monster` or `record_id` changes
// the answer. Callers may dereference `monster` once this says Dragon.
BattleStartData::Kind BattleStartData::kind() const {
    if (monster) return Kind::Dragon;
    if (record_id) return Kind::Activity;
    return Kind::Campaign;
}

std::shared_ptr<BattleStartData> BattleStartData::fromJson(const engine::Json& json) {
    auto data = std::make_shared<BattleStartData>();
    data->readJson(json);
    return data;
}

void BattleStartData::readJson(const engine::Json& json) {
    // Anything but an object changes nothing, so fromJson then returns a table of defaults, not
    // null.
    if (!json.is_object()) return;
    if (const Json* list = jsonMember(json, "monsters")) {
        if (list->is_array())
            monsters = readMonsters(*list);
        else
            monsters.reset();
    }
    // The presence test keeps an absent key from clearing the field, since readId and readRecord
    // give nothing for a missing member.
    if (jsonMember(json, "history_id")) history_id = readId(jsonMember(json, "history_id"));
    if (jsonMember(json, "record_id")) record_id = readId(jsonMember(json, "record_id"));
    if (jsonMember(json, "monster")) monster = readRecord(json, "monster");
    if (jsonMember(json, "record")) record = readRecord(json, "record");
    if (jsonMember(json, "bailong")) bailong = readRecord(json, "bailong");
    battle_scene = initJsonField(json, "battle_scene", battle_scene);
    stage_id = readId(jsonMember(json, "stage_id")).value_or(stage_id);
    battleid = readId(jsonMember(json, "battleid")).value_or(battleid);
    bElite = readFlag(json, "bElite", bElite);
    defaultBattle = readFlag(json, "defaultBattle", defaultBattle);
    if (const Json* c = jsonMember(json, "countries")) {
        if (auto n = detail::jsonAs<int>(*c))
            countries = *n;
        else
            countries.reset();
    }
    activities = readFlag(json, "activities", activities);
    stamina = initJsonField(json, "stamina", stamina);
    lose_stamina = initJsonField(json, "lose_stamina", lose_stamina);
    monster_normal_gold = initJsonField(json, "monster_normal_gold", monster_normal_gold);
    monster_boss_gold = initJsonField(json, "monster_boss_gold", monster_boss_gold);
    exp_award = initJsonField(json, "exp_award", exp_award);
    gold = initJsonField(json, "gold", gold);
}
