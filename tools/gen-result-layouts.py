#!/usr/bin/env python3
"""Writes the layouts of the battle's result scene and of the dragon-boss encounter: the result
screen (res/ui/result_1.json), its hero row (result_2.json), the score details pop-up
(result_detail_1.json), the dragon's alarm and its card (res/pavoui/bailong/*.ExportJson).

Run from the repository root. The names are the ones the screens look up; positions are design
units (720 x 1280, y up).
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from layoutkit import node, panel, write_json  # noqa: E402

GOLD = [255, 222, 140]
CREAM = [250, 238, 210]
MUTED = [200, 180, 150]
GREEN = [150, 240, 120]
RED = [255, 110, 90]
DIALOG = "res/ui/common/dialog_box.png"
TIP = "res/ui/common/tip_box.png"
SURE = "res/ui/common/btn_sure.png"
CANCEL = "res/ui/common/btn_cancel.png"
ROW = "res/ui/claims/row_bg.png"
AREA = "res/ui/claims/area_bg.png"
BAR_BG = "res/ui/claims/bar_bg.png"
BAR = "res/ui/result/exp_bar.png"
STAR = "res/ui/rewards/star.png"
RIBBON = "res/ui/rewards/ribbon.png"


def text(name, pos, s="", size=24, colour=CREAM, anchor=None, outline=None, **kw):
    t = node("Text", name, pos, text=s, fontSize=size, textColor=colour, anchor=anchor, **kw)
    if outline:
        t["outline"] = {"color": outline, "size": 2}
    return t


def image(name, pos, file, size=None, anchor=None, scale9=False, **kw):
    i = node("ImageView", name, pos, image=file, size=size, anchor=anchor, **kw)
    if scale9:
        i["scale9"] = True
        i["capInsets"] = [16, 16, 16, 16] if file in (DIALOG, TIP) else [16, 16, 32, 32]
    return i


def button(name, pos, label, file=SURE, size=(200, 72), font=30, **kw):
    return node("Button", name, pos, image=file, scale9=True, capInsets=[16, 16, 16, 16], size=list(size),
                text=label, fontSize=font, textColor=CREAM, **kw)


def write(path, tree):
    write_json(path, tree)


def result_screen():
    stars = [image("star_%d" % i, [170 + 190 * (i - 1), 70 + (20 if i == 2 else 0)], STAR, size=[120, 120],
                   visible=False) for i in (1, 2, 3)]
    return panel("result_1", None, [720, 1280], backgroundColor=[34, 24, 18, 255], children=[
        image("settlement_bj_1", [360, 640], DIALOG, size=[680, 1180], scale9=True),
        image("title_ribbon", [360, 1180], RIBBON, size=[420, 90]),
        text("title", [360, 1184], "战斗胜利", 40, GOLD, outline=[90, 40, 10]),
        panel("star_bg", [0, 960], [720, 200], visible=False, children=stars),
        image("settlement_bj_4_1", [360, 905], AREA, size=[620, 90], scale9=True),
        text("player_level_word", [70, 925], "主公等级", 24, MUTED, anchor=[0, 0.5]),
        text("player_level", [70, 890], "1", 30, GOLD, anchor=[0, 0.5]),
        image("exp_icon", [300, 905], "res/ui/exp.png", size=[44, 44]),
        text("player_exp", [330, 905], "0", 30, GREEN, anchor=[0, 0.5]),
        image("coin_icon", [500, 905], "res/ui/REWARD_TYPE_2.png", size=[44, 44]),
        text("coin", [530, 905], "0", 30, GOLD, anchor=[0, 0.5]),
        image("settlement_bj_4", [360, 640], AREA, size=[620, 400], scale9=True),
        node("ListView", "ListView", [60, 450], size=[600, 380], itemMargin=10, direction="vertical"),
        text("drop_word", [60, 410], "掉落物品", 24, MUTED, anchor=[0, 0.5]),
        image("settlement_bj_4_0", [360, 310], AREA, size=[620, 160], scale9=True),
        node("ListView", "drop_list", [60, 250], size=[600, 120], itemMargin=10, direction="horizontal"),
        button("battle_detail", [200, 130], "战斗详情", CANCEL),
        button("settlement_nextpage", [520, 130], "下一步"),
    ])


def hero_row_file():
    row = panel("Panel_14", [0, 0], [600, 120], visible=False, children=[
        image("row", [300, 60], "res/ui/claims/row_bg.png", size=[600, 120], scale9=True),
        image("head_avatar_ac01", [66, 60], "res/icons/goods/black_1.png", size=[92, 92]),
        image("head_frame_ac01", [66, 60], "res/icons/gradeBack/avatar_frame_1.png", size=[104, 104], zOrder=2),
        image("icon_ac01", [30, 96], "res/icons/generalsProperty/fire.png", size=[36, 36], zOrder=3),
        image("wq_ac01", [102, 24], "res/icons/smallsword.png", size=[36, 36], zOrder=3),
        text("hero_level_word", [140, 86], "等级", 22, MUTED, anchor=[0, 0.5]),
        text("hero_level_1", [200, 86], "1", 26, GOLD, anchor=[0, 0.5]),
        text("hero_exp_word", [330, 86], "经验+", 22, MUTED, anchor=[0, 0.5]),
        text("hero_exp_1", [400, 86], "0", 26, GREEN, anchor=[0, 0.5], opacity=0),
        image("hero_expbar_bg", [360, 40], BAR_BG, size=[420, 26], scale9=True),
        node("LoadingBar", "hero_expbar_1", [360, 40], image=BAR, size=[410, 18], value=0),
        node("Widget", "Point_1", [66, 60], size=[0, 0], scale=0.55, zOrder=5),
    ])
    return panel("result_2", None, [720, 1280], children=[row])


def detail_line(word, name, y, minus=None):
    out = [text(name + "_word", [150, y], word, 26, MUTED, anchor=[0, 0.5]),
           text(name, [560, y], "0", 28, CREAM, anchor=[1, 0.5])]
    return out


def details_popup():
    lines = []
    rows = [("通关时间(秒)", "clear_time"), ("时间奖励", "time_score"), ("无伤奖励", "no_damage_score"),
            ("最高连击", "combo_highest"), ("连击奖励", "combo_score"), ("反击次数", "parry_total"),
            ("反击奖励", "parry_score"), ("复活次数", "parry_total_fuhuo"), ("复活扣分", "parry_score_fuhuo")]
    y = 900
    for word, name in rows:
        lines += detail_line(word, name, y)
        y -= 50
    # The minus sign stands just before the revive points (right-aligned, up to four digits).
    lines.append(text("jianhao", [488, 900 - 50 * 8], "-", 28, RED, anchor=[1, 0.5], visible=False))
    lines.append(image("divider", [360, y + 10], "res/ui/rewards/divider.png", size=[440, 12]))
    lines.append(text("total_score_word", [150, y - 30], "总分", 32, GOLD, anchor=[0, 0.5]))
    lines.append(text("total_score", [560, y - 30], "0", 34, GOLD, anchor=[1, 0.5]))
    lines.append(text("highscore_update", [360, y - 75], "新纪录", 28, RED, visible=False))
    bg = image("bg", [360, 640], DIALOG, size=[560, 780], scale9=True)
    return panel("Panel_14", [0, 0], [720, 1280], backgroundColor=[0, 0, 0, 150], touchEnabled=True, children=[
        bg,
        text("title", [360, 985], "战斗详情", 34, GOLD),
    ] + lines + [button("back_bt", [360, 320], "返回", CANCEL, size=(180, 66))])


def alarm():
    return panel("long_Alarm_01", None, [720, 1280], children=[
        image("long_alarm_Model01", [360, 700], "res/pavoui/bailong/long_alarm.png"),
        image("warning_01", [360, 460], "res/pavoui/bailong/warning.png"),
    ])


def card():
    kinds = ["剑", "枪", "扇", "弓"]
    marks = []
    for k in range(1, 5):
        x = 180 + 120 * (k - 1)
        marks.append(image("weapon_%d" % k, [x, 620], "res/icons/small%s.png" % ["sword", "spear", "fan", "bow"][k - 1], size=[64, 64]))
        marks.append(text("weapon_word_%d" % k, [x, 570], kinds[k - 1], 22, MUTED))
        marks.append(image("point_long_%d" % k, [x, 680], "res/ui/point_of_junction.png", size=[40, 40]))
    return panel("name_bg_1", None, [720, 1280], backgroundColor=[0, 0, 0, 120], touchEnabled=True, children=[
        image("card_bg", [360, 660], "res/pavoui/bailong/card_bg.png"),
        text("name", [360, 800], "", 40, GOLD, outline=[90, 20, 10]),
        text("weak_word", [360, 740], "弱点", 24, MUTED),
    ] + marks + [
        button("OK_long_1", [250, 480], "迎战"),
        button("fanhui_long_2", [470, 480], "返回", CANCEL),
    ])


def main():
    write("res/ui/result_1.json", result_screen())
    write("res/ui/result_2.json", hero_row_file())
    write("res/ui/result_detail_1.json", details_popup())
    os.makedirs("res/pavoui/bailong", exist_ok=True)
    write("res/pavoui/bailong/long_Alarm_01.ExportJson", alarm())
    write("res/pavoui/bailong/name_bg_1.ExportJson", card())


if __name__ == "__main__":
    main()
