/*
 * Turns levels and experience into small states that a caller advances one call at a time, and
 * matches records to heroes once beforehand. make sets start and end percentages through
 * percentOf; step then moves the bar by one per call until settled holds.
 */
#include "ui/battle/ResultProgress.h"

#include <algorithm>

#include "base/BaseGenerals.h"
#include "util/ValueFunctions.h"

std::optional<long long> CountUp::tick() {
    if (target <= 10 || value >= double(target)) return std::nullopt;
    // The fraction stays in value and is cut only from the returned number: a target of 25 gives
    // 12, 15, 17, 20, 22, 25.
    value = std::min(value + double(target) / 10, double(target));
    return static_cast<long long>(value);
}

int ExpBarProgress::percentOf(long long exp, int level, const LevelMaxExp& levelMaxExp) {
    const long long max = levelMaxExp ? levelMaxExp(level) : 0;
    if (max <= 0) return 100;
    if (exp <= 0) return 0;
    if (exp >= max) return 100;
    return int(exp * 100 / max);
}

ExpBarProgress ExpBarProgress::make(int oldLevel, long long oldExp, int newLevel, long long newExp,
                                    const LevelMaxExp& levelMaxExp) {
    ExpBarProgress bar;
    bar.newLevel = newLevel;
    bar.target = percentOf(newExp, newLevel, levelMaxExp);
    if (newLevel > oldLevel) {
        bar.shownLevel = oldLevel;
        bar.percent = percentOf(oldExp, oldLevel, levelMaxExp);
    } else {
        bar.shownLevel = newLevel;
        // The start is capped at the target because step can only raise the bar.
        bar.percent = newLevel == oldLevel ? std::min(percentOf(oldExp, oldLevel, levelMaxExp), bar.target)
                                           : bar.target;
    }
    return bar;
}

// From level 3 at 40 to level 5 at 20 takes 61 + 101 + 20 = 182 calls, two of them returning true.
bool ExpBarProgress::step() {
    if (shownLevel < newLevel) {
        if (++percent > 100) {
            ++shownLevel;
            percent = 0;
            return true;
        }
        return false;
    }
    if (percent < target) ++percent;
    return false;
}

std::vector<ResultRowPlan> planResultRows(const std::array<std::shared_ptr<BaseGenerals>, 4>& generals,
                                          std::optional<int> hiredSlot, const std::vector<engine::Json>& records) {
    std::vector<ResultRowPlan> rows;
    std::array<bool, 4> used{};
    for (const auto& record : records) {
        const long long id = initJsonField<long long>(record, "heroid", -1);
        if (id < 0) continue;
        for (int slot = 0; slot < 4; ++slot) {
            const auto& hero = generals[size_t(slot)];
            if (!hero || used[size_t(slot)] || (hiredSlot && *hiredSlot == slot)) continue;
            if (hero->getId() != id) continue;
            used[size_t(slot)] = true;
            // The row points into records, so that vector must outlive the rows and stay
            // unchanged.
            rows.push_back({slot, hero, &record});
            break;
        }
    }
    return rows;
}
