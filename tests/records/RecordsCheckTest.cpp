#include <gtest/gtest.h>

#include "data/RecordsCheck.h"
#include "engine/FileUtils.h"

TEST(RecordsCheck, RepoTablesAreSound) {
    engine::FileUtils::getInstance().setRootDir(VELMORA_SOURCE_DIR);
    engine::FileUtils::getInstance().setSearchPaths({"res", "res/json"});
    const auto problems = checkRecordTables();
    for (const auto& p : problems) ADD_FAILURE() << p;
    EXPECT_TRUE(problems.empty());
}
