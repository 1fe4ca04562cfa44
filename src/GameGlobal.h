#pragma once
// Definitions nearly every part of the game reads: the id spaces of screens,
// layouts and configuration tables, z-orders, the battle kind, the game's
// limits, the version, element and weapon-kind names, and combat power.
// The numbers are contracts: tables, layouts and the server use them.
#include <array>
#include <string>
#include <string_view>

#include "engine/Json.h"
#include "engine/Types.h"

// Screens, the key of the scene switcher.
namespace g_enum_scene_id {
enum : int {
    SELECT_LEVLE = 1,
    COMBAT_LEVLE = 2,
    SELECT_Friend = 3,
    ATTACKCONFIRM = 4,
    HOME_PAGE_SCENE = 5,
    GAME_BATTLE_SCENE = 6,
    GAME_BATTLE_RESULT_SCENE = 7,
    MALL_SCENE = 8,
    WEAPON_CONFING_INFO = 9,
    GENERALS_LIST = 10,
    LOGIN = 11,
    BACKPACK = 12,
    GENERALS_DETAILS = 13,
    NBBOSS_ENTER_SCENE = 14,
    ACTIVITIES_SCENE = 15,
    FORBIDDEN_AREA = 16,
    BIOGRAPHIES_SCENE = 17,
    COMBAT_COPY_LEVEL = 18,
    SINGIN_SCENE = 19,
    EMAIL_SCENE = 20,
    OPTIONS_SCENE = 21,
    DAILYTASK_SCENE = 22,
    ACHIEVEMENT_SCENE = 23,
};
inline constexpr int kCount = 23;
} // namespace g_enum_scene_id

// Configuration tables: position in the file list = id (1-based).
namespace g_enum_n_json_file_name_id {
enum : int {
    GOOD_EQUIPMENT = 2,
    GOOD_SCROLL = 3,
    GOOD_FRAGMENT = 4,
    GOOD_SOUL = 5,
    GOOD_SUPPLY = 6,
    LEVLE_CHAPTERS = 7,
    LEVLE_STAGES = 8,
    LEVLE_BATTLES = 9,
    BATTLE_MONSTERS = 10,
    ALL_MONSTERS = 11,
    ALL_DROP = 12,
    GENERALS_STAR_UP = 13,
    GENERALS_LEVEL_UP = 14,
    GENERALS_STAR_GOLD_UP = 15,
    GENERALS_GRADE_DATA = 16,
    ALL_HEROS = 17,
    HERO_PROTOS = 18,
    SKILL = 19,
    USER_LEVLE = 20,
    ALL_SACRED = 21,
    MONSTER_AI = 22,
    BASE_ACTIVITIES = 24,
    DETAILED_ACTIVITIES = 25,
    ACTIVITIES_MONSTER = 26,
    MONSTER_SOUND_CONFIG = 27,
    GUIDE = 28,
    SKILL_LEVEL_UP = 29,
    BATTLE_GUIDE = 30,
    HERO_SOUND_CONFIG = 31,
    BATTLE_SOUND_CONFIG = 32,
    GUIDE_MONSTER_AI = 33,
    GUIDE_SKIP = 34,
    BATTLE_RESULT_CONFIG = 35,
    CASHCOW_INFO = 36,
    VIP_INFO = 37,
    REFRESH_COST = 38,
    SKILL_BASE_INFO = 39,
    SKILL_EFFECT_INFO = 40,
    ACHIEVEMENT = 41,
    ALL_RESURE = 42,
    CHALLENGE_PRICE = 43,
};
inline constexpr int kCount = 43;
} // namespace g_enum_n_json_file_name_id
// File name of a configuration table id; "" outside 1..43.
std::string_view getJsonFileName(int id);

// Layout files of the main list: position = id (1-based).
namespace g_enum_n_ui_file_name_id {
enum : int {
    HOME_PAGE_BACK_INFO = 1,
    HOME_PAGE_CENTER_INFO = 2,
    BOTTOM_MENU = 3,
    WEAPON_CONFING_INFO = 4,
    SELECT_LEVLE_BACK_INFO = 6,
    COMBAT_LEVLE_BACK_INFO = 7,
    COMBAT_LEVLE_ENEMY_INFO = 8,
    SELECT_FRIEND_BACK_INFO = 9,
    SELECT_FRIEND_INFO = 10,
    ATTACKCONFIRM_BACK_INFO = 11,
    ATTACKCONFIRM_INFO = 12,
    HOME_PAGE_FILE = 13,
    BATTLE_FILE = 14,
    GAME_BATTLE_RESULT_FILE = 15,
    RESULT_DETAIL = 16,
    MALL = 17,
    OBTAIN_Goods = 18,
    WEAPONSLIST_INFO = 19,
    WEAPONSLIST_LIST_INFO = 20,
    WEAPONSLIST_LIST_INFO_BACK = 21,
    LOGIN = 22,
    TOP_INFO = 23,
    ADVANCED_NEW_SKILL = 24,
    ADVANCED = 25,
    SYNTHESIS = 26,
    EQUIPMENT = 27,
    RISINGSTAR = 28,
    SKILLUPGRADING = 29,
    SOULGET = 30,
    UPGRADE = 31,
    PORMPT_BOX_PANEL = 32,
    GOODS_INFO = 33,
    ORIGINAL_PAINTING = 34,
    GENERALS_DETAILS = 35,
    BACKPACK = 36,
    DRAGON_ALERT = 37,
    ENTER_DRAGON = 38,
    PLAYEUPGRADE = 39,
    GENERALIST_LIST_HOLD = 40,
    GENERALIST_LIST_NO_HOLD = 41,
    HEADIMAGE = 42,
    DIALOGBUTTON = 43,
    LUCKDRAW_GENERALS = 44,
    LOADING_LOGIN = 45,
    GUIDE_DIALOG = 46,
    GUIDE_TEXT = 47,
    EXCHANGECODE = 48,
    GAME_COPY = 49,
    FORBIDDENAREA = 50,
    SAND = 51,
    SINGIN = 52,
    SINGIN_DETAIL = 53,
    REWARDS = 54,
    REWARDS_GOODS = 55,
    EMAIL = 56,
    EMAIL_LIST = 57,
    MAILCONTENT = 58,
    MAILCONTENT_GOODS = 59,
    COIN = 60,
    OPTIONS = 61,
    SAND_TEMP = 62,
    FORBIDDENAREA_TEMP = 63,
    SELECTSERVER = 64,
    SELECTSERVER_CENTER = 65,
    SELECTSERVER_BUTTON = 66,
    NICKNAMES_INFO = 67,
    EXCHANGECODE_INFO = 68,
    EXCHANGECODE_GOOD = 69,
    SKILL_INFO_1 = 70,
    SKILL_INFO_2 = 71,
    RESURRECTION_INGO = 72,
    FAILUER_INGO = 73,
    DAILY_CENTER = 74,
    DAILY_INFO = 75,
    DAILY_GOODS = 76,
    REGISTER = 77,
    GOODSDETAILS = 78,
    MIDASTOUCH = 79,
    MIDASTOUCH_MANY = 80,
    MIDASTOUCH_CENTER = 81,
    SWEEPING = 82,
    SWEEPING_CENTER = 83,
    TIP_SWEEP = 84,
    TIP_SWEEP_VIP = 85,
    GOLDSTORE = 86,
    GOLDSTORE_CENTER = 87,
    GOLDSTORE_LAYER = 88,
    ACHIEVEMENT_CENTER = 89,
    ACHIEVEMENT_INGO = 90,
    BATTLE_BUF_LIST = 91,
    BATTLE_BUF_ITEM = 92,
    CHANGEINFO = 93,
    GUARD = 94,
    GUARD_INSTRUCTIONS = 95,
    HIRE_COST = 96,
    RESULT_INFO = 97,
    PHYSICAL_INFO = 98,
};
inline constexpr int kCount = 98;
} // namespace g_enum_n_ui_file_name_id

// Chapter maps: chapter c is 100 + c - 1 (normal) or 200 + c - 1 (elite).
namespace g_enum_n_ui_file_name_map_id {
enum : int { FIRST_SELECT_LEVLE = 100, SECOND_SELECT_LEVLE = 101, THIRD_SELECT_LEVLE = 102 };
}
namespace g_enum_n_ui_file_name_map_jy_id {
enum : int { FIRST_SELECT_LEVLE_JY = 200, SECOND_SELECT_LEVLE_JY = 201, THIRD_SELECT_LEVLE_JY = 202 };
}
// File name of a layout id in any of the three ranges; "" when the id names no layout.
std::string_view getUiFileName(int id);

namespace g_enum_n_global_order_value {
enum : int { SCENE = 1, LAYER = 100, DIALOG_QUERY = 10000000, DIALOG_TEXT = 20000000, TOP_MAX = 100000000 };
}

namespace g_enum_n_node_type {
enum : int { ARMATURE = 1 };
}

namespace g_enum_battle_type {
enum : int { COMMON_TYPE = 1, DEFAULE_TYPE = 1, ISTURN_TYPE = 2 };
}
// The battle kind in force; the battle set-up makes it ISTURN_TYPE and nothing sets it back.
extern int g_enum_cur_battle_type;

// Platforms the build can run on.
namespace g_n_platform {
enum : int { KT_PLATFORM_DEFAULT = 0, KT_PLATFORM_UC = 1, KT_PLATFORM_MI = 2 };
}

// Sent as "v" with every request.
inline constexpr std::string_view g_version = "0.1.1.141121_debug";

// --- limits and timings ---
inline constexpr int g_n_max_finght_generals_length = 4;
inline constexpr int g_n_user_max_level = 70;
inline constexpr int g_n_user_stamina_add_need_time = 360;
inline constexpr int g_n_user_stamina_max = 999;
inline constexpr int g_n_user_skill_point_add_need_time = 360;
inline constexpr int g_n_user_skill_point_max = 10;
inline constexpr long long g_n_user_max_rmb = 999999999;
inline constexpr long long g_n_user_max_gold = 999999999;
inline constexpr long long g_n_user_max_clear_level = 999999999;
inline constexpr int g_n_user_luck_draw_need_time = 600;
inline constexpr int g_n_user_wingluck_draw_need_time = 172800;
inline constexpr int g_n_user_max_goods_countnum = 999;
inline constexpr int g_generals_star_max_num = 5;
inline constexpr int g_generals_equipment_grade_max_num = 11;
inline constexpr int g_generals_equipment__max_num = 6;
inline constexpr int g_n_max_skill_length = 4;
inline constexpr bool g_b_generals_ossel = true;

// Element names; heroes and monsters carry 1..6 in the order earth, fire, water, wind, light, dark.
namespace MagicAttribute {
inline constexpr std::string_view NONE = "none";
inline constexpr std::string_view DIRT = "earth";
inline constexpr std::string_view FIRE = "fire";
inline constexpr std::string_view WATER = "water";
inline constexpr std::string_view WIND = "wind";
inline constexpr std::string_view LIGHT = "light";
inline constexpr std::string_view DARK = "dark";
} // namespace MagicAttribute
// Element name of a number 1..6; "none" otherwise.
std::string_view elementNameOf(int n);

// Weapon kinds; heroes carry 1..4 in the order sword, spear, fan, bow.
namespace WeaponsType {
inline constexpr std::string_view SWORD = "sword";
inline constexpr std::string_view SPEAR = "spear";
inline constexpr std::string_view FAN = "fan";
inline constexpr std::string_view BOW = "bow";
} // namespace WeaponsType
// Weapon kind name of a number 1..4; "" otherwise.
std::string_view weaponNameOf(int n);

// --- service slots: empty until the part of the game that fills them runs ---
// Set only while the battle loading screen runs its steps; the global tick and battle code skip their work.
extern bool g_load_update_pause;
// The visible size of the view once the design resolution is set (start-up), for positioning.
extern engine::Size g_size_visible;
// The battle tunables of "data_config.json" (battleConfig, battleScene), decoded by the login load.
extern engine::Json g_data_config;
// The toast, the confirm dialog, the sound service, the native objects and the session's
// managers are declared with their classes (dialog/, sound/, platform/, manager/).

// Combat power: attack x 2.5 + defence x 5 + hp, rounded half up.
long long combatPower(double attack, double defense, double hp);
// Combat power of a hero record (anything with getAttack, getDefense and getHp).
template <class Hero> long long getEquationGeneralsAPValue(const Hero& hero) {
    return combatPower(hero.getAttack(), hero.getDefense(), hero.getHp());
}
