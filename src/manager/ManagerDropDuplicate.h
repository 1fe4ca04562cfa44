#pragma once
// The activities' drop index: the same form as the campaign's, but every monster
// of an activity battle counts, not only its boss.
#include <memory>

#include "manager/ManagerDrop.h"

class ManagerDropDuplicate : public ManagerDrop {
public:
    static ManagerDropDuplicate& getInstance();
    static void clear();

    ManagerDropDuplicate() : ManagerDrop(false) {}
};

extern std::unique_ptr<ManagerDropDuplicate> g_managerdropduplicate;
