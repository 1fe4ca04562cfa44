// The score parts, the total and the stars of a finished battle, from what the
// battle measured, and the details the result scene's pop-up shows of them.
#include <gtest/gtest.h>

#include "scene/BattleSettlement.h"

namespace {

const ScoreConfig kConfig = ScoreConfig::fromJson(
    {{"basetimes", 180}, {"baseTimesReward", 10}, {"baseNoHurt", 500}, {"baseCombo", 20}, {"baseRipose", 50},
     {"reurrection", 300}});

TEST(SettlementScore, StarsFallWithEachDeathDownToOne) {
    const struct {
        int deaths, stars;
    } cases[] = {{0, 3}, {1, 2}, {2, 1}, {3, 1}, {4, 1}};
    for (const auto& c : cases) EXPECT_EQ(turnBattleResult(c.deaths), c.stars) << c.deaths << " deaths";
}

TEST(SettlementScore, PartsAndTotal) {
    const struct {
        const char* what;
        ScoreInputs in;
        long long time, noHurt, combo, riposte, revive, total;
    } cases[] = {
        {"quick, unhurt", {60, 1, 12, 3, 0, 0}, 1200, 500, 240, 150, 0, 2090},
        {"at the limit: no time points", {180, 1, 0, 0, 0, 0}, 0, 500, 0, 0, 0, 500},
        {"past the limit: never negative time points", {400, 0, 5, 0, 0, 0}, 0, 0, 100, 0, 0, 100},
        // A hurt ends the no-hurt points for the battle, revived or not.
        {"hurt then revived", {100, 0, 0, 0, 1, 1}, 800, 0, 0, 0, 300, 500},
        {"many revives: a negative total", {300, 0, 1, 0, 4, 5}, 0, 0, 20, 0, 1500, -1480},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(getTimeRewardScore(c.in, kConfig), c.time);
        EXPECT_EQ(getNoHurtRewardScord(c.in, kConfig), c.noHurt);
        EXPECT_EQ(getMaxAttackComboRewardScord(c.in, kConfig), c.combo);
        EXPECT_EQ(getRiposeAttackRewardScord(c.in, kConfig), c.riposte);
        EXPECT_EQ(resurretionScore(c.in, kConfig), c.revive);
        EXPECT_EQ(getBattleTotalScord(c.in, kConfig), c.total);

        const BattleDelailed d = BattleDelailed::make(c.in, kConfig);
        EXPECT_EQ(d.useTime, c.in.battleUseTime);
        EXPECT_EQ(d.timeReward, c.time);
        EXPECT_EQ(d.noHurtReward, c.noHurt);
        EXPECT_EQ(d.maxCombo, c.in.maxCombo);
        EXPECT_EQ(d.maxComboReward, c.combo);
        EXPECT_EQ(d.maxRipose, c.in.maxRiposte);
        EXPECT_EQ(d.maxRiposeReward, c.riposte);
        EXPECT_EQ(d.resurrectionTimes, c.in.reviveTimes);
        EXPECT_EQ(d.resurrectionScore, c.revive);
        // The details carry the total as it is; only the pop-up shows a total of 0 or less as 0.
        EXPECT_EQ(d.totalScord, c.total);
    }
}

TEST(SettlementScore, AMissingOrMalformedConstantCountsZero) {
    const ScoreConfig c = ScoreConfig::fromJson({{"basetimes", "180"}, {"baseNoHurt", nullptr}, {"baseCombo", 2}});
    const ScoreInputs in{10, 1, 7, 2, 0, 1};
    EXPECT_EQ(getTimeRewardScore(in, c), 0);
    EXPECT_EQ(getNoHurtRewardScord(in, c), 0);
    EXPECT_EQ(getBattleTotalScord(in, c), 14);
}

} // namespace
