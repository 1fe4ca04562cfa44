#pragma once
// An HP bar of two progress bars: the outer one jumps to the new level at once,
// the inner one trails down to it in one second, so the part just lost shows for
// a moment. The battle scene owns two (the hero side's and the monster's), runs
// their update every frame and plays each damage on them.
#include <memory>

#include "engine/ui/LoadingBar.h"

class AnimateBar {
public:
    static constexpr double kDrainSeconds = 1.0;

    // Keeps the bars (the HUD owns them) and the maximum, which must not be 0.
    void init(const engine::ui::LoadingBarPtr& outer, const engine::ui::LoadingBarPtr& inner, double max = 1);
    // Sets the maximum and shows it.
    void setMaxHp(double max);
    // Both bars show the level at once (heals, a monster or a hero coming on).
    void setHp(double level);
    // The outer bar drops by the amount at once; the inner bar follows in one second.
    void playDamage(double amount);
    // Advances the drain by the frame's seconds.
    void update(double dt);

    std::weak_ptr<engine::ui::LoadingBar> outerBar, innerBar;
    double maxHp = 1;
    // The level the current drain starts from.
    double hp = 0;
    // The level after the last damage.
    double targetHp = 0;
    // The level the drain has reached.
    double animateHp = 0;
    // The gap being drained.
    double damage = 0;
    // Seconds since the drain started.
    double time = 0;
    bool isAnimate = false;

private:
    // A level as a percentage of the maximum, never below 0; 0 for what is not a number.
    double percentOf(double level) const;
    static void show(const std::weak_ptr<engine::ui::LoadingBar>& bar, double percent);
};
