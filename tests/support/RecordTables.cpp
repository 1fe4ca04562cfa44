/*
 * Forwards hero lookups to a private ManagerWeapon that load() creates, and points the engine's
 * file search at the source tree.
 */
#include "support/RecordTables.h"

#include "engine/FileUtils.h"

namespace testsupport {

// Changes the shared FileUtils instance, so call it before load() for the tables to come from this
// tree.
void useRepoData() {
    engine::FileUtils::getInstance().setRootDir(VELMORA_SOURCE_DIR);
    engine::FileUtils::getInstance().setSearchPaths({"res", "res/json"});
}

std::unique_ptr<RecordTables> RecordTables::load() {
    auto t = std::make_unique<RecordTables>();
    t->roster = std::make_unique<ManagerWeapon>();
    return t;
}

std::vector<int> RecordTables::heroIds() const {
    return roster->getAllHeroIds();
}

GeneralsConfigRows RecordTables::rowsOf(int heroId) const {
    return roster->getGeneralsConfigRows(heroId);
}

std::shared_ptr<BaseGenerals> RecordTables::buildHero(int heroId) const {
    return roster->createBaseGeneralsById(heroId);
}

} // namespace testsupport
