/*
 * Runs checkPlayerDataTables over two sets of game tables and compares the problems it returns
 * with what each set must give: none for the tables under res, and an exact list for the broken
 * fixture. The check takes no path, so the search paths set on the shared FileUtils instance
 * beforehand decide which tables it reads. Problems come back as plain strings and are compared as
 * whole texts, so rewording a message in the checker means changing it here too.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "data/PlayerDataCheck.h"
#include "engine/FileUtils.h"

namespace {
// The paths stay set on the singleton after a test ends, so a test has to call this before the
// check, or it reads whichever tables were selected last.
void useTree(std::vector<std::string> paths) {
    engine::FileUtils::getInstance().setRootDir(VELMORA_SOURCE_DIR);
    engine::FileUtils::getInstance().setSearchPaths(std::move(paths));
}
} // namespace

TEST(PlayerDataCheck, RepoTablesAreSound) {
    useTree({"res", "res/json"});
    const auto problems = checkPlayerDataTables();
    // ADD_FAILURE does not stop the test, so one run names every problem found, not just the
    // first.
    for (const auto& p : problems)
        ADD_FAILURE() << p;
    EXPECT_TRUE(problems.empty());
}

// The broken tables stand in front of the sample ones: one fault of each kind, and nothing else.
TEST(PlayerDataCheck, BrokenFixtureReportsEachFault) {
    useTree({"tests/fixtures/playerdata_broken", "res", "res/json"});
    auto problems = checkPlayerDataTables();
    // Adjacent literals without a comma join into one message, as in the entry for battle 10205,
    // so a lost comma would silently merge two expected faults.
    std::vector<std::string> expected = {
        // campaign layout
        "AllChapters.json 3: the chapter at position 2 has another id",
        "AllStages.json 103: field \"chapter\" names chapter 5, which AllChapters.json does not hold",
        "AllStages.json 301: has no normal battle",
        "AllBattles.json 10201: missing field \"stamina\"",
        "AllBattles.json 10401: field \"stage\" names stage 999, which AllStages.json does not hold",
        "AllBattles.json 30101: field \"is_extra\" is neither 0 nor 1",
        "AllBattles.json 10205: an elite battle's id must lie after its stage's normal battles and before the next "
        "stage's",
        // monsters and drops
        "AllBattleMonsters.json battle 10101 row 2: field \"prop_2\" names good 99999, which no goods table holds",
        "AllBattleMonsters.json battle 10102 row 1: field \"monster_id\" names monster 4242, which AllMonsters.json "
        "does not hold",
        "AllBattleMonsters.json battle 10102: has no boss row",
        "AllBattleMonsters.json battle 10103 row 1: field \"prop_1\" is not a good id",
        "AllBattleMonsters.json battle 10103: rounds in AllBattles.json: 3, monster rows: 1",
        "AllBattleMonsters.json battle 10201 row 1: field \"battle\" is 10202",
        "AllBattleMonsters.json battle 55555: names a battle that AllBattles.json does not hold",
        "AllBattles.json 30101: has no monsters in AllBattleMonsters.json",
        // player levels
        "PlayerLevelUpTable.json: has 3 rows, not one per level up to 70",
        "PlayerLevelUpTable.json level 2: field \"level\" is 5",
        "PlayerLevelUpTable.json level 3: field \"exp\" is below 1",
        "PlayerLevelUpTable.json level 3: missing field \"desca_3\"",
        "PlayerLevelUpTable.json: no level opens \"黄沙百战\"",
        "PlayerLevelUpTable.json: no level opens \"Velmora列传\"",
        // prices and the sign-in calendar
        "AllResure.json: has 2 rows, fewer than 10",
        "AllResure.json 2: field \"resure_num\" is below 0",
        "server/SignInTable.json day 3: names hero 999, which AllHeros.json does not hold",
        "server/SignInTable.json day 4: field \"type\" holds \"gem\", which is none of hero, item, money, gold",
    };
    // With both sides sorted, the order in which the tables are checked does not matter, but a
    // message reported twice still fails the comparison.
    std::sort(problems.begin(), problems.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(problems, expected);
}
