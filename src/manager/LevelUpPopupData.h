#pragma once
// What the player's level-up pop-up shows: the values before the rise (the pop-up
// puts the record's current ones beside them) and up to three features the new
// level opens, each a label and a name. A line whose label is "" or "0" is empty.
#include <string>

struct LevelUpPopupData {
    int level = 0;
    long long stamina = 0;
    long long max_mtamina = 0;
    int hero_max_level = 0;
    std::string open_info_1_1, open_info_1_2;
    std::string open_info_2_1, open_info_2_2;
    std::string open_info_3_1, open_info_3_2;
};
