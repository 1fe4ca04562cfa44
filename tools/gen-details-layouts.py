#!/usr/bin/env python3
"""Writes the layouts of the hero details screen and its growth popups under res/ui/: the details
screen (beibao_4_1.json) with its painting page view (beibao_3_1.json), the star-up result
(star_up.json), the grade-up results plain and with a new skill (beibao_class_up_2.json,
beibao_class_up_1.json) and the levelling popup (eat_book.json).

The trees are regular (six slots, four skills, fifteen stats), so they are written from here;
edit this file and run it from the repository root to change them. The names are the ones the
screens look up; positions are design units (720 x 1280, y up).
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from layoutkit import node, panel, backdrop as layoutkit_backdrop, write_json  # noqa: E402

GOLD = [255, 222, 140]
CREAM = [250, 238, 210]
MUTED = [200, 180, 150]
GREEN = [150, 240, 120]
DARK = [40, 20, 8]
DIALOG = "res/ui/common/dialog_box.png"
SURE = "res/ui/common/btn_sure.png"
CANCEL = "res/ui/common/btn_cancel.png"
GOLD_BTN = "res/ui/herolist/btn_gold.png"
BAR_BG = "res/ui/herolist/progress_bg.png"
BAR = "res/ui/herolist/progress_bar.png"
EXP_BAR = "res/ui/details/exp_bar.png"
PANEL = "res/ui/details/panel.png"
SLOT = "res/ui/details/slot.png"
STAR = "res/pavoui/images/star_1.png"
ARROW = "res/ui/rewards/arrow.png"
FONT = "res/fonts/ziti.TTF"


def text(name, pos, s="", size=24, colour=CREAM, anchor=None, area=None, outline=DARK, **kw):
    t = node("Text", name, pos, text=s, fontSize=size, textColor=colour, anchor=anchor, size=area, **kw)
    if outline:
        t["outline"] = {"color": outline, "size": 2}
    return t


def image(name, pos, file=None, size=None, anchor=None, **kw):
    return node("ImageView", name, pos, image=file, size=list(size) if size else None, anchor=anchor, **kw)


def button(name, pos, label, file=SURE, size=(160, 64), font=28, **kw):
    return node("Button", name, pos, image=file, scale9=True, capInsets=[16, 16, 16, 16], size=list(size),
                text=label, fontSize=font, textColor=DARK if file != CANCEL else CREAM, **kw)


def backdrop(name, alpha=160):
    return layoutkit_backdrop(name, alpha)


def box(name, centre, size, children):
    return node("ImageView", name, centre, image=DIALOG, scale9=True, capInsets=[16, 16, 16, 16], size=list(size),
                children=children)


def write(file, tree):
    write_json(f"res/ui/{file}", tree)


# --- the details screen ---

def slot(i):
    x = 80 + 110 * (i - 1)
    c = [48, 48]
    return node("Button", f"Button_Wp_0{i}", [x, 1078], tag=i, image=SLOT, size=[96, 96], pressedAction=True,
                children=[
                    image(f"equip_frame_wp{i}", c, "res/icons/goods/white_2.png", size=[92, 92], zOrder=2),
                    image(f"No_open_Wp0{i}", c, None, size=[80, 80], zOrder=1),
                    image(f"imgEquipment{i}", c, None, size=[80, 80], zOrder=1, visible=False),
                    image(f"equipped_WP0{i}", [48, 10], "res/pavoui/images/equipment_no.png", zOrder=3,
                          visible=False),
                    image(f"plus_WP{i}", [82, 82], "res/pavoui/images/plus_green1.png", zOrder=3, visible=False),
                    image(f"imgEquipment1_{i}", c, None, size=[80, 80], zOrder=5, visible=False),
                    image(f"equip_frame_wp1_{i}", c, "res/icons/goods/white_2.png", size=[92, 92], zOrder=6,
                          visible=False),
                ])


def stat_row(y, x, label, value, bonus=None):
    out = [text(f"label_{value}", [x, y], label, 22, MUTED, anchor=[0, 0.5]),
           text(value, [x + 120, y], "0", 24, CREAM, anchor=[0, 0.5])]
    if bonus:
        out.append(text(bonus, [x + 190, y], "+0", 22, GREEN, anchor=[0, 0.5]))
    return out


def stats_panel():
    kids = [text("name_wp_2", [30, 470], "", 30, anchor=[0, 0.5]),
            text("rank_wp_2", [200, 470], "", 28, anchor=[0, 0.5]),
            text("rank_wp_3", [640, 470], "", 22, MUTED, anchor=[1, 0.5], visible=False),
            text("owner_word", [380, 470], "主公", 22, MUTED, anchor=[0, 0.5]),
            text("owner_name_Wp", [440, 470], "", 22, CREAM, anchor=[0, 0.5]),
            text("owner_level_Wp", [640, 470], "1", 22, GOLD, anchor=[0, 0.5])]
    left = [("生命", "HP_num_wp", "HP_rankWp"), ("攻击", "attack_num_wp", "attack_rank_up"),
            ("防御", "defense_num_wp", "defense_rankwp"), ("暴击", "crit_num_wp", "crit_rank_wp"),
            ("生命恢复", "life_recovery_numWP", "life_recovery_rankWP"),
            ("精力恢复", "energy_recovery_numWP", "energy_recovery_rankWP")]
    right = [("攻击速度", "attack_speed_rankWP"), ("防御持久", "def_mantain_numwp"), ("运势", "Fortune_numwp"),
             ("生命成长", "life_growth_numwp"), ("攻击成长", "attack_growth_numwp"),
             ("防御成长", "defense_growth_numwp")]
    for k, (label, value, bonus) in enumerate(left):
        kids += stat_row(410 - 44 * k, 30, label, value, bonus)
    for k, (label, value) in enumerate(right):
        kids += stat_row(410 - 44 * k, 380, label, value)
    kids.append(text("genenral_Introduction_contentWP", [30, 120], "", 20, MUTED, anchor=[0, 1], area=[640, 100]))
    return panel("general_Panelwp", [10, 128], [700, 500], image=PANEL, scale9=True, capInsets=[24, 24, 16, 16],
                 visible=False, children=kids)


def info_panel():
    kids = [text("name_wp_1", [30, 470], "", 30, anchor=[0, 0.5]),
            text("rank_wp_0", [200, 470], "", 28, anchor=[0, 0.5]),
            text("rank_wp_1", [640, 470], "", 22, MUTED, anchor=[1, 0.5], visible=False),
            text("level_word", [30, 405], "等级", 24, MUTED, anchor=[0, 0.5]),
            text("hero_levelwp", [96, 405], "1", 26, GOLD, anchor=[0, 0.5]),
            panel("grade_progress_bgwp", [150, 386], [380, 40], touchEnabled=True, children=[
                image("grade_track", [190, 20], BAR_BG, size=[380, 30]),
                node("LoadingBar", "grade_progress_wp", [190, 20], image=EXP_BAR, size=[372, 22], value=0),
                text("grade_hint", [190, 20], "点击升级", 18, CREAM, anchor=[0.5, 0.5]),
            ]),
            image("icon_fragment_1WP", [56, 330], None, size=[44, 44]),
            panel("fragment_progress_bgwp", [96, 312], [300, 40], touchEnabled=True, children=[
                image("soul_track", [150, 20], BAR_BG, size=[300, 30]),
                node("LoadingBar", "fragment_progressWP", [150, 20], image=BAR, size=[292, 22], value=0),
                text("soul_before_numwp", [146, 20], "0", 20, CREAM, anchor=[1, 0.5]),
                text("soul_slash", [150, 20], "/", 20, CREAM, anchor=[0.5, 0.5]),
                text("soul_after_numwp", [154, 20], "0", 20, CREAM, anchor=[0, 0.5]),
            ]),
            button("star_up_buttonWP", [560, 332], "升星", GOLD_BTN, size=[150, 60]),
            text("skill_word", [30, 262], "技能", 24, MUTED, anchor=[0, 0.5])]
    for i in range(1, 5):
        x = 110 + 160 * (i - 1)
        kids.append(node("Button", f"icon_skill{i}_Wp", [x, 160], tag=i, image=SLOT, size=[110, 110],
                         children=[image(f"icon_J{i}_Wp", [55, 55], None, size=[92, 92])]))
        kids.append(text(f"dengji_{i}", [x, 84], "Lv.1", 20, GOLD, anchor=[0.5, 0.5]))
    return panel("general_information_Wp", [10, 128], [700, 500], image=PANEL, scale9=True,
                 capInsets=[24, 24, 16, 16], children=kids)


def details_screen():
    kids = [slot(i) for i in range(1, 7)]
    kids += [
        panel("hero_positionwp", [190, 660], [10, 10]),
        text("name_wp_3", [420, 990], "", 34, anchor=[0, 0.5]),
        text("rank_wp_4", [600, 990], "", 30, anchor=[0, 0.5]),
        image("icon_fireWP", [440, 890], None, size=[44, 44]),
        image("icon_fan_1wp", [500, 890], None, size=[44, 44]),
        image("country_wp", [560, 890], None, size=[44, 44]),
        text("power_word", [420, 830], "战力", 24, MUTED, anchor=[0, 0.5]),
        text("fighting_Num_Wp", [480, 830], "0", 30, GOLD, anchor=[0, 0.5]),
        button("hero_upgrade_Weaponry", [560, 752], "进阶", GOLD_BTN, size=[200, 64]),
        button("general_informationswitch_Wp", [560, 676], "属性", CANCEL, size=[200, 56], font=24),
        stats_panel(),
        info_panel(),
    ]
    for i in range(1, 6):
        kids.append(image(f"star_Wp{i}", [436 + 44 * (i - 1), 940], STAR, size=[40, 40]))
    return panel("beibao_4_1", None, [720, 1280], children=kids)


def painting_layout():
    page = panel("Panel_6", [0, 0], [720, 520], children=[
        # The painting's own offset (the hero table's) is taken from here; it stands below the slot row.
        panel("drawing_origin", [190, 390], [0, 0], children=[
            image("hero_drawing", [0, -385], None, anchor=[0.5, 0], opacity=170, scale=0.8),
        ]),
    ])
    return panel("beibao_3_1", None, [720, 1280], image="res/ui/details/background.jpg", children=[
        node("PageView", "PageView_4", [0, 640], size=[720, 520], children=[]),
        page,
        image("left", [36, 900], "res/ui/herolist/arrow_left.png", zOrder=3, touchEnabled=True),
        image("right", [684, 900], "res/ui/herolist/arrow_right.png", zOrder=3, touchEnabled=True),
    ])


# --- the popups ---

def head_pair(prefix, y, suffix):
    return [image(f"L_frame_{suffix}", [150, y], "res/icons/gradeBack/avatar_frame_1.png", size=[112, 112], zOrder=2),
            image(f"L_portrait_{suffix}", [150, y], None, size=[96, 96], zOrder=1),
            image(f"{prefix}_arrow", [300, y], ARROW),
            image(f"R_frame_{suffix}", [450, y], "res/icons/gradeBack/avatar_frame_1.png", size=[112, 112], zOrder=2),
            image(f"R_portrait_{suffix}", [450, y], None, size=[96, 96], zOrder=1)]


def star_plus(n):
    kids = [image(f"plus{n}_old_{k}", [60 + 36 * k, 20], STAR, size=[32, 32]) for k in range(n)]
    kids.append(image(f"plus{n}_arrow", [300, 20], ARROW, size=[40, 24]))
    kids += [image(f"plus{n}_new_{k}", [340 + 36 * k, 20], STAR, size=[32, 32]) for k in range(n + 1)]
    return panel(f"Panel_star_plus{n}", [50, 330], [500, 40], visible=False, children=kids)


def growth_row(y, label, before, after, up, gain):
    return [text(f"{before}_word", [60, y], label, 22, MUTED, anchor=[0, 0.5]),
            text(before, [200, y], "0", 24, CREAM, anchor=[0, 0.5]),
            image(f"{before}_arrow", [290, y], ARROW, size=[36, 22]),
            text(after, [330, y], "0", 24, GREEN, anchor=[0, 0.5]),
            text(f"{up}_word", [420, y], gain, 20, MUTED, anchor=[0, 0.5]),
            text(up, [500, y], "0", 24, GREEN, anchor=[0, 0.5])]


def star_up():
    kids = [panel("Panel_star_light", [300, 590], [10, 10], zOrder=-1),
            text("success_star", [300, 590], "升星成功", 44, GOLD, anchor=[0.5, 0.5], zOrder=3)]
    kids += head_pair("star", 460, "star")
    kids += [star_plus(n) for n in range(1, 5)]
    kids += growth_row(270, "攻击成长", "attbefore_num_star", "attafter_num_star", "att_upnum_star", "攻击+")
    kids += growth_row(220, "防御成长", "mana_num_star", "manaafter_num_star", "mana_upnum_star", "防御+")
    kids += growth_row(170, "生命成长", "lift_num_star", "liftafter_num_star", "lift_upnum_star", "生命+")
    kids.append(button("OK_down", [300, 70], "确定"))
    return panel("star_up", None, [720, 1280], children=[backdrop("star_canvas"),
                                                           box("upgrade_bg_star", [360, 640], [600, 660], kids)])


def grade_up(new_skill):
    height = 820 if new_skill else 620
    top = height - 40
    kids = [panel("Panel_rank_up", [300, top], [10, 10], zOrder=-1),
            text("rank_up", [300, top], "进阶成功", 44, GOLD, anchor=[0.5, 0.5], zOrder=3)]
    head_y = top - 140
    kids += head_pair("rank", head_y, "rank")
    kids += [image("L_attribute_rank", [120, head_y - 85], None, size=[36, 36]),
             image("L_category_sword_rank", [180, head_y - 85], None, size=[36, 36]),
             image("R_attribute_rank", [420, head_y - 85], None, size=[36, 36]),
             image("R_category_sword_rank", [480, head_y - 85], None, size=[36, 36])]
    rows_y = head_y - 160
    kids += [text("hp_word", [80, rows_y], "生命", 24, MUTED, anchor=[0, 0.5]),
             text("HP_num_rank", [200, rows_y], "0", 26, CREAM, anchor=[0, 0.5]),
             image("hp_arrow", [320, rows_y], ARROW, size=[36, 22]),
             text("HPafter_num_rank", [370, rows_y], "0", 26, GREEN, anchor=[0, 0.5]),
             text("power_word", [80, rows_y - 56], "战力", 24, MUTED, anchor=[0, 0.5]),
             text("fighting_num_rank", [200, rows_y - 56], "0", 26, CREAM, anchor=[0, 0.5]),
             image("power_arrow", [320, rows_y - 56], ARROW, size=[36, 22]),
             text("fightingafter_num_rank", [370, rows_y - 56], "0", 26, GREEN, anchor=[0, 0.5])]
    if new_skill:
        kids += [text("new_skill_word", [300, 290], "开启新技能", 26, GOLD, anchor=[0.5, 0.5]),
                 image("skill_frame_rank", [100, 200], SLOT, size=[104, 104]),
                 image("skill_icon_rank", [100, 200], None, size=[88, 88]),
                 text("new_skill_rank", [170, 240], "", 26, CREAM, anchor=[0, 0.5]),
                 text("skill_explain_rank_01", [170, 215], "", 20, MUTED, anchor=[0, 1], area=[390, 100])]
    kids.append(button("OK_down_rank", [300, 60], "确定"))
    name = "beibao_class_up_1" if new_skill else "beibao_class_up_2"
    return panel(name, None, [720, 1280], children=[backdrop("rank_canvas"),
                                                     box("upgrade_bg_rank", [360, 640], [600, height], kids)])


def eat_book():
    kids = [image("frame_eatbook", [100, 660], "res/icons/gradeBack/avatar_frame_1.png", size=[112, 112], zOrder=2),
            image("portrait_eatbook", [100, 660], None, size=[96, 96], zOrder=1),
            image("Attribute_eatbook", [190, 690], None, size=[40, 40]),
            image("category_sword_eatbook", [240, 690], None, size=[40, 40]),
            text("lv_word_eatbook", [180, 640], "等级", 24, MUTED, anchor=[0, 0.5]),
            text("LV_num_eatbook", [246, 640], "1", 28, GOLD, anchor=[0, 0.5]),
            image("exp_track_eatbook", [400, 590], BAR_BG, size=[400, 32]),
            node("LoadingBar", "ProgressBar_eatbook", [400, 590], image=EXP_BAR, size=[392, 24], value=0),
            panel("Point_1", [400, 590], [0, 0]),
            text("Fraction_num_eatbook", [396, 590], "0", 20, CREAM, anchor=[1, 0.5], zOrder=2),
            text("exp_slash_eatbook", [400, 590], "/", 20, CREAM, anchor=[0.5, 0.5], zOrder=2),
            text("Base_num_eatbook", [404, 590], "0", 20, CREAM, anchor=[0, 0.5], zOrder=2),
            text("items_word_eatbook", [60, 520], "经验道具", 24, MUTED, anchor=[0, 0.5]),
            node("ScrollView", "scrollView", [60, 240], size=[500, 240], direction="vertical"),
            button("Button_eat_eatbook", [190, 110], "使用", GOLD_BTN, size=[200, 70]),
            button("no_button_eatbook", [430, 110], "关闭", CANCEL, size=[200, 70]),
            button("Button_return_eatbook", [580, 720], "X", CANCEL, size=[56, 56], font=26)]
    return panel("eat_book", None, [720, 1280], children=[
        backdrop("eatbook_canvas"),
        node("ImageView", "lv_up_eatbook", [360, 640], image=DIALOG, capInsets=[16, 16, 16, 16], size=[620, 760],
             children=kids)])


if __name__ == "__main__":
    write("beibao_4_1.json", details_screen())
    write("beibao_3_1.json", painting_layout())
    write("star_up.json", star_up())
    write("beibao_class_up_2.json", grade_up(False))
    write("beibao_class_up_1.json", grade_up(True))
    write("eat_book.json", eat_book())
