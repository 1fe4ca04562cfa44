// The battle-start words: "userDoBattle" (a campaign battle) and "userDoActivity"
// (an activity battle). An accepted start leaves the account one open battle
// record, which the settlement words close:
//   openBattle     {"kind": "battle" | "activity", "id", "battleId", "stage" (the stage, or the
//                  activity id), "elite", "curSet", "heroes": [hero ids of the formation],
//                  "hired": {"pid", "heroid", "isFriend", "fee"} or null, "monsters": [{"id", "props"}],
//                  "startedAt"}
//   lastBattleRecord  the last record id given out (history_id / record_id)
// A new start replaces a record still open (a battle given up without a report).
#include "PlayerState.h"
#include "WordHelpers.h"
#include "Words.h"
#include "devserver/DevServer.h"

#include <algorithm>
#include <string>
#include <vector>

namespace devserver {
namespace {

constexpr int kCodeNoGold = 4002;           // "金币不足，请充值": the hire fee
constexpr int kCodeNoStamina = 4003;        // "体力不足，请购买体力"
constexpr int kCodeBadFormation = 5206;     // "出战武将设置错误"
constexpr int kCodeBattleError = 5219;      // "战斗错误": a battle not reached, an activity closed today
constexpr int kCodeNoSuchHero = 7207;       // "此武将不存在"
constexpr int kCodeEliteExhausted = 9007;   // "精英关卡挑战次数超过最大次数"
constexpr int kCodeLevelTooLow = 10001;     // "您的等级不足"
constexpr int kCodeEntriesUsedUp = 10002;   // "今天的次数已用完"
constexpr std::int64_t kEliteChallengesADay = 3;
constexpr std::int64_t kNoNextBattle = 999999999;
constexpr int kSets = 5;

// The battle ids of one difficulty, ascending.
std::vector<std::int64_t> battleIds(const Json& battles, bool elite) {
    std::vector<std::int64_t> ids;
    if (!battles.is_object()) return ids;
    for (const auto& [key, row] : battles.items())
        if (row.is_object() && (intOr(row, "is_extra", 0) != 0) == elite) ids.push_back(intOr(row, "id", 0));
    std::sort(ids.begin(), ids.end());
    return ids;
}

// The battle after `cleared` (0: none cleared, the first), as the client's progress rule has it.
std::int64_t nextBattle(const std::vector<std::int64_t>& ids, std::int64_t cleared) {
    if (ids.empty()) return kNoNextBattle;
    if (cleared == 0) return ids.front();
    for (std::size_t i = 0; i + 1 < ids.size(); ++i)
        if (ids[i] == cleared) return ids[i + 1];
    return kNoNextBattle;
}

// Normal battles up to the next one are open; elite ones up to the next elite one while
// that stays below the next normal battle.
bool battleReached(const Json& battles, const Json& player, std::int64_t battleId, bool elite) {
    const std::int64_t nextNormal = nextBattle(battleIds(battles, false), intOr(player, "top_battle", 0));
    if (!elite) return battleId <= nextNormal;
    const std::int64_t nextElite = nextBattle(battleIds(battles, true), intOr(player, "top_extra", 0));
    return nextElite < nextNormal && battleId <= nextElite;
}

// The hero ids of a formation, its empty places left out; empty for a set that does not exist.
std::vector<std::int64_t> formationHeroes(const Json& player, std::int64_t set) {
    std::vector<std::int64_t> heroes;
    if (set < 1 || set > kSets) return heroes;
    auto sets = player.find("heroSets");
    if (sets == player.end() || !sets->is_object()) return heroes;
    auto slots = sets->find(std::to_string(set));
    if (slots == sets->end() || !slots->is_array()) return heroes;
    auto owned = player.find("heros");
    for (const Json& slot : *slots) {
        const std::int64_t id = wholeNumber(slot, 0);
        if (id <= 0 || owned == player.end() || !owned->is_object() || !owned->contains(std::to_string(id))) continue;
        heroes.push_back(id);
    }
    return heroes;
}

// The posted hero ids of a player state.
std::vector<std::int64_t> postedHeroes(const Json& player) {
    std::vector<std::int64_t> out;
    auto info = player.find("employInfo");
    if (info == player.end() || !info->is_object()) return out;
    auto heros = info->find("heros");
    if (heros == info->end() || !heros->is_object()) return out;
    for (const char* key : {"hero_id_1", "hero_id_2"})
        if (const std::int64_t id = intOr(*heros, key, 0); id != 0) out.push_back(id);
    return out;
}

struct Hire {
    bool asked = false;
    Json record; // the hired hero's record
    Json entry;  // what the open battle keeps of it
};

// The hired hero the body names: another account's posted hero, a robot's (pid -1), or the
// player's own garrison hero. Nothing asked: asked false. Asked but not such a hero: a record that is null.
Hire findHire(RequestContext& c) {
    Hire hire;
    const auto heroId = intField(c.data, "heroid");
    const auto pid = intField(c.data, "pid");
    if (!heroId && !pid) return hire;
    hire.asked = true;
    if (!heroId || !pid || *heroId <= 0) return hire;
    if (*pid == kRobotPid) {
        for (const Json& robot : robotRecords(c.server)) {
            if (intOr(robot, "heroid", 0) != *heroId) continue;
            hire.record = robot;
            hire.entry = Json{{"pid", *pid},
                              {"heroid", *heroId},
                              {"isFriend", intField(c.data, "isFriend").value_or(0)},
                              {"fee", hireFee(robot)}};
            break;
        }
        return hire;
    }
    Account* owner = c.accounts.findById(*pid);
    if (!owner || !owner->player.is_object()) return hire;
    const std::vector<std::int64_t> posted = postedHeroes(owner->player);
    if (std::find(posted.begin(), posted.end(), *heroId) == posted.end()) return hire;
    auto heros = owner->player.find("heros");
    if (heros == owner->player.end() || !heros->is_object()) return hire;
    auto record = heros->find(std::to_string(*heroId));
    if (record == heros->end() || !record->is_object()) return hire;
    hire.record = *record;
    const bool own = owner == c.account;
    hire.entry = Json{{"pid", *pid},
                      {"heroid", *heroId},
                      {"isFriend", intField(c.data, "isFriend").value_or(0)},
                      {"fee", own ? 0 : hireFee(*record)}};
    return hire;
}

// The monsters of a battle in table order, each with its drops: a boss row always drops its
// first prop; every other prop of a row drops when the mix of (record id, row, place) is even.
Json monstersWithDrops(const Json& rows, std::int64_t recordId) {
    Json monsters = Json::array();
    if (!rows.is_array()) return monsters;
    std::uint64_t row = 0;
    for (const Json& r : rows) {
        if (!r.is_object()) continue;
        Json props = Json::array();
        const bool boss = intOr(r, "is_boss", 0) != 0;
        for (int k = 1; k <= 6; ++k) {
            const std::string key = "prop_" + std::to_string(k);
            const std::int64_t good = intOr(r, key.c_str(), 0);
            if (good <= 0) continue;
            const std::uint64_t place =
                static_cast<std::uint64_t>(recordId) * 1000003ULL + row * 16ULL + std::uint64_t(k);
            const bool drops = (boss && k == 1) || splitMix(place) % 2 == 0;
            if (drops) props.push_back(good);
        }
        monsters.push_back(Json{{"id", intOr(r, "monster_id", 0)}, {"props", std::move(props)}});
        ++row;
    }
    return monsters;
}

// What both words check of the sender once the battle is known: stamina and formation and the
// hire. Null when they pass, else the refusal.
Json checkStart(RequestContext& c, const Json& row, std::int64_t set, const std::vector<std::int64_t>& heroes,
                const Hire& hire) {
    Json& player = c.account->player;
    const std::int64_t need = addClamped(intOr(row, "stamina", 0), intOr(row, "lose_stamina", 0));
    if (currentStamina(c.server, player, c.now) < need) return errorReply(kCodeNoStamina);
    if (set < 1 || set > kSets || heroes.empty()) return errorReply(kCodeBadFormation);
    if (hire.asked && hire.record.is_null()) return errorReply(kCodeNoSuchHero);
    if (hire.asked && intOr(player, "gold", 0) < intOr(hire.entry, "fee", 0)) return errorReply(kCodeNoGold);
    return nullptr;
}

std::int64_t newRecordId(Json& player) {
    const std::int64_t id = addClamped(intOr(player, "lastBattleRecord", 0), 1);
    player["lastBattleRecord"] = id;
    return id;
}

void openRecord(RequestContext& c, const char* kind, std::int64_t recordId, std::int64_t battleId, std::int64_t stage,
                bool elite, std::int64_t set, const std::vector<std::int64_t>& heroes, const Hire& hire,
                const Json& monsters) {
    Json& player = c.account->player;
    if (hire.asked) player["gold"] = subClamped(intOr(player, "gold", 0), intOr(hire.entry, "fee", 0));
    player["openBattle"] = Json{{"kind", kind},
                                {"id", recordId},
                                {"battleId", battleId},
                                {"stage", stage},
                                {"elite", elite},
                                {"curSet", set},
                                {"heroes", heroes},
                                {"hired", hire.asked ? hire.entry : Json(nullptr)},
                                {"monsters", monsters},
                                {"startedAt", c.now}};
}

Json userDoBattle(RequestContext& c) {
    const auto battleId = intField(c.data, "battleId");
    const auto set = intField(c.data, "curSet");
    if (!battleId || !set) return errorReply(kCodeMalformedRequest);
    const Json& battles = resTable(c.server, "json/AllBattles.json");
    const std::string key = std::to_string(*battleId);
    if (!battles.is_object() || !battles.contains(key) || !battles[key].is_object())
        return errorReply(kCodeBattleError);
    const Json& row = battles[key];
    Json& player = c.account->player;
    if (!player.is_object()) player = Json::object();
    const bool elite = intOr(row, "is_extra", 0) != 0;
    if (!battleReached(battles, player, *battleId, elite)) return errorReply(kCodeBattleError);

    const std::vector<std::int64_t> heroes = formationHeroes(player, *set);
    const Hire hire = findHire(c);
    if (Json refused = checkStart(c, row, *set, heroes, hire); !refused.is_null()) return refused;

    const std::int64_t today = serverDay(c.now);
    Json* challenge = nullptr;
    if (elite) {
        Json& challenges = objectMember(player, "eliteChallenges");
        Json& entry = challenges[key];
        if (!entry.is_object() || intOr(entry, "day", -1) != today)
            entry = Json{{"stage", intOr(row, "stage", 0)}, {"day", today}, {"sum", 0}, {"reset", 0}};
        if (intOr(entry, "sum", 0) >= kEliteChallengesADay) return errorReply(kCodeEliteExhausted);
        challenge = &entry;
    }

    const std::int64_t recordId = newRecordId(player);
    const Json& monsterTable = resTable(c.server, "json/AllBattleMonsters.json");
    Json monsters = monstersWithDrops(monsterTable.is_object() ? monsterTable.value(key, Json()) : Json(), recordId);
    if (challenge) (*challenge)["sum"] = addClamped(intOr(*challenge, "sum", 0), 1);
    openRecord(c, "battle", recordId, *battleId, intOr(row, "stage", 0), elite, *set, heroes, hire, monsters);
    return Json{{"history_id", recordId}, {"monsters", std::move(monsters)}};
}

Json userDoActivity(RequestContext& c) {
    const auto battleId = intField(c.data, "battleId");
    const auto set = intField(c.data, "curSet");
    if (!battleId || !set) return errorReply(kCodeMalformedRequest);
    const Json& battles = resTable(c.server, "json/ActivityLDTable.json");
    const std::string key = std::to_string(*battleId);
    if (!battles.is_object() || !battles.contains(key) || !battles[key].is_object())
        return errorReply(kCodeBattleError);
    const Json& row = battles[key];
    const std::int64_t activityId = intOr(row, "activity_id", 0);
    const Json* activity = nullptr;
    const Json& base = resTable(c.server, "json/ActivityBase.json");
    if (base.is_object() && base.contains("Activity") && base["Activity"].is_array())
        for (const Json& a : base["Activity"])
            if (intOr(a, "id", -1) == activityId) activity = &a;
    if (!activity) return errorReply(kCodeBattleError);

    Json& player = c.account->player;
    if (!player.is_object()) player = Json::object();
    const int weekday = serverWeekday(c.now);
    bool open = false;
    if (auto week = activity->find("week"); week != activity->end() && week->is_array())
        for (const Json& d : *week) open = open || wholeNumber(d, 0) == weekday;
    if (!open) return errorReply(kCodeBattleError);

    const std::int64_t today = serverDay(c.now);
    Json& entries = objectMember(player, "activityEntries");
    Json& entry = entries[std::to_string(activityId)];
    if (!entry.is_object() || intOr(entry, "day", -1) != today) entry = Json{{"day", today}, {"sum", 0}};
    if (intOr(entry, "sum", 0) >= intOr(*activity, "limit", 0)) return errorReply(kCodeEntriesUsedUp);
    if (intOr(player, "level", 1) < intOr(row, "player_lv", 1)) return errorReply(kCodeLevelTooLow);

    const std::vector<std::int64_t> heroes = formationHeroes(player, *set);
    const Hire hire = findHire(c);
    if (Json refused = checkStart(c, row, *set, heroes, hire); !refused.is_null()) return refused;

    entry["sum"] = addClamped(intOr(entry, "sum", 0), 1);
    const std::int64_t recordId = newRecordId(player);
    const Json& monsterTable = resTable(c.server, "json/ActivityMonsters.json");
    Json monsters = monstersWithDrops(monsterTable.is_object() ? monsterTable.value(key, Json()) : Json(), recordId);
    openRecord(c, "activity", recordId, *battleId, activityId, false, *set, heroes, hire, monsters);
    return Json{{"record_id", recordId}, {"monsters", std::move(monsters)}};
}

} // namespace

void registerBattleWords(DevServer& server) {
    server.registerWord("userDoBattle", userDoBattle, true);
    server.registerWord("userDoActivity", userDoActivity, true);
}

} // namespace devserver
