#pragma once
// The daily tasks' manager. Only what the global tick and the bottom bar use stands here so far.
#include <memory>

class ManagerTask {
public:
    virtual ~ManagerTask() = default;

    // Called every frame by the global tick: expires the timed daily tasks; needs no other manager.
    virtual void update();
    // Any daily task of the list is finished (the bottom bar's badge).
    virtual bool isFinish() const;
};

// Made by the login load; a logout keeps it.
extern std::unique_ptr<ManagerTask> g_managertask;
