// The gold store's words: the current list of offers, a paid restock
// ("showGoldStoreProp") and a purchase ("buyGoldStoreProp"). The account keeps
// its list in goldStore {"list", "listAt", "draws", "day", "refreshNums"}; a
// list restocks by itself at the table's hours (server time) and is drawn from
// res/server/GoldStoreTable.json by a generator seeded with the account and its
// number of draws, so that a test can know the next list.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "PlayerState.h"
#include "WordHelpers.h"
#include "Words.h"
#include "devserver/DevServer.h"

namespace devserver {
namespace {

constexpr int kCodeMoneyShort = 4001;   // "元宝不足，请充值"
constexpr int kCodeGoldShort = 4002;    // "金币不足，请充值"
constexpr int kCodeNoSuchOffer = 5218;  // no such offer in the current list
constexpr int kCodeBoughtAlready = 6330;
constexpr int kTaskShopping = 6;
// Caps the number used to look up a paid restock's price: from the 100th of a day on, the price of
// row 100 applies.
constexpr std::int64_t kMostCounted = 100;

std::int64_t intOf(const Json& object, const char* key, std::int64_t fallback) {
    return intField(object, key).value_or(fallback);
}

const Json& table(const DevServer& server) {
    return resTable(server, "server/GoldStoreTable.json");
}

// The restock hours of the day (server time), sorted; 0 o'clock alone when the table gives none.
std::vector<std::int64_t> restockHours(const DevServer& server) {
    // Entries that are not whole hours from 0 to 23 are dropped. The result is never empty, which
    // nextRestock relies on to find a moment.
    std::vector<std::int64_t> hours;
    const Json& t = table(server);
    if (t.is_object() && t.contains("restockHours") && t["restockHours"].is_array())
        for (const Json& h : t["restockHours"])
            if (h.is_number_integer() && h.get<std::int64_t>() >= 0 && h.get<std::int64_t>() < 24)
                hours.push_back(h.get<std::int64_t>());
    if (hours.empty()) hours.push_back(0);
    std::sort(hours.begin(), hours.end());
    return hours;
}

// The first restock moment after t.
std::int64_t nextRestock(const DevServer& server, std::int64_t t) {
    constexpr std::int64_t kChina = 8 * 3600;
    // Turns the server's day number back into the UTC second at which that day begins in UTC+8.
    const std::int64_t dayStart = serverDay(t) * 86400 - kChina;
    // Today and tomorrow are enough: past today's last hour, tomorrow's first one is next. With
    // hours 9 and 18, 13:00 gives 18:00 today and 19:00 gives 09:00 tomorrow.
    for (int d = 0; d < 2; ++d)
        for (std::int64_t h : restockHours(server)) {
            const std::int64_t at = dayStart + d * 86400 + h * 3600;
            // Strictly later, so a list drawn exactly at a restock hour lasts until the following
            // one.
            if (at > t) return at;
        }
    return dayStart + 2 * 86400;
}

// Scrambles the bits with shifts and wrapping unsigned multiplications. It is deterministic, so
// altering a constant changes the lists that a test expects.
std::uint64_t mix(std::uint64_t x) {
    x ^= x >> 31;
    x *= 0xBF58476D1CE4E5B9ull;
    x ^= x >> 27;
    x *= 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

// A new list: between the table's fewest and most offers, no two of one good and currency.
Json drawList(const DevServer& server, std::int64_t userId, std::int64_t draw) {
    const Json& t = table(server);
    std::vector<const Json*> pool;
    // Only offers with a positive good id and a positive weight enter the pool, so the total
    // weight below cannot be 0 when it serves as a divisor.
    if (t.is_object() && t.contains("offers") && t["offers"].is_array())
        for (const Json& o : t["offers"])
            if (o.is_object() && intOf(o, "prop_id", 0) > 0 && intOf(o, "weight", 0) > 0) pool.push_back(&o);
    std::int64_t fewest = 8, most = 12;
    if (t.is_object() && t.contains("listSize") && t["listSize"].is_array() && t["listSize"].size() == 2) {
        fewest = wholeNumber(t["listSize"][0], 8);
        // Raising the upper bound to at least the lower keeps the range at one value or more: [10,
        // 6] is read as 10 to 10.
        most = std::max(fewest, wholeNumber(t["listSize"][1], 12));
    }
    // The same account, draw number and table give the same list; the next draw number gives
    // another seed.
    std::uint64_t state = mix(std::uint64_t(userId) * 0x9E3779B97F4A7C15ull ^ std::uint64_t(draw) * 0xD6E8FEB86659FD93ull);
    // With bounds 8 and 12, state % 5 is 0 to 4, which gives 8 to 12 offers.
    const std::int64_t size = fewest + std::int64_t(state % std::uint64_t(most - fewest + 1));
    Json list = Json::array();
    std::set<std::pair<std::int64_t, std::int64_t>> taken;
    // Each pass removes one offer from the pool, so the loop ends even when the pool cannot fill
    // the list, which then stays shorter.
    while (std::int64_t(list.size()) < size && !pool.empty()) {
        std::int64_t total = 0;
        for (const Json* o : pool) total += intOf(*o, "weight", 0);
        state = mix(state + 0x9E3779B97F4A7C15ull);
        std::int64_t pick = std::int64_t(state % std::uint64_t(total));
        size_t i = 0;
        // Walks the weights until pick falls below 0. With weights 5, 3, 2 and a pick of 6, 6 - 5
        // = 1, then 1 - 3 = -2, so the second offer is taken. The last index needs no test and
        // stays valid.
        for (; i + 1 < pool.size(); ++i) {
            pick -= intOf(*pool[i], "weight", 0);
            if (pick < 0) break;
        }
        // Refers to the table's row rather than to the pool's pointer, so it remains valid after
        // the erase.
        const Json& o = *pool[i];
        pool.erase(pool.begin() + std::ptrdiff_t(i));
        const std::int64_t money = intOf(o, "money_type", 2) == 1 ? 1 : 2;
        // A repeated pair is dropped without counting towards the size. buyGoldStoreProp finds an
        // offer by good and currency, so two of one pair could not be told apart.
        if (!taken.insert({intOf(o, "prop_id", 0), money}).second) continue;
        list.push_back(Json{{"prop_id", intOf(o, "prop_id", 0)},
                            {"nums", std::max<std::int64_t>(1, intOf(o, "nums", 1))},
                            {"price", std::max<std::int64_t>(0, intOf(o, "price", 0))},
                            {"money_type", money}});
    }
    return list;
}

// The account's store as it stands now: a new list once the restock time has passed, today's paid restocks.
Json& currentStore(const DevServer& server, Account& account, std::int64_t now) {
    Json& store = objectMember(account.player, "goldStore");
    // A new day resets only the count of paid restocks, so their prices start again from the
    // first; the list itself follows the restock hours.
    if (intOf(store, "day", -1) != serverDay(now)) {
        store["day"] = serverDay(now);
        store["refreshNums"] = 0;
    }
    const bool hasList = store.contains("list") && store["list"].is_array();
    // The list is stale once the first restock after its own drawing has come. Drawn at 10:00 with
    // hours 9 and 18, it holds until 18:00; several missed hours still cause one draw.
    if (!hasList || nextRestock(server, intOf(store, "listAt", 0)) <= now) {
        const std::int64_t draw = intOf(store, "draws", 0);
        store["list"] = drawList(server, account.userId, draw);
        store["draws"] = draw + 1;
        store["listAt"] = now;
    }
    return store;
}

// Needs a store that already has its list, as currentStore leaves it, since at() throws on a
// missing key.
Json storeReply(const DevServer& server, const Json& store, std::int64_t now) {
    const std::int64_t at = nextRestock(server, now);
    const std::int64_t local = at + 8 * 3600;
    char text[8];
    std::snprintf(text, sizeof text, "%02d:%02d", int(local % 86400 / 3600), int(local % 3600 / 60));
    // leftTime is in seconds. At 22:00 with 9 as the only restock hour it is 39600, arrivalTime is
    // "09:00" and isToday is 0.
    return Json{{"props",
                 {{"refreshNums", intOf(store, "refreshNums", 0)},
                  {"updateTime", {{"leftTime", at - now}, {"arrivalTime", text}, {"isToday", serverDay(at) == serverDay(now) ? 1 : 0}}},
                  {"GoldProp", store.at("list")}}}};
}

// The premium price of the day's n-th paid restock, from the client's own table.
std::optional<std::int64_t> refreshCost(const DevServer& server, std::int64_t n) {
    const Json& rows = resTable(server, "json/GoldStoreFresh.json");
    if (!rows.is_array()) return std::nullopt;
    for (const Json& row : rows)
        if (row.is_object() && intOf(row, "count", -1) == n) return intOf(row, "cost_money", 0);
    return std::nullopt;
}

Json showGoldStoreProp(RequestContext& c) {
    // Runs before a paid restock is priced, so the day's reset of refreshNums is already in
    // effect.
    Json& store = currentStore(c.server, *c.account, c.now);
    if (intField(c.data, "refresh").value_or(0) == 1) {
        Json& player = c.account->player;
        const std::int64_t n = std::min(intOf(store, "refreshNums", 0) + 1, kMostCounted);
        const auto cost = refreshCost(c.server, n);
        // A restock that has no row in the price table is refused with the same code as too little
        // money.
        if (!cost || intOf(player, "money", 0) < *cost) return errorReply(kCodeMoneyShort);
        player["money"] = subClamped(intOf(player, "money", 0), *cost);
        store["refreshNums"] = addClamped(intOf(store, "refreshNums", 0), 1);
        const std::int64_t draw = intOf(store, "draws", 0);
        store["list"] = drawList(c.server, c.account->userId, draw);
        store["draws"] = draw + 1;
        // The next restock is reckoned from now, so a paid list is replaced at the next regular
        // hour like any other.
        store["listAt"] = c.now;
    }
    return storeReply(c.server, store, c.now);
}

Json buyGoldStoreProp(RequestContext& c) {
    const auto propId = intField(c.data, "propid");
    // A value other than 1 means gold, the same rule by which drawList sets money_type.
    const std::int64_t money = intField(c.data, "moneyType").value_or(0) == 1 ? 1 : 2;
    // A due restock happens first, so the purchase is looked up in the new list even if the client
    // still shows the old one.
    Json& store = currentStore(c.server, *c.account, c.now);
    Json* offer = nullptr;
    if (propId)
        for (Json& o : store["list"])
            if (intOf(o, "prop_id", 0) == *propId && intOf(o, "money_type", 2) == money) offer = &o;
    if (!offer) return errorReply(kCodeNoSuchOffer);
    // The presence of the mark counts, not its value. It lives in the offer, so it goes when a
    // restock replaces the list.
    if (offer->contains("isBuy")) return errorReply(kCodeBoughtAlready);
    Json& player = c.account->player;
    const std::int64_t price = intOf(*offer, "price", 0);
    const char* currency = money == 1 ? "money" : "gold";
    if (intOf(player, currency, 0) < price) return errorReply(money == 1 ? kCodeMoneyShort : kCodeGoldShort);
    player[currency] = subClamped(intOf(player, currency, 0), price);
    grantReward(c.server, player, 0, 0, 0, 0, Json::array({Json{{"id", *propId}, {"num", intOf(*offer, "nums", 1)}}}));
    (*offer)["isBuy"] = 1;
    // Counts one purchase, however many pieces the offer holds.
    countDailyTask(c.server, player, kTaskShopping, 1, c.now);
    return Json::object();
}

} // namespace

void registerGoldStoreWords(DevServer& server) {
    server.registerWord("showGoldStoreProp", showGoldStoreProp, true);
    server.registerWord("buyGoldStoreProp", buyGoldStoreProp, true);
}

} // namespace devserver
