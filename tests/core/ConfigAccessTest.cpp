/*
 * Checks how the game reads its JSON tables and builds resource paths. The table tests write small
 * files into a temporary resource root, point the shared FileUtils at it and read them back
 * through getJsonData and getJsonArrayData, while a log sink collects what the loader reports.
 * Since FileUtils and the sink are shared by the whole process, each test must put them back when
 * it ends. The tests of TableMap and of the path builders need no files.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "GameGlobal.h"
#include "JsonConfig.h"
#include "ResPath.h"
#include "TableMap.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace fs = std::filesystem;

namespace {
// A throw-away resource root with a few tables, searched like the game's.
class ConfigAccess : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id in the name keeps test processes that run at the same time out of each
        // other's files.
        root = fs::temp_directory_path() / ("velmora-config-" + std::to_string(::getpid()));
        fs::create_directories(root / "res/json");
        auto& fu = engine::FileUtils::getInstance();
        savedPaths = fu.getSearchPaths();
        fu.setRootDir(root.string());
        fu.setSearchPaths({"res", "res/json"});
        engine::setLogSink([this](std::string_view l) { logs.emplace_back(l); });
    }
    // The sink goes first because it captures this fixture; a line logged after the fixture is
    // gone would write into a dead vector. The search paths saved in SetUp are then restored for
    // later tests.
    void TearDown() override {
        engine::setLogSink(nullptr);
        auto& fu = engine::FileUtils::getInstance();
        fu.setRootDir("");
        fu.setSearchPaths(savedPaths);
        fs::remove_all(root);
    }
    void write(const std::string& rel, const std::string& text) {
        std::ofstream(root / rel) << text;
        // The stream is a temporary, so the file is closed by now. The purge makes the next lookup
        // find the new file instead of an earlier cached result.
        engine::FileUtils::getInstance().purgeCachedEntries();
    }
    bool logged(const std::string& part) const {
        for (auto& l : logs)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
    fs::path root;
    std::vector<std::string> savedPaths;
    std::vector<std::string> logs;
};
} // namespace

TEST_F(ConfigAccess, ArrayTablesKeepFileOrder) {
    write("res/json/HeroLevelUpTable.json", R"([{"lv":3},{"lv":1},{"lv":2}])");
    auto rows = getJsonArrayData(g_enum_n_json_file_name_id::GENERALS_LEVEL_UP);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0]["lv"], 3);
    EXPECT_EQ(rows[2]["lv"], 2);
    // An object table gives its rows' values, whatever the order.
    write("res/json/AllResure.json", R"({"2":{"id":2},"1":{"id":1}})");
    auto resure = getJsonArrayData(g_enum_n_json_file_name_id::ALL_RESURE);
    EXPECT_EQ(resure.size(), 2u);
}

TEST_F(ConfigAccess, MissingOrMalformedTablesGiveAnEmptyTableOfTheExpectedShape) {
    // No file was written for this table, so the caller gets an empty object, the shape this table
    // has, and the log names the missing file.
    Json heroes = getJsonData(g_enum_n_json_file_name_id::ALL_HEROS);
    EXPECT_TRUE(heroes.is_object());
    EXPECT_TRUE(heroes.empty());
    EXPECT_TRUE(logged("AllHeros.json"));

    // The text breaks off inside the array. An array table falls back to an empty array, so loops
    // over its rows still work.
    write("res/json/HeroGradeTable.json", "[{\"grade\": 1,");
    Json grades = getJsonData(g_enum_n_json_file_name_id::GENERALS_GRADE_DATA);
    EXPECT_TRUE(grades.is_array());
    EXPECT_TRUE(grades.empty());
    EXPECT_TRUE(logged("HeroGradeTable.json"));

    write("res/json/monster_ai.json", "42"); // valid JSON, but no table
    EXPECT_TRUE(getJsonData(g_enum_n_json_file_name_id::MONSTER_AI).is_object());
    // 999 names no table, and the answer is again empty rather than an error.
    EXPECT_TRUE(getJsonData(999).empty());
}

// The number 12 and the text "12" are counted under one key, giving 2. The length is the number of
// different keys, here 2, not the 3 additions.
TEST(TableMapTest, NumbersAndTheirTextAreOneKey) {
    TableMap t = TableMap::create();
    t.add(12);
    t.add("12");
    t.add(7);
    EXPECT_EQ(t.get(), (std::map<std::string, int>{{"12", 2}, {"7", 1}}));
    EXPECT_EQ(t.getLength(), 2);
}

TEST(ResPathTest, BuildersFromNamesNumbersAndRanks) {
    struct Case {
        std::string got, want;
    };
    // The rank cases sit at the edges of the bands: 0 and 1 give picture 1, 3 gives 2, 6 gives 3,
    // 10 gives 4 and 11 gives 5. A camp without a picture gives an empty path.
    const Case cases[] = {
        {gradeHomeBottomPath(6), "res/icons/gradeBack/buttom_home_3.png"},
        {gradeHomeBottomPath(0), "res/icons/gradeBack/buttom_home_1.png"},
        {gradeHomeBottomPath(1), "res/icons/gradeBack/buttom_home_1.png"},
        {gradeHomeBottomPath(3), "res/icons/gradeBack/buttom_home_2.png"},
        {gradeHomeBottomPath(10), "res/icons/gradeBack/buttom_home_4.png"},
        {gradeHomeBottomPath(11), "res/icons/gradeBack/buttom_home_5.png"},
        {gradeHomeBackPath(0), "res/icons/gradeBack/avatar_home_1.png"},
        {getResPathStringCamp(4), "res/icons/generalsProperty/qunguo.png"},
        {getResPathStringCamp(5), ""},
        {getResPathStringMode(3), "res/goods/mode/mode_3.png"},
        {getResPathStringSkillEffectArmature("fire"), "res/armature/skill/skillEffect/fire"},
        {elementIconPath(elementNameOf(4)), "res/icons/generalsProperty/wind.png"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, c.want);
}
