// The roster's words: formations, the current formation, the heroes offered
// for hire and the player's own garrison. The account's player state keeps
// them in the form the login reply carries them:
//   heros       hero id text -> hero record (heroid, grade, star, level, exp, stats,
//               equipment_1..6, skill_1..4)
//   heroSets    "1".."5" -> [hero id or null] x 3
//   hero_set    the current formation, 1..5
//   employInfo  {"heros": {"hero_id_1": id or 0, "hero_id_2": id or 0}}
//   nick        the name other players see
#include "PlayerState.h"
#include "WordHelpers.h"
#include "Words.h"
#include "devserver/DevServer.h"

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace devserver {
namespace {

constexpr int kSets = 5;
constexpr int kSlots = 3;
constexpr const char* kGarrisonKeys[] = {"hero_id_1", "hero_id_2"};

// Codes of the client's message table.
constexpr int kCodeBadFormation = 5206; // "出战武将设置错误"
constexpr int kCodeNoSuchHero = 7207;   // "此武将不存在"
constexpr int kCodeHeroPosted = 5212;   // "武将已存在"

// The daily task kind of a hero posted to the garrison.
constexpr std::int64_t kTaskGarrison = 9;

bool ownsHero(const Json& player, long long heroId) {
    auto heros = player.find("heros");
    return heros != player.end() && heros->is_object() && heros->contains(std::to_string(heroId));
}

// The garrison object of the player state, made when it is missing or malformed.
Json& garrisonOf(Json& player) {
    Json& info = player["employInfo"];
    if (!info.is_object()) info = Json::object();
    Json& heros = info["heros"];
    if (!heros.is_object()) heros = Json::object();
    for (const char* key : kGarrisonKeys)
        if (!heros.contains(key) || !heros[key].is_number_integer()) heros[key] = 0;
    return heros;
}

// The posted hero ids of a player state, read without changing it.
std::vector<std::int64_t> postedOf(const Json& player) {
    std::vector<std::int64_t> out;
    auto info = player.find("employInfo");
    if (info == player.end() || !info->is_object()) return out;
    auto heros = info->find("heros");
    if (heros == info->end() || !heros->is_object()) return out;
    for (const char* key : kGarrisonKeys)
        if (auto id = intField(*heros, key); id && *id != 0) out.push_back(*id);
    return out;
}

std::string nickOf(const Account& account) {
    auto nick = account.player.find("nick");
    return nick != account.player.end() && nick->is_string() ? nick->get<std::string>() : account.name;
}


Json setHeroSet(RequestContext& c) {
    const auto setId = intField(c.data, "setId");
    if (!setId || *setId < 1 || *setId > kSets) return errorReply(kCodeMalformedRequest);
    auto heroSet = c.data.find("heroSet");
    if (heroSet == c.data.end() || !heroSet->is_array() || heroSet->size() != kSlots)
        return errorReply(kCodeMalformedRequest);
    std::set<long long> seen;
    for (const Json& entry : *heroSet) {
        if (entry.is_null()) continue;
        if (!entry.is_number_integer()) return errorReply(kCodeMalformedRequest);
        const long long id = entry.get<long long>();
        if (!ownsHero(c.account->player, id) || !seen.insert(id).second) return errorReply(kCodeBadFormation);
    }
    Json& sets = c.account->player["heroSets"];
    if (!sets.is_object()) sets = Json::object();
    sets[std::to_string(*setId)] = *heroSet;
    return Json::object();
}

Json setCurHeroSet(RequestContext& c) {
    const auto set = intField(c.data, "curSet");
    if (!set || *set < 1 || *set > kSets) return errorReply(kCodeMalformedRequest);
    c.account->player["hero_set"] = *set;
    return Json::object();
}

// Every other player's posted heroes, in user id order, then the robots, so that a new
// player alone on the server still has someone to hire.
Json getEmployFriend(RequestContext& c) {
    Json offered = Json::array();
    for (Account* other : c.accounts.all()) {
        if (other == c.account || !other->player.is_object()) continue;
        const Json& player = other->player;
        for (std::int64_t id : postedOf(player)) {
            if (!ownsHero(player, id)) continue;
            Json hero = player.at("heros").at(std::to_string(id));
            if (!hero.is_object()) continue;
            hero["fee"] = hireFee(hero);
            hero["nick"] = nickOf(*other);
            hero["pid"] = other->userId;
            offered.push_back(std::move(hero));
        }
    }
    for (Json robot : robotRecords(c.server)) {
        robot["fee"] = hireFee(robot);
        offered.push_back(std::move(robot));
    }
    return Json{{"EmployHero", std::move(offered)}};
}

// Posts a hero (isup 1) or withdraws it: at most two posted, each owned, none twice.
Json setEmploySelfInfo(RequestContext& c) {
    const auto heroId = intField(c.data, "heroid");
    if (!heroId || *heroId <= 0) return errorReply(kCodeMalformedRequest);
    const bool up = intField(c.data, "isup").value_or(0) == 1;
    Json& player = c.account->player;
    if (!player.is_object()) player = Json::object();
    Json& posted = garrisonOf(player);
    auto slotHolding = [&posted](long long id) -> const char* {
        for (const char* key : kGarrisonKeys)
            if (posted[key].get<long long>() == id) return key;
        return nullptr;
    };
    if (!up) {
        const char* slot = slotHolding(*heroId);
        if (!slot) return errorReply(kCodeMalformedRequest);
        posted[slot] = 0;
        return Json::object();
    }
    if (!ownsHero(player, *heroId)) return errorReply(kCodeNoSuchHero);
    if (slotHolding(*heroId)) return errorReply(kCodeHeroPosted);
    const char* free = slotHolding(0);
    if (!free) return errorReply(kCodeMalformedRequest);
    posted[free] = *heroId;
    countDailyTask(c.server, player, kTaskGarrison, 1, c.now);
    return Json::object();
}

} // namespace

// What hiring a hero costs: a hundred gold a level.
long long hireFee(const Json& hero) {
    auto level = hero.find("level");
    long long l = level != hero.end() && level->is_number_integer() ? wholeNumber(*level, 1) : 1;
    if (l == 0) l = 70; // a record's level 0 is the top level
    return mulClamped(100, l < 1 ? 1 : l);
}

std::vector<Json> robotRecords(const DevServer& server) {
    std::vector<Json> robots;
    const Json& table = resTable(server, "server/EmployRobots.json");
    if (!table.is_array()) return robots;
    for (const Json& row : table) {
        if (!row.is_object()) continue;
        const std::int64_t heroId = row.contains("heroid") ? wholeNumber(row["heroid"], 0) : 0;
        const std::int64_t level = row.contains("level") ? wholeNumber(row["level"], 1) : 1;
        const std::int64_t star = row.contains("star") ? wholeNumber(row["star"], 1) : 1;
        const Json& heroes = resTable(server, "json/AllHeros.json");
        if (heroId <= 0 || !heroes.is_object() || !heroes.contains(std::to_string(heroId))) continue;
        Json hero = heroRecord(server, heroId, star < 1 ? 1 : star, level < 1 ? 1 : level);
        if (!hero.is_object()) continue;
        hero["nick"] = row.contains("nick") && row["nick"].is_string() ? row["nick"] : Json("");
        hero["pid"] = kRobotPid;
        robots.push_back(std::move(hero));
    }
    return robots;
}

void registerRosterWords(DevServer& server) {
    server.registerWord("setHeroSet", setHeroSet, true);
    server.registerWord("setCurHeroSet", setCurHeroSet, true);
    server.registerWord("getEmployFriend", getEmployFriend, true);
    server.registerWord("setEmploySelfInfo", setEmploySelfInfo, true);
}

} // namespace devserver
