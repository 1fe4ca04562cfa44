#!/usr/bin/env python3
"""Writes the layouts of the hero equipment popups under res/ui/: the skill upgrade
(beibao_skill_up_1.json), the synthesis (beibao_Equipment_up_1.json) with its four material
panels, and the drop sources (beibao_Equipment_up_2.json) with its three battle rows.

The trees repeat (four skills, four panels of one to four materials, three rows), so they are
written from here; edit this file and run it from the repository root to change them. The names
are the ones the popups look up; positions are design units (720 x 1280, y up), a child's in its
parent's box.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from layoutkit import node, panel, backdrop, write_json  # noqa: E402

GOLD = [255, 222, 140]
CREAM = [250, 238, 210]
MUTED = [200, 180, 150]
GREEN = [150, 240, 120]
RED = [255, 110, 90]
DARK = [40, 20, 8]
DIALOG = "res/ui/common/dialog_box.png"
TIP = "res/ui/common/tip_box.png"
SURE = "res/ui/common/btn_sure.png"
CANCEL = "res/ui/common/btn_cancel.png"
GOLD_BTN = "res/ui/herolist/btn_gold.png"
BLUE_BTN = "res/ui/herolist/btn_blue.png"
ROW = "res/ui/herolist/row_bg.png"
SLOT = "res/ui/details/slot.png"
MARK = "res/ui/icon_pitch_down_2.png"
PANEL_W, PANEL_H = 640, 900


def text(name, pos, s="", size=24, colour=CREAM, anchor=None, area=None, **kw):
    t = node("Text", name, pos, text=s, fontSize=size, textColor=colour, anchor=anchor, size=area, **kw)
    t["outline"] = {"color": DARK, "size": 2}
    return t


def image(name, pos, file=None, size=None, anchor=None, **kw):
    return node("ImageView", name, pos, image=file, size=list(size) if size else None, anchor=anchor, **kw)


def button(name, pos, label, file=SURE, size=(180, 68), font=28, **kw):
    return node("Button", name, pos, image=file, scale9=True, capInsets=[16, 16, 16, 16], size=list(size),
                text=label, fontSize=font, textColor=DARK if file != CANCEL else CREAM, **kw)


def icon_holder(name, corner, **kw):
    """A 100 x 100 box whose bottom-left corner is at corner: a good's icon goes in at (0, 0)."""
    return panel(name, corner, [100, 100], children=[image(name + "_plate", [50, 50], SLOT, size=[104, 104])], **kw)


def popup(root, canvas, box, kids):
    return panel(root, None, [720, 1280], children=[
        backdrop(canvas, 160),
        node("ImageView", box, [360, 640], image=DIALOG, scale9=True, capInsets=[16, 16, 16, 16],
             size=[PANEL_W, PANEL_H], children=kids)])


def good_header(suffix, y, name_key, count_key, limit_key, desc_key, icon_key):
    return [icon_holder(icon_key, [40, y - 50]),
            text(name_key, [160, y + 30], "", 28, GOLD, anchor=[0, 0.5]),
            text("held_word" + suffix, [160, y - 10], "拥有", 22, MUTED, anchor=[0, 0.5]),
            text(count_key, [220, y - 10], "0", 22, CREAM, anchor=[0, 0.5]),
            text("limit_word" + suffix, [320, y - 10], "等级限制", 22, MUTED, anchor=[0, 0.5]),
            text(limit_key, [420, y - 10], "0", 22, GREEN, anchor=[0, 0.5]),
            text(desc_key, [160, y - 60], "", 20, CREAM, anchor=[0, 0.5], area=[440, 60])]


# --- the skill upgrade ---

def skill_up():
    kids = [text("Label_40", [320, 860], "技能升级", 32, GOLD),
            text("points_word_sk", [60, 790], "技能点", 24, MUTED, anchor=[0, 0.5]),
            text("points_num_Sk", [150, 790], "0", 26, GOLD, anchor=[0, 0.5]),
            text("time_skill", [230, 790], "0:00", 24, GREEN, anchor=[0, 0.5]),
            text("points_full_wordSK", [230, 790], "技能点已满", 24, GREEN, anchor=[0, 0.5], visible=False),
            button("Button_buy_SK", [520, 790], "购买", BLUE_BTN, size=[140, 56], font=24)]
    for i in range(1, 5):
        x = 110 + 140 * (i - 1)
        kids += [image(f"Shadow_sk0{i}", [x, 660], TIP, size=[120, 120]),
                 node("ImageView", f"icon_skill{i}_sk", [x, 660], image=None, size=[96, 96], tag=i,
                      touchEnabled=True),
                 image(f"skill_red_rightsk0{i}", [x, 660], MARK, size=[112, 112], zOrder=2, visible=False)]
    kids += [text("name_skill", [60, 560], "", 28, GOLD, anchor=[0, 0.5]),
             text("LV_word_skill", [360, 560], "等级", 24, MUTED, anchor=[0, 0.5]),
             text("LV_num_skill", [420, 560], "1", 26, GOLD, anchor=[0, 0.5]),
             text("now_word_sk", [60, 510], "当前效果", 22, MUTED, anchor=[0, 0.5]),
             text("skill_explain_sk", [60, 450], "", 20, CREAM, anchor=[0, 0.5], area=[520, 80]),
             text("next_word_sk", [60, 380], "下一级", 22, MUTED, anchor=[0, 0.5]),
             text("next_level_explainsk", [60, 320], "", 20, CREAM, anchor=[0, 0.5], area=[520, 80]),
             text("cost_word_sk", [60, 230], "消耗金币", 24, MUTED, anchor=[0, 0.5]),
             image("coin_icon_sk", [200, 230], "res/icons/gold.png", size=[36, 36]),
             text("coin", [230, 230], "0", 26, GOLD, anchor=[0, 0.5]),
             button("skill_up_Button", [200, 110], "升级", GOLD_BTN, size=[200, 72]),
             button("no_button_sk", [440, 110], "关闭", CANCEL, size=[200, 72])]
    return popup("beibao_skill_up_1", "canvas_skill", "Skill_points_table", kids)


# --- the synthesis ---

WORDS = ["one", "two", "three", "four"]


def material_panel(k):
    w = WORDS[k - 1]
    kids = []
    gap = 140
    left = 320 - gap * (k - 1) / 2 - 50
    for j in range(1, k + 1):
        x = int(left + gap * (j - 1))
        kids += [icon_holder(f"Equipment_son_0{j}es{w}", [x, 60]),
                 text(f"have_number_0{j}es{w}", [x + 48, 36], "0", 22, CREAM, anchor=[1, 0.5]),
                 text(f"slash_0{j}es{w}", [x + 50, 36], "/", 22, CREAM),
                 text(f"need_number_0{j}es{w}", [x + 52, 36], "0", 22, CREAM, anchor=[0, 0.5])]
    return panel(f"Panel_{w}_les", [0, 290], [PANEL_W, 180], visible=k == 1, children=kids)


def synthesis():
    kids = [text("military_officer_equip_1", [320, 860], "装备合成", 32, GOLD)]
    kids += good_header("_1", 740, "Equipment_name_word_1", "number_es_01_1", "number_es_02_1", "HP_plus_wordes_1",
                        "Equipment_01es_1")
    # The small copy (scaled 0.7 from its corner) stands between the target and its materials; the effect plays
    # on it.
    kids += [icon_holder("Equipment_02es", [285, 540]),
             text("recipe_word_1", [320, 505], "合成材料", 24, MUTED)]
    kids += [material_panel(k) for k in range(1, 5)]
    kids += [text("spend_word_es", [200, 260], "合成费用", 24, MUTED, anchor=[0, 0.5]),
             image("spend_icon_es", [340, 260], "res/icons/gold.png", size=[36, 36]),
             text("spend_number_es", [370, 260], "0", 26, GOLD, anchor=[0, 0.5]),
             button("Button_synthesis_es", [200, 120], "合成", GOLD_BTN, size=[200, 72]),
             button("wear_Button_es", [440, 120], "装备", SURE, size=[200, 72]),
             button("back_buttones1", [440, 120], "返回", CANCEL, size=[200, 72], visible=False),
             button("Button_noes1", [600, 860], "X", CANCEL, size=[56, 56], font=26)]
    return popup("beibao_Equipment_up_1", "equip_synthesis_canvas_1", "military_officer_equip_bg_1", kids)


# --- the drop sources ---

def battle_row(i):
    y = 560 - 130 * (i - 1)
    return node("ImageView", f"get_way_frame0{i}es", [320, y], image=ROW, scale9=True, capInsets=[16, 16, 16, 16],
                size=[560, 112], tag=i, touchEnabled=True, visible=False, children=[
                    image(f"get_way_map0{i}es", [64, 56], None, size=[88, 88]),
                    text(f"Battle_word0{i}es", [130, 76], "", 26, GOLD, anchor=[0, 0.5]),
                    text(f"chapter_word0{i}es", [130, 34], "第", 22, MUTED, anchor=[0, 0.5]),
                    text(f"map_nun_small0{i}es_0", [160, 34], "1", 22, CREAM, anchor=[0, 0.5]),
                    text(f"dash_word0{i}es", [184, 34], "-", 22, CREAM, anchor=[0, 0.5]),
                    text(f"map_nun_small0{i}es", [200, 34], "1", 22, CREAM, anchor=[0, 0.5]),
                    text(f"map_num_big0{i}es", [490, 56], "1", 44, GOLD),
                    text(f"map_elite_text_{i}", [490, 56], "精英", 30, RED, visible=False)])


def drop_sources():
    kids = [text("military_officer_equip_2", [320, 860], "获取途径", 32, GOLD)]
    kids += good_header("_2", 740, "Equipment_name_word_2", "number_es_01_2", "number_es_02_2", "HP_plus_wordes_2",
                        "Equipment_01es_2")
    kids += [text("way_word_2", [320, 630], "掉落关卡", 24, MUTED),
             panel("get_way_panel_1", [40, 300], [560, 300], visible=False, children=[
                 text("get_way_text_1", [280, 150], "", 24, CREAM, area=[520, 260])])]
    kids += [battle_row(i) for i in range(1, 4)]
    kids += [button("equipment_Buttones", [320, 120], "装备", SURE, size=[220, 72]),
             button("equipment_Buttones_0", [320, 120], "召唤", GOLD_BTN, size=[220, 72], visible=False),
             button("back_buttones", [320, 120], "返回", CANCEL, size=[220, 72], visible=False),
             button("Button_noes", [600, 860], "X", CANCEL, size=[56, 56], font=26)]
    return popup("beibao_Equipment_up_2", "equip_synthesis_canvas_2", "military_officer_equip_bg_2", kids)


if __name__ == "__main__":
    write_json("res/ui/beibao_skill_up_1.json", skill_up())
    write_json("res/ui/beibao_Equipment_up_1.json", synthesis())
    write_json("res/ui/beibao_Equipment_up_2.json", drop_sources())
