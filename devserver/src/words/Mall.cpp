// The mall's draw word ("doGacha"): the wooden chest (gold) and the golden chest
// (premium currency), once or ten times, with a free single draw of each on a
// timer. It moves the account's "gacha" state, which the login and the daily
// refresh send as their free-draw section, so that they agree with the draw.
//
// Awards come from res/server/GachaPools.json, drawn by a generator seeded by
// the account and its number of draws, so the same account's n-th draw always
// gives the same.
#include <algorithm>
#include <cstdint>
#include <string>

#include "PlayerState.h"
#include "WordHelpers.h"
#include "Words.h"
#include "devserver/DevServer.h"

namespace devserver {
namespace {

constexpr int kCodeWrongRequest = 1001;   // another type, or a free draw asked while its timer runs
constexpr int kCodeFreeUsedUp = 10002;    // today's free wooden draws are used
constexpr int kCodeMoneyShort = 4001;     // "元宝不足，请充值"
constexpr int kCodeGoldShort = 4002;      // "金币不足，请充值"

constexpr std::int64_t kFreeWoodenADay = 5;
constexpr std::int64_t kWoodenWait = 600;
constexpr std::int64_t kGoldenWait = 172800;
constexpr std::int64_t kWoodOne = 10000, kWoodTen = 90000, kGoldOne = 288, kGoldTen = 2590;
constexpr std::int64_t kHeldMax = 999;
constexpr std::int64_t kLotteryKind = 4;

std::int64_t intOf(const Json& object, const char* key, std::int64_t fallback) {
    return object.is_object() ? intField(object, key).value_or(fallback) : fallback;
}

void addHeld(Json& player, std::int64_t goodId, std::int64_t num) {
    Json& props = objectMember(player, "props");
    const std::string key = std::to_string(goodId);
    const std::int64_t held = props.contains(key) && props[key].is_object() ? intOf(props[key], "num", 0) : 0;
    props[key] = Json{{"num", std::min<std::int64_t>(kHeldMax, addClamped(held, num))}};
}

// splitmix64 over (user id, draw number, award index): the account's n-th draw always draws the same.
std::uint64_t mix(std::int64_t userId, std::int64_t draw, std::int64_t index) {
    std::uint64_t x = std::uint64_t(userId) * 0x9E3779B97F4A7C15ull + std::uint64_t(draw) * 0xBF58476D1CE4E5B9ull +
                      std::uint64_t(index) * 0x94D049BB133111EBull;
    x ^= x >> 30;
    x *= 0xBF58476D1CE4E5B9ull;
    x ^= x >> 27;
    x *= 0x94D049BB133111EBull;
    x ^= x >> 31;
    return x;
}

// One entry of the pool, weighted; null for a pool without a positive weight.
const Json* pick(const Json& pool, std::uint64_t roll) {
    const Json* entries = pool.is_object() && pool.contains("entries") ? &pool["entries"] : nullptr;
    if (!entries || !entries->is_array()) return nullptr;
    std::int64_t total = 0;
    for (const Json& e : *entries) total = addClamped(total, std::max<std::int64_t>(0, intOf(e, "weight", 0)));
    if (total <= 0) return nullptr;
    std::int64_t at = std::int64_t(roll % std::uint64_t(total));
    for (const Json& e : *entries) {
        at -= std::max<std::int64_t>(0, intOf(e, "weight", 0));
        if (at < 0) return &e;
    }
    return nullptr;
}

// The award of a hero: the hero record when it is new, else its souls (as many as the pools' souls say,
// else the hero table's soul_num).
Json heroAward(const DevServer& server, const Json& pools, Json& player, std::int64_t heroId, Json& newHeroes) {
    Json& heros = objectMember(player, "heros");
    const std::string key = std::to_string(heroId);
    Json award{{"goodid", heroId}, {"num", 1}, {"type", "hero"}, {"is_exsit", false}, {"soul", 0}, {"soul_num", 0}};
    if (heros.contains(key)) {
        const Json& heroes = resTable(server, "json/AllHeros.json");
        const Json* row = heroes.is_object() && heroes.contains(key) ? &heroes[key] : nullptr;
        const std::int64_t soul = row ? intOf(*row, "soul", 0) : 0;
        std::int64_t souls = row ? intOf(*row, "soul_num", 0) : 0;
        if (pools.is_object() && pools.contains("souls")) souls = intOf(pools["souls"], key.c_str(), souls);
        award["is_exsit"] = true;
        award["soul"] = soul;
        award["soul_num"] = souls;
        if (soul > 0 && souls > 0) addHeld(player, soul, souls);
        return award;
    }
    Json record = heroRecord(server, heroId, 1, 1);
    heros[key] = record;
    newHeroes.push_back(std::move(record));
    return award;
}

Json doGacha(RequestContext& c) {
    const std::string type = c.data.is_object() && c.data.contains("type") && c.data["type"].is_string()
                                 ? c.data["type"].get<std::string>()
                                 : std::string();
    const bool wooden = type == "gold_one" || type == "gold_ten";
    const bool single = type == "gold_one" || type == "money_one";
    if (!wooden && type != "money_one" && type != "money_ten") return errorReply(kCodeWrongRequest);
    const bool guide = single && c.data.contains("guide") && c.data["guide"].is_boolean() && c.data["guide"].get<bool>();

    Json& player = c.account->player;
    Json& g = objectMember(player, "gacha");
    const std::int64_t today = serverDay(c.now);
    if (intOf(g, "day", today - 1) != today) {
        g["day"] = today;
        g["gold_count"] = 0;
    }
    const std::int64_t freeUsed = intOf(g, "gold_count", 0);
    bool free = false;
    std::int64_t price = 0;
    if (single) {
        const auto asked = intField(c.data, "isFree");
        if (!asked) return errorReply(kCodeWrongRequest);
        free = *asked == 0;
        if (free) {
            // A free draw is never turned into a paid one: it is refused.
            if (wooden && freeUsed >= kFreeWoodenADay) return errorReply(kCodeFreeUsedUp);
            if (intOf(g, wooden ? "gold_next" : "money_next", 0) > c.now) return errorReply(kCodeWrongRequest);
        } else {
            price = wooden ? kWoodOne : kGoldOne;
        }
    } else {
        price = wooden ? kWoodTen : kGoldTen;
    }
    const char* currency = wooden ? "gold" : "money";
    if (intOf(player, currency, 0) < price) return errorReply(wooden ? kCodeGoldShort : kCodeMoneyShort);

    const Json& pools = resTable(c.server, "server/GachaPools.json");
    const Json empty = Json::object();
    const Json& pool = pools.is_object() && pools.contains(wooden ? "wooden" : "golden")
                           ? pools[wooden ? "wooden" : "golden"]
                           : empty;
    const std::int64_t draws = intOf(g, "draws", 0);
    const std::int64_t goldenDraws = intOf(g, "golden_draws", 0);
    Json awards = Json::array();
    Json newHeroes = Json::array();
    const int n = single ? 1 : 10;
    for (int k = 0; k < n; ++k) {
        std::int64_t heroId = 0;
        const std::string owned = std::to_string(intOf(pools, "guideHero", 0));
        if (guide && k == 0 && intOf(pools, "guideHero", 0) > 0 && !objectMember(player, "heros").contains(owned)) {
            heroId = intOf(pools, "guideHero", 0);
        } else if (!wooden && goldenDraws == 0 && k == 0 && intOf(pools, "firstGoldenHero", 0) > 0) {
            heroId = intOf(pools, "firstGoldenHero", 0);
        }
        if (heroId > 0) {
            awards.push_back(heroAward(c.server, pools, player, heroId, newHeroes));
            continue;
        }
        const Json* e = pick(pool, mix(c.account->userId, draws, k));
        if (!e) continue;
        if (e->value("type", "") == "hero") {
            awards.push_back(heroAward(c.server, pools, player, intOf(*e, "goodid", 0), newHeroes));
        } else {
            const std::int64_t id = intOf(*e, "goodid", 0), num = std::max<std::int64_t>(1, intOf(*e, "num", 1));
            addHeld(player, id, num);
            awards.push_back(
                Json{{"goodid", id}, {"num", num}, {"type", "prop"}, {"is_exsit", false}, {"soul", 0}, {"soul_num", 0}});
        }
    }

    player[currency] = subClamped(intOf(player, currency, 0), price);
    if (free && wooden) {
        g["gold_count"] = freeUsed + 1;
        g["gold_next"] = addClamped(c.now, kWoodenWait);
    } else if (free) {
        g["money_next"] = addClamped(c.now, kGoldenWait);
    }
    g["draws"] = draws + 1;
    if (!wooden) g["golden_draws"] = goldenDraws + 1;
    countDailyTask(c.server, player, kLotteryKind, std::int64_t(awards.size()), c.now);
    return Json{{"gold", intOf(player, "gold", 0)},
                {"money", intOf(player, "money", 0)},
                {"gold_one_count", intOf(g, "gold_count", 0)},
                {"awards", std::move(awards)},
                {"new_heros", std::move(newHeroes)}};
}

} // namespace

void registerMallWords(DevServer& server) {
    server.registerWord("doGacha", doGacha, true);
}

} // namespace devserver
