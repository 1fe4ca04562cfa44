#include "manager/ManagerGuide.h"

bool ManagerGuide::b_guide_close = false;
std::unique_ptr<ManagerGuide> g_managerguide;

void ManagerGuide::updateGuide() {}
