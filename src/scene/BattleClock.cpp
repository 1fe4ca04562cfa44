/*
 * Counts battle time in one global clock: the scheduler runs tick once a second under a fixed key
 * and target, and the same pair stops or queries the timer.
 */
#include "scene/BattleClock.h"

#include "GameGlobal.h"
#include "engine/Director.h"
#include "game/BattleFlags.h"

BattleClock g_battleClock;

namespace {
const char* const kTimerKey = "battleTimer";
// The timer's target: the clock itself, whose lifetime is the process's.
const void* timerTarget() { return &g_battleClock; }
} // namespace

void BattleClock::tick() {
    if (g_load_update_pause) return;
    if (g_battleFlags.g_startScheduler) {
        // After 03:59 the next run gives 04:00, and battleUseTime becomes 240.
        if (++seconds >= 60) {
            ++minutes;
            seconds = 0;
        }
    }
    if (label) label->setString(battleTimeMinutes() + ":" + battleTimeSeconds());
    battleUseTime = minutes * 60 + seconds;
}

// Only the values go back; a scheduled timer keeps running.
void BattleClock::reset() {
    *this = BattleClock{};
}

void battleTimer(const engine::ui::TextAtlasPtr& label) {
    g_battleClock.label = label;
    engine::Director::getInstance().getScheduler().schedule([](float) { g_battleClock.tick(); }, timerTarget(), 1.0f,
                                                            false, kTimerKey);
}

void stopBattleTimer() {
    engine::Director::getInstance().getScheduler().unschedule(kTimerKey, timerTarget());
    // The clock lives as long as the process and would otherwise keep the label alive.
    g_battleClock.label.reset();
}

bool isBattleTimerRunning() {
    return engine::Director::getInstance().getScheduler().isScheduled(kTimerKey, timerTarget());
}
