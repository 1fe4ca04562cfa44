/*
 * Keeps a step index and a text log in place of real guide work. Advances go through enter(),
 * which either moves to the given step or ends the guide.
 */
#include "support/ScriptedGuide.h"

#include <algorithm>
#include <memory>

#include "game/BattleFlags.h"

namespace testsupport {

ScriptedGuide::ScriptedGuide(int firstStep, int lastStep) : step_(kGuideId, firstStep), lastStep_(lastStep) {}

// With lastStep_ at 38, enter(38) is a normal step and enter(39) only logs "done". step_ then
// stays at 38, but stepIndex() reports 0 because doing_ is false.
void ScriptedGuide::enter(int index) {
    if (index > lastStep_) {
        doing_ = false;
        log_.push_back("done");
        return;
    }
    step_ = BaseGuide(kGuideId, index);
    log_.push_back("advance " + std::to_string(index));
}

void ScriptedGuide::nextGuideStep(engine::Node*, const SceneValue&) {
    if (!doing_) return;
    enter(step_.getStepIndex() + 1);
}

void ScriptedGuide::removeArrow(engine::Node*) {
    log_.push_back("arrow off " + std::to_string(stepIndex()));
}

// Revives a finished guide too; the next advance then enters step 1.
void ScriptedGuide::resetGuideStep() {
    log_.push_back("reset");
    doing_ = true;
    step_ = BaseGuide(kGuideId, 0);
}

void ScriptedGuide::resume(engine::Node*) {
    log_.push_back("resume " + std::to_string(stepIndex()));
}

void ScriptedGuide::tapDialog() {
    if (!doing_) return;
    log_.push_back("tap " + std::to_string(stepIndex()));
    g_battleFlags.updateGuide = true;
    nextGuideStep();
}

int ScriptedGuide::count(const std::string& entry) const {
    return static_cast<int>(std::count(log_.begin(), log_.end(), entry));
}

ScriptedGuide& installScriptedGuide(int firstStep, int lastStep) {
    auto guide = std::make_unique<ScriptedGuide>(firstStep, lastStep);
    // Taken before the move, since guide is empty afterwards.
    auto& ref = *guide;
    g_managerguide = std::move(guide);
    ManagerGuide::installBattleGuide();
    return ref;
}

} // namespace testsupport
