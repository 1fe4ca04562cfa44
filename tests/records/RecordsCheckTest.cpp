/*
 * Runs checkRecordTables over two data trees. The repository's own tables must give no problems,
 * and a deliberately broken fixture must give exactly the listed ones, which also pins the wording
 * of the messages.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "data/RecordsCheck.h"
#include "engine/FileUtils.h"

namespace {
// The paths live in the FileUtils singleton and outlast the test, so each test here sets its own
// tree before checking.
void useTree(std::vector<std::string> paths) {
    engine::FileUtils::getInstance().setRootDir(VELMORA_SOURCE_DIR);
    engine::FileUtils::getInstance().setSearchPaths(std::move(paths));
}
} // namespace

TEST(RecordsCheck, RepoTablesAreSound) {
    useTree({"res", "res/json"});
    const auto problems = checkRecordTables();
    // Reports each problem as a failure of its own, so one run shows the whole list.
    for (const auto& p : problems)
        ADD_FAILURE() << p;
    EXPECT_TRUE(problems.empty());
}

// One fault of each kind, and nothing else, in an otherwise complete small tree.
TEST(RecordsCheck, BrokenFixtureReportsEachFault) {
    useTree({"tests/fixtures/records_broken"});
    auto problems = checkRecordTables();
    std::vector<std::string> expected = {
        // missing fields
        "AllHeros.json 1: missing field \"name\"",
        // dangling ids
        "AllHeros.json 1: field \"soul\" names good 59999, which AllSouls.json does not hold",
        "HeroSkillBaseInfo.json 13: field \"effect_id1\" names effect 99, which HeroSkillEffectInfo.json does not hold",
        // values no enumeration defines
        "AllHeros.json 1: field \"type\" holds \"axe\", which the enumeration does not define",
        "HeroGradeTable.json hero 1 grade 3: field \"grade\" holds \"greem\", which the enumeration does not define",
        "HeroSkillEffectInfo.json 2: field \"effect_type\" holds 36, which the enumeration does not define",
        // a counting condition beyond the bounded history
        "HeroSkillEffectInfo.json 3: field \"trigger_event_type_count1\" counts more than 64 events",
        "AllMonsters.json 1001: field \"nature\" holds \"metal\", which the enumeration does not define",
        "AllSupplys.json 6001: field \"type\" holds \"mana\", which the enumeration does not define",
        // a recipe that leads back to itself
        "AllEquipments.json 2101: recipe cycle 2101 -> 2102 -> 2101",
    };
    // Both lists are sorted because the order of reports does not matter. Comparing whole vectors
    // still catches a missing, additional or repeated message.
    std::sort(problems.begin(), problems.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(problems, expected);
}
