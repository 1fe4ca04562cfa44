#pragma once
// A new player through the tutorial battle: the guide's dialogs tapped when the
// battle waits for them, the buttons and portraits its arrows point at pressed,
// one frame at a time. The guide is the scripted one (steps only); the battle
// is the real scene with the tutorial's data. Shared by the tutorial's tests and
// its benchmark.
#include <functional>
#include <vector>

#include "scene/BattleStageScene.h"
#include "support/ScriptedGuide.h"

namespace testsupport {

struct TutorialRunRecord {
    int lastStep = 0;           // the guide's step when the run stopped
    int frames = 0;             // frames played
    std::vector<int> fallSteps; // for each monster that fell, the guide's step at its fall
    double lowestHeroHp = 0;    // the lowest HP of the fielded hero seen after a frame
    bool pauseButtonOn = false; // the pause button took touches after some frame
};

// The guide as the player meets it: its step, a tap on its dialog, and the end of
// the timed step 34 (the real guide's ends by its own clock: nothing to do).
struct TutorialGuideSide {
    std::function<bool()> doing;
    std::function<int()> step;
    std::function<void()> tapDialog;
    std::function<void()> pauseStepOver;
};

// Plays until the guide reaches `untilStep` (38: the battle has handed back) or
// `maxFrames` have passed. `frame` runs one game frame.
TutorialRunRecord playTutorialBattle(BattleStageScene& battle, const TutorialGuideSide& guide,
                                     const std::function<void()>& frame, int untilStep = ScriptedGuide::kLastStep,
                                     int maxFrames = 60 * 600);
// The same with the scripted guide.
TutorialRunRecord playTutorialBattle(BattleStageScene& battle, ScriptedGuide& guide,
                                     const std::function<void()>& frame, int untilStep = ScriptedGuide::kLastStep,
                                     int maxFrames = 60 * 600);

} // namespace testsupport
