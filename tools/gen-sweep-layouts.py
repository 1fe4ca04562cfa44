#!/usr/bin/env python3
"""Writes the layouts of the sweeps under res/ui/: the result pop-up (sweep_voucher_0.json), the
row template of one sweep (sweep_voucher_1.json, its hidden "Panel_20"), the paid-sweep
confirmation (sweep_voucher_2.json) and the VIP notice (sweep_voucher_3.json).

Run it from the repository root. The names are the ones the screens look up; positions are
design units (720 x 1280, y up). A row is 480 high: with the list's margin of 20 each new row
grows the list by 500.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from layoutkit import node, panel, backdrop, write_json  # noqa: E402

GOLD = [255, 222, 140]
CREAM = [250, 238, 210]
MUTED = [200, 180, 150]
RED = [230, 70, 50]
DARK = [40, 20, 8]
DIALOG = "res/ui/common/dialog_box.png"
TIP = "res/ui/common/tip_box.png"
SURE = "res/ui/common/btn_sure.png"
CANCEL = "res/ui/common/btn_cancel.png"
GOLD_BTN = "res/ui/herolist/btn_gold.png"
ROW_BG = "res/ui/herolist/row_bg.png"
STRIP = "res/ui/herolist/progress_bg.png"
COIN = "res/icons/gold.png"

ROW_SLOTS = 6
EXTRA_SLOTS = 4
ROW = [620, 480]


def text(name, pos, s="", size=24, colour=CREAM, anchor=None, area=None, outline=DARK, **kw):
    t = node("Text", name, pos, text=s, fontSize=size, textColor=colour, anchor=anchor, size=area, **kw)
    if outline:
        t["outline"] = {"color": outline, "size": 2}
    return t


def image(name, pos, file=None, size=None, anchor=None, **kw):
    return node("ImageView", name, pos, image=file, size=list(size) if size else None, anchor=anchor, **kw)


def button(name, pos, label, file=SURE, size=(180, 70), font=28, **kw):
    return node("Button", name, pos, image=file, scale9=True, capInsets=[16, 16, 16, 16], size=list(size),
                text=label, fontSize=font, textColor=DARK if file != CANCEL else CREAM, **kw)


def result_popup():
    box = panel("sweep_bj", [360, 640], [660, 1040], anchor=[0.5, 0.5], image=DIALOG, scale9=True,
                capInsets=[16, 16, 16, 16], children=[
                    text("sweep_title", [330, 1000], "扫荡结果", 34, GOLD, anchor=[0.5, 0.5]),
                    node("ListView", "sweep_slide", [20, 110], size=[620, 860], direction="vertical"),
                    button("sweep_close", [330, 60], "确定", GOLD_BTN, size=[200, 70], font=30),
                ])
    return panel("sweep_voucher_0", [0, 0], [720, 1280], children=[backdrop("Panel_16", 170), box])


def slots(prefix, count, y):
    step, left = 100, 80
    # No picture of their own: a goods icon brings its grade frame, an empty slot shows nothing.
    return [image(f"{prefix}{i}", [left + step * (i - 1), y], None, size=[130, 130], scale=0.65)
            for i in range(1, count + 1)]


def sweep_row():
    w, h = ROW
    kids = [
        image("sweep_bj3", [w / 2, h / 2], ROW_BG, size=ROW, scale9=True, capInsets=[16, 16, 16, 16]),
        image("sweep_bj6", [w / 2, 430], STRIP, size=[580, 56], scale9=True, capInsets=[8, 8, 8, 8]),
        text("number_di", [40, 430], "第", 28, GOLD, anchor=[0, 0.5]),
        text("number", [100, 430], "1", 30, GOLD, anchor=[0.5, 0.5]),
        text("number_zhan", [130, 430], "战", 28, GOLD, anchor=[0, 0.5]),
        text("exp", [40, 360], "经验", 24, MUTED, anchor=[0, 0.5]),
        text("exp_number", [110, 360], "0", 26, CREAM, anchor=[0, 0.5]),
        image("jinbi", [240, 360], COIN, size=[40, 40]),
        text("jinbi_number", [270, 360], "0", 26, CREAM, anchor=[0, 0.5]),
        panel("Panel_rank_up", [440, 330], [160, 160]),
        text("sweep_complete", [520, 410], "扫荡完成", 36, RED, anchor=[0.5, 0.5], rotation=-12,
             outline=[255, 240, 220]),
        image("sweep_bj6_1", [w / 2, 190], STRIP, size=[580, 48], scale9=True, capInsets=[8, 8, 8, 8]),
        text("ewaijiangl", [40, 190], "额外奖励", 24, GOLD, anchor=[0, 0.5]),
    ] + slots("ceng_", ROW_SLOTS, 270) + slots("jiangli_", EXTRA_SLOTS, 90)
    row = panel("Panel_20", [0, 0], ROW, visible=False, children=kids)
    return panel("sweep_voucher_1", [0, 0], [720, 1280], children=[row])


def tip(name, second):
    box = image("sweep_popup_bj", [360, 640], DIALOG, size=[560, 380], scale9=True, capInsets=[16, 16, 16, 16],
                children=[
                    text("sweep_popup_text", [280, 240], "", 28, CREAM, anchor=[0.5, 0.5], area=[480, 150],
                         hAlign="center", vAlign="center"),
                    button("sweep_cancel", [150, 70], "取消", CANCEL),
                    second,
                ])
    return panel(name, [0, 0], [720, 1280], children=[backdrop("Panel_41", 150), box])


if __name__ == "__main__":
    write_json("res/ui/sweep_voucher_0.json", result_popup())
    write_json("res/ui/sweep_voucher_1.json", sweep_row())
    write_json("res/ui/sweep_voucher_2.json", tip("sweep_voucher_2", button("sweep_go_ahead", [410, 70], "确定")))
    write_json("res/ui/sweep_voucher_3.json", tip("sweep_voucher_3", button("chakanvip", [410, 70], "查看VIP")))
