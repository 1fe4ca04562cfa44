#!/usr/bin/env python3
"""Writes the mall's layouts under res/ui/: the mall screen (mall_1.json: the shopkeeper, the three
tabs each holding its panel as its child with tag 1, the two chests with their draw buttons, free
marks, prices and countdowns on tab 1, the stamina and cash-cow entries on tab 2, the gold-store entry
on tab 3) and the lucky draw's popup (kaijiangdiaoluo_1.json: the chest, the single-draw panel with
its one award slot and the ten-draw panel with ten, each with its closing part holding OK and
draw-again).

Run from the repository root after editing. Positions are design units (720 x 1280, y up); the top
bar takes the highest 120 units and the bottom menu the lowest 124. A tab's panel is placed in its
button's space, so it sits at minus the button's position.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from layoutkit import backdrop, node, panel, write_json  # noqa: E402

GOLD = [255, 222, 140]
CREAM = [250, 238, 210]
DARK = [40, 20, 8]
BROWN = [90, 50, 20]
GREEN = [150, 240, 120]
MALL = "res/ui/mall/"
GREETING = "客官里边请，看看有什么需要的？"
COIN = "res/ui/REWARD_TYPE_1.png"
INGOT = "res/ui/REWARD_TYPE_5.png"


def text(name, pos, s="", size=24, colour=CREAM, anchor=None, outline=True, **kw):
    return node("Text", name, pos, text=s, fontSize=size, textColor=colour, anchor=anchor,
                outline={"color": DARK, "size": 2} if outline else None, **kw)


def image(name, pos, file, size=None, anchor=None, **kw):
    return node("ImageView", name, pos, image=file, size=size, anchor=anchor, **kw)


def button(name, pos, file, size, label="", font=26, **kw):
    return node("Button", name, pos, image=file, size=list(size), text=label, fontSize=font, textColor=CREAM,
                scale9=True, **kw)


# --------------------------------------------------------------------------- the mall

# The tabs stand at the top, so that they stay reachable above the gold-store panel, which takes the
# shopkeeper's place.
TAB_Y = 1100
TABS = [("chest_button", 140, "宝箱"), ("chest_button_2", 360, "补给"), ("chest_button_3", 580, "商店")]
PANEL = [30, 140]  # where every tab panel's lower left corner lies on the screen
PANEL_SIZE = [660, 590]


def price(name, pos, icon, value, icon_name=None, **kw):
    """A currency icon and the price beside it."""
    return panel(name, pos, [180, 40], anchor=[0.5, 0.5], children=[
        image(icon_name or name + "_icon", [18, 20], icon, size=[34, 34]),
        text(name + "_value", [40, 20], value, 24, GOLD, anchor=[0, 0.5])], **kw)


def chest_block(x, wooden):
    """One chest on tab 1: its picture holder, the once and ten-times buttons and their labels."""
    w = 310
    kids = [image("chest_plaque_%s" % ("wood" if wooden else "gold"), [w / 2, 295],
                  MALL + ("plaque.png" if wooden else "plaque_gold.png"), size=[w, 570]),
            text("chest_title_%s" % ("wood" if wooden else "gold"), [w / 2, 545], "木质宝箱" if wooden else "黄金宝箱",
                 30, GOLD)]
    if wooden:
        kids += [
            image("chest_wood_picture", [w / 2, 400], MALL + "chest_wood.png"),
            panel("chest_woodinesschest", [w / 2, 400], [200, 200], anchor=[0.5, 0.5]),
            button("chest_extraction_time", [w / 2, 220], "res/ui/herolist/btn_gold.png", [220, 70], "抽一次"),
            image("free_1", [w / 2, 280], MALL + "free.png"),
            panel("jinbi_1", [w / 2, 280], [220, 40], anchor=[0.5, 0.5], visible=False, children=[
                image("jinbi_1_icon", [30, 20], COIN, size=[32, 32]),
                text("shuzi_1", [52, 20], "10000", 22, GOLD, anchor=[0, 0.5]),
                text("shijian1", [160, 20], "0", 20, GREEN, anchor=[1, 0.5]),
                text("shijian_colon", [166, 20], ":", 20, GREEN, anchor=[0.5, 0.5]),
                text("shijian", [172, 20], "00", 20, GREEN, anchor=[0, 0.5])]),
            panel("jinbi_1_0", [w / 2, 280], [220, 40], anchor=[0.5, 0.5], visible=False, children=[
                image("jinbi_1_0_icon", [30, 20], COIN, size=[32, 32]),
                text("shuzi_2", [52, 20], "10000", 22, GOLD, anchor=[0, 0.5]),
                image("jinbi_1_0_used", [170, 20], MALL + "used_up.png", scale=0.6)]),
            panel("free_count", [w / 2, 160], [220, 30], anchor=[0.5, 0.5], children=[
                text("free_count_word", [70, 15], "今日免费", 20, CREAM, anchor=[0.5, 0.5]),
                text("shengyushu", [140, 15], "5", 20, GREEN, anchor=[1, 0.5]),
                text("free_count_slash", [146, 15], "/", 20, CREAM, anchor=[0.5, 0.5]),
                text("zongshengyu", [152, 15], "5", 20, CREAM, anchor=[0, 0.5])]),
            button("chest_selected_ten_times", [w / 2, 80], "res/ui/herolist/btn_blue.png", [220, 70], "抽十次"),
            panel("jinbi_10", [w / 2, 130], [180, 30], anchor=[0.5, 0.5], children=[
                image("jinbi_10_icon", [30, 15], COIN, size=[28, 28]),
                text("jinbishu", [52, 15], "90000", 20, GOLD, anchor=[0, 0.5])]),
            image("tanhao", [w / 2 + 100, 246], "res/ui/bars/badge_dot.png", visible=False),
        ]
    else:
        kids += [
            image("chest_gold_picture", [w / 2, 400], MALL + "chest_gold.png"),
            panel("chest_goldchest", [w / 2, 400], [200, 200], anchor=[0.5, 0.5]),
            button("chest_extraction_time_2", [w / 2, 220], "res/ui/herolist/btn_gold.png", [220, 70], "抽一次"),
            image("free_2", [w / 2, 280], MALL + "free.png"),
            panel("jinbi_2", [w / 2, 280], [240, 40], anchor=[0.5, 0.5], visible=False, children=[
                image("jinbi_2_icon", [24, 20], INGOT, size=[32, 32]),
                text("shuzi_3", [46, 20], "288", 22, GOLD, anchor=[0, 0.5]),
                text("shijian2", [150, 20], "0", 20, GREEN, anchor=[1, 0.5]),
                text("shijian2_colon", [156, 20], ":", 20, GREEN, anchor=[0.5, 0.5]),
                text("shijian1_1", [162, 20], "00", 20, GREEN, anchor=[0, 0.5]),
                text("shijian1_1_colon", [192, 20], ":", 20, GREEN, anchor=[0.5, 0.5]),
                text("shijian_1", [198, 20], "00", 20, GREEN, anchor=[0, 0.5])]),
            text("gold_chest_hint", [w / 2, 160], "必得稀有武将或珍品", 20, CREAM),
            button("chest_selected_ten_times_1", [w / 2, 80], "res/ui/herolist/btn_blue.png", [220, 70], "抽十次"),
            panel("jinbi_10_1", [w / 2, 130], [180, 30], anchor=[0.5, 0.5], children=[
                image("jinbi_10_1_icon", [30, 15], INGOT, size=[28, 28]),
                text("jinbishu_1", [52, 15], "2590", 20, GOLD, anchor=[0, 0.5])]),
            image("tanhao_1", [w / 2 + 100, 246], "res/ui/bars/badge_dot.png", visible=False),
        ]
    return panel("chest_block_%s" % ("wood" if wooden else "gold"), [x, 10], [w, 580], children=kids)


def entry(name, y, picture, title, note):
    return panel(name + "_row", [30, y], [600, 150], children=[
        image(name + "_plaque", [300, 75], MALL + "plaque.png", size=[600, 150]),
        button(name, [90, 75], MALL + picture, [104, 104]),
        text(name + "_title", [170, 95], title, 30, GOLD, anchor=[0, 0.5]),
        text(name + "_note", [170, 50], note, 20, CREAM, anchor=[0, 0.5])])


TAB_SIZE = [210, 64]


def tab_panel(tab_x, name, children):
    """A tab's panel, placed in its button's space (whose origin is the button's lower left corner)."""
    return panel(name, [PANEL[0] - (tab_x - TAB_SIZE[0] / 2), PANEL[1] - (TAB_Y - TAB_SIZE[1] / 2)], PANEL_SIZE,
                 tag=1, children=children)


def mall():
    tabs = []
    panels = {
        "chest_button": tab_panel(TABS[0][1], "scroll_view", [chest_block(10, True), chest_block(340, False)]),
        "chest_button_2": tab_panel(TABS[1][1], "landlady", [
            entry("the_purchase_of_physical_2", 400, "btn_stamina.png", "购买体力", "元宝换取体力，每日次数有限"),
            entry("buy_gold_2", 220, "btn_cashcow.png", "摇钱树", "元宝换取金币，可能暴击"),
        ]),
        "chest_button_3": tab_panel(TABS[2][1], "landlady_2", [
            panel("kezhan_stage", [10, 280], [640, 300]),
            entry("the_purchase_of_physical", 100, "btn_goldstore.png", "金币商店", "稀有道具，定时刷新"),
        ]),
    }
    for name, x, label in TABS:
        tabs.append(node("Button", name, [x, TAB_Y], image="res/ui/herolist/tab.png",
                         disabledImage="res/ui/herolist/tab_on.png", size=TAB_SIZE, text=label, fontSize=28,
                         textColor=CREAM, scale9=True, children=[panels[name]]))
    return panel("mall_1", None, [720, 1280], children=[
        image("mall_bj", [360, 640], MALL + "backdrop.jpg", size=[720, 1280]),
        panel("shop_landlady", [20, 735], [260, 320]),
        image("Image_58", [470, 940], MALL + "speech.png", size=[420, 150], children=[
            node("Text", "Label_59_1", [212, 73], text=GREETING, fontSize=22, textColor=[200, 170, 120],
                 size=[380, 110]),
            node("Text", "Label_59", [210, 75], text=GREETING, fontSize=22, textColor=BROWN, size=[380, 110]),
        ]),
    ] + tabs)


# --------------------------------------------------------------------------- the lucky draw

def slot(index_name, pos, with_label=True):
    kids = [image("daojutubiao_" + index_name, pos, MALL + "slot.png", size=[104, 104])]
    if with_label:
        kids.append(text("daojumingzi_" + index_name, [pos[0], pos[1] - 70], "", 20, CREAM, visible=False))
    return kids


def closing(name, ok, again, label):
    """A panel's closing part: its OK and its draw-again button."""
    return panel(name, [20, 20], [600, 170], visible=False, children=[
        button(ok, [170, 60], "res/ui/common/btn_sure.png", [200, 70], "确定"),
        button(again, [430, 60], "res/ui/herolist/btn_gold.png", [200, 70], label),
    ])


def lucky_draw():
    single = panel("feichudaoju_1", [40, 150], [640, 720], children=[
        image("feichudaoju_1_bj", [320, 360], MALL + "popup.png", size=[640, 720]),
        panel("jiage_1", [320, 660], [200, 40], anchor=[0.5, 0.5], children=[
            image("jinbi_1", [30, 20], COIN, size=[34, 34]),
            image("jinbi_2", [30, 20], INGOT, size=[34, 34], visible=False),
            text("jinbishu_1", [56, 20], "10000", 24, GOLD, anchor=[0, 0.5])]),
    ] + slot("1_0", [320, 400]) + [closing("chest_free_bj_0", "queding", "chouquyici_1", "再抽一次")])
    ten_slots = []
    for i in range(1, 11):
        row, col = divmod(i - 1, 5)
        ten_slots += slot(str(i), [80 + 120 * col, 480 - 170 * row])
    ten = panel("feichudaoju", [40, 150], [640, 720], children=[
        image("feichudaoju_bj", [320, 360], MALL + "popup.png", size=[640, 720]),
        panel("jiage_10", [320, 660], [200, 40], anchor=[0.5, 0.5], children=[
            image("jinbi", [30, 20], COIN, size=[34, 34]),
            image("jinbi_0", [30, 20], INGOT, size=[34, 34], visible=False),
            text("jinbishu", [56, 20], "90000", 24, GOLD, anchor=[0, 0.5])]),
    ] + ten_slots + [closing("chest_free_bj", "queding_1", "chouqushici", "再抽十次")])
    return panel("kaijiangdiaoluo_1", None, [720, 1280], children=[
        backdrop("kaijiangdiaoluo_bj", 170),
        single,
        ten,
        panel("baoxiangrexiao", [360, 980], [10, 10], anchor=[0.5, 0.5]),
        panel("baoxiang", [360, 980], [220, 220], anchor=[0.5, 0.5], touchEnabled=True),
        text("jinshu_zi", [360, 1130], "", 28, GOLD),
    ])


def main():
    write_json("res/ui/mall_1.json", mall())
    write_json("res/ui/kaijiangdiaoluo_1.json", lucky_draw())


if __name__ == "__main__":
    main()
