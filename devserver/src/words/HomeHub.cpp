// The home page's spending words: the cash cow's uses ("cashCow") and the
// stamina purchase ("buyStamina"). Both read and move today's counts of the
// account's cashCow state, which the login and heartbeat sections are computed
// from, so that the next section agrees with what was just bought.
#include <algorithm>
#include <cstdint>
#include <string>

#include "PlayerState.h"
#include "WordHelpers.h"
#include "Words.h"
#include "devserver/DevServer.h"

namespace devserver {
namespace {

constexpr int kCodeWrongType = 1001;          // a request field of an unknown value
constexpr int kCodeBelowJoinLevel = 10001;    // the cash cow is not open at this level
constexpr int kCodeNoUseLeft = 10002;         // the day's uses are spent
constexpr int kCodeMoneyShort = 4001;         // "元宝不足，请充值"
constexpr int kCodeStaminaFull = 5211;        // stamina already at its top
constexpr int kCodeNoPurchaseLeft = 20001;    // "体力购买次数已达到上限"

constexpr std::int64_t kCashCowJoinLevel = 1;
constexpr std::int64_t kRunVipLevel = 3; // the client offers runs of this VIP level's length
constexpr std::int64_t kStaminaTop = 999;
constexpr std::int64_t kStaminaBought = 60;
constexpr std::int64_t kStaminaPrice = 50;

std::int64_t intOf(const Json& object, const char* key, std::int64_t fallback) {
    return intField(object, key).value_or(fallback);
}

// The multiplier of one use: the same account, day and use number always draw
// the same, so a test can know a critical in advance.
std::int64_t goldMultiplier(std::int64_t userId, std::int64_t day, std::int64_t useNumber) {
    std::uint64_t x = std::uint64_t(userId) * 0x9E3779B97F4A7C15ull ^ std::uint64_t(day) * 0xC2B2AE3D27D4EB4Full ^
                      std::uint64_t(useNumber) * 0x165667B19E3779F9ull;
    x ^= x >> 31;
    x *= 0xBF58476D1CE4E5B9ull;
    x ^= x >> 27;
    const std::uint64_t r = x % 10;
    return r < 7 ? 1 : r < 9 ? 2 : 3;
}

// Today's use and purchase counts, started anew on a new day as the section does.
Json& todaysCow(Json& player, std::int64_t now) {
    Json& cow = objectMember(player, "cashCow");
    const std::int64_t today = serverDay(now);
    if (intOf(cow, "day", -1) != today) cow = Json{{"day", today}, {"used", 0}, {"staminaBought", 0}};
    return cow;
}

const Json* priceRow(const DevServer& server, std::int64_t ordinal) {
    const Json& prices = resTable(server, "json/CashCowInfo.json");
    if (!prices.is_array()) return nullptr;
    for (const Json& row : prices)
        if (row.is_object() && intOf(row, "count", -1) == ordinal) return &row;
    return nullptr;
}

std::int64_t runLength(const DevServer& server) {
    const Json& vip = resTable(server, "json/vip.json");
    if (vip.is_array())
        for (const Json& row : vip)
            if (row.is_object() && intOf(row, "vip_level", -1) == kRunVipLevel)
                return std::max<std::int64_t>(1, intOf(row, "cashcow_continuous_len", 1));
    return 1;
}

Json cashCow(RequestContext& c) {
    const auto type = intField(c.data, "type");
    if (!type || (*type != 0 && *type != 1)) return errorReply(kCodeWrongType);
    Json& player = c.account->player;
    if (intOf(player, "level", 1) < kCashCowJoinLevel) return errorReply(kCodeBelowJoinLevel);

    const Json section = cashCowCounters(c.server, player, c.now);
    const std::int64_t maxCount = intOf(section, "maxCount", 0);
    const std::int64_t left = intOf(section, "availableCount", 0);
    if (left <= 0) return errorReply(kCodeNoUseLeft);
    const std::int64_t uses = *type == 0 ? 1 : std::min(runLength(c.server), left);

    Json& cow = todaysCow(player, c.now);
    const std::int64_t used = intOf(cow, "used", 0);
    std::int64_t cost = 0;
    for (std::int64_t k = 1; k <= uses; ++k) {
        const Json* row = priceRow(c.server, used + k);
        if (!row) return errorReply(kCodeNoUseLeft);
        cost = addClamped(cost, intOf(*row, "cost_money", 0));
    }
    if (intOf(player, "money", 0) < cost) return errorReply(kCodeMoneyShort);

    Json info = Json::array();
    std::int64_t gold = 0;
    for (std::int64_t k = 1; k <= uses; ++k) {
        const Json& row = *priceRow(c.server, used + k);
        const std::int64_t multiple = goldMultiplier(c.account->userId, serverDay(c.now), used + k);
        const std::int64_t received = mulClamped(intOf(row, "receive_gold", 0), multiple);
        gold = addClamped(gold, received);
        info.push_back(
            Json{{"multiple", multiple}, {"costMoney", intOf(row, "cost_money", 0)}, {"receiveGold", received}});
    }
    player["money"] = subClamped(intOf(player, "money", 0), cost);
    player["gold"] = addClamped(intOf(player, "gold", 0), gold);
    cow["used"] = used + uses;
    return Json{{"gold", player["gold"]},
                {"money", player["money"]},
                {"availableCount", std::max<std::int64_t>(0, subClamped(maxCount, used + uses))},
                {"maxCount", maxCount},
                {"updateTime", secondsToNextDay(c.now)},
                {"info", std::move(info)}};
}

Json buyStamina(RequestContext& c) {
    Json& player = c.account->player;
    const std::int64_t stamina = currentStamina(c.server, player, c.now);
    if (stamina >= kStaminaTop) return errorReply(kCodeStaminaFull);
    if (intOf(cashCowCounters(c.server, player, c.now), "stamina_buy_count", 0) <= 0)
        return errorReply(kCodeNoPurchaseLeft);
    if (intOf(player, "money", 0) < kStaminaPrice) return errorReply(kCodeMoneyShort);
    player["money"] = intOf(player, "money", 0) - kStaminaPrice;
    player["stamina"] = std::min(kStaminaTop, stamina + kStaminaBought);
    Json& cow = todaysCow(player, c.now);
    cow["staminaBought"] = addClamped(intOf(cow, "staminaBought", 0), 1);
    return Json{{"new_stamina", player["stamina"]}, {"new_money", player["money"]}};
}

} // namespace

void registerHomeHubWords(DevServer& server) {
    server.registerWord("cashCow", cashCow, true);
    server.registerWord("buyStamina", buyStamina, true);
}

} // namespace devserver
