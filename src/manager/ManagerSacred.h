#pragma once
// The dragon-boss factory of a session: reads "AllBLMonsters.json" once.
#include <map>
#include <memory>

#include "base/BaseSacred.h"

class ManagerSacred {
public:
    static ManagerSacred& getInstance();
    static void clear();

    ManagerSacred();

    // A new dragon-boss record from the last row with that id; null when none has it.
    std::shared_ptr<BaseSacred> createSacred(int id) const;

    size_t size() const { return t_sacreds.size(); }

private:
    std::map<int, BaseSacred> t_sacreds;
};

extern std::unique_ptr<ManagerSacred> g_managersacred;
