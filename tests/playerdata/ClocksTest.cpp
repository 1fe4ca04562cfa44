// The clocks the global tick checks: stamina and skill points coming back, and
// the two free draws, on a fake wall clock.
#include "PlayerDataFixture.h"

#include "GameGlobal.h"

namespace playerdata_test {
namespace {

using Clocks = PlayerDataTest;

TEST_F(Clocks, StaminaComesBackOnePointEvery360sUpToTheCap) {
    login(playerSection(1, 48, 50), Json{{"next_time", 360}});
    const long long period = g_n_user_stamina_add_need_time;

    advance(period - 1);
    data().updateUserData();
    EXPECT_EQ(record().getUserStamina(), 48);
    EXPECT_EQ(data().getStaminaLeftTime(), 1);

    advance(1);
    data().updateUserData();
    EXPECT_EQ(record().getUserStamina(), 49);
    EXPECT_EQ(data().getStaminaLeftTime(), period);
    data().updateUserData(); // once per period, not once per tick
    EXPECT_EQ(record().getUserStamina(), 49);

    for (long long want : {50, 50, 50}) {
        advance(period);
        data().updateUserData();
        EXPECT_EQ(record().getUserStamina(), want);
        EXPECT_EQ(data().getStaminaLeftTime(), period); // the clock goes on at the cap
    }

    // A reward passes the cap and stays until spent.
    data().addStaminaValue(500, true);
    EXPECT_EQ(record().getUserStamina(), 550);
    for (int i = 0; i < 10; ++i) {
        advance(period);
        data().updateUserData();
    }
    EXPECT_EQ(record().getUserStamina(), 550);
    data().addStaminaValue(600, true);
    EXPECT_EQ(record().getUserStamina(), g_n_user_stamina_max);
}

TEST_F(Clocks, ALateTickCreditsEveryPeriodPassedAndKeepsTheGrid) {
    login(playerSection(1, 10, 50), Json{{"next_time", -1000}});
    data().updateUserData();
    EXPECT_EQ(record().getUserStamina(), 13); // 1000 s is two whole periods and the due point
    EXPECT_EQ(data().getStaminaLeftTime(), 80);

    // A moment years in the past costs one step and fills to the cap.
    login(playerSection(1, 10, 50), Json{{"next_time", -400'000'000}});
    data().updateUserData();
    EXPECT_EQ(record().getUserStamina(), 50);
    EXPECT_EQ(data().getStaminaLeftTime(), (360 - 400'000'000 % 360) % 360);
}

TEST_F(Clocks, StaminaClockComesFromItsSectionElseThePlayerSection) {
    Json p = playerSection(1, 10, 50);
    p["next_time"] = 200;
    login(p, Json{{"next_time", 300}});
    EXPECT_EQ(data().getStaminaLeftTime(), 300);
    login(p);
    EXPECT_EQ(data().getStaminaLeftTime(), 200);
    p.erase("next_time");
    login(p);
    EXPECT_EQ(data().getStaminaLeftTime(), 60);
}

TEST_F(Clocks, SkillPointsComeBackOnePointEvery360sUpToTen) {
    login(playerSection(1, 10, 50), nullptr, Json{{"new_point", 8}, {"next_time", 360}});
    const long long period = g_n_user_skill_point_add_need_time;
    advance(period - 1);
    data().updateUserData();
    EXPECT_EQ(record().getUserSkillPoint(), 8);
    for (long long want : {9, 10, 10}) {
        advance(want == 9 ? 1 : period);
        data().updateUserData();
        EXPECT_EQ(record().getUserSkillPoint(), want);
        EXPECT_EQ(data().getSkillPointLeftTime(), period);
    }

    // A count above the limit comes down at the next credit.
    data().resetUserTime(nullptr); // nothing to apply
    const Json upgrade{{"new_point", 12}, {"next_time", 5}};
    data().resetUserTime(&upgrade);
    EXPECT_EQ(record().getUserSkillPoint(), 12);
    advance(5);
    data().updateUserData();
    EXPECT_EQ(record().getUserSkillPoint(), g_n_user_skill_point_max);
}

TEST_F(Clocks, ALoginWithoutSkillPointDataFillsThemOnTheFirstTick) {
    record().setUserSkillPoint(3);
    login(playerSection(1, 10, 50));
    EXPECT_EQ(record().getUserSkillPoint(), 3);
    data().updateUserData();
    EXPECT_EQ(record().getUserSkillPoint(), g_n_user_skill_point_max);
    EXPECT_GT(data().getSkillPointLeftTime(), 0);
    EXPECT_LE(data().getSkillPointLeftTime(), g_n_user_skill_point_add_need_time);
}

TEST_F(Clocks, AFreeGoldDrawComesDueAtExactly600s) {
    Json p = playerSection(1, 10, 50);
    p["gachaInfo"] = {{"gole_one", {{"startTime", 600}, {"count", 0}, {"total_times", 5}}},
                      {"money_one", {{"startTime", 172800}}}};
    login(p);
    EXPECT_EQ(record().getLuckdrawCount(), 0);
    EXPECT_EQ(record().getMaxLuckdrawCount(), 5);

    advance(599);
    data().updateUserData();
    EXPECT_EQ(data().getLuckDrawStartTime(), 1);
    EXPECT_FALSE(data().isCanFree());
    EXPECT_EQ(hooks.badgeRefreshes, 0);

    advance(1);
    EXPECT_EQ(data().getLuckDrawStartTime(), 0);
    EXPECT_TRUE(data().isCanFree());
    data().updateUserData();
    data().updateUserData();
    EXPECT_EQ(hooks.badgeRefreshes, 2); // every tick while a draw waits

    // The premium draw on its own clock.
    advance(172800 - 600 - 1);
    EXPECT_EQ(data().getWingLuckDrawStartTime(), 1);
    advance(1);
    EXPECT_EQ(data().getWingLuckDrawStartTime(), 0);

    // Taking the draw restarts its clock.
    data().setLuckDrawStartTime(g_n_user_luck_draw_need_time);
    EXPECT_FALSE(data().isCanFree());
}

TEST_F(Clocks, FreeDrawDataOnlyChangesWithTheParts) {
    Json p = playerSection(1, 10, 50);
    p["gachaInfo"] = {{"gole_one", {{"startTime", 0}, {"count", 5}, {"total_times", 5}}}};
    login(p);
    EXPECT_EQ(data().getLuckDrawStartTime(), 0);
    EXPECT_FALSE(data().isCanFree()); // today's free draws are used

    // A section with only the premium part leaves the gold draw's clock and counters.
    data().setLuckdraw(Json{{"gachaInfo", {{"money_one", {{"startTime", 50}}}}}});
    EXPECT_EQ(record().getLuckdrawCount(), 5);
    EXPECT_EQ(data().getLuckDrawStartTime(), 0);
    EXPECT_EQ(data().getWingLuckDrawStartTime(), 50);
    data().setLuckdraw(Json{{"gachaInfo", "nothing"}});
    EXPECT_EQ(data().getWingLuckDrawStartTime(), 50);
}

TEST_F(Clocks, BeforeAnyDrawDataThePremiumDrawIsDueFromTheFirstTick) {
    record().setLuckdrawCount(1);
    record().setMaxLuckdrawCount(1);
    login(playerSection(1, 10, 50));
    data().updateUserData();
    EXPECT_EQ(data().getWingLuckDrawStartTime(), 0);
    EXPECT_EQ(hooks.badgeRefreshes, 1);
    EXPECT_FALSE(data().isCanFree());
}

TEST_F(Clocks, EveryClockStartsAfreshWithTheNextLogin) {
    login(playerSection(1, 10, 50), Json{{"next_time", 100}});
    Json task = playerSection(1, 10, 50);
    task["taskInfo"] = {{"uptime", 500}};
    data().initUserGameData(task, nullptr, nullptr);
    data().resetOldTopBattleId();
    ASSERT_NE(data().getUpdateLuckdrawDataTime(), 0);

    ManagerUserData::clear();
    EXPECT_EQ(data().getUpdateLuckdrawDataTime(), 0);
    EXPECT_EQ(data().getStaminaLeftTime(), 0);
    EXPECT_TRUE(data().isBattleOpenNew(false)); // no snapshot yet
}

TEST_F(Clocks, ServerDurationsOfAnySizeAreSafe) {
    Json p = playerSection(1, std::numeric_limits<long long>::min(), 50);
    p["next_time"] = std::numeric_limits<long long>::max();
    p["gold"] = -9.3e18; // whole numbers no integer holds: taken as absent
    p["exps"] = 1e300;
    p["taskInfo"] = {{"uptime", std::numeric_limits<long long>::max()}};
    login(p, nullptr, Json{{"new_point", 3}, {"next_time", std::numeric_limits<long long>::min()}});
    data().updateUserData();
    data().reduceStaminaValue(std::numeric_limits<long long>::max());
    EXPECT_GT(data().getStaminaLeftTime(), 0);
    EXPECT_EQ(record().getUserGold(), 0);
    EXPECT_EQ(record().getUserExp(), 0);
}

} // namespace
} // namespace playerdata_test
