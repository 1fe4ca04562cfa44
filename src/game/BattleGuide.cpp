/*
 * Answers whether the tutorial battle is running by asking the installed guide, and keeps that
 * guide in a function-local static built on first use. The getter hands out a reference to it,
 * which must not be kept across setBattleGuide.
 */
#include "game/BattleGuide.h"

namespace {
std::shared_ptr<BattleGuide>& installed() {
    static std::shared_ptr<BattleGuide> guide = std::make_shared<BattleGuide>();
    return guide;
}
} // namespace

bool BattleGuide::isTutorialBattle() const {
    if (!isGuideDoing()) return false;
    auto step = getGuideStepCurent();
    return step && step->guideId == kTutorialBattleGuide;
}

bool BattleGuide::isTutorialBattleStep(int step) const {
    if (!isTutorialBattle()) return false;
    auto cur = getGuideStepCurent();
    return cur && cur->stepIndex == step;
}

BattleGuide& getBattleGuide() {
    return *installed();
}

void setBattleGuide(std::shared_ptr<BattleGuide> guide) {
    installed() = guide ? std::move(guide) : std::make_shared<BattleGuide>();
}
