#include "manager/ManagerTask.h"

std::unique_ptr<ManagerTask> g_managertask;

void ManagerTask::update() {}
