#pragma once
// The record tables of a data tree read once, and heroes built from them by the
// hero roster's own factory (level 1, grade 1, star 1, experience cap of level 1),
// for the record tests and benchmarks.
#include <memory>
#include <vector>

#include "base/BaseGenerals.h"
#include "manager/ManagerWeapon.h"

namespace testsupport {

struct RecordTables {
    // A roster of its own, apart from the session's g_managerweapon.
    std::unique_ptr<ManagerWeapon> roster;

    // Reads through the configuration access (the search paths pick the tree).
    static std::unique_ptr<RecordTables> load();

    std::vector<int> heroIds() const;
    GeneralsConfigRows rowsOf(int heroId) const;
    // Null when the factory cannot build the hero.
    std::shared_ptr<BaseGenerals> buildHero(int heroId) const;
};

// Points the file search at the repo's res/ tree.
void useRepoData();

} // namespace testsupport
