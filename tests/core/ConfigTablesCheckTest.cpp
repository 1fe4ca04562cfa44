/*
 * Tests checkConfigTables, which reads a resource directory and returns a report of problems,
 * notes and the number of files read. One test runs it on the repository's own data and expects no
 * problem. The others build small trees in a temporary directory, with sound rows beside faulty
 * ones, and compare the messages with a fixed list, so a missed fault and a false alarm both fail.
 * Messages are part of what is tested: changing a wording in the checker means changing it here.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "data/ConfigTablesCheck.h"

namespace fs = std::filesystem;

namespace {

TEST(ConfigTablesCheck, TheRepositoryDataIsSound) {
    // The directory comes from a macro set at build time, so the test does not depend on where it
    // is started.
    ConfigCheckReport report = checkConfigTables(std::string(VELMORA_SOURCE_DIR) + "/res");
    for (const auto& p : report.problems)
        ADD_FAILURE() << p;
    // A wrong path could give a report with nothing in it to complain about. Asking for more than
    // 20 files read makes sure that the tables were really looked at.
    EXPECT_GT(report.filesRead, 20u);
}

// A small tree with one fault of each kind beside rows that are sound.
class BrokenTree : public ::testing::Test {
protected:
    void SetUp() override {
        // The tree is one level below the directory named after the process, so that tests running
        // side by side do not share files. TearDown removes the parent and with it that whole
        // directory.
        res = fs::temp_directory_path() / ("velmora-check-" + std::to_string(::getpid())) / "res";
        fs::create_directories(res / "json");
        fs::create_directories(res / "battleground");
    }
    void TearDown() override { fs::remove_all(res.parent_path()); }
    // Writes one file and closes it at the end of the statement, so the checker sees the full
    // text. The directory must exist already: SetUp makes json and battleground, and tests that
    // use server files create that one themselves.
    void write(const std::string& rel, const std::string& text) { std::ofstream(res / rel) << text; }
    fs::path res;
};

TEST_F(BrokenTree, ReportsEachFaultWithItsFileAndRow) {
    // Two chapters must have the ids 1 and 2. With 1 and 3 the checker names 2 as missing.
    write("json/AllChapters.json", R"({"1": {"id": 1}, "3": {"id": 3}})");
    // The row under key 12 has two faults and both are expected: its id says 13, and its chapter 5
    // does not exist. Row 11 is sound.
    write("json/AllStages.json", R"({"11": {"id": 11, "chapter": 1}, "12": {"id": 13, "chapter": 5}})");
    write("json/AllBattles.json",
          R"({"101": {"id": 101, "stage": 11, "scene": "1"}, "102": {"id": 102, "stage": 99, "scene": "9"}})");
    // A null prop_2 means no good and is passed over, and 2001 resolves through the equipment
    // table. The "3005" written as text is still read as an id and reported. The rows under 103
    // are faulty because no battle has that id, although their monster exists.
    write("json/AllBattleMonsters.json", R"({
        "101": [{"battle": 101, "monster_id": 1001, "prop_1": 2001, "prop_2": null},
                {"battle": 101, "monster_id": 1009, "prop_3": "3005"}],
        "103": [{"battle": 103, "monster_id": 1001}]})");
    write("json/AllMonsters.json", R"({"1001": {"id": 1001}})");
    write("json/AllEquipments.json", R"({"2001": {"id": 2001}})");
    // 2002 is in neither monster table, whereas 1001 is sound even with an empty list.
    write("json/monster_ai.json", R"({"1001": [], "2002": []})");
    // Scene "1" exists in the battle scenes and "dragon" does not, so the second row alone is
    // reported.
    write("json/AllBLMonsters.json", R"([{"id": 8001, "task_scene": "1"}, {"id": 8002, "task_scene": "dragon"}])");
    write("json/HeroLevelUpTable.json", R"({"1": {"exp": 10}})");
    write("json/Guide.json", "[{\"id\": 1},");
    // AMode is there but is an object, and Activity is absent. Both get the same message, that a
    // list was expected.
    write("json/ActivityBase.json", R"({"AMode": {}})");
    write(
        "battleground/battleScene.json",
        R"({"1": {"far": {}, "middle": {}, "near": {}, "fg": {"file": 3}}, "2": {"far": {}, "middle": {}, "fg": {}}})");
    // Each group holds one of the numbers it needs, so the report names the absent ones, "middle"
    // and "winActionSlowMagnification", and not the two that are given.
    write(
        "data_config.json",
        R"({"battleConfig": {"attackBreakTimes": {"slow": 0.4}}, "battleScene": {"riposteActionSlowMagnification": 0.5}})");

    ConfigCheckReport report = checkConfigTables(res.string());
    std::vector<std::string> expected = {
        // shapes
        "json/HeroLevelUpTable.json: expected an array of rows, found an object",
        "json/Guide.json: not valid JSON",
        "json/ActivityBase.json: expected a list \"AMode\"",
        "json/ActivityBase.json: expected a list \"Activity\"",
        // ids that do not resolve, and a row that disagrees with its key
        "json/AllChapters.json: chapter ids must run 1 .. 2; 2 is missing",
        "json/AllStages.json 12: row's \"id\" is 13, not its key",
        "json/AllStages.json 12: field \"chapter\" names 5, which is not in AllChapters.json",
        "json/AllBattles.json 102: field \"stage\" names 99, which is not in AllStages.json",
        "json/AllBattles.json 102: field \"scene\" names 9, which is not in battleground/battleScene.json",
        "json/AllBattleMonsters.json 101: field \"monster_id\" names 1009, which is not in AllMonsters.json",
        "json/AllBattleMonsters.json 101: field \"prop_3\" names 3005, which is not in the goods tables",
        "json/AllBattleMonsters.json 103: battle 103 is not in AllBattles.json",
        "json/monster_ai.json 2002: monster 2002 is not in AllMonsters.json or AllBLMonsters.json",
        "json/AllBLMonsters.json 8002: field \"task_scene\" names dragon, which is not in "
        "battleground/battleScene.json",
        // fixed data files
        "json/enemydefandhureft.json: missing",
        "battleground/battleScene.json 1: fg.file: expected a file name",
        "battleground/battleScene.json 2: missing layer \"near\"",
        "data_config.json: battleConfig.attackBreakTimes needs a number \"middle\"",
        "data_config.json: battleScene needs a number \"winActionSlowMagnification\"",
    };
    auto problems = report.problems;
    // Both lists are sorted so that the order in which the checker visits the tables does not
    // matter. The comparison is of whole lists, so one extra or one repeated message fails the
    // test.
    std::sort(problems.begin(), problems.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(problems, expected);

    // A table not there yet is a note: the game reads it as an empty table.
    EXPECT_NE(std::find(report.notes.begin(), report.notes.end(),
                        "json/vip.json: missing; the game reads it as an empty table"),
              report.notes.end());
    // AllMonsters.json was written above, so no note may speak of it. The search text does not
    // occur in names such as AllBattleMonsters.json or AllBLMonsters.json, which therefore cannot
    // disturb the count.
    EXPECT_EQ(std::count_if(report.notes.begin(), report.notes.end(),
                            [](const std::string& n) { return n.find("AllMonsters.json") != std::string::npos; }),
              0);
}

TEST_F(BrokenTree, RewardsNameGoodsThatResolveAndChainsNameRowsThatExist) {
    fs::create_directories(res / "server");
    // 60001 is the one good in this tree, so 70000 and 61000 below name nothing.
    write("json/AllSupplys.json", R"({"60001": {"id": 60001}})");
    // Row 1 is sound: a null prop_id_1 is an unused place and needs no quantity. Row 2 has an
    // unknown kind and an unknown good. Row 3 lacks its name, and its prop_num_3 is null, which
    // counts as no quantity.
    write("json/achievement_info.json", R"([
        {"id": 1, "type": 1, "name": "a", "desc": "", "icon": "i", "prop_id_1": null, "prop_id_2": 60001,
         "prop_num_2": 2},
        {"id": 2, "type": 9, "name": "b", "desc": "", "icon": "i", "prop_id_1": 70000, "prop_num_1": 1},
        {"id": 3, "type": 2, "desc": "", "icon": "i", "prop_id_3": 60001, "prop_num_3": null}])");
    // In row 1 the window is given and nextStepId 0 ends the chain, so it is sound. Row 2 is the
    // same kind without a window. Row 3 points to row 4, which is not there, and has one good of
    // two that does not resolve. Row 5 has an unknown kind and a good without "num". The last row
    // has no id and is reported with a question mark in its place.
    write("server/DailyTaskTable.json", R"([
        {"id": 1, "type": 1, "window": [12, 14], "nextStepId": 0, "reward": {"stamina": 30}},
        {"id": 2, "type": 1, "nextStepId": 0},
        {"id": 3, "type": 2, "nextStepId": 4, "reward": {"prop": [{"id": 60001, "num": 1}, {"id": 61000, "num": 1}]}},
        {"id": 5, "type": 12, "reward": {"prop": [{"id": 60001}]}},
        {"type": 3}])");
    ConfigCheckReport report = checkConfigTables(res.string());
    std::vector<std::string> expected = {
        "json/achievement_info.json 2: type 9 is no achievement kind",
        "json/achievement_info.json 2: field \"prop_id_1\" names 70000, which is not in the goods tables",
        "json/achievement_info.json 3: missing field \"name\"",
        "json/achievement_info.json 3: prop_id_3 names a good without a quantity",
        "server/DailyTaskTable.json 2: a meal needs its \"window\": [start hour, end hour]",
        "server/DailyTaskTable.json 3: nextStepId 4 names no row",
        "server/DailyTaskTable.json 3: reward.prop names 61000, which is not in the goods tables",
        "server/DailyTaskTable.json 5: type 12 is no task kind",
        "server/DailyTaskTable.json 5: reward.prop 60001 has no quantity",
        "server/DailyTaskTable.json ?: row has no \"id\"",
    };
    // This tree lacks most tables, which brings problems of its own, such as the missing fixed
    // data files. The test keeps the messages that begin with the names of the two files it is
    // about.
    std::vector<std::string> found;
    for (const auto& p : report.problems)
        if (p.rfind("json/achievement_info.json", 0) == 0 || p.rfind("server/", 0) == 0) found.push_back(p);
    std::sort(found.begin(), found.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(found, expected);
}

TEST_F(BrokenTree, GoldStoreOffersAreGoodsSoldOnceACurrency) {
    fs::create_directories(res / "server");
    write("json/AllSupplys.json", R"({"60001": {"id": 60001}, "60002": {"id": 60002}})");
    // Offers 1 and 2 sell the same good for different money types, which is allowed. Offer 3 gives
    // money type 7 and is still reported as a repeat, so that value does not count as a currency
    // of its own. Offer 4 has an unknown good, quantity 0, a price below zero and weight 0, one
    // message for each. The hour 24 lies outside 0..23.
    write("server/GoldStoreTable.json", R"({"restockHours": [9, 24], "listSize": [2, 4], "offers": [
        {"prop_id": 60001, "nums": 1, "price": 10, "money_type": 2, "weight": 1},
        {"prop_id": 60001, "nums": 1, "price": 10, "money_type": 1, "weight": 1},
        {"prop_id": 60001, "nums": 2, "price": 30, "money_type": 7, "weight": 1},
        {"prop_id": 61000, "nums": 0, "price": -1, "weight": 0}]})");
    ConfigCheckReport report = checkConfigTables(res.string());
    // Four offers are listed but the checker counts 3, so a faulty offer can also make the stock
    // too small for the longest list, here 4.
    std::vector<std::string> expected = {
        "server/GoldStoreTable.json offer 3: repeats good 60001 in the same currency",
        "server/GoldStoreTable.json offer 4: prop_id 61000 is not in the goods tables",
        "server/GoldStoreTable.json offer 4: has no quantity",
        "server/GoldStoreTable.json offer 4: has no price",
        "server/GoldStoreTable.json offer 4: has no weight",
        "server/GoldStoreTable.json: has 3 offers, fewer than a list of 4",
        "server/GoldStoreTable.json: expected \"restockHours\": a list of hours 0..23",
    };
    // Keeps the messages about the store table, since the tables this tree leaves out bring others
    // that are not under test.
    std::vector<std::string> found;
    for (const auto& p : report.problems)
        if (p.rfind("server/GoldStoreTable.json", 0) == 0) found.push_back(p);
    std::sort(found.begin(), found.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(found, expected);
}

TEST_F(BrokenTree, TheCampaignRoadFitsItsMapsAndPrices) {
    fs::create_directories(res / "server");
    // The chapters run 1 to 4 without a gap, so the one fault is that there is a chapter more than
    // the map has layouts.
    write("json/AllChapters.json", R"({"1": {"id": 1}, "2": {"id": 2}, "3": {"id": 3}, "4": {"id": 4}})");
    // The stage table is put together as text: ids 101 to 108, each with its slot number, and the
    // comma before every row but the first. The eighth breaks two rules at once, slot 8 of 7 and
    // eight stages in one chapter.
    std::string stages = "{";
    for (int k = 1; k <= 8; ++k) // chapter 1 holds eight stages; the eighth in slot 8
        stages += (k > 1 ? "," : "") + std::string("\"") + std::to_string(100 + k) + "\": {\"id\": " +
                  std::to_string(100 + k) + ", \"chapter\": 1, \"sortid\": " + std::to_string(k) + "}";
    // Closes the object begun above. Stage 201 belongs to chapter 2 in slot 1 and is sound.
    write("json/AllStages.json", stages + R"(, "201": {"id": 201, "chapter": 2, "sortid": 1}})");
    std::string prices = "[";
    // Writes the prices for resets 1 to 14 but leaves out 9 and gives 5 a cost of 0. The text
    // starts as a single bracket, so a size above 1 means that a row is already there and a comma
    // is due.
    for (int k = 1; k <= 14; ++k)
        if (k != 9)
            prices += std::string(prices.size() > 1 ? "," : "") + R"({"count": )" + std::to_string(k) + R"(, "cost": )" +
                      (k == 5 ? "0" : "20") + "}";
    // Two more rows follow: 15 is past the last reset, and 1 comes a second time. Both get the
    // same message, as each reset from 1 to 14 may have one row.
    write("json/BTElite.json", prices + R"(, {"count": 15, "cost": 20}, {"count": 1, "cost": 20}])");
    write("json/AllHeros.json", R"({"102": {"id": 102}})");
    // The first robot is sound. The second has all three faults: hero 999 is not in the hero
    // table, the nick is absent, and level 0 is below 1. Robots are named by their place in the
    // list, starting at 1.
    write("server/EmployRobots.json", R"([{"heroid": 102, "level": 3, "nick": "a"}, {"heroid": 999, "level": 0}])");
    ConfigCheckReport report = checkConfigTables(res.string());
    std::vector<std::string> expected = {
        "json/AllChapters.json: 4 chapters, but the map has layouts for 3",
        "json/AllStages.json 108: sortid 8 is no slot of the map (1 .. 7)",
        "json/AllStages.json: chapter 1 has 8 stages, more than the map's 7 slots",
        "json/BTElite.json: row 5 costs nothing",
        "json/BTElite.json: no price for reset 9",
        "json/BTElite.json: row 15 is not one of the day's resets 1 .. 14, each once",
        "json/BTElite.json: row 1 is not one of the day's resets 1 .. 14, each once",
        "server/EmployRobots.json robot 2: \"heroid\" names no hero of AllHeros.json",
        "server/EmployRobots.json robot 2: missing \"nick\"",
        "server/EmployRobots.json robot 2: \"level\" below 1",
    };
    std::vector<std::string> found;
    for (const auto& p : report.problems)
        if (p.rfind("json/AllChapters", 0) == 0 || p.rfind("json/AllStages", 0) == 0 ||
            p.rfind("json/BTElite", 0) == 0 || p.rfind("server/EmployRobots", 0) == 0)
            found.push_back(p);
    std::sort(found.begin(), found.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(found, expected);
}

// The tutorial battle: four entrances, and the blows its steps cue (the second monster twice, the
// fourth once, each at its heaviest factor and the element edge) below each tutorial hero's HP.
TEST_F(BrokenTree, TheTutorialBattleHasFourEntrancesAndNoCuedBlowFellsAHero) {
    // Makes one monster row with three attack factors. The heaviest, 2.0, stands in the middle, so
    // a check that took the first or the last one would reach a smaller sum than 900.
    auto monster = [](int id, int ap) {
        return "\"" + std::to_string(id) + "\": {\"id\": " + std::to_string(id) + ", \"ap\": " + std::to_string(ap) +
               R"(, "attack_config": [{"factor": 1.0}, {"factor": 2.0}, {"factor": 1.5}]})";
    };
    // Monsters 2 and 4, whose blows are cued, have an attack of 100. The other two have 10, which
    // would change the sum if they were counted.
    write("json/AllMonsters.json", "{" + monster(1, 10) + "," + monster(2, 100) + "," + monster(3, 10) + "," +
                                       monster(4, 100) + "}");
    // Cued: 2 x 100 x 1.5 x 2 + 100 x 1.5 x 2 = 900.
    write("json/HeroGradeTable.json", R"([{"heroid": 1051, "grade": "white", "hp": 901},
        {"heroid": 1051, "grade": "green", "hp": 5000}, {"heroid": 1006, "grade": "white", "hp": 900}])");
    // Writes the battle with the given monsters, runs the full check and returns the messages that
    // contain "tutorial". The other files stay as last written, so each call changes just the
    // monster list.
    auto problems = [&](const std::string& monsters) {
        write("json/battleGuide.json", R"({"battle_scene": "1", "monster_normal_gold": 1, "monster_boss_gold": 1,
            "exp_award": 1, "defaultBattle": true, "monsters": )" + monsters + "}");
        std::vector<std::string> found;
        for (const auto& p : checkConfigTables(res.string()).problems)
            if (p.find("tutorial") != std::string::npos) found.push_back(p);
        return found;
    };
    const std::string four = R"([{"id": 1, "props": []}, {"id": 2, "props": []}, {"id": 3, "props": []},
        {"id": 4, "props": []}])";
    // The blows come to 900. Hero 1051 has 901 HP and stays up, while 1006 has exactly 900 and
    // would fall, so the HP must be above the sum and not equal to it. The 5000 HP in the green
    // row of 1051 play no part, as the first grade counts.
    EXPECT_EQ(problems(four), (std::vector<std::string>{"json/battleGuide.json: the cued blows (up to 900) can fell "
                                                        "tutorial hero 1006 (900 HP)"}));
    // With three monsters the one message is about the entrances. The cued blows are not reported
    // as well, even though hero 1006 still has 900 HP in the table.
    EXPECT_EQ(problems(R"([{"id": 1, "props": []}, {"id": 2, "props": []}, {"id": 4, "props": []}])"),
              (std::vector<std::string>{"json/battleGuide.json: holds 3 monsters; the tutorial waits for 4 entrances"}));
    // Hero 1006 now has no row at all. That is reported against the grade table and not as a hero
    // who can be felled, since there is no HP to compare with.
    write("json/HeroGradeTable.json", R"([{"heroid": 1051, "grade": "white", "hp": 901}])");
    EXPECT_EQ(problems(four), (std::vector<std::string>{"json/HeroGradeTable.json: tutorial hero 1006 has no "
                                                        "first-grade HP"}));
}

} // namespace
