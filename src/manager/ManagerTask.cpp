#include "manager/ManagerTask.h"

std::unique_ptr<ManagerTask> g_managertask;

ManagerTask& ManagerTask::getInstance() {
    if (!g_managertask) g_managertask = std::make_unique<ManagerTask>();
    return *g_managertask;
}

void ManagerTask::clear() {
    g_managertask.reset();
}

void ManagerTask::initData(const engine::Json&) {}
void ManagerTask::update() {}

bool ManagerTask::isFinish() const {
    return false;
}
