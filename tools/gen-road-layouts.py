#!/usr/bin/env python3
"""Writes the layouts of the campaign road's last screens under res/ui/: the hired-hero choice's
frame (xuanduiyou_1.json), its row grid with the row template (xuanduiyou_1_1.json) and the hire
fee pop-up (employment_popup_huafei.json); the team confirmation's frame (zhuangbeifangan_1.json)
and its formation page template (zhuangbeifangan_1_1.json); the battle list's frame
(xuanxiaoguan_1.json) and its card template (xuanxiaoguan_1_1.json); the chapter map's root
(ditu_4.json) and its six map pages (ditu_1.json .. ditu_3.json, ditu_1jy.json .. ditu_3jy.json),
each page's root named after its file.

The row template repeats five stars and a dozen labels, so the trees are written from here;
edit this file and run it from the repository root to change them. The names are the ones the
screens look up; positions are design units (720 x 1280, y up). The top bar takes the top 120
units and the bottom menu the lowest 124.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from layoutkit import node, panel, backdrop, write_json  # noqa: E402

GOLD = [255, 222, 140]
CREAM = [250, 238, 210]
MUTED = [200, 180, 150]
GREEN = [150, 240, 120]
DARK = [40, 20, 8]
DIALOG = "res/ui/common/dialog_box.png"
SURE = "res/ui/common/btn_sure.png"
CANCEL = "res/ui/common/btn_cancel.png"
GOLD_BTN = "res/ui/herolist/btn_gold.png"
BLUE_BTN = "res/ui/herolist/btn_blue.png"
ROW_BG = "res/ui/herolist/row_bg.png"
STAR = "res/pavoui/images/star_1.png"
COIN = "res/icons/gold.png"
FRAME = "res/icons/gradeBack/avatar_frame_1.png"
ARROW_LEFT = "res/ui/herolist/arrow_left.png"
ARROW_RIGHT = "res/ui/herolist/arrow_right.png"
POINT_ON = "res/ui/herolist/point_on.png"
POINT_OFF = "res/ui/herolist/point_off.png"
EMPTY_CARD = "res/ui/herolist/row_summon_bg.png"
MARK_DOT = "res/ui/bars/badge_dot.png"

# The hire grid: three rows a line, 220 apart across and 270 down, in a view 695 x 846.
GRID_VIEW = [695, 846]
ROW_SIZE = [200, 260]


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


def write(file, tree):
    write_json(f"res/ui/{file}", tree)


def select_friend_frame():
    header = panel("partner_header", [8, 1036], [704, 118], image=DIALOG, scale9=True, capInsets=[16, 16, 16, 16],
                   children=[
                       image("stage_icon", [64, 59], None, size=[92, 92]),
                       text("level_name", [124, 78], "", 28, GOLD, anchor=[0, 0.5]),
                       text("partner_hint", [124, 34], "选择一名武将助战", 20, MUTED, anchor=[0, 0.5]),
                       button("generals_refresh", [480, 59], "刷新", BLUE_BTN, size=[130, 60], font=24),
                       button("skip_bt", [624, 59], "跳过", GOLD_BTN, size=[130, 60], font=24),
                   ])
    return panel("xuanduiyou_1", [0, 0], [720, 1280], children=[header])


def partner_item():
    kids = [
        image("avatar", [100, 176], None, size=[92, 92]),
        image("avartar_frame", [100, 176], FRAME, size=[104, 104]),
        image("country_te", [30, 232], "res/icons/generalsProperty/shuguo.png", size=[32, 32]),
        image("avartar_icon", [170, 232], "res/icons/generalsProperty/earth.png", size=[32, 32]),
        image("avatar_wp_icon", [170, 124], "res/icons/smallsword.png", size=[32, 32]),
        text("name_te", [100, 104], "", 24, CREAM, anchor=[0.5, 0.5]),
        text("num_class_te", [100, 78], "", 20, CREAM, anchor=[0.5, 0.5]),
        text("lv_word_te", [24, 130], "Lv", 20, MUTED, anchor=[0, 0.5]),
        text("lv_num_equip", [52, 130], "1", 20, GOLD, anchor=[0, 0.5]),
    ]
    kids += [image(f"star_{i}", [44 + 28 * (i - 1), 54], STAR, size=[26, 26]) for i in range(1, 6)]
    kids += [
        image("guyongjinbi", [52, 22], COIN, size=[30, 30], visible=False),
        text("jinbi_number", [72, 22], "", 22, GOLD, anchor=[0, 0.5]),
        image("wufeiyong", [100, 22], None, size=[120, 30], visible=False, children=[
            text("wufeiyong_word", [60, 15], "免费", 22, GREEN, anchor=[0.5, 0.5])]),
        text("partner_player_name", [100, 246], "", 18, MUTED, anchor=[0.5, 0.5]),
    ]
    return panel("partner_item", [20, 0], ROW_SIZE, anchor=[0, 0], image=ROW_BG, scale9=True,
                 capInsets=[16, 16, 16, 16], visible=False, touchEnabled=True, children=kids)


def select_friend_list():
    grid = node("ScrollView", "partner_listview", [12, 184], size=GRID_VIEW, direction="vertical", inertia=True)
    return panel("xuanduiyou_1_1", [0, 0], [720, 1280], children=[grid, partner_item()])


def hire_cost():
    box = node("ImageView", "upgrade_bg", [360, 660], image=DIALOG, scale9=True, capInsets=[16, 16, 16, 16],
               size=[560, 400], touchEnabled=True, children=[
                   text("hire_title", [280, 350], "雇佣武将", 30, GOLD, anchor=[0.5, 0.5]),
                   text("owner_word", [60, 280], "主人", 24, MUTED, anchor=[0, 0.5]),
                   text("yonghuming", [180, 280], "", 24, CREAM, anchor=[0, 0.5]),
                   text("hero_word", [60, 230], "武将", 24, MUTED, anchor=[0, 0.5]),
                   text("wujiangming", [180, 230], "", 24, CREAM, anchor=[0, 0.5]),
                   text("fee_word", [60, 180], "花费", 24, MUTED, anchor=[0, 0.5]),
                   image("fee_coin", [196, 180], COIN, size=[32, 32]),
                   text("shuliang", [220, 180], "", 26, GOLD, anchor=[0, 0.5]),
                   button("OK", [160, 70], "雇佣"),
                   button("no_button_bg", [400, 70], "取消", CANCEL),
                   button("abrogate_up", [530, 370], "X", CANCEL, size=[56, 56], font=24),
               ])
    return panel("employment_popup_huafei", [0, 0], [720, 1280], children=[backdrop("Panel_hire", 160), box])


# The confirmation: a page per formation, four cards across (the fourth the hired hero).
CARD = [150, 210]
MASK = "res/icons/generalsProperty/home_card_background_black.png"


def attack_confirm_frame():
    header = panel("confirm_header", [8, 1036], [704, 118], image=DIALOG, scale9=True, capInsets=[16, 16, 16, 16],
                   children=[
                       image("stage_icon", [64, 59], None, size=[92, 92]),
                       text("level_name", [124, 86], "", 28, GOLD, anchor=[0, 0.5]),
                       text("level_info_about", [124, 62], "", 20, MUTED, anchor=[0, 1], area=[560, 56]),
                   ])
    best = [image(f"groove_star_{i}", [250 + 60 * (i - 1), 990], "res/pavoui/images/star_0.png", size=[48, 48],
                  visible=False, children=[image(f"star_{i}", [24, 24], STAR, size=[48, 48], visible=False)])
            for i in range(1, 4)]
    best.append(panel("zbfa_shuomingkuang2", [440, 966], [200, 48], image=DIALOG, scale9=True,
                      capInsets=[16, 16, 16, 16], visible=False, children=[
                          text("score_word", [16, 24], "最高分", 20, MUTED, anchor=[0, 0.5]),
                          text("score_num", [100, 24], "0", 24, GOLD, anchor=[0, 0.5])]))
    pages = node("PageView", "pageview", [0, 470], size=[720, 460])
    arrows = [button("left_button", [36, 700], "", ARROW_LEFT, size=[56, 80]),
              button("right_button", [684, 700], "", ARROW_RIGHT, size=[56, 80])]
    sliders = [image(f"determine_slider_{k}", [280 + 40 * (k - 1), 440], POINT_ON, visible=k == 1)
               for k in range(1, 6)]
    dots = [image(f"slider_dot_{k}", [280 + 40 * (k - 1), 440], POINT_OFF) for k in range(1, 6)]
    start = button("battle_bt", [360, 260], "战斗", GOLD_BTN, size=[240, 90], font=36)
    return panel("zhuangbeifangan_1", [0, 0], [720, 1280],
                 children=[header] + best + [pages] + dots + sliders + arrows + [start])


def weapon_set():
    kids = []
    for s in range(1, 5):
        x = 100 + 173 * (s - 1)
        card = image(f"avatar_bg_{s}", [x, 250], "res/icons/generalsProperty/home_card_background_fire.png",
                     size=CARD, children=[
                         image(f"avatar_wp_bg_{s}", [24, 186], "res/icons/generalsProperty/fire.png", size=[36, 36],
                               zOrder=3, visible=False),
                         image(f"top_wp_icon_{s}", [126, 186], None, size=[40, 40], zOrder=3, visible=False),
                     ])
        kids.append(card)
        kids.append(panel(f"avatar_group_{s}", [x - 75, 130], [150, 30], children=[
            text(f"slot_word_{s}", [75, 15], "助战" if s == 4 else "武将%d" % s, 20, MUTED, anchor=[0.5, 0.5])]))
        kids.append(image(f"avatar_group_1_{s}", [x, 250], EMPTY_CARD, size=CARD, visible=False, children=[
            text(f"empty_word_{s}", [75, 105], "空", 32, MUTED, anchor=[0.5, 0.5])]))
    kids += [text("cost_word", [120, 60], "战斗力", 24, MUTED, anchor=[0, 0.5]),
             text("cost", [220, 60], "0", 26, GOLD, anchor=[0, 0.5]),
             text("hp_word", [420, 60], "生命", 24, MUTED, anchor=[0, 0.5]),
             text("hp", [490, 60], "0", 26, GOLD, anchor=[0, 0.5])]
    root = panel("zhuangbeifangan_1_1", [0, 0], [720, 1280],
                 children=[panel("weapon_set", [0, 0], [720, 460], children=kids)])
    return root


# The battle list: a card per reached battle, the highest at the top.
CARD_BG = "res/ui/herolist/row_bg.png"
VOUCHER = "res/icons/goods/supply_9007.png"
GOODS_FRAME = "res/icons/goods/white_2.png"


def combat_level_frame():
    header = panel("combat_header", [8, 1036], [704, 118], image=DIALOG, scale9=True, capInsets=[16, 16, 16, 16],
                   children=[
                       image("stage_icon", [64, 59], None, size=[92, 92]),
                       text("stage_name", [124, 59], "", 30, GOLD, anchor=[0, 0.5]),
                   ])
    cards = node("ListView", "ListView_choice_xg", [8, 130], size=[704, 900], direction="vertical")
    return panel("xuanxiaoguan_1", [0, 0], [720, 1280], children=[header, cards])


def battle_card():
    w, h = 680, 250
    stars = panel("Panel_satr", [20, 18], [150, 44], children=[
        image(f"star_0{k}", [25 + 50 * (k - 1), 22], STAR, size=[40, 40], visible=False) for k in range(1, 4)])
    # The new-battle marker: three dots that hop in turn (stars would read as a result).
    marker = [image(f"Image_{n}", [40 + 36 * (n - 29), 40], MARK_DOT, size=[22, 22], visible=False)
              for n in (29, 30, 31)]
    elite = panel("Panel_42", [560, 196], [110, 44], image=DIALOG, scale9=True, capInsets=[16, 16, 16, 16], children=[
        text("num_word", [10, 22], "剩余", 18, MUTED, anchor=[0, 0.5]),
        text("num", [60, 22], "3", 22, GOLD, anchor=[0, 0.5]),
        text("num_total", [76, 22], "/3", 18, MUTED, anchor=[0, 0.5])])
    drops = [image(f"Image_eq0{k}", [262 + 62 * (k - 1), 56], GOODS_FRAME, size=[58, 58]) for k in range(1, 5)]
    kids = [
        image("scene_bg", [110, 150], None, size=[200, 150]),
        image("scene_bg_cave01_hei", [110, 150], "res/icons/battleScene/scene_cover.png", size=[200, 150], color=[40, 40, 40], opacity=150,
              visible=False),
        image("boss_avatar", [110, 150], None, size=[96, 96]),
        text("level_name", [230, 222], "", 26, GOLD, anchor=[0, 0.5]),
        text("stamina_word", [230, 186], "体力", 20, MUTED, anchor=[0, 0.5]),
        text("stamina_cost", [282, 186], "0", 22, CREAM, anchor=[0, 0.5]),
        text("round_word", [330, 186], "回合", 20, MUTED, anchor=[0, 0.5]),
        text("round_total", [382, 186], "0", 22, CREAM, anchor=[0, 0.5]),
        text("drop_word", [232, 110], "可能掉落", 20, MUTED, anchor=[0, 0.5]),
        stars, elite,
        image("voucher_icon", [420, 150], VOUCHER, size=[32, 32]),
        node("Text", "AtlasLabel_63", [440, 150], text="0", fontSize=22, textColor=CREAM, anchor=[0, 0.5]),
        text("nsweep", [530, 170], "10", 18, CREAM, anchor=[0.5, 0.5]),
        button("sweep_button", [530, 56], "扫荡", BLUE_BTN, size=[92, 50], font=22),
        button("sweep10_button", [530, 120], "多次", BLUE_BTN, size=[92, 44], font=18),
        button("play_button", [626, 90], "挑战", GOLD_BTN, size=[96, 120], font=28),
        image("Image_35", [600, 222], None, size=[40, 40], visible=False),
        text("ssbonus_content", [560, 222], "", 18, GREEN, anchor=[1, 0.5], visible=False),
    ] + drops + marker
    card = panel("root", [0, 0], [w, h], image=CARD_BG, scale9=True, capInsets=[16, 16, 16, 16], visible=False,
                 children=kids)
    return panel("xuanxiaoguan_1_1", [0, 0], [720, 1280], children=[card])


# The chapter map: the root with the page view, and one map page per chapter and difficulty.
# The page stands between the game-mode strip (up to 394) and the top bar (from 1160).
MAP_SIZE = [720, 766]
# The seven slots wind up the map from the bottom left.
SLOTS = [(150, 80), (380, 150), (590, 250), (420, 350), (170, 440), (330, 560), (560, 650)]
MAP_COLOURS = {False: {1: [86, 128, 70], 2: [150, 96, 58], 3: [84, 74, 130]},
               True: {1: [96, 54, 46], 2: [112, 40, 30], 3: [64, 34, 70]}}


def select_level_root():
    kids = [
        node("PageView", "pageview", [0, 394], size=MAP_SIZE),
        panel("root_panel", [0, 0], [720, 1280]),
        button("Button_lastleft", [40, 780], "", ARROW_LEFT, size=[56, 80], zOrder=5),
        button("Button_lastright", [680, 780], "", ARROW_RIGHT, size=[56, 80], zOrder=5),
        button("jy_elite_bt", [620, 1100], "精英", GOLD_BTN, size=[150, 64], font=28, zOrder=5),
        button("ad_elite_bt", [620, 1100], "普通", BLUE_BTN, size=[150, 64], font=28, zOrder=5, visible=False),
        image("new_tag", [680, 1124], "res/ui/bars/badge_dot.png", size=[30, 30], zOrder=6, visible=False),
    ]
    return panel("ditu_4", [0, 0], [720, 1280], children=kids)


def route(k, walked):
    (x1, y1), (x2, y2) = SLOTS[k - 1], SLOTS[k]
    import math
    length = math.hypot(x2 - x1, y2 - y1) - 100
    angle = -math.degrees(math.atan2(y2 - y1, x2 - x1))
    name = ("layer_line_back_%d" if walked else "layer_point_back_%d") % k
    colour = [255, 214, 120, 255] if walked else [230, 230, 230, 150]
    return node("Layout", name, [(x1 + x2) / 2, (y1 + y2) / 2], anchor=[0.5, 0.5], size=[round(length), 8 if walked else 6],
                rotation=round(angle, 2), backgroundColor=colour, visible=not walked, zOrder=1)


def map_page(chapter, elite):
    name = "ditu_%d%s" % (chapter, "jy" if elite else "")
    kids = []
    for k in range(1, 7):
        kids += [route(k, True), route(k, False)]
    for k, (x, y) in enumerate(SLOTS, start=1):
        kids += [
            button("stage_icon_%d" % k, [x, y], "", None, size=[110, 110], font=1, zOrder=2),
            text("text_lable_%d" % k, [x, y - 66], "", 22, CREAM, anchor=[0.5, 0.5], zOrder=3),
            image("clear%d" % k, [x + 40, y + 40], "res/ui/herolist/in_team.png", zOrder=3, visible=False),
            image("n_%d" % k, [x - 24, y + 74], MARK_DOT, size=[20, 20], zOrder=4, visible=False),
            image("e_%d" % k, [x, y + 74], MARK_DOT, size=[20, 20], zOrder=4, visible=False),
            image("w_%d" % k, [x + 24, y + 74], MARK_DOT, size=[20, 20], zOrder=4, visible=False),
        ]
    if chapter == 1:
        kids.append(node("Widget", "stage_yun", [0, 700]))
    return panel(name, [0, 0], MAP_SIZE, backgroundColor=MAP_COLOURS[elite][chapter], children=kids)


if __name__ == "__main__":
    write("xuanduiyou_1.json", select_friend_frame())
    write("xuanduiyou_1_1.json", select_friend_list())
    write("employment_popup_huafei.json", hire_cost())
    write("zhuangbeifangan_1.json", attack_confirm_frame())
    write("zhuangbeifangan_1_1.json", weapon_set())
    write("xuanxiaoguan_1.json", combat_level_frame())
    write("xuanxiaoguan_1_1.json", battle_card())
    write("ditu_4.json", select_level_root())
    for chapter in (1, 2, 3):
        for elite in (False, True):
            write("ditu_%d%s.json" % (chapter, "jy" if elite else ""), map_page(chapter, elite))
