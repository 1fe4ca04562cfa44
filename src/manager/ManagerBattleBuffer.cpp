#include "manager/ManagerBattleBuffer.h"

std::unique_ptr<ManagerBattleBuffer> g_managerbattlebuffer;

ManagerBattleBuffer& ManagerBattleBuffer::getInstance() {
    if (!g_managerbattlebuffer) g_managerbattlebuffer = std::make_unique<ManagerBattleBuffer>();
    return *g_managerbattlebuffer;
}
