#include "PlayerState.h"
#include "WordHelpers.h"
#include "Words.h"
#include "devserver/DevServer.h"
#include "devserver/ErrorCodes.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace devserver {

// The account keeps its battle results in its player state:
//   battleResults:   battle id -> {stage, activity, star, score}  (stage: the stage or the activity id)
//   eliteChallenges: battle id -> {stage, day, sum, reset}        (today's elite entries and bought resets)
// The battle words write them; "getBattleScore" reads one stage's share; "resetEliteCount"
// buys an elite battle today's challenges back.
namespace {

constexpr int kCodeBattleError = 5219;    // "战斗错误": not an elite battle the player has reached
constexpr int kCodeNoMoney = 4001;        // "元宝不足，请充值"
constexpr int kCodeResetsUsedUp = 9007;   // "精英关卡挑战次数超过最大次数"
constexpr std::int64_t kResetsADay = 14;
constexpr std::int64_t kNoNextBattle = 999999999;

// The battle after `cleared` among the battles of one difficulty (0: none cleared, the first).
std::int64_t nextOf(const Json& battles, bool elite, std::int64_t cleared) {
    std::vector<std::int64_t> ids;
    for (const auto& [key, row] : battles.items())
        if (row.is_object() && (intOr(row, "is_extra", 0) != 0) == elite) ids.push_back(intOr(row, "id", 0));
    std::sort(ids.begin(), ids.end());
    if (ids.empty()) return kNoNextBattle;
    if (cleared == 0) return ids.front();
    for (std::size_t i = 0; i + 1 < ids.size(); ++i)
        if (ids[i] == cleared) return ids[i + 1];
    return kNoNextBattle;
}

// The price of the k-th reset of a day: the `cost` of the "BTElite.json" row whose `count` is k.
std::optional<std::int64_t> resetPrice(const DevServer& server, std::int64_t k) {
    const Json& table = resTable(server, "json/BTElite.json");
    if (!table.is_array()) return std::nullopt;
    for (const Json& row : table)
        if (intOr(row, "count", -1) == k) return intOr(row, "cost", 0);
    return std::nullopt;
}

Json resetEliteCount(RequestContext& c) {
    const std::optional<std::int64_t> battleId = intField(c.data, "battleId");
    if (!battleId) return errorReply(kCodeMalformedRequest);
    const Json& battles = resTable(c.server, "json/AllBattles.json");
    const std::string key = std::to_string(*battleId);
    if (!battles.is_object() || !battles.contains(key) || !battles[key].is_object())
        return errorReply(kCodeBattleError);
    const Json& row = battles[key];
    Json& player = c.account->player;
    if (!player.is_object()) player = Json::object();
    // The elite battles open to the player: up to the next elite one, while it stays below the
    // next normal one (the start's rule).
    const std::int64_t nextNormal = nextOf(battles, false, intOr(player, "top_battle", 0));
    const std::int64_t nextElite = nextOf(battles, true, intOr(player, "top_extra", 0));
    if (intOr(row, "is_extra", 0) == 0 || nextElite >= nextNormal || *battleId > nextElite)
        return errorReply(kCodeBattleError);

    const std::int64_t today = serverDay(c.now);
    Json& entry = objectMember(player, "eliteChallenges")[key];
    if (!entry.is_object() || intOr(entry, "day", -1) != today)
        entry = Json{{"stage", intOr(row, "stage", 0)}, {"day", today}, {"sum", 0}, {"reset", 0}};
    const std::int64_t resets = intOr(entry, "reset", 0);
    if (resets >= kResetsADay) return errorReply(kCodeResetsUsedUp);
    const std::optional<std::int64_t> price = resetPrice(c.server, resets + 1);
    if (!price) return errorReply(kCodeHandlerFailed);
    if (intOr(player, "money", 0) < *price) return errorReply(kCodeNoMoney);
    player["money"] = subClamped(intOr(player, "money", 0), *price);
    entry["sum"] = 0;
    entry["reset"] = resets + 1;
    return Json{{"battleId", *battleId}, {"reset", resets + 1}, {"money", player["money"]}};
}

} // namespace

void registerCampaignWords(DevServer& server) {
    server.registerWord("resetEliteCount", resetEliteCount, true);
    server.registerWord(
        "getBattleScore",
        [](RequestContext& c) -> Json {
            const std::optional<std::int64_t> stage = intField(c.data, "stage");
            if (!stage) return errorReply(kCodeMalformedRequest);
            const std::optional<std::int64_t> type = intField(c.data, "type");
            const bool activity = type && *type == 1;
            Json& player = c.account->player;

            Json scores = Json::object();
            for (auto& [battle, result] : objectMember(player, "battleResults").items()) {
                if (!result.is_object()) continue;
                if (intField(result, "stage") != stage || result.value("activity", false) != activity) continue;
                scores[battle] = Json{{"star", result.value("star", 0)}, {"score", result.value("score", 0)}};
            }
            Json reply{{"userId", c.account->userId}, {"stage", *stage}, {"BattleScore", std::move(scores)}};
            if (!activity) {
                Json challenges = Json::object();
                const std::int64_t today = serverDay(c.now);
                for (auto& [battle, entry] : objectMember(player, "eliteChallenges").items()) {
                    if (!entry.is_object() || intField(entry, "stage") != stage || intField(entry, "day") != today)
                        continue;
                    challenges[battle] = Json{{"sum", entry.value("sum", 0)}, {"reset", entry.value("reset", 0)}};
                }
                reply["resetBattleSum"] = std::move(challenges);
            }
            return reply;
        },
        true);
}

} // namespace devserver
