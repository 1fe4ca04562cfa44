#include <gtest/gtest.h>

#include <algorithm>

#include "data/PlayerDataCheck.h"
#include "engine/FileUtils.h"

namespace {
void useTree(std::vector<std::string> paths) {
    engine::FileUtils::getInstance().setRootDir(VELMORA_SOURCE_DIR);
    engine::FileUtils::getInstance().setSearchPaths(std::move(paths));
}
} // namespace

TEST(PlayerDataCheck, RepoTablesAreSound) {
    useTree({"res", "res/json"});
    const auto problems = checkPlayerDataTables();
    for (const auto& p : problems)
        ADD_FAILURE() << p;
    EXPECT_TRUE(problems.empty());
}
