#pragma once
// The record tables of a data tree read once, and heroes built from them the way
// the hero roster does it (level 1, grade 1, star 1, experience cap of level 1),
// for the record tests and benchmarks.
#include <map>
#include <memory>
#include <vector>

#include "base/BaseGenerals.h"
#include "engine/Json.h"

namespace testsupport {

struct RecordTables {
    engine::Json heroes, protos;
    std::vector<engine::Json> growup, grade, skill, effect, levels;
    std::map<int, const engine::Json*> effectById;

    // Reads through the configuration access (the search paths pick the tree).
    static std::unique_ptr<RecordTables> load();

    std::vector<int> heroIds() const;
    GeneralsConfigRows rowsOf(int heroId) const;
    std::shared_ptr<BaseGenerals> buildHero(int heroId) const;
};

// Points the file search at the repo's res/ tree.
void useRepoData();

} // namespace testsupport
