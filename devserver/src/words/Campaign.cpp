#include "WordHelpers.h"
#include "Words.h"
#include "devserver/DevServer.h"

namespace devserver {

// The account keeps its battle results in its player state:
//   battleResults:   battle id -> {stage, activity, star, score}  (stage: the stage or the activity id)
//   eliteChallenges: battle id -> {stage, day, sum, reset}        (today's elite entries and bought resets)
// The battle words write them; "getBattleScore" reads one stage's share.
void registerCampaignWords(DevServer& server) {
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
