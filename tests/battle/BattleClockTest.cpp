// The battle clock: what one run of its timer shows and counts, and that the timer
// itself stops only with the time scale, the loading screen or the clock's switch.
#include <gtest/gtest.h>

#include "GameGlobal.h"
#include "engine/Director.h"
#include "game/BattleFlags.h"
#include "scene/BattleClock.h"

namespace {

// One row gives the clock's start and its two switches, then the text and the seconds used that a
// single tick must leave. The table test calls the tick directly, while the timer test below
// drives it through the scheduler.
struct TickCase {
    const char* name;
    int minutes, seconds;
    bool running, loading;
    const char* shown;
    int useTime;
};

class ClockTick : public ::testing::TestWithParam<TickCase> {};

TEST_P(ClockTick, OneRunCountsAndShowsTheClock) {
    const auto& c = GetParam();
    g_battleFlags.g_startScheduler = c.running;
    g_load_update_pause = c.loading;
    // The reset comes before the start time is written, or it would wipe it.
    g_battleClock.reset();
    g_battleClock.minutes = c.minutes;
    g_battleClock.seconds = c.seconds;
    g_battleClock.label = engine::ui::TextAtlas::create();
    // A marker text: if it is still there afterwards, the tick did not touch the label.
    g_battleClock.label->setString("layout");
    g_battleClock.tick();
    EXPECT_EQ(g_battleClock.label->getString(), c.shown);
    // The use time follows from the clock shown: 9:59 turns to 10:00, which is 600 s.
    EXPECT_EQ(g_battleClock.battleUseTime, c.useTime);
    // The flag is global, and left on it would hold the clock in the tests that follow.
    g_load_update_pause = false;
}

INSTANTIATE_TEST_SUITE_P(
    Table, ClockTick,
    ::testing::Values(TickCase{"FirstSecond", 0, 0, true, false, "00:01", 1},
                      TickCase{"MinuteTurns", 0, 59, true, false, "01:00", 60},
                      TickCase{"TenMinutes", 9, 59, true, false, "10:00", 600},
                      TickCase{"ThreeDigitMinutes", 100, 4, true, false, "100:05", 6005},
                      TickCase{"StoppedStillWrites", 1, 30, false, false, "01:30", 90},
                      TickCase{"LoadingDoesNothing", 0, 7, true, true, "layout", 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BattleTimer, CountsSecondsOfTheSchedulerOnlyAtTimeScaleOneAndUntilStopped) {
    auto& scheduler = engine::Director::getInstance().getScheduler();
    g_battleFlags.g_startScheduler = true;
    g_battleClock.reset();
    auto label = engine::ui::TextAtlas::create();
    battleTimer(label);
    EXPECT_EQ(label->getString(), "") << "the label keeps its text until the first run";
    // Four steps of 0.5 s make 2 s, so two runs of the timer.
    for (int i = 0; i < 4; ++i)
        scheduler.update(0.5f);
    EXPECT_EQ(g_battleClock.battleUseTime, 2);
    EXPECT_EQ(label->getString(), "00:02");

    scheduler.setTimeScale(0);
    for (int i = 0; i < 10; ++i)
        scheduler.update(1.0f);
    EXPECT_EQ(g_battleClock.battleUseTime, 2) << "paused";
    scheduler.setTimeScale(1);

    g_battleFlags.g_startScheduler = false; // the final victory
    scheduler.update(1.0f);
    EXPECT_EQ(g_battleClock.battleUseTime, 2);

    // Switched on again, so that only the stopped timer can explain the unchanged count.
    g_battleFlags.g_startScheduler = true;
    stopBattleTimer();
    EXPECT_FALSE(isBattleTimerRunning());
    scheduler.update(1.0f);
    EXPECT_EQ(g_battleClock.battleUseTime, 2) << "after the scene's exit";
}

} // namespace
