#pragma once
// The daily task store: the player's daily tasks as the server last sent them,
// counted on locally as the rest of the game reports accepted actions, with the
// meal windows opened and closed on the wall clock, chains revealed link by
// link, a claimed task's reward granted on the client, and the way to the
// screen where a task is advanced.
//
// The server is the authority: every login or heartbeat reply that carries a
// task section replaces the whole list, so local counting only bridges the time
// until the next heartbeat. Records are shared: a screen holding one after the
// list has been replaced still works on it safely.
#include <memory>
#include <vector>

#include "base/BaseTask.h"
#include "engine/Json.h"

namespace engine {
class Node;
}

class ManagerTask {
public:
    ManagerTask() = default;
    virtual ~ManagerTask() = default;

    // The instance in g_managertask, made on first use with an empty list.
    static ManagerTask& getInstance();
    static void clear();

    // Rebuilds the list from the reply's `taskInfo`; a reply without one changes nothing.
    virtual void initData(const engine::Json& reply);
    // Called every frame by the global tick: opens the meal tasks and removes those whose window has ended.
    virtual void update();
    // Any record of the list is finished, shown or hidden (the bottom bar's badge).
    virtual bool isFinish() const;
    // That record is finished.
    bool isFinish(const BaseTaskPtr& task) const;

    // The counter: an accepted action of that kind, count times. Only the first record of the
    // kind is looked at; it counts when it is started, not finished and not over.
    virtual void addTaskValueByType(int kind, int count = 1);
    // Adds to one record under the counting rule; at its target it is finished and the badges are refreshed.
    void addTaskValueByBasetask(const BaseTaskPtr& task, long long count);
    // Shows the next link of a finished task's chain.
    void nextStepTask(const BaseTaskPtr& task);
    // Grants a finished record's reward on the client; a level rise shows the level-up pop-up on the parent.
    void receiveAwards(const BaseTaskPtr& task, engine::Node* parent);
    void removeBasetaskById(int id);
    // The first record of the kind, shown or hidden; null when none.
    BaseTaskPtr getBasetaskByType(int kind) const;
    BaseTaskPtr getBasetaskById(int id) const;
    // A new list of the shown records that are not over, by kind.
    std::vector<BaseTaskPtr> getDisplyBasetask() const;
    // Leaves for the screen where the task is advanced (the activities after asking the server for today's entries).
    void gotoUI(const BaseTaskPtr& task);

    const std::vector<BaseTaskPtr>& getTaskList() const { return t_basetask; }

private:
    std::vector<BaseTaskPtr> t_basetask;
};

// Made by the login load; a logout keeps it (another account's login drops it).
extern std::unique_ptr<ManagerTask> g_managertask;
