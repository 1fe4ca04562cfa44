#pragma once
// The daily tasks' manager. Only what the global tick uses stands here so far.
#include <memory>

class ManagerTask {
public:
    virtual ~ManagerTask() = default;

    // Called every frame by the global tick: expires the timed daily tasks; needs no other manager.
    virtual void update();
};

// Made by the login load; a logout keeps it.
extern std::unique_ptr<ManagerTask> g_managertask;
