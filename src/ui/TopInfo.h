#pragma once
// The top information bar: its types, and the refresh that the global tick runs.
// The bar itself is built by LoadgameUI::addTopInfo.
#include <string_view>

// What a screen's top bar shows: its title and one of the counter panels.
namespace g_enum_n_top_info_type {
enum : int {
    GENERALS_LIST_AND_GOLD = 1,
    BACK_PACK_AND_GOLD = 2,
    LEVEL_AND_STAMINA = 3,
    FRIEND_AND_STAMINA = 4,
    ATTACK_CONFIRM_AND_STAMINA = 5,
    GENERALS_DETAILS_AND_GOLD = 6,
    GENERALS_CONFING_INFO_AND_GENERALS_HOLD_NUM = 7,
    GENERALS_SELECT_AND_GENERALS_FINGHT_NUM = 8,
    MALL_AND_GOLD = 9,
    SELECT_LEVEL_AND_STAMTNA = 10,
    FORBIDDEN_AREA_AND_STAMTNA = 11,
    BIOGRAPHIES_AREA_AND_STAMTNA = 12,
    EMAIL_AND_GOLD = 13,
    OPTIONS_AND_GOLD = 14,
    DAILYTASK_AND_GOLD = 15,
    ACHIEVEMENT_AND_GOLD = 16,
};
inline constexpr int kCount = 16;
} // namespace g_enum_n_top_info_type

// The counter panels of the top bar.
enum class TopInfoPanel { NONE, GENERALS, CURRENCY, STAMINA };

struct TopInfoTypeRow {
    std::string_view title; // empty: the type writes no title
    TopInfoPanel panel = TopInfoPanel::NONE;
};
// The row of a type; a type outside 1..16 writes no title and shows no panel.
TopInfoTypeRow getTopInfoTypeRow(int topType);

// The bar's tag and z-order on its scene; the stamina tooltip's name, place and z-order.
inline constexpr int kTopInfoTag = 10000;
inline constexpr int kTopInfoZOrder = 10;
inline constexpr const char* kPhysicalInfoName = "PhysicalInfo";
inline constexpr float kPhysicalInfoX = 400, kPhysicalInfoY = 1150;
inline constexpr int kPhysicalInfoZOrder = 100;

// Writes the player's counters into the top bar of the running scene; does nothing
// when the scene has no bar or nobody is logged in.
void flushTopInfo();
