/*
 * Serves the sweep word: it checks one request, charges for all its sweeps at once, works out each
 * sweep's awards and grants their sum in one go. doBattleSweep leads; sweepable decides whether
 * the battle qualifies, and sweepAward builds one sweep's awards from the battle's monster rows,
 * using draw for the goods. The refusals come before stamina, vouchers or currency are taken, so a
 * refused sweep costs nothing, and that order must be kept. The stars and the highest cleared
 * battles it relies on are written when battles are settled.
 */
#include "PlayerState.h"
#include "WordHelpers.h"
#include "Words.h"
#include "devserver/DevServer.h"
#include "devserver/ErrorCodes.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>

namespace devserver {

// "doBattleSweep" {battleId, sweepType N}: the battle played out N times without a fight.
// Each sweep costs the battle's stamina and one voucher (good 9007); missing vouchers cost
// two premium currency each. The goods of each sweep follow the rule in devserver/README.md.
namespace {

constexpr int kCodeBattleError = 5219;  // "战斗错误": not cleared, or cleared with fewer than three stars
constexpr int kCodeNoMoney = 4001;      // "元宝不足，请充值"
constexpr int kCodeNoStamina = 4003;    // "体力不足，请购买体力"
constexpr int kCodeTooManySweeps = 9008; // "扫荡次数超过最大次数"
constexpr int kCodeLevelTooLow = 10001; // "您的等级不足"
constexpr std::int64_t kVoucherId = 9007;
constexpr std::int64_t kVoucherPrice = 2;
// The lowest player level that may sweep.
constexpr std::int64_t kSweepLevel = 8;
constexpr std::int64_t kNormalSweepsMax = 10;
// Counted for each elite battle separately.
constexpr std::int64_t kEliteChallengesADay = 3;
constexpr std::int64_t kEasyStage = 101;
constexpr std::int64_t kTaskFightingNormal = 2;
constexpr std::int64_t kTaskFightingElite = 3;
// The columns are prop_1 to prop_6. The number has to stay below 16, because draw packs the column
// into the low four bits beside the row.
constexpr int kPropColumns = 6;

// One number of (account, battle, day, sweep, row, place): the same inputs always give the same goods.
std::uint64_t draw(std::int64_t userId, std::int64_t battleId, std::int64_t day, std::int64_t sweep, std::uint64_t row,
                   int place) {
    // Each value is mixed in before the next is added, so swapping two of them, say battle and
    // day, gives a different number.
    std::uint64_t h = splitMix(static_cast<std::uint64_t>(userId));
    h = splitMix(h ^ static_cast<std::uint64_t>(battleId));
    h = splitMix(h ^ static_cast<std::uint64_t>(day));
    h = splitMix(h ^ static_cast<std::uint64_t>(sweep));
    // Row 2, place 3 becomes 2 * 16 + 3 = 35. Places stay below 16, so no two pairs of row and
    // place share a number.
    return splitMix(h ^ (row * 16ULL + static_cast<std::uint64_t>(place)));
}

// Whether the player may sweep the battle: cleared, with three stars (stage 101's normal battles count as three).
bool sweepable(const Json& player, const Json& row, std::int64_t battleId) {
    const bool elite = intOr(row, "is_extra", 0) != 0;
    // Ids rise along each difficulty, so one at or below the highest cleared counts as cleared.
    if (battleId > intOr(player, elite ? "top_extra" : "top_battle", 0)) return false;
    if (!elite && intOr(row, "stage", 0) == kEasyStage) return true;
    // An account without stored results has no stars and is refused.
    auto results = player.find("battleResults");
    if (results == player.end() || !results->is_object()) return false;
    auto best = results->find(std::to_string(battleId));
    return best != results->end() && intOr(*best, "star", 0) >= 3;
}

// One sweep's member of the reply.
Json sweepAward(const Json& battle, const Json& monsterRows, std::int64_t userId, std::int64_t battleId,
                std::int64_t day, std::int64_t sweep) {
    // Changes nothing in the account: it only works out the awards, and the caller adds them up
    // and grants them.
    Json awards = Json::array();
    Json extra = Json::array();
    std::int64_t monsters = 0;
    std::uint64_t rowIndex = 0;
    if (monsterRows.is_array())
        for (const Json& r : monsterRows) {
            if (!r.is_object()) continue;
            ++monsters;
            const bool boss = intOr(r, "is_boss", 0) != 0;
            for (int k = 1; k <= kPropColumns; ++k) {
                const std::string key = "prop_" + std::to_string(k);
                const std::int64_t good = intOr(r, key.c_str(), 0);
                if (good <= 0) continue;
                // One draw settles both questions with different bits: the lowest bit the normal
                // award, bits 8 and 9 the extra one. A draw of 1024 is even, and 1024 >> 8 = 4
                // divides by 4, so a boss's first prop lands in both lists and is given twice.
                const std::uint64_t d = draw(userId, battleId, day, sweep, rowIndex, k);
                if (d % 2 == 0) awards.push_back({{"propid", good}, {"num", 1}});
                // The boss's first prop is the extra award, one sweep in four.
                if (boss && k == 1 && (d >> 8) % 4 == 0) extra.push_back({{"propid", good}, {"num", 1}});
            }
            // Advances even for a row without goods, so a row's draws depend on its position and
            // not on what the rows before it hold.
            ++rowIndex;
        }
    // The same sum as for a fought win: five monsters at 20 normal and 100 boss gold give 4 * 20 +
    // 100 = 180.
    const std::int64_t gold =
        monsters > 0 ? addClamped(mulClamped(monsters - 1, intOr(battle, "normal_gold_bonus", 0)),
                                  intOr(battle, "boss_gold_bonus", 0))
                     : 0;
    const std::int64_t exp = mulClamped(monsters, intOr(battle, "exp_award", 0));
    return Json{{"award_list", std::move(awards)},
                {"extra_award", std::move(extra)},
                {"gold_award", gold},
                {"exp_award", exp}};
}

Json doBattleSweep(RequestContext& c) {
    const std::optional<std::int64_t> battleId = intField(c.data, "battleId");
    const std::optional<std::int64_t> n = intField(c.data, "sweepType");
    if (!battleId || !n || *n < 1) return errorReply(kCodeMalformedRequest);
    const Json& battles = resTable(c.server, "json/AllBattles.json");
    const std::string key = std::to_string(*battleId);
    if (!battles.is_object() || !battles.contains(key) || !battles[key].is_object())
        return errorReply(kCodeBattleError);
    const Json& row = battles[key];
    Json& player = c.account->player;
    if (!player.is_object()) player = Json::object();
    const bool elite = intOr(row, "is_extra", 0) != 0;
    if (!sweepable(player, row, *battleId)) return errorReply(kCodeBattleError);
    if (intOr(player, "level", 1) < kSweepLevel) return errorReply(kCodeLevelTooLow);

    // One day number serves both the elite count and the draws, so the two change over together.
    const std::int64_t today = serverDay(c.now);
    Json* challenge = nullptr;
    if (elite) {
        Json& entry = objectMember(player, "eliteChallenges")[key];
        // An entry from another day is replaced, which starts the count again at 0; no separate
        // daily reset is needed.
        if (!entry.is_object() || intOr(entry, "day", -1) != today)
            entry = Json{{"stage", intOr(row, "stage", 0)}, {"day", today}, {"sum", 0}, {"reset", 0}};
        // With 2 of 3 used, only a request for 1 passes. The clamp keeps a stray stored sum from
        // giving more than 3 or a negative rest.
        if (*n > kEliteChallengesADay - std::clamp<std::int64_t>(intOr(entry, "sum", 0), 0, kEliteChallengesADay))
            return errorReply(kCodeTooManySweeps);
        // Points into the player state and is used again after props may have been added there, so
        // it relies on Json not moving an object's members when others are inserted.
        challenge = &entry;
    } else if (*n > kNormalSweepsMax) {
        return errorReply(kCodeTooManySweeps);
    }

    // The cost of a won battle, both amounts together. All sweeps have to be affordable: three at
    // 6 need 18, and fewer are not played instead.
    const std::int64_t cost = addClamped(intOr(row, "stamina", 0), intOr(row, "lose_stamina", 0));
    const std::int64_t stamina = currentStamina(c.server, player, c.now);
    if (stamina < mulClamped(*n, cost)) return errorReply(kCodeNoStamina);
    Json& props = objectMember(player, "props");
    Json& vouchers = objectMember(props, std::to_string(kVoucherId));
    const std::int64_t held = std::max<std::int64_t>(0, intOr(vouchers, "num", 0));
    // Vouchers go first and currency covers the rest: for 5 sweeps with 3 vouchers, 2 are missing
    // and cost 2 * 2 = 4.
    const std::int64_t used = std::min(held, *n);
    const std::int64_t price = mulClamped(*n - used, kVoucherPrice);
    if (intOr(player, "money", 0) < price) return errorReply(kCodeNoMoney);

    player["stamina"] = subClamped(stamina, mulClamped(*n, cost));
    // An empty voucher entry is removed rather than kept at 0. The vouchers reference is dead
    // after the erase and must not be used below.
    if (held - used > 0)
        vouchers["num"] = held - used;
    else
        props.erase(std::to_string(kVoucherId));
    player["money"] = subClamped(intOr(player, "money", 0), price);
    if (challenge) (*challenge)["sum"] = addClamped(intOr(*challenge, "sum", 0), *n);
    // As with a fought win, an elite sweep counts for the elite task and the general one, once for
    // each sweep.
    if (elite) countDailyTask(c.server, player, kTaskFightingElite, *n, c.now);
    countDailyTask(c.server, player, kTaskFightingNormal, *n, c.now);

    const Json& monsterTable = resTable(c.server, "json/AllBattleMonsters.json");
    // A battle without monster rows gives null here, and its sweeps then award nothing.
    const Json monsterRows = monsterTable.is_object() ? monsterTable.value(key, Json()) : Json();
    Json reply = Json::object();
    std::int64_t gold = 0, exp = 0;
    Json goods = Json::array();
    // The sweep number is part of the draw, so the sweeps of one request each get their own goods.
    for (std::int64_t k = 1; k <= *n; ++k) {
        Json member = sweepAward(row, monsterRows, c.account->userId, *battleId, today, k);
        gold = addClamped(gold, wholeNumber(member["gold_award"], 0));
        exp = addClamped(exp, wholeNumber(member["exp_award"], 0));
        // Both lists become one list for the grant. This has to happen before the member is moved
        // into the reply, which leaves it empty.
        for (const char* list : {"award_list", "extra_award"})
            for (const Json& e : member[list]) goods.push_back({{"id", e["propid"]}, {"num", e["num"]}});
        reply[std::to_string(k)] = std::move(member);
    }
    grantReward(c.server, player, gold, 0, exp, 0, goods);
    return reply;
}

} // namespace

void registerSweepWords(DevServer& server) {
    server.registerWord("doBattleSweep", doBattleSweep, true);
}

} // namespace devserver
