#pragma once
// The newbie tutorial's manager. Only what start-up, the global tick and the
// bottom bar use stands here so far; the tutorial itself comes with its own screens.
#include <memory>

#include "base/BaseGuide.h"

class ManagerGuide {
public:
    virtual ~ManagerGuide() = default;

    // True closes the tutorial for the rest of the run (the title's skip item sets it).
    static bool b_guide_close;

    // Called every frame by the global tick: ends a timed pause step once its time has passed.
    virtual void updateGuide();
    // From the start of a guide until its current step is finished.
    virtual bool isGuideDoing() const;
    // The step being shown; null when none is.
    virtual const BaseGuide* getGuideStepCurent() const;
};

// Made by the login load; a logout keeps it, so its step state carries over to the next login.
extern std::unique_ptr<ManagerGuide> g_managerguide;
