/*
 * Reads the screen layouts and armature descriptors under a resource directory and reports, one
 * text line per problem, the widget names and frame events that screens rely on but the files
 * lack. Small builders produce name lists, a table built once pairs them with layout paths, and
 * the public check walks that table, parsing a file and looking up its names. The same problem
 * list then goes through a pass over the armatures, so layout problems come first. A file that
 * can't be used is reported or skipped and the walk goes on, so one run covers the whole set.
 */
#include "data/ScreenLayoutsCheck.h"

#include <fstream>
#include <initializer_list>
#include <optional>
#include <sstream>
#include <string_view>

#include "engine/Json.h"
#include "engine/ui/Helper.h"
#include "engine/ui/LayoutReader.h"

namespace {

// One row of the table: a layout and the widgets to look up in it. The path serves three times:
// appended to the resource directory to open the file, passed to the layout reader, and as the
// prefix of the problem lines.
struct LayoutNames {
    const char* file; // under res
    // Looked up one by one in this order, which is also the order of the reports. A name listed
    // twice would be reported twice when it is missing.
    std::vector<std::string> names;
};

// Both ends are included, and from > to gives an empty list. The number is appended without
// padding, so a leading zero has to be part of the base: numbered("content_0", 1, 6) gives
// content_01 to content_06, but going on to 10 would give content_010.
std::vector<std::string> numbered(const std::string& base, int from, int to) {
    std::vector<std::string> out;
    for (int i = from; i <= to; ++i)
        out.push_back(base + std::to_string(i));
    return out;
}

// Concatenates in argument order and keeps duplicates. It lets a layout's entry mix literal names,
// numbered runs and the shared lists below in one expression.
std::vector<std::string> join(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> out;
    for (const auto& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

// An owned hero's face, as the owned rows and the garrison rows show it.
std::vector<std::string> heroFace() {
    // Shared by two row layouts, whose entries in the table append the names peculiar to that row.
    // A name added here is therefore demanded of both files.
    return join({{"State_bar", "name_equip", "num_class_equip", "lv_num_equip", "lv_word_equip", "portrait_equip",
                  "country_equip", "Attribute_wind_equip", "Category_sword_equip", "empty_equip", "have_to_battle"},
                 numbered("star_state_groove", 1, 5)});
}

// The hero details screen's own names (the stats, slots, skills, bars and buttons it fills and wires).
std::vector<std::string> detailsNames() {
    std::vector<std::string> slots;
    // Six slots with eight widgets each, 48 names. Some bases end in a zero or an underscore and
    // others don't, so slot 2 gives Button_Wp_02, plus_WP2 and imgEquipment1_2; the digit is the
    // only part that varies.
    for (int i = 1; i <= 6; ++i)
        for (const char* base : {"Button_Wp_0", "equipped_WP0", "plus_WP", "No_open_Wp0", "equip_frame_wp",
                                 "imgEquipment", "imgEquipment1_", "equip_frame_wp1_"})
            slots.push_back(base + std::to_string(i));
    // The strings are lookup keys, so their uneven case and spelling must stay as they are:
    // tidying one here would make the check ask for a widget under a name the screen doesn't use.
    return join({{"hero_positionwp", "general_Panelwp", "general_information_Wp", "general_informationswitch_Wp",
                  "genenral_Introduction_contentWP", "owner_name_Wp", "owner_level_Wp", "icon_fireWP", "icon_fan_1wp",
                  "country_wp", "grade_progress_bgwp", "grade_progress_wp", "hero_levelwp", "fragment_progress_bgwp",
                  "icon_fragment_1WP", "fragment_progressWP", "soul_before_numwp", "soul_after_numwp",
                  "star_up_buttonWP", "hero_upgrade_Weaponry", "HP_num_wp", "HP_rankWp", "attack_num_wp",
                  "attack_rank_up", "defense_num_wp", "defense_rankwp", "crit_num_wp", "crit_rank_wp",
                  "life_recovery_numWP", "life_recovery_rankWP", "energy_recovery_numWP", "energy_recovery_rankWP",
                  "attack_speed_rankWP", "def_mantain_numwp", "Fortune_numwp", "life_growth_numwp",
                  "attack_growth_numwp", "defense_growth_numwp", "fighting_Num_Wp"},
                 numbered("name_wp_", 1, 3), numbered("rank_wp_", 0, 4), numbered("star_Wp", 1, 5),
                 numbered("dengji_", 1, 4), slots,
                 {"icon_skill1_Wp", "icon_skill2_Wp", "icon_skill3_Wp", "icon_skill4_Wp", "icon_J1_Wp", "icon_J2_Wp",
                  "icon_J3_Wp", "icon_J4_Wp"}});
}

// Used for both grade-up popups. The entry for beibao_class_up_1 adds three skill names to this
// list, while beibao_class_up_2 takes it as it stands, so a widget that belongs to one popup alone
// must go in that popup's entry.
std::vector<std::string> gradeUpNames() {
    return {"OK_down_rank", "rank_up", "Panel_rank_up", "L_portrait_rank", "R_portrait_rank", "L_frame_rank",
            "R_frame_rank", "HP_num_rank", "HPafter_num_rank", "fighting_num_rank", "fightingafter_num_rank",
            "L_attribute_rank", "R_attribute_rank", "L_category_sword_rank", "R_category_sword_rank",
            "upgrade_bg_rank", "rank_canvas"};
}

// The battle HUD's names of hero slot s (1-4).
std::vector<std::string> battleSlot(int s) {
    // The slot number sits in the middle of some names and at the end of others, with differing
    // zeros before it, so the names are written out instead of built by numbered(). For slot 2
    // they include avatar_wp_002_gai, battle_head_bg01_2_gai, energybar2_gai_lan and pinjie_2.
    const std::string n = std::to_string(s);
    std::vector<std::string> out = {"weapon_group_" + n + "_gai",
                                    "avatar_" + n + "_gai",
                                    "attack_large_" + n + "_gai",
                                    "light_" + n + "_gai",
                                    "skill_buffer_attack_" + n,
                                    "skill_buffer_defense_" + n,
                                    "avatar_wp_00" + n + "_gai",
                                    "avatar_wp_bg_" + n + "_gai",
                                    "Attribute_" + n + "_gai",
                                    "battle_head_above" + n + "_gai",
                                    "battle_head_bg0" + n + "_gai",
                                    "battle_head_bg01_" + n + "_gai",
                                    "buttle_frame_head" + n + "_gai",
                                    "wujiangmingzi_" + n,
                                    "pinjie_" + n,
                                    "xing_bj_" + n,
                                    "energybar_" + n + "_gai",
                                    "energybar" + n + "_gai_lan"};
    // The running number comes first and the slot second: slot 2 gives xing_1_2 to xing_5_2.
    // Swapping them would go nearly unnoticed, since xing_2_1 to xing_2_4 are also names this
    // function builds for the four slots; just xing_2_5 would be a new one.
    for (int t = 1; t <= 5; ++t)
        out.push_back("xing_" + std::to_string(t) + "_" + n);
    return out;
}

// The hero equipment popups' repeated names: skill icons, material panels, battle rows.
std::vector<std::string> skillUpNames() {
    std::vector<std::string> out = {"Skill_points_table", "canvas_skill", "Label_40", "points_num_Sk", "time_skill",
                                    "points_full_wordSK", "name_skill", "LV_num_skill", "skill_explain_sk",
                                    "next_level_explainsk", "coin", "skill_up_Button", "Button_buy_SK", "no_button_sk"};
    // The number goes inside the first name and at the end of the other two, where a zero precedes
    // it: 3 gives icon_skill3_sk, Shadow_sk03 and skill_red_rightsk03.
    for (int i = 1; i <= 4; ++i) {
        const std::string n = std::to_string(i);
        out.insert(out.end(), {"icon_skill" + n + "_sk", "Shadow_sk0" + n, "skill_red_rightsk0" + n});
    }
    return out;
}

std::vector<std::string> synthesisNames() {
    std::vector<std::string> out = {"military_officer_equip_bg_1", "equip_synthesis_canvas_1", "Equipment_01es_1",
                                    "Equipment_02es", "Equipment_name_word_1", "number_es_01_1", "number_es_02_1",
                                    "HP_plus_wordes_1", "spend_number_es", "wear_Button_es", "back_buttones1",
                                    "Button_noes1", "Button_synthesis_es"};
    // Indexed by k - 1 in the loop below, so it needs as many words as the loop has rounds;
    // raising the upper bound without adding a word would read past the end.
    const char* words[] = {"one", "two", "three", "four"};
    // Panel k has k numbered groups, and the panel's word is part of each group's names so that
    // they don't clash between panels. For k = 2 this gives Panel_two_les, then
    // Equipment_son_01estwo, have_number_01estwo and need_number_01estwo, and the same three with
    // 02. The four panels add 4 + 3 * (1 + 2 + 3 + 4) = 34 names.
    for (int k = 1; k <= 4; ++k) {
        const std::string w = words[k - 1];
        out.push_back("Panel_" + w + "_les");
        for (int j = 1; j <= k; ++j) {
            const std::string s = "0" + std::to_string(j) + "es" + w;
            out.insert(out.end(), {"Equipment_son_" + s, "have_number_" + s, "need_number_" + s});
        }
    }
    return out;
}

std::vector<std::string> dropSourceNames() {
    std::vector<std::string> out = {"military_officer_equip_bg_2", "equip_synthesis_canvas_2", "military_officer_equip_2",
                                    "Equipment_01es_2", "Equipment_name_word_2", "number_es_01_2", "number_es_02_2",
                                    "HP_plus_wordes_2", "get_way_panel_1", "get_way_text_1", "equipment_Buttones",
                                    "equipment_Buttones_0", "back_buttones", "Button_noes"};
    // Three rows of seven names. Two of them differ only by a trailing _0, as in
    // map_nun_small01es_0 and map_nun_small01es, and are separate widgets to look up. The "nun"
    // beside "num" is part of the key as well.
    for (int i = 1; i <= 3; ++i) {
        const std::string n = std::to_string(i);
        out.insert(out.end(), {"get_way_frame0" + n + "es", "get_way_map0" + n + "es", "Battle_word0" + n + "es",
                               "map_nun_small0" + n + "es_0", "map_nun_small0" + n + "es", "map_num_big0" + n + "es",
                               "map_elite_text_" + n});
    }
    return out;
}

// The table is built on the first call and kept until the program ends, so the returned reference
// stays valid and later calls cost nothing. A new screen needs one more entry here: its path below
// the resource directory and the names it looks up. The paths may carry subdirectories and end in
// .json or .ExportJson; the check reads them the same way.
const std::vector<LayoutNames>& layouts() {
    static const std::vector<LayoutNames> list = {
        {"ui/beibao_4_1.json", detailsNames()},
        {"ui/beibao_skill_up_1.json", skillUpNames()},
        {"ui/beibao_Equipment_up_1.json", synthesisNames()},
        {"ui/beibao_Equipment_up_2.json", dropSourceNames()},
        {"ui/beibao_3_1.json", {"PageView_4", "Panel_6", "hero_drawing", "left", "right"}},
        {"ui/star_up.json",
         join({{"OK_down", "success_star", "Panel_star_light", "L_portrait_star", "R_portrait_star", "L_frame_star",
                "R_frame_star", "attbefore_num_star", "attafter_num_star", "att_upnum_star", "mana_num_star",
                "manaafter_num_star", "mana_upnum_star", "lift_num_star", "liftafter_num_star", "lift_upnum_star",
                "upgrade_bg_star", "star_canvas"},
               numbered("Panel_star_plus", 1, 4)})},
        {"ui/beibao_class_up_2.json", gradeUpNames()},
        {"ui/beibao_class_up_1.json",
         join({gradeUpNames(), {"skill_icon_rank", "new_skill_rank", "skill_explain_rank_01"}})},
        {"ui/eat_book.json",
         {"lv_up_eatbook", "eatbook_canvas", "frame_eatbook", "portrait_eatbook", "Attribute_eatbook",
          "category_sword_eatbook", "LV_num_eatbook", "ProgressBar_eatbook", "Fraction_num_eatbook",
          "Base_num_eatbook", "Point_1", "scrollView", "Button_eat_eatbook", "Button_return_eatbook",
          "no_button_eatbook"}},
        {"ui/beibao_2_1.json",
         join({{"scrollview", "Slider", "all", "equipment", "scroll", "piece", "soul", "consumble", "item_icon",
                "good_pan", "item_amount", "item_sell_price", "item_about", "combain_bt", "sell_bt"},
               numbered("item_name_", 1, 5)})},
        {"ui/sign_in_click_details_2.json",
         {"sign_in_click_details_bj", "Panel_12", "zhuangbei", "name", "number", "REWARD_TYPE_2_number", "Lv",
          "wenbenmiaoshu", "close"}},
        {"ui/wuqikuliebiao_1_jiafanhui.json",
         {"listview_1", "weapon_list_bg", "category_all_bt", "category_fan_bt", "category_bow_bt", "category_spear_bt",
          "category_sword_bt", "category_sword_bt_0", "zhenshou", "zhenshouceng", "zhenshouliebiao",
          "zhenzhoushuoming"}},
        {"ui/wuqikuliebiao_leibiao1.json", join({heroFace(), {"red_equipment"}, numbered("content_0", 1, 6)})},
        {"ui/wuqikuliebiao_liebiao2.json",
         {"State_bar", "name_summom", "portrait_summom", "Head_summom", "country_summom", "Attribute_wind",
          "Category_sword", "category_sword_summom", "empty_summom", "lv_num_summom", "fraction_summom", "base_summom",
          "progress_summom", "Button_can_summon"}},
        {"ui/wuqikuliebiao_zhenshoutiao.json", join({heroFace(), {"zhenshou_quxiao", "zhenshou_zhuzhen"}})},
        {"ui/employment_popup.json", {"wenzishuoming", "gundongceng", "upgrade_bg", "no_button_bg", "Panel_12"}},
        {"ui/weapon_confing_info.json", join({{"page_view", "page_layer", "left", "right", "set_now", "main_set", "bg2",
                                               "chara1", "chara2", "chara3", "listview"},
                                              numbered("point_", 1, 5)})},
        {"ui/wuqikuliebiao_5_2/wuqikuliebiao_5_1.json",
         join({{"State_bar",        "frame_state",          "battle_click_bar",     "equipment_bar",
                "summom_panel",     "Name_state",           "name_summom",          "Class_state",
                "hero_level_state", "hero_hp_state",        "hero_atk_state",       "hero_def_state",
                "hero_force_state", "portrait_state",       "portrait_equip",       "portrait_summom",
                "Country_state",    "Attribute_wind",       "Attribute_wind_equip", "Attribute_wind_state",
                "Category_sword",   "Category_sword_equip", "Category_sword_state"},
               numbered("star_state_", 1, 5),
               numbered("star_equip_", 1, 5)})},
        {"ui/zhandouzhong_1.layout.json",
         join({{"monster_info_panel", "monster_name",     "monster_type_icon", "round_num",      "monster_hpbar_2",
                "monster_hp_bar_1",   "monster_hp_total", "monster_hp_left",   "hime_hpbar_2",   "hime_hpbar_1",
                "hime_hp_total",      "hime_hp_left",     "hourglass_atlas",   "coin_atlas",     "treasure_atlas",
                "Image_274",          "Panel_126",        "combo_boost_10",    "combo_boost_20", "combo_group",
                "combo_atlas",        "attack_bt",        "attack_cd",         "defense_bt",     "defense_cd",
                "pause_button"},
               battleSlot(1),
               battleSlot(2),
               battleSlot(3),
               battleSlot(4),
               {"Label_275"},
               numbered("Label_275_", 1, 4),
               numbered("wujiang_", 1, 13),
               numbered("guai_", 1, 13)})},
        {"ui/skill_2.json", {"skill_name"}},
        {"ui/buff_zhandouzhong_1.json", {"ListView_6", "buff_jixugame", "buff_zhandou_bj", "dangqian_name"}},
        {"ui/buff_zhandouzhong_2.json", {"buff_icon", "jineng_name", "jinengz_shuoming", "number", "shengyu", "miao"}},
        {"pavoui/pause_1.ExportJson", {"continues_game_bt_pause", "give_up_bt_pause"}},
        {"pavoui/two_give_up.ExportJson", {"ok_two_give_up", "return_two_give_up"}},
        {"ui/resurrection_1.json",
         join({{"the_countdown_give_up", "the_countdown_resurrection", "the_countdown_number", "the_countdown_number2_1",
                "the_countdown_number2_2", "yuanbao"},
               numbered("number_", 0, 4)})},
        {"ui/resurrection_2.json", join({{"try_again", "returns_the_level"}, numbered("butten_", 1, 4)})},
        {"ui/mall_1.json",
         {"chest_button", "chest_button_2", "chest_button_3", "scroll_view", "landlady", "landlady_2", "shop_landlady",
          "Image_58", "Label_59", "Label_59_1", "chest_woodinesschest", "chest_goldchest", "chest_extraction_time",
          "chest_selected_ten_times", "chest_extraction_time_2", "chest_selected_ten_times_1",
          "the_purchase_of_physical", "the_purchase_of_physical_2", "buy_gold_2", "tanhao", "tanhao_1", "free_1",
          "jinbi_1", "jinbi_1_0", "free_2", "jinbi_2", "shijian1", "shijian", "shijian2", "shijian1_1", "shijian_1",
          "shengyushu", "zongshengyu", "shuzi_1", "shuzi_2", "jinbishu", "shuzi_3", "jinbishu_1"}},
        {"ui/kaijiangdiaoluo_1.json",
         join({{"feichudaoju_1", "feichudaoju", "baoxiang", "baoxiangrexiao", "jinshu_zi", "jinbishu_1", "jinbishu",
                "jinbi_1", "jinbi_2", "jinbi", "jinbi_0", "daojutubiao_1_0", "daojumingzi_1_0", "chest_free_bj_0",
                "chest_free_bj", "queding", "queding_1", "chouquyici_1", "chouqushici"},
               numbered("daojutubiao_", 1, 10), numbered("daojumingzi_", 1, 10)})},
    };
    return list;
}

// Returns false only when the file can't be opened, and then leaves text untouched. An empty file
// counts as read and gives an empty string, so it isn't reported as missing but is left to the
// parsing that follows. Binary mode keeps the bytes as they are on disk, without line-end
// conversion on Windows.
bool readText(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    text = s.str();
    return true;
}

// The summon's light plays its first movement looped; the burst's first movement carries "baozha".
void checkSummonAnimation(const std::string& resDir, std::vector<std::string>& problems) {
    // The event is compared with the names in the file's first movement. With nullptr the file
    // still has to exist and hold at least one movement.
    struct Descriptor {
        const char* file;
        const char* event; // nullptr: none needed
    };
    // The details screen's and its growth popups' armatures too; the star-up's and grade-up's shows carry the
    // events their sounds play at.
    for (const Descriptor& d : {Descriptor{"Animation/choujiangguang/choujiangguang.ExportJson", nullptr},
                                Descriptor{"Animation/choujiang/choujiang.ExportJson", "baozha"},
                                Descriptor{"armature/ui/zhuangbei.ExportJson", nullptr},
                                Descriptor{"Animation/button_effects/button_effects.ExportJson", nullptr},
                                Descriptor{"Animation/button_effects_rising_star/button_effects_rising_star.ExportJson",
                                           nullptr},
                                Descriptor{"Animation/wujiang_shengxing/wujiang_shengxing.ExportJson", "shengxing_se01"},
                                Descriptor{"Animation/shengji_texiao/shengji_texiao.ExportJson", "shengji_se01"},
                                Descriptor{"armature/ui/shengxingchenggong.ExportJson", nullptr},
                                Descriptor{"Animation/dengjitisheng/dengjitisheng.ExportJson", nullptr},
                                // The mall's and its lucky draw's: the chests' openings raise the glow's start.
                                Descriptor{"Animation/shangdianchatu/shangdianchatu.ExportJson", nullptr},
                                Descriptor{"Animation/kezhanchatu/kezhanchatu.ExportJson", nullptr},
                                Descriptor{"Animation/mall_ui_effects_wood/mall_ui_effects_wood.ExportJson", nullptr},
                                Descriptor{"Animation/mall_ui_effects_gold/mall_ui_effects_gold.ExportJson", nullptr},
                                Descriptor{"Animation/wood_gacha_wait/wood_gacha_wait.ExportJson", nullptr},
                                Descriptor{"Animation/gold_gacha_wait/gold_gacha_wait.ExportJson", nullptr},
                                Descriptor{"Animation/dianjidakaibaoxiang/dianjidakaibaoxiang.ExportJson", nullptr},
                                Descriptor{"Animation/baoxiang_beijingguang/baoxiang_beijingguang.ExportJson", nullptr},
                                Descriptor{"Animation/wood_gacha_open/wood_gacha_open.ExportJson", "gacha_open"},
                                Descriptor{"Animation/gold_gacha_open/gold_gacha_open.ExportJson", "gacha_open"}}) {
        std::string text;
        // A missing file gives this one line and no follow-up about movements or events, which
        // couldn't be judged anyway.
        if (!readText(resDir + "/" + d.file, text)) {
            problems.push_back(std::string(d.file) + ": missing; a screen plays it");
            continue;
        }
        // The pointer below leads into this object, so root has to live as long as movements is
        // used, which is to the end of the round. Failed parsing, a root that isn't an object and
        // an absent "movements" member all end as a null pointer and share one message. The
        // contains test comes before the subscript, so that a missing member is never asked for.
        std::optional<engine::Json> root = engine::parseJson(text);
        const engine::Json* movements =
            root && root->is_object() && root->contains("movements") ? &(*root)["movements"] : nullptr;
        // The order matters: the null test guards the two calls after it, and the empty test
        // guards the begin() further down, which has no element to give for an empty object.
        if (!movements || !movements->is_object() || movements->empty()) {
            problems.push_back(std::string(d.file) + ": no movement to play");
            continue;
        }
        if (!d.event) continue;
        // First means first in the order in which engine::Json iterates an object's members. An
        // event that sits only in a later movement doesn't count and is still reported.
        const engine::Json& first = movements->begin().value();
        bool found = false;
        // A movement without a frameEvents array is treated like one with no events: found stays
        // false and the problem is reported. Entries that aren't objects are passed over, and one
        // matching name is enough.
        if (first.is_object() && first.contains("frameEvents") && first["frameEvents"].is_array())
            for (const engine::Json& e : first["frameEvents"])
                found = found || (e.is_object() && e.value("name", "") == d.event);
        if (!found)
            problems.push_back(std::string(d.file) + ": its first movement has no frame event \"" + d.event +
                               "\"; the screen that plays it waits for it");
    }
}

} // namespace

std::size_t screenLayoutFileCount() {
    return layouts().size() + 2;
}

// The directory is given without a trailing slash, as one is put in before each path. Problems
// come in table order, followed by those of the armatures, and an empty result means nothing was
// found to report. Files are read afresh on each call, while the table of names is reused.
std::vector<std::string> checkScreenLayouts(const std::string& resDir) {
    std::vector<std::string> problems;
    for (const LayoutNames& layout : layouts()) {
        std::string text;
        if (!readText(resDir + "/" + layout.file, text)) {
            problems.push_back(std::string(layout.file) + ": missing");
            continue;
        }
        // The Text format is passed for each entry, those ending in .ExportJson included, so a
        // layout in another format can't simply be added to the table.
        auto result = engine::ui::LayoutReader::read(text, engine::ui::LayoutFormat::Text, layout.file);
        // Looking up names in a tree that was read with errors could add a line for each widget
        // that was lost, burying the real cause. The price is that an empty result here doesn't
        // prove such a layout sound; the layout check's result is needed beside it.
        if (!result.errors.empty()) continue; // the layout check reports those
        // Each name is sought from the root on its own, so one missing widget doesn't hide the
        // next. Only presence is tested: a widget of the wrong kind, or one under another parent
        // than the screen expects, isn't told apart.
        for (const std::string& name : layout.names)
            if (!engine::ui::Helper::seekWidgetByName(result.root, name))
                problems.push_back(std::string(layout.file) + ": no widget \"" + name + "\"; its screen looks it up");
    }
    // Runs whatever the layouts gave and appends to the same list, so a broken layout doesn't keep
    // the armatures from being checked.
    checkSummonAnimation(resDir, problems);
    return problems;
}
