#!/usr/bin/env python3
"""Writes the gold store's layouts under res/ui/: the panel with its restock line, paid-restock
button and the scroll view of offers (mall_2.json), the offer cell (mall_3.json) and the purchase
popup (mall_4.json).

Run from the repository root after editing. Positions are design units (720 x 1280, y up). The
panel and the popup are placed by the code at (0, 410); the scroll view's inner size holds four
rows of two cells (130 units a row), the code grows it for longer lists.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from layoutkit import backdrop, node, panel, write_json  # noqa: E402

GOLD = [255, 222, 140]
CREAM = [250, 238, 210]
GREEN = [150, 240, 120]
DARK = [40, 20, 8]
DIALOG = "res/ui/common/dialog_box.png"
SURE = "res/ui/common/btn_sure.png"
CANCEL = "res/ui/common/btn_cancel.png"
CELL = "res/ui/claims/cell_bg.png"
AREA = "res/ui/claims/area_bg.png"


def text(name, pos, s="", size=24, colour=CREAM, anchor=None, **kw):
    return node("Text", name, pos, text=s, fontSize=size, textColor=colour, anchor=anchor,
                outline={"color": DARK, "size": 2}, **kw)


def image(name, pos, file, size=None, anchor=None, **kw):
    return node("ImageView", name, pos, image=file, size=size, anchor=anchor, **kw)


def button(name, pos, file, size, label="", font=26, **kw):
    return node("Button", name, pos, image=file, size=list(size), text=label, fontSize=font, textColor=CREAM, **kw)


def store():
    return panel("mall_2", None, [720, 660], children=[
        image("store_bg", [360, 330], AREA, size=[712, 656], scale9=True, capInsets=[12, 12, 40, 40]),
        text("store_title", [360, 624], "金币商店", 32, GOLD),
        panel("restock_line", [24, 556], [460, 40], children=[
            text("restock_word", [0, 20], "下次刷新", 22, anchor=[0, 0.5]),
            text("jinri", [100, 20], "今日", 22, GREEN, anchor=[0, 0.5]),
            text("number", [156, 20], "", 22, GREEN, anchor=[0, 0.5]),
        ]),
        button("refresh_button", [610, 576], SURE, [160, 56], "刷新", 26),
        node("ScrollView", "leibiaoceng", [0, 16], size=[720, 525], innerSize=[720, 525], direction="vertical"),
    ])


def cell():
    return panel("mall_3", None, [340, 120], children=[
        panel("Panel_7", [0, 0], [340, 120], image=CELL, scale9=True, capInsets=[12, 12, 40, 40],
              touchEnabled=True, children=[
                  panel("tubiao_icon", [10, 10], [100, 100]),
                  text("zhuangbei_name", [122, 92], "", 22, GOLD, anchor=[0, 0.5]),
                  text("x_word", [122, 58], "数量", 20, anchor=[0, 0.5]),
                  text("x_number", [176, 58], "1", 20, GREEN, anchor=[0, 0.5]),
                  panel("jibi_yuanbao", [122, 10], [36, 36]),
                  text("x_number_1", [166, 28], "0", 22, CREAM, anchor=[0, 0.5]),
                  panel("gold_system_small_gai", [0, 0], [340, 120], backgroundColor=[0, 0, 0, 150],
                        visible=False, zOrder=5, children=[
                            image("sold_stamp", [250, 60], "res/ui/claims/stamp_done.png", size=[96, 96]),
                            node("Text", "sold_word", [250, 60], text="已售", fontSize=28, textColor=[200, 40, 30]),
                        ]),
              ]),
    ])


def purchase():
    return panel("mall_4", None, [720, 1280], children=[
        panel("Panel_17", [0, -410], [720, 1280], backgroundColor=[0, 0, 0, 150], touchEnabled=True),
        image("gold_system_popup", [360, 230], DIALOG, size=[560, 420], scale9=True, capInsets=[16, 16, 16, 16],
              children=[
                  text("popup_title", [280, 384], "购买", 30, GOLD),
                  panel("zhuangbei", [36, 230], [100, 100]),
                  text("zhuangbeimingzi", [156, 310], "", 26, GOLD, anchor=[0, 0.5]),
                  text("held_word", [156, 272], "拥有", 22, anchor=[0, 0.5]),
                  text("number", [206, 272], "0", 22, GREEN, anchor=[0, 0.5]),
                  text("buy_word", [156, 240], "购买数量", 22, anchor=[0, 0.5]),
                  text("goumai_numer", [250, 240], "1", 22, GREEN, anchor=[0, 0.5]),
                  node("Text", "wenzishuoming", [36, 212], text="", fontSize=20, textColor=CREAM, anchor=[0, 1],
                       size=[488, 80]),
                  node("Text", "wenzishuoming_2", [36, 130], text="", fontSize=20, textColor=CREAM, anchor=[0, 1],
                       size=[488, 24]),
                  text("price_word", [156, 116], "价格", 22, anchor=[0, 0.5]),
                  panel("jinbi", [212, 98], [36, 36]),
                  text("X_number", [256, 116], "0", 24, CREAM, anchor=[0, 0.5]),
                  button("no_button_bg", [150, 46], CANCEL, [160, 60], "取消", 26),
                  button("confirm_the_purchase", [410, 46], SURE, [160, 60], "购买", 26),
              ]),
    ])


def main():
    write_json("res/ui/mall_2.json", store())
    write_json("res/ui/mall_3.json", cell())
    write_json("res/ui/mall_4.json", purchase())


if __name__ == "__main__":
    main()
