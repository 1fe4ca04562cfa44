#include "manager/ManagerHeartBeat.h"

std::unique_ptr<ManagerHeartBeat> g_managerheartbeat;

void ManagerHeartBeat::update() {}
