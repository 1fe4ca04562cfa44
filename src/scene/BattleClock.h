#pragma once
// The battle clock: a one-second timer of the engine's scheduler, not a scene node,
// so pausing the battle's nodes does not stop it; only the time scale 0 of the pause
// menu does. It counts while g_startScheduler is on, never while the battle loading
// screen holds g_load_update_pause, and writes minutes ":" seconds to the HUD label.
// One battle exists at a time: its values are module values, reset at set-up.
#include <string>

#include "engine/ui/TextAtlas.h"

struct BattleClock {
    int minutes = 0;
    int seconds = 0;
    // minutes x 60 + seconds as of the last run: the settlement's time.
    int battleUseTime = 0;
    engine::ui::TextAtlasPtr label;

    // Zero-padded to two digits; minutes are not capped ("100").
    std::string battleTimeMinutes() const { return twoDigits(minutes); }
    std::string battleTimeSeconds() const { return twoDigits(seconds); }
    static std::string twoDigits(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

    // One run of the timer: the second counted when the clock runs, the label written.
    void tick();
    // Back to 00:00 with no label (the set-up's values).
    void reset();
};

extern BattleClock g_battleClock;

// Starts the clock on the label ("hourglass_atlas"); the label keeps its layout text
// until the first run. Starting it again replaces the running timer.
void battleTimer(const engine::ui::TextAtlasPtr& label);
// Stops the timer (the scene's exit); the values stay for the settlement.
void stopBattleTimer();
bool isBattleTimerRunning();
