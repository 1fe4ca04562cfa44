#pragma once
// The player data manager. Only what the global tick uses stands here so far.
#include <memory>

class ManagerUserData {
public:
    virtual ~ManagerUserData() = default;

    // Called every frame by the global tick: the regeneration and free-draw timers and the daily refresh.
    virtual void updateUserData();
};

// Made by the login load, dropped by the logout clean-up.
extern std::unique_ptr<ManagerUserData> g_manageruserdata;
