/*
 * Pins the numbers and names that the combat power formula and the file, element and weapon
 * lookups return, including their answers for numbers outside the tables.
 */
#include <gtest/gtest.h>

#include "GameGlobal.h"
#include "util/ValueFunctions.h"

TEST(Definitions, CombatPowerRoundsHalfUp) {
    struct Case {
        double ap, dp, hp;
        long long power;
    };
    // The rows fit 2.5 * ap + 5 * dp + hp: 252.5 + 250 + 1200 = 1702.5 goes to 1703, and 7.5 to 8.
    // Rounding half to even would give 1702 for the first row.
    const Case cases[] = {{101, 50, 1200, 1703}, {3, 0, 0, 8}, {10, 3, 100, 140}, {0, 0, 0, 0}, {1, 0.1, 0, 3}};
    for (const auto& c : cases) EXPECT_EQ(combatPower(c.ap, c.dp, c.hp), c.power) << c.ap << " " << c.dp << " " << c.hp;
}

TEST(Definitions, LayoutIdsCoverThreeRanges) {
    struct Case {
        int id;
        const char* file;
    };
    // 99, 103 and 203 sit just past the ranges 1 to 98, 100 to 102 and 200 to 202; they, 0 and a
    // negative id give an empty name.
    const Case cases[] = {{1, "home_1.json"},   {14, "zhandouzhong_1.csb"}, {23, "top_info.json"},
                          {98, "tili_info.json"}, {99, ""},                 {0, ""},
                          {100, "ditu_1.json"}, {101, "ditu_2.json"},       {102, "ditu_3.json"},
                          {103, ""},            {200, "ditu_1jy.json"},     {201, "ditu_2jy.json"},
                          {202, "ditu_3jy.json"}, {203, ""},                {-5, ""}};
    for (const auto& c : cases) EXPECT_EQ(getUiFileName(c.id), c.file) << c.id;
    EXPECT_EQ(g_enum_n_ui_file_name_id::LOADING_LOGIN, 45);
    EXPECT_EQ(g_enum_n_ui_file_name_id::PHYSICAL_INFO, 98);
}

TEST(Definitions, ConfigTableIdsKeepTheirNumbersAndFiles) {
    EXPECT_EQ(getJsonFileName(1), "AllMonsters.json");
    // Two ids may share a file: 1 and ALL_MONSTERS, which is 11, both give AllMonsters.json.
    EXPECT_EQ(getJsonFileName(g_enum_n_json_file_name_id::ALL_MONSTERS), "AllMonsters.json");
    EXPECT_EQ(g_enum_n_json_file_name_id::ALL_MONSTERS, 11);
    EXPECT_EQ(getJsonFileName(23), getJsonFileName(g_enum_n_json_file_name_id::MONSTER_SOUND_CONFIG));
    EXPECT_EQ(g_enum_n_json_file_name_id::CHALLENGE_PRICE, 43);
    EXPECT_EQ(getJsonFileName(43), "BTElite.json");
    EXPECT_EQ(getJsonFileName(44), "");
    EXPECT_EQ(getJsonFileName(0), "");
}

TEST(Definitions, ElementAndWeaponNamesByNumber) {
    // The index is the number looked up. Both ends fall outside the named values: elements answer
    // "none" there, weapons an empty string.
    const char* elements[] = {"none", "earth", "fire", "water", "wind", "light", "dark", "none"};
    for (int i = 0; i <= 7; ++i) EXPECT_EQ(elementNameOf(i), elements[i]) << i;
    const char* weapons[] = {"", "sword", "spear", "fan", "bow", ""};
    for (int i = 0; i <= 5; ++i) EXPECT_EQ(weaponNameOf(i), weapons[i]) << i;
}
