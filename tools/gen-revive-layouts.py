#!/usr/bin/env python3
"""Writes the layouts a lost battle shows: the revive offer (res/ui/resurrection_1.json) with its
countdown, the gold and chests won so far and the price, and the defeat panel
(res/ui/resurrection_2.json) with fight again, back and the four shortcuts to the hero list.

Run from the repository root. The names are the ones the two panels look up; positions are design
units (720 x 1280, y up).
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from layoutkit import backdrop, node, panel, write_json  # noqa: E402

GOLD = [255, 222, 140]
CREAM = [250, 238, 210]
MUTED = [200, 180, 150]
DIALOG = "res/ui/common/dialog_box.png"
AREA = "res/ui/claims/area_bg.png"
SURE = "res/ui/common/btn_sure.png"
CANCEL = "res/ui/common/btn_cancel.png"
HUD = "res/pavoui/zhandouzhong/"


def text(name, pos, s="", size=24, colour=CREAM, anchor=None, outline=None, **kw):
    t = node("Text", name, pos, text=s, fontSize=size, textColor=colour, anchor=anchor, **kw)
    if outline:
        t["outline"] = {"color": outline, "size": 2}
    return t


def image(name, pos, file, size=None, **kw):
    return node("ImageView", name, pos, image=file, size=size, **kw)


def dialog(name, pos, size):
    return node("ImageView", name, pos, image=DIALOG, size=list(size), scale9=True, capInsets=[16, 16, 16, 16])


def button(name, pos, label, file=SURE, size=(220, 76), font=30, **kw):
    return node("Button", name, pos, image=file, scale9=True, capInsets=[16, 16, 16, 16], size=list(size),
                text=label, fontSize=font, textColor=CREAM, **kw)


def revive_offer():
    # The five price labels stand on one spot: the offer writes the same figure into each.
    prices = [text("number_%d" % i, [392, 640], "0", 34, GOLD, anchor=[0, 0.5], outline=[60, 30, 10])
              for i in range(5)]
    return panel("resurrection_1", None, [720, 1280], children=[
        backdrop("mask", 160),
        dialog("bg", [360, 660], (600, 640)),
        text("title", [360, 930], "全军覆没", 40, GOLD, outline=[90, 20, 10]),
        text("countdown_word", [360, 860], "复活倒计时", 24, MUTED),
        text("the_countdown_number", [360, 790], "20", 72, CREAM, outline=[40, 20, 10]),
        image("area", [360, 715], AREA, size=[520, 70], scale9=True, capInsets=[16, 16, 32, 32]),
        image("gold_icon", [170, 715], "res/ui/REWARD_TYPE_1.png", size=[40, 40]),
        text("the_countdown_number2_1", [200, 715], "0", 28, GOLD, anchor=[0, 0.5]),
        image("chest_icon", [420, 715], HUD + "chest.png", size=[40, 40]),
        text("the_countdown_number2_2", [450, 715], "0", 28, GOLD, anchor=[0, 0.5]),
        text("price_word", [300, 640], "复活需要", 26, MUTED, anchor=[1, 0.5]),
        image("yuanbao", [350, 640], "res/ui/REWARD_TYPE_5.png", size=[48, 48]),
    ] + prices + [
        text("revive_word", [360, 580], "复活后全体武将满血再战", 22, MUTED),
        button("the_countdown_give_up", [220, 460], "放弃", CANCEL),
        button("the_countdown_resurrection", [500, 460], "复活"),
    ])


def defeat_panel():
    shortcuts = [("butten_1", "武将升级"), ("butten_2", "装备强化"), ("butten_3", "武将升星"), ("butten_4", "技能升级")]
    jumps = [button(name, [150 + 140 * i, 640], word, CANCEL, size=(128, 110), font=24)
             for i, (name, word) in enumerate(shortcuts)]
    return panel("resurrection_2", None, [720, 1280], children=[
        backdrop("mask", 160),
        dialog("bg", [360, 660], (620, 600)),
        text("title", [360, 900], "战斗失败", 44, [255, 120, 100], outline=[70, 10, 10]),
        text("tip_word", [360, 810], "提升武将实力后再来挑战吧", 24, MUTED),
        text("jump_word", [360, 730], "变强途径", 24, GOLD),
    ] + jumps + [
        button("try_again", [220, 470], "再次挑战"),
        button("returns_the_level", [500, 470], "返回", CANCEL),
    ])


def main():
    write_json("res/ui/resurrection_1.json", revive_offer())
    write_json("res/ui/resurrection_2.json", defeat_panel())


if __name__ == "__main__":
    main()
