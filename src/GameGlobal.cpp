/*
 * Holds a few values shared across the game, turns numeric ids into file, element and weapon
 * names, and works out combat power. The lookups take an id as a place in a constant table, so the
 * order of the entries is part of their meaning: inserting or removing one shifts the ids after
 * it. An id outside its table gives an empty view, or MagicAttribute::NONE for an element, and
 * callers have to expect that.
 */
#include "GameGlobal.h"

#include <cmath>

#include "util/ValueFunctions.h"

int g_enum_cur_battle_type = g_enum_battle_type::DEFAULE_TYPE;
bool g_load_update_pause = false;
engine::Size g_size_visible;
// Starts as an empty object, not as JSON null, so it can be searched for members before anything
// is stored in it.
engine::Json g_data_config = engine::Json::object();

namespace {
// An id is the index plus 1. "AllMonsters.json" stands at both 1 and 11, and
// "monster_sound_config.json" at 23 and 27; the repeats keep the later ids in place, so they can't
// be merged.
constexpr std::array<std::string_view, 43> kJsonFiles = {
    "AllMonsters.json",
    "AllEquipments.json",
    "AllScrolls.json",
    "AllFragments.json",
    "AllSouls.json",
    "AllSupplys.json",
    "AllChapters.json",
    "AllStages.json",
    "AllBattles.json",
    "AllBattleMonsters.json",
    "AllMonsters.json",
    "AllDrop.json",
    "HeroGrowupTable.json",
    "HeroLevelUpTable.json",
    "HeroStarUpTable.json",
    "HeroGradeTable.json",
    "AllHeros.json",
    "HeroProtos.json",
    "HeroSkillTable.json",
    "PlayerLevelUpTable.json",
    "AllBLMonsters.json",
    "monster_ai.json",
    "monster_sound_config.json",
    "ActivityBase.json",
    "ActivityLDTable.json",
    "ActivityMonsters.json",
    "monster_sound_config.json",
    "Guide.json",
    "SkillLevelUpTable.json",
    "battleGuide.json",
    "hero_sound_effects.json",
    "battle_sound_effect_config.json",
    "guide_monster_ai.json",
    "GuideSkip.json",
    "battle_result_config.json",
    "CashCowInfo.json",
    "vip.json",
    "GoldStoreFresh.json",
    "HeroSkillBaseInfo.json",
    "HeroSkillEffectInfo.json",
    "achievement_info.json",
    "AllResure.json",
    "BTElite.json",
};
// Also counted from 1, with repeats that hold their places, such as "top_info.json" at 5 and 23.
// The extensions differ, so the full name is kept. The table can grow by one entry only, to id 99,
// since getUiFileName() takes ids from 100 on as maps.
constexpr std::array<std::string_view, 98> kUiFiles = {
    "home_1.json",
    "home_2_1.json",
    "general_navigation_down_1.json",
    "weapon_confing_info.json",
    "top_info.json",
    "ditu_4.json",
    "xuanxiaoguan_1.json",
    "xuanxiaoguan_1_1.json",
    "xuanduiyou_1.json",
    "xuanduiyou_1_1.json",
    "zhuangbeifangan_1.json",
    "zhuangbeifangan_1_1.json",
    "shouye_1.json",
    "zhandouzhong_1.csb",
    "result_1.json",
    "result_detail_1.json",
    "mall_1.json",
    "kaijiangdiaoluo_1.json",
    "wuqikuliebiao_1.json",
    "wuqikuliebiao_1_1.json",
    "wuqikuliebiao_1_jiafanhui.json",
    "demlogin_1.json",
    "top_info.json",
    "beibao_class_up_1.json",
    "beibao_class_up_2.json",
    "beibao_Equipment_up_1.json",
    "beibao_Equipment_up_2.json",
    "star_up.json",
    "beibao_skill_up_1.json",
    "beibao_hero_drop.json",
    "eat_book.json",
    "tongyongkuang.json",
    "beibao_frame_1.json",
    "beibao_3_1.json",
    "beibao_4_1.json",
    "beibao_2_1.json",
    "long_Alarm_01.ExportJson",
    "name_bg_1.ExportJson",
    "player_own_class_up.json",
    "wuqikuliebiao_leibiao1.json",
    "wuqikuliebiao_liebiao2.json",
    "HeadImage.json",
    "gold_coin_pop_1.json",
    "luck_draw_generals_arise_1.json",
    "jindutiao_1.json",
    "newbie_guide_dialog_box_1.json",
    "newbie_1.json",
    "ExchangeCode.json",
    "ditu_fuben.json",
    "ditu_jinqu.json",
    "Sand.json",
    "sign_in_1.json",
    "sign_in_click_details_1.json",
    "sign_in_receive_1.json",
    "sign_in_receive_2.json",
    "youxiang_gonggao.json",
    "xinjianliebiao.json",
    "the_mailbox_1.json",
    "the_mailbox_2.json",
    "jinbi_1.json",
    "xuanxiang_1.json",
    "Sand.json",
    "ditu_jinqu.json",
    "choice_servicer_1.json",
    "choice_servicer_2_1.json",
    "choice_servicer_1_1.json",
    "confirm_the_nickname_1.json",
    "jihuoma_1.json",
    "jihuoma_2.json",
    "skill_1.json",
    "skill_2.json",
    "resurrection_1.json",
    "resurrection_2.json",
    "daily_activities.json",
    "daily_activities_1.json",
    "daily_activities_3.json",
    "demlogin_2.json",
    "sign_in_click_details_2.json",
    "hand_of_midas.json",
    "hand_of_midas_2.json",
    "hand_of_midas_1.json",
    "sweep_voucher_0.json",
    "sweep_voucher_1.json",
    "sweep_voucher_2.json",
    "sweep_voucher_3.json",
    "mall_2.json",
    "mall_3.json",
    "mall_4.json",
    "achievement.json",
    "achievement_1.json",
    "buff_zhandouzhong_1.json",
    "buff_zhandouzhong_2.json",
    "xuanxiang_2.json",
    "wuqikuliebiao_zhenshoutiao.json",
    "employment_popup.json",
    "employment_popup_huafei.json",
    "result_2.json",
    "tili_info.json",
};
// Reached through ids 100 to 102, and the "jy" set below through 200 to 202. These offsets count
// from 0, unlike the ids of the tables above.
constexpr std::array<std::string_view, 3> kMapFiles = {"ditu_1.json", "ditu_2.json", "ditu_3.json"};
constexpr std::array<std::string_view, 3> kMapJyFiles = {"ditu_1jy.json", "ditu_2jy.json", "ditu_3jy.json"};
// The order gives the element numbers, from 1 for DIRT to 6 for DARK.
constexpr std::array<std::string_view, 6> kElements = {MagicAttribute::DIRT,  MagicAttribute::FIRE,
                                                       MagicAttribute::WATER, MagicAttribute::WIND,
                                                       MagicAttribute::LIGHT, MagicAttribute::DARK};
constexpr std::array<std::string_view, 4> kWeapons = {WeaponsType::SWORD, WeaponsType::SPEAR, WeaponsType::FAN,
                                                      WeaponsType::BOW};
} // namespace

// Ids 1 to 43 have a name; 0, negative ids and 44 upwards give an empty view, so a caller should
// test for that before loading.
std::string_view getJsonFileName(int id) {
    if (id < 1 || id > int(kJsonFiles.size())) return {};
    return kJsonFiles[size_t(id - 1)];
}

// The ranges are tested from the highest down, because 201 would also pass the test for 100. It
// gives index 1, "ditu_2jy.json". Ids in the gaps, such as 99, 103 or 203, give an empty view.
std::string_view getUiFileName(int id) {
    if (id >= 200) return id - 200 < int(kMapJyFiles.size()) ? kMapJyFiles[size_t(id - 200)] : std::string_view{};
    if (id >= 100) return id - 100 < int(kMapFiles.size()) ? kMapFiles[size_t(id - 100)] : std::string_view{};
    if (id < 1 || id > int(kUiFiles.size())) return {};
    return kUiFiles[size_t(id - 1)];
}

// An unknown number gives the name for no element, not an empty view as the other lookups do.
std::string_view elementNameOf(int n) {
    if (n < 1 || n > int(kElements.size())) return MagicAttribute::NONE;
    return kElements[size_t(n - 1)];
}

// 1 is SWORD and 4 is BOW; other numbers give an empty view.
std::string_view weaponNameOf(int n) {
    if (n < 1 || n > int(kWeapons.size())) return {};
    return kWeapons[size_t(n - 1)];
}

// Rounds once, after the weighted sum, so fractions of the three parts add up first. Attack 100,
// defense 40 and 500 hit points give 250 + 200 + 500 = 950.
long long combatPower(double attack, double defense, double hp) {
    return static_cast<long long>(mathGetRound(attack * 2.5 + defense * 5 + hp));
}
