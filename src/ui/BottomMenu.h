#pragma once
// The bottom navigation bar: its tabs and badges, and what lights each badge.
// The bar itself is built by LoadgameUI::addBottomMenu.
#include <array>
#include <string_view>

#include "GameGlobal.h"

inline constexpr int kBottomMenuTag = 10001;
inline constexpr int kBottomMenuZOrder = 10;
inline constexpr const char* kBottomMenuFile = "general_navigation_down_1.json";

struct BottomMenuTab {
    std::string_view node;
    int sceneId; // also the tab's tag
    std::string_view selectionKey;
};
inline constexpr std::array<BottomMenuTab, 6> kBottomMenuTabs = {{
    {"navi_home_bt", g_enum_scene_id::HOME_PAGE_SCENE, "btnPage"},
    {"navi_generals_bt", g_enum_scene_id::GENERALS_LIST, "btnHeroList"},
    {"navi_backpack_button", g_enum_scene_id::BACKPACK, "btnBackPack"},
    {"navi_shop_bt", g_enum_scene_id::MALL_SCENE, "btnShop"},
    {"navi_options_bt", g_enum_scene_id::DAILYTASK_SCENE, "btnTask"},
    {"navi_friends_bt", g_enum_scene_id::ACHIEVEMENT_SCENE, "btnAchievement"},
}};

// The badges, in the order of BottomMenuBadges.
inline constexpr std::array<std::string_view, 4> kBottomMenuBadges = {"a_new_content", "a_new_content_0",
                                                                      "a_new_content_1", "a_new_content_2"};

// While a tutorial guide up to this id runs, the generals badge stays hidden.
inline constexpr int kBottomMenuGuideQuietUpTo = 2003;

struct BottomMenuBadges {
    bool generals = false;    // a general can be equipped, graded or starred up, summoned, or make an equipment
    bool dailyTask = false;   // a daily task is finished
    bool achievement = false; // an achievement is finished and shown
    bool freeDraw = false;    // a free gold draw or the premium draw is ready
    std::array<bool, 4> inOrder() const { return {generals, dailyTask, achievement, freeDraw}; }
};
// What the managers of the session say now; an absent manager lights nothing.
BottomMenuBadges getBottomMenuBadges();
