#pragma once
// A stand-in for the tutorial's guide manager: guide 1001 as a bare run of step
// indexes, so that the tutorial battle can be played headless without the guide
// table. It advances on nextGuideStep like the real one, and tapDialog does what
// a tap on the guide's dialog does (raise the battle's latch, then advance).
// Every call the battle makes on it is written to a log the tests read.
#include <string>
#include <vector>

#include "base/BaseGuide.h"
#include "manager/ManagerGuide.h"

namespace testsupport {

class ScriptedGuide : public ManagerGuide {
public:
    // The battle runs steps 1 to 35; the three advances at its end reach 38,
    // and one more ends the guide.
    static constexpr int kGuideId = 1001;
    static constexpr int kLastStep = 38;

    explicit ScriptedGuide(int firstStep = 1, int lastStep = kLastStep);

    void nextGuideStep(engine::Node* root = nullptr, const SceneValue& data = {}) override;
    void removeArrow(engine::Node* root) override;
    bool isGuideDoing() const override { return doing_; }
    const BaseGuide* getGuideStepCurent() const override { return doing_ ? &step_ : nullptr; }
    void resetGuideStep() override;
    void resume() override { resume(nullptr); }
    void resume(engine::Node* root) override;

    // A tap on the dialog of the step shown: the latch goes up and the guide moves on.
    void tapDialog();
    int stepIndex() const { return doing_ ? step_.getStepIndex() : 0; }
    // "advance 2", "tap 2", "resume 8", "arrow off 16", "reset", "done".
    const std::vector<std::string>& log() const { return log_; }
    int count(const std::string& entry) const;

private:
    void enter(int index);

    BaseGuide step_;
    int lastStep_;
    bool doing_ = true;
    std::vector<std::string> log_;
};

// Puts a scripted guide into g_managerguide and returns it (owned there).
ScriptedGuide& installScriptedGuide(int firstStep = 1, int lastStep = ScriptedGuide::kLastStep);

} // namespace testsupport
