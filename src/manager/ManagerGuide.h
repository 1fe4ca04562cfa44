#pragma once
// The newbie tutorial's manager. Only what start-up and the global tick use
// stands here so far; the tutorial itself comes with its own screens.
#include <memory>

class ManagerGuide {
public:
    virtual ~ManagerGuide() = default;

    // True closes the tutorial for the rest of the run (the title's skip item sets it).
    static bool b_guide_close;

    // Called every frame by the global tick: ends a timed pause step once its time has passed.
    virtual void updateGuide();
};

// Made by the login load; a logout keeps it, so its step state carries over to the next login.
extern std::unique_ptr<ManagerGuide> g_managerguide;
