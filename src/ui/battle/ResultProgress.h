#pragma once
// The counting parts of the result scene, apart from its widgets: the
// count-up of a number label, the filling of a hero row's experience bar
// with its level-ups, and which hero each of the server's records is shown for.
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/Json.h"

class BaseGenerals;

// A label counting up to its target every 0.1 s: the running value starts at 10 and
// grows by a tenth of the target, capped at it. A target of 10 or less is never written.
struct CountUp {
    long long target = 0;
    double value = 10;
    // The number to show after this tick, none when nothing changes.
    std::optional<long long> tick();
};

// An experience bar that runs at 1 % a frame, through 0-100 once per level gained.
struct ExpBarProgress {
    int shownLevel = 1;
    int newLevel = 1;
    int percent = 0;
    int target = 0;

    // The experience to rise from a level; 0 for a level the table lacks.
    using LevelMaxExp = std::function<long long(int level)>;
    // The bar at a level with that experience: a level whose table experience is 0 or
    // missing shows a full bar.
    static int percentOf(long long exp, int level, const LevelMaxExp& levelMaxExp);
    // A bar from the old level and experience to the new ones. A new level at or below the old
    // one shows that level at once and never levels up.
    static ExpBarProgress make(int oldLevel, long long oldExp, int newLevel, long long newExp,
                               const LevelMaxExp& levelMaxExp);
    // One frame; true when the frame passed a level.
    bool step();
    bool settled() const { return shownLevel >= newLevel && percent >= target; }
};

// One hero row of the result: the battle's slot (0-3), its hero and the server's record.
struct ResultRowPlan {
    int slot = 0;
    std::shared_ptr<BaseGenerals> hero;
    const engine::Json* record = nullptr;
};

// Each record goes to the battle's own hero whose id is its `heroid`, one row per hero, in
// record order; a record for a hero not in the battle, or for the hired hero, shows nothing.
std::vector<ResultRowPlan> planResultRows(const std::array<std::shared_ptr<BaseGenerals>, 4>& generals,
                                          std::optional<int> hiredSlot, const std::vector<engine::Json>& records);
