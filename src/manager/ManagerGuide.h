#pragma once
// The newbie tutorial's manager. What start-up, the global tick, the login
// load and the bottom bar use of it stands here; the tutorial itself (its steps, arrows and
// touch locks) comes with its own screens and fills these in.
#include <memory>
#include <string>
#include <vector>

#include "SceneValue.h"
#include "base/BaseGuide.h"
#include "engine/Json.h"

namespace engine {
class Node;
}

class BaseGenerals;

class ManagerGuide {
public:
    ManagerGuide() = default;
    virtual ~ManagerGuide() = default;

    // The instance in g_managerguide, made on first use.
    static ManagerGuide& getInstance();
    // Forgets it: the tutorial's step state goes with it.
    static void clear();

    // True closes the tutorial for the rest of the run (the title's skip item sets it).
    static bool b_guide_close;
    // The progress string: one "0"/"1" per guide; "" until a login sets it.
    std::string s_complete_value;

    // The login reply's progress string (`guide`) becomes the working copy.
    virtual void initData(const engine::Json& reply);
    // Starts the first unfinished guide or advances the current one. root is the node in which the next step
    // looks for its button (a popup's layer, or the scene); none: continue without one. data is the scene data
    // a step that changes scene may hand on.
    virtual void nextGuideStep(engine::Node* root = nullptr, const SceneValue& data = {});
    // Takes the arrow and its text box off the root (the first found of each); nothing without a root.
    virtual void removeArrow(engine::Node* root);
    // From the start of a guide until its current step is finished.
    virtual bool isGuideDoing() const;
    // The step being shown; none while no guide runs.
    virtual const BaseGuide* getGuideStepCurent() const;
    // Called every frame by the global tick: ends a timed pause step once its time has passed.
    virtual void updateGuide();
    // Sends the running guide back before its first step, so that the next nextGuideStep
    // runs step 1 again (a battle given up mid-guide); nothing while no guide steps are kept.
    virtual void resetGuideStep() {}
    // Lets the tutorial go on after the battle held it (the dialog's latch); nothing while no guide runs.
    virtual void resume() {}
    // The tutorial battle's heroes by slot 1-4: temporary heroes 1051 and 1006 in slots 1
    // and 2, slots 3 and 4 empty; their portraits go into formation 1's portrait list for
    // the active-skill cut-in. A hero the tables cannot build leaves its slot empty.
    virtual std::vector<std::shared_ptr<BaseGenerals>> getGuideGenerals();

    // The battle actors' tutorial seam (BattleGuide) answers from g_managerguide from now on,
    // so that the battle scene and the actors always agree on whether the tutorial battle runs.
    static void installBattleGuide();
};

// Made by the login load; a logout keeps it, so its step state carries over to the next login of that account.
extern std::unique_ptr<ManagerGuide> g_managerguide;
