#pragma once
// The tutorial as the battle actors see it: whether a guide runs and which step
// it shows. This is the seam to the tutorial's guide manager; its own answers are
// those of a run with no guide going on, and the guide manager installs one that
// answers for real.
#include <memory>
#include <optional>

#include "engine/Node.h"

// The step a guide shows: the guide it belongs to and its 1-based number in it.
struct GuideStepRef {
    int guideId = 0;
    int stepIndex = 0;
};

class BattleGuide {
public:
    // The guide of the scripted first battle.
    static constexpr int kTutorialBattleGuide = 1001;
    // The tutorial battle's own team, slots 1 and 2, whatever the player's formation holds.
    static constexpr int kTutorialHeroIds[] = {1051, 1006};

    virtual ~BattleGuide() = default;
    // From the start of a guide until its current step is finished.
    virtual bool isGuideDoing() const { return false; }
    // The step being shown, if any.
    virtual std::optional<GuideStepRef> getGuideStepCurent() const { return std::nullopt; }
    // Ends the current step and shows the next on that node; nothing without a guide.
    virtual void nextGuideStep(engine::Node* root) { (void)root; }
    // Takes the guide arrow and its text box off the node; nothing without a guide.
    virtual void removeArrow(engine::Node* root) { (void)root; }

    // A guide runs and its current step belongs to the tutorial battle's guide.
    bool isTutorialBattle() const;
    // The same, at that step.
    bool isTutorialBattleStep(int step) const;
};

// The installed guide; a "no guide running" one until something is installed.
BattleGuide& getBattleGuide();
// nullptr puts the "no guide running" one back.
void setBattleGuide(std::shared_ptr<BattleGuide> guide);
