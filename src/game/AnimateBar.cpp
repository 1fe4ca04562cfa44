/*
 * Shows a drop in HP on two bars: the outer one jumps to the new level, the inner one closes the
 * gap over kDrainSeconds. playDamage starts or restarts a drain, update advances it frame by
 * frame, and levels reach the bars as percentages of maxHp. The bars are held weakly, so one that
 * is gone is skipped.
 */
#include "game/AnimateBar.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"

void AnimateBar::init(const engine::ui::LoadingBarPtr& outer, const engine::ui::LoadingBarPtr& inner, double max) {
    outerBar = outer;
    innerBar = inner;
    if (max == 0 || !std::isfinite(max)) {
        engine::reportError("AnimateBar: the maximum must not be 0; 1 is used");
        max = 1;
    }
    maxHp = max;
    isAnimate = false;
    time = 0;
    targetHp = 0;
    animateHp = 0;
}

void AnimateBar::setMaxHp(double max) {
    maxHp = max;
    setHp(max);
}

void AnimateBar::setHp(double level) {
    hp = animateHp = targetHp = level;
    show(outerBar, percentOf(level));
    show(innerBar, percentOf(level));
}

void AnimateBar::playDamage(double amount) {
    time = 0;
    targetHp -= amount;
    // A hit during a drain starts from where the inner bar stands: 100 less 30, half drained to
    // 85, then less 20 gives a target of 50 and a gap of 35.
    damage = animateHp - targetHp;
    hp = animateHp;
    show(outerBar, percentOf(targetHp));
    isAnimate = true;
}

void AnimateBar::update(double dt) {
    if (!isAnimate) return;
    time += dt;
    double inner = percentOf(hp - damage * time);
    show(innerBar, std::max(inner, percentOf(targetHp)));
    animateHp = std::max(animateHp - damage * dt, targetHp);
    // Frame deltas are floats: sixty of 1/60 s may fall a hair short of a second.
    if (time + 1e-6 >= kDrainSeconds) {
        isAnimate = false;
        hp = targetHp;
        time = 0;
        damage = 0;
    }
}

double AnimateBar::percentOf(double level) const {
    double p = level / maxHp * 100;
    if (!std::isfinite(p) || p < 0) return 0;
    return p;
}

void AnimateBar::show(const std::weak_ptr<engine::ui::LoadingBar>& bar, double percent) {
    if (auto b = bar.lock()) b->setPercent(static_cast<float>(percent));
}
