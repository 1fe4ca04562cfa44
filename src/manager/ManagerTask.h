#pragma once
// The daily tasks' manager. What the global tick, the login load, the
// heartbeat and the bottom bar use of it stands here; the task list comes with the task screens.
#include <memory>

#include "engine/Json.h"

class ManagerTask {
public:
    ManagerTask() = default;
    virtual ~ManagerTask() = default;

    // The instance in g_managertask, made on first use.
    static ManagerTask& getInstance();
    static void clear();

    // Rebuilds the daily task list from the reply's `taskInfo`; a reply without one changes nothing.
    virtual void initData(const engine::Json& reply);
    // Called every frame by the global tick: expires the timed daily tasks; needs no other manager.
    virtual void update();
    // Any daily task of the list is finished (the bottom bar's badge).
    virtual bool isFinish() const;
};

// Made by the login load; a logout keeps it.
extern std::unique_ptr<ManagerTask> g_managertask;
