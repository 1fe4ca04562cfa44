#pragma once
// The heartbeat: one request a minute whose reply refreshes mail, daily tasks
// and the cash cow. Only what the global tick uses stands here so far.
#include <memory>

class ManagerHeartBeat {
public:
    virtual ~ManagerHeartBeat() = default;

    // Called every frame by the global tick: sends the heartbeat when it is due.
    virtual void update();
};

// Made by the login load, dropped by the logout clean-up.
extern std::unique_ptr<ManagerHeartBeat> g_managerheartbeat;
