/*
 * Turns the figures of a finished battle into score, stars and a list of goods. The inputs are
 * multiplied by configured constants, and BattleDelailed::make gathers each part with the total,
 * computed by the same functions so that they agree. Rewards take a separate path: award
 * properties become groups of goods, and groups can be merged into one list with a count per id.
 * Nothing here changes the battle; the only shared state read is the global score table and the
 * stack limit.
 */
#include "scene/BattleSettlement.h"

#include <algorithm>

#include "GameGlobal.h"
#include "base/BaseGood.h"
#include "base/RewardBundle.h"
#include "load/LoadLoginData.h"
#include "util/ValueFunctions.h"

// Fields absent from the table default to 0, which makes their part of the score 0.
ScoreConfig ScoreConfig::fromJson(const engine::Json& t) {
    ScoreConfig c;
    c.basetimes = initJsonField<long long>(t, "basetimes", 0);
    c.baseTimesReward = initJsonField<long long>(t, "baseTimesReward", 0);
    c.baseNoHurt = initJsonField<long long>(t, "baseNoHurt", 0);
    c.baseCombo = initJsonField<long long>(t, "baseCombo", 0);
    c.baseRipose = initJsonField<long long>(t, "baseRipose", 0);
    c.reurrection = initJsonField<long long>(t, "reurrection", 0);
    return c;
}

ScoreConfig ScoreConfig::current() { return fromJson(result_config); }

long long getTimeRewardScore(const ScoreInputs& in, const ScoreConfig& c) {
    // Past the limit the time part is 0, never negative.
    if (in.battleUseTime >= c.basetimes) return 0;
    // Each second left under the limit earns the reward: with a limit of 120, a time of 95 and a
    // reward of 10, this gives 25 * 10 = 250.
    return (c.basetimes - in.battleUseTime) * c.baseTimesReward;
}

long long getNoHurtRewardScord(const ScoreInputs& in, const ScoreConfig& c) { return in.hurtFlag * c.baseNoHurt; }

long long getMaxAttackComboRewardScord(const ScoreInputs& in, const ScoreConfig& c) {
    return in.maxCombo * c.baseCombo;
}

long long getRiposeAttackRewardScord(const ScoreInputs& in, const ScoreConfig& c) {
    return in.maxRiposte * c.baseRipose;
}

// Returned as a positive amount for display; getBattleTotalScord subtracts it.
long long resurretionScore(const ScoreInputs& in, const ScoreConfig& c) { return in.reviveTimes * c.reurrection; }

// The total has no lower bound: parts worth 300 with a revive cost of 500 give -200.
long long getBattleTotalScord(const ScoreInputs& in, const ScoreConfig& c) {
    return getTimeRewardScore(in, c) + getNoHurtRewardScord(in, c) + getMaxAttackComboRewardScord(in, c) +
           getRiposeAttackRewardScord(in, c) - resurretionScore(in, c);
}

// No death gives 3, one gives 2, and two or more give 1. A negative count is treated as none, so
// the result stays within 1 to 3.
int turnBattleResult(int heroDeadTimes) { return std::max(1, 3 - std::max(0, heroDeadTimes)); }

BattleDelailed BattleDelailed::make(const ScoreInputs& in, const ScoreConfig& c) {
    BattleDelailed d;
    d.useTime = in.battleUseTime;
    d.timeReward = getTimeRewardScore(in, c);
    d.noHurtReward = getNoHurtRewardScord(in, c);
    d.maxCombo = in.maxCombo;
    d.maxComboReward = getMaxAttackComboRewardScord(in, c);
    d.maxRipose = in.maxRiposte;
    d.maxRiposeReward = getRiposeAttackRewardScord(in, c);
    d.totalScord = getBattleTotalScord(in, c);
    d.resurrectionTimes = in.reviveTimes;
    d.resurrectionScore = resurretionScore(in, c);
    return d;
}

// Goods with the same id become one entry, in the order they first appear and with the first one's
// object. Null goods are dropped.
std::vector<ResultGood> mergeRewardGoods(const std::vector<std::vector<ResultGood>>& groups) {
    std::vector<ResultGood> merged;
    for (const auto& group : groups) {
        for (const auto& entry : group) {
            if (!entry.good) continue;
            auto same = std::find_if(merged.begin(), merged.end(), [&](const ResultGood& m) {
                return m.good->getId() == entry.good->getId();
            });
            // A count is at most a stack, so the sum cannot overflow.
            const long long count = std::clamp<long long>(entry.count, 1, g_n_user_max_goods_countnum);
            // The sum is capped again after adding: were the limit 99, two entries of 60 would end
            // as 99, not 120.
            if (same != merged.end())
                same->count = std::min<long long>(same->count + count, g_n_user_max_goods_countnum);
            else
                merged.push_back({entry.good, count});
        }
    }
    return merged;
}

// The object's keys are the goods' ids and each value may carry "num": {"20111": {"num": 2}} gives
// one group holding one good with count 2. Anything but an object gives no groups.
std::vector<std::vector<ResultGood>> rewardGoodsOfAwardProps(const engine::Json& awardProps) {
    std::vector<std::vector<ResultGood>> groups;
    if (!awardProps.is_object()) return groups;
    for (auto it = awardProps.begin(); it != awardProps.end(); ++it) {
        long long num = initJsonField<long long>(it.value(), "num", 1);
        // A count of zero or less is raised to 1, so a listed good is still awarded.
        if (num <= 0) num = 1;
        num = std::min<long long>(num, g_n_user_max_goods_countnum);
        auto good = createRewardGood(engine::Json(it.key()), num);
        // An id no good can be made from is skipped, so there may be fewer groups than keys.
        if (!good) continue;
        groups.push_back({ResultGood{good, num}});
    }
    return groups;
}
