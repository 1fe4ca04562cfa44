#!/usr/bin/env python3
"""Writes the home page's layouts under res/ui/: the stage of the lead general (home_1.json) and
everything else (home_2_1.json: header, buttons, the set pages' view and its page template), and the
sign-in calendar's (sign_in_1.json with a cell for each of 31 days, its details popup
sign_in_click_details_1.json, the rewards popup sign_in_receive_1.json and its row
sign_in_receive_2.json), and the cash cow's (hand_of_midas.json, its run confirmation
hand_of_midas_2.json and its history row hand_of_midas_1.json).

Run from the repository root after editing. Positions are design units (720 x 1280, y up); the
bottom menu takes the lowest 124 units. The cards' centres fall at x = 197 n - 41, where the
replacement animation plays over them.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from layoutkit import backdrop, node, panel, write_json  # noqa: E402

GOLD = [255, 222, 140]
CREAM = [250, 238, 210]
GREEN = [150, 240, 120]
DARK = [40, 20, 8]
HOME = "res/ui/home/"


def text(name, pos, s="", size=24, colour=CREAM, anchor=None, **kw):
    return node("Text", name, pos, text=s, fontSize=size, textColor=colour, anchor=anchor,
                outline={"color": DARK, "size": 2}, **kw)


def image(name, pos, file, size=None, anchor=None, **kw):
    return node("ImageView", name, pos, image=file, size=size, anchor=anchor, **kw)




def button(name, pos, file, size, label="", font=26, **kw):
    return node("Button", name, pos, image=file, size=list(size), text=label, fontSize=font, textColor=CREAM, **kw)


def badge(name, pos):
    return image(name, pos, "res/ui/bars/badge_dot.png", visible=False)


def stage():
    return panel("home_1", None, [720, 1280], children=[
        image("home_bj", [360, 640], HOME + "background.jpg", size=[720, 1280]),
        image("home_bj_yinying", [360, 520], HOME + "shadow.png", visible=False),
        panel("player_position", [360, 520], [320, 440], anchor=[0.5, 0], touchEnabled=True),
    ])


def card(n):
    x = 197 * n - 41
    w, h = 186, 262
    s = str(n)
    stars = [image("Product_%s_start_%d" % (s, k), [20 + 18 * (k - 1), 14], "res/pavoui/images/star_1.png",
                   size=[18, 18]) for k in range(1, 6)]
    return image("chara" + s, [x, 150], "res/pavoui/images/home_card_background_no.png", size=[w, h],
                 children=[
                     image("chara%s_frame" % s, [w / 2, h / 2], "res/icons/gradeBack/avatar_home_1.png",
                           size=[w, h], zOrder=2),
                     image("Product_" + s, [w / 2, 26], "res/icons/gradeBack/buttom_home_1.png", size=[w, 52],
                           zOrder=3),
                     image("Attribute_home_0" + s, [26, h - 26], "res/icons/generalsProperty/fire.png",
                           size=[40, 40], zOrder=4),
                     panel("Panel_Product_" + s, [0, 0], [w, 60], zOrder=4, children=[
                         text("name_" + s, [12, 42], "", 20, anchor=[0, 0.5]),
                         text("rank_" + s, [w - 12, 42], "", 18, anchor=[1, 0.5]),
                         text("LV_word_" + s, [w - 44, 14], "Lv", 16, GOLD, anchor=[1, 0.5]),
                         text("LV_" + s, [w - 12, 14], "1", 18, anchor=[1, 0.5]),
                     ] + stars),
                     button("attribute_" + s, [34, h - 70], HOME + "btn_details.png", [52, 52], zOrder=5),
                     button("replace_" + s, [w - 30, h - 28], HOME + "btn_replace.png", [52, 52], zOrder=5),
                 ])


def centre():
    sliders = []
    for k in range(1, 6):
        x = 300 + 30 * (k - 1)
        sliders.append(image("home_slider_off_%d" % k, [x, 436], "res/ui/herolist/point_off.png"))
    for k in range(1, 6):
        x = 300 + 30 * (k - 1)
        sliders.append(image("home_slider_%d" % k, [x, 436], "res/ui/herolist/point_on.png", visible=False))
    header = image("home_header", [360, 1196], HOME + "header.png", size=[720, 168], children=[
        image("Image_66", [72, 92], HOME + "head.png", size=[112, 112], touchEnabled=True),
        image("player_level_bg", [118, 44], HOME + "level_badge.png", size=[48, 48], children=[
            text("player_level", [24, 24], "1", 22, GOLD)]),
        text("player_name", [140, 128], "", 26, GOLD, anchor=[0, 0.5]),
        node("LoadingBar", "EXP_progressbar", [230, 88], image=HOME + "exp_bar.png", size=[180, 18], value=0),
        text("exp_home_left", [226, 62], "0", 18, anchor=[1, 0.5]),
        text("exp_home_slash", [232, 62], "/", 18, anchor=[0, 0.5]),
        text("exp_home_right", [244, 62], "0", 18, anchor=[0, 0.5]),
        image("coin_icon", [360, 128], "res/ui/REWARD_TYPE_1.png", size=[36, 36]),
        text("coin", [384, 128], "0", 22, GOLD, anchor=[0, 0.5]),
        button("Button_69_1", [520, 128], HOME + "btn_plus.png", [36, 36]),
        image("stone_icon", [560, 128], "res/ui/REWARD_TYPE_5.png", size=[36, 36]),
        text("stone", [584, 128], "0", 22, GOLD, anchor=[0, 0.5]),
        button("chongzhi", [690, 128], HOME + "btn_plus.png", [36, 36]),
        image("stamina_icon", [360, 70], "res/ui/physical_icon.png", size=[36, 36]),
        text("stamina_left", [384, 70], "0", 22, GREEN, anchor=[0, 0.5]),
        text("stamina_slash", [440, 70], "/", 22, anchor=[0, 0.5]),
        text("stamina_max", [452, 70], "0", 22, anchor=[0, 0.5]),
        panel("st_home_Colon", [384, 26], [120, 26], children=[
            text("stamina_recover_minutes", [40, 13], "0", 18, anchor=[1, 0.5]),
            text("stamina_colon", [46, 13], ":", 18, anchor=[0.5, 0.5]),
            text("stamina_recover_seconds", [52, 13], "00", 18, anchor=[0, 0.5]),
        ]),
        button("Button_69", [520, 70], HOME + "btn_plus.png", [36, 36]),
    ])
    side = [
        button("Button_69_0", [74, 980], HOME + "btn_cash_cow.png", [104, 104]),
        text("Button_69_0_word", [74, 920], "摇钱树", 20, GOLD),
        button("qiandao", [74, 840], HOME + "btn_sign_in.png", [104, 104]),
        text("qiandao_word", [74, 780], "签到", 20, GOLD),
        badge("Image_99", [116, 882]),
        button("youxiang", [646, 980], HOME + "btn_mail.png", [104, 104]),
        text("youxiang_word", [646, 920], "邮件", 20, GOLD),
        badge("Image_106", [688, 1022]),
        button("menu_bt", [646, 840], HOME + "btn_menu.png", [104, 104]),
        text("menu_word", [646, 780], "活动", 20, GOLD),
    ]
    pages = node("PageView", "page_view", [0, 150], size=[720, 290], children=[
        panel("page_layer", None, [720, 290], children=[card(n) for n in (1, 2, 3)]),
    ])
    return panel("home_2_1", None, [720, 1280], children=[
        header,
        pages,
        button("left", [24, 295], "res/ui/herolist/arrow_left.png", [40, 58]),
        button("right", [696, 295], "res/ui/herolist/arrow_right.png", [40, 58]),
        button("present_bt", [600, 520], HOME + "btn_battle.png", [176, 120], "  出战", 40),
    ] + sliders + side)


DIALOG = "res/ui/common/dialog_box.png"
CELL = "res/ui/claims/cell_bg.png"
SURE = "res/ui/common/btn_sure.png"


def dialog_panel(name, pos, size, children, touch=False):
    return image(name, pos, DIALOG, size=list(size), scale9=True, capInsets=[16, 16, 16, 16],
                 touchEnabled=touch or None, children=children)


def calendar():
    cells = []
    for day in range(1, 32):
        row, col = (day - 1) // 6, (day - 1) % 6
        cells.append(panel("Panel_%d" % day, [24 + 100 * col, 640 - 104 * row], [96, 96], image=CELL, scale9=True,
                           capInsets=[12, 12, 40, 40], children=[
                               text("day_%d" % day, [8, 84], str(day), 16, GOLD, anchor=[0, 0.5], zOrder=3)]))
    count = panel("cishu_panel", [40, 760], [360, 40], children=[
        text("cishu_word", [0, 20], "本月已签到", 24, anchor=[0, 0.5]),
        text("cishu_1", [128, 20], "0", 26, GREEN, anchor=[0, 0.5]),
        text("cishu_unit", [150, 20], "天", 24, anchor=[0, 0.5]),
    ])
    return panel("sign_in_1", None, [720, 1280], backgroundColor=[0, 0, 0, 150], touchEnabled=True, children=[
        dialog_panel("Panel_sigin", [360, 600], [648, 900], [
            text("sign_in_title", [324, 860], "每月签到", 34, GOLD),
            count,
            text("qiandaoriqi", [540, 780], "", 26, GOLD, anchor=[1, 0.5]),
            text("qiandaoriqi_unit", [546, 780], "月", 24, anchor=[0, 0.5]),
        ] + cells + [
            button("sign_in_award_description", [110, 30], SURE, [160, 56], "签到说明", 24),
            button("sign_in_close", [610, 862], "res/ui/home/btn_close.png", [56, 56]),
        ], touch=True),
    ])


def sign_in_details():
    # The backdrop takes touches only once an opener hooks it (a hero head's details): over the calendar the
    # days beneath stay tappable, each tap closing the open details.
    dim = backdrop("Panel_14", 120)
    dim.pop("touchEnabled")
    return panel("sign_in_click_details_1", None, [720, 1280], children=[
        dim,
        dialog_panel("sign_in_click_details_bj", [360, 640], [520, 320], [
            panel("zhuangbei", [40, 180], [100, 100]),
            text("name", [160, 250], "", 28, GOLD, anchor=[0, 0.5]),
            text("LV", [160, 206], "等级", 22, visible=False, anchor=[0, 0.5], children=[
                text("LV_Num", [60, 12], "1", 22, GREEN, anchor=[0, 0.5])]),
            text("shuzi1", [160, 206], "", 22, GREEN, visible=False, anchor=[0, 0.5]),
            node("Text", "wenbenmiaoshu", [40, 160], text="", fontSize=20, textColor=CREAM, anchor=[0, 1],
                 size=[440, 96]),
            text("benyue", [40, 36], "本月第", 22, anchor=[0, 0.5]),
            panel("shuziceng", [112, 22], [80, 28], children=[
                text("shuzi", [0, 14], "1", 24, GOLD, anchor=[0, 0.5]),
                text("shuzi_unit", [40, 14], "天", 22, anchor=[0, 0.5])]),
        ]),
    ])


def rewards():
    return panel("sign_in_receive_1", None, [720, 1280], children=[
        backdrop("Panel_14", 150),
        dialog_panel("sign_in_popup_bj", [360, 640], [480, 380], [
            text("rewards_title", [240, 340], "获得奖励", 32, GOLD),
            node("ListView", "listView", [40, 110], size=[400, 200]),
            button("Button_11", [240, 56], SURE, [160, 60], "确定", 28),
        ]),
    ])


def rewards_row():
    return panel("sign_in_receive_2", None, [400, 120], children=[
        panel("Panel_14", [0, 0], [400, 120], children=[
            panel("zhuangbei_ceng", [10, 10], [100, 100]),
            text("zhuangbei_name", [130, 80], "", 26, GOLD, anchor=[0, 0.5]),
            text("zhuangbeishuliang_word", [130, 36], "数量", 22, anchor=[0, 0.5]),
            text("zhuangbeishuliang", [190, 36], "1", 22, GREEN, anchor=[0, 0.5]),
        ]),
    ])


def cash_cow():
    return panel("hand_of_midas", None, [720, 1280], children=[
        backdrop("Panel_0", 150),
        dialog_panel("sign_in_click_details_bj", [360, 660], [600, 640], [
            text("midas_title", [300, 600], "摇钱树", 34, GOLD),
            button("close", [566, 604], "res/ui/home/btn_close.png", [56, 56]),
            image("midas_tree", [300, 470], "res/ui/home/btn_cash_cow.png", size=[180, 180]),
            panel("unit_panel", [170, 350], [260, 36], children=[
                text("unit", [0, 18], "今日可用次数", 22, anchor=[0, 0.5]),
                text("number", [140, 18], "0", 24, GREEN, anchor=[0, 0.5]),
                text("number_slash", [172, 18], "/", 24, anchor=[0, 0.5]),
                text("number_0", [186, 18], "0", 24, anchor=[0, 0.5]),
            ]),
            panel("Panel_17", [90, 290], [420, 44], children=[
                image("REWARD_TYPE_5", [20, 22], "res/ui/REWARD_TYPE_5.png", size=[36, 36]),
                text("REWARD_TYPE_5_number", [44, 22], "0", 24, GOLD, anchor=[0, 0.5]),
                text("midas_arrow", [190, 22], "→", 26, anchor=[0.5, 0.5]),
                image("REWARD_TYPE_2", [250, 22], "res/ui/REWARD_TYPE_1.png", size=[36, 36]),
                text("REWARD_TYPE_2_number", [274, 22], "0", 24, GOLD, anchor=[0, 0.5]),
            ]),
            panel("Panel_19", [90, 290], [420, 44], visible=False, children=[
                text("midas_none", [210, 22], "今日次数已用完", 24, [255, 120, 100])]),
            button("hand_of_midas_make", [300, 220], SURE, [200, 64], "使用", 28),
            panel("ceng_anniu", [60, 188], [480, 64], visible=False, children=[
                button("hand_of_midas_make_2", [110, 32], SURE, [190, 64], "使用1次", 26),
                button("use_links", [370, 32], SURE, [190, 64], "连续使用", 26),
            ]),
            button("Button_16", [530, 220], "res/ui/home/btn_plus.png", [44, 44], "V", 18),
            image("xinxikuang_0", [300, 96], "res/ui/claims/area_bg.png", size=[540, 150], scale9=True,
                  capInsets=[12, 12, 40, 40], visible=False, children=[
                      node("ListView", "xinxileibiao", [10, 8], size=[520, 134])]),
        ]),
    ])


def cash_cow_row():
    return panel("hand_of_midas_1", None, [520, 40], children=[
        panel("Panel_1", [0, 0], [520, 40], children=[
            text("row_pay", [10, 20], "花费", 20, anchor=[0, 0.5]),
            text("number", [60, 20], "0", 20, GOLD, anchor=[0, 0.5]),
            text("row_get", [170, 20], "获得金币", 20, anchor=[0, 0.5]),
            text("number_1", [260, 20], "0", 20, GOLD, anchor=[0, 0.5]),
            text("baoji", [400, 20], "暴击", 20, [255, 120, 60], anchor=[0, 0.5], visible=False, children=[
                text("baoji_number", [48, 12], "2", 20, [255, 120, 60], anchor=[0, 0.5])]),
        ]),
    ])


def cash_cow_run():
    return panel("hand_of_midas_2", None, [720, 1280], children=[
        backdrop("Panel_2", 150),
        dialog_panel("sign_in_click_details_bj2", [360, 640], [520, 320], [
            text("run_title", [260, 280], "连续使用", 30, GOLD),
            text("run_uses", [100, 220], "次数", 24, anchor=[0, 0.5]),
            text("Label_3", [200, 220], "0", 24, GREEN, anchor=[0, 0.5]),
            image("run_money", [116, 170], "res/ui/REWARD_TYPE_5.png", size=[36, 36]),
            text("number", [140, 170], "0", 24, GOLD, anchor=[0, 0.5]),
            image("run_gold", [316, 170], "res/ui/REWARD_TYPE_1.png", size=[36, 36]),
            text("number_1", [340, 170], "0", 24, GOLD, anchor=[0, 0.5]),
            button("quxiao", [140, 60], "res/ui/common/btn_cancel.png", [160, 60], "取消", 26),
            button("queding", [380, 60], SURE, [160, 60], "确定", 26),
        ]),
    ])


def main():
    write_json("res/ui/home_1.json", stage())
    write_json("res/ui/home_2_1.json", centre())
    write_json("res/ui/sign_in_1.json", calendar())
    write_json("res/ui/sign_in_click_details_1.json", sign_in_details())
    write_json("res/ui/sign_in_receive_1.json", rewards())
    write_json("res/ui/sign_in_receive_2.json", rewards_row())
    write_json("res/ui/hand_of_midas.json", cash_cow())
    write_json("res/ui/hand_of_midas_1.json", cash_cow_row())
    write_json("res/ui/hand_of_midas_2.json", cash_cow_run())


if __name__ == "__main__":
    main()
