#include "manager/ManagerUserData.h"

std::unique_ptr<ManagerUserData> g_manageruserdata;

void ManagerUserData::updateUserData() {}
