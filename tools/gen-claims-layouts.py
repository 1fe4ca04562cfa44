#!/usr/bin/env python3
"""Writes the layouts of the claim screens under res/ui/ (daily tasks, achievements, mailbox and its
popups, player info, settings, redeem code and its award grid).

The trees are regular (a row's reward slots, a popup's goods holders), so they are written from
here rather than by hand; edit this file and run it from the repository root to change them. The
names are the ones the screens look up; positions are design units (720 x 1280, y up).
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from layoutkit import node, panel, backdrop as layoutkit_backdrop, write_json  # noqa: E402

GOLD = [255, 222, 140]
CREAM = [250, 238, 210]
MUTED = [200, 180, 150]
GREEN = [150, 240, 120]
DARK = [60, 30, 10]
ROW = "res/ui/claims/row_bg.png"
DIALOG = "res/ui/common/dialog_box.png"
SURE = "res/ui/common/btn_sure.png"
CANCEL = "res/ui/common/btn_cancel.png"


def text(name, pos, s="", size=24, colour=CREAM, anchor=None, area=None, h="left", v=None, outline=None, **kw):
    t = node("Text", name, pos, text=s, fontSize=size, textColor=colour, anchor=anchor, size=area, **kw)
    if h != "left":
        t["hAlign"] = h
    if v:
        t["vAlign"] = v
    if outline:
        t["outline"] = {"color": outline, "size": 2}
    return t


def image(name, pos, file, size=None, anchor=None, scale9=False, **kw):
    i = node("ImageView", name, pos, image=file, size=size, anchor=anchor, **kw)
    if scale9:
        i["scale9"] = True
        i.setdefault("capInsets", [16, 16, 32, 32] if file != DIALOG else [16, 16, 16, 16])
    return i


def button(name, pos, label, file=SURE, size=(160, 64), font=28, **kw):
    return node("Button", name, pos, image=file, scale9=True, capInsets=[16, 16, 16, 16], size=list(size),
                text=label, fontSize=font, textColor=CREAM, **kw)


def backdrop(name, alpha=150):
    return layoutkit_backdrop(name, alpha)


def screen_root(name, children):
    return panel(name, None, [720, 1280], backgroundColor=[34, 24, 18, 255], children=children)


def write(file, tree):
    write_json(f"res/ui/{file}", tree)


# --- daily tasks ---

def amount_slot(n, x, y, visible=False):
    return panel(f"reward_small_{n}", [x, y], [84, 40], anchor=[0, 0.5], visible=visible, children=[
        image(f"reward_small_picture_{n}", [18, 20], "REWARD_TYPE_2.png", size=[34, 34]),
        text(f"reward_small_number_{n}", [38, 20], "0", 20, GOLD, anchor=[0, 0.5]),
    ])


def goods_slot(n, x, y, visible=False):
    return panel(f"reward_big_{n}", [x, y], [84, 56], anchor=[0, 0.5], visible=visible, children=[
        panel(f"reward_big_picture_{n}", [0, 0], [100, 100], scale=0.56),
        text(f"reward_big_number_{n}", [60, 14], "0", 20, GOLD, anchor=[0, 0.5]),
    ])


def progress_group(x, y, with_bar):
    children = []
    if with_bar:
        children.append(image("Image_32", [0, 0], "res/ui/claims/bar_bg.png", size=[190, 36], anchor=[0, 0],
                              scale9=True, capInsets=[12, 12, 40, 4]))
    children += [
        text("the_number_of_times_label", [12, 18], "进度", 20, MUTED, anchor=[0, 0.5]),
        text("brackets_number", [112, 18], "0", 22, GREEN, anchor=[1, 0.5]),
        text("the_number_of_times_slash", [118, 18], "/", 22, MUTED, anchor=[0, 0.5]),
        text("brackets_number_1", [132, 18], "1", 22, CREAM, anchor=[0, 0.5]),
    ]
    return panel("the_number_of_times", [x, y], [190, 36], children=children)


def finished_stamp(pos, word):
    return image("daily_activities_tiao_bj_1", pos, "res/ui/claims/stamp_done.png", size=[104, 104], visible=False,
                 rotation=-12, children=[text("daily_activities_tiao_bj_1_word", [52, 52], word, 26, [255, 110, 90],
                                               outline=DARK)])


def task_row():
    slots = []
    # Six places along the bottom line; one or two rewards take the last two (the second arrangement).
    for n in range(1, 7):
        x = 150 + 86 * (n - 1)
        slots += [amount_slot(n, x, 38), goods_slot(n, x, 38)]
    row = image("daily_activities_tiao_bj", [0, 0], ROW, size=[680, 190], anchor=[0, 0], scale9=True,
                touchEnabled=True, visible=False, children=[
                    image("daily_activities_icon_bg", [78, 108], "res/ui/claims/cell_bg.png", size=[116, 116],
                          scale9=True, capInsets=[12, 12, 40, 40]),
                    image("daily_activities_icon", [78, 108], "res/icons/task/task_battle.png", size=[100, 100]),
                    text("the_task_name", [150, 156], "", 28, GOLD, anchor=[0, 0.5], outline=DARK),
                    text("mission_description", [150, 108], "", 20, CREAM, anchor=[0, 0.5], area=[320, 56], v="center"),
                    progress_group(478, 152, False),
                    text("untime", [580, 125], "未到领取时间", 22, [255, 170, 120], visible=False),
                    button("go_to", [590, 106], "前往", size=(140, 56)),
                    finished_stamp([590, 118], "可领取"),
                ] + slots)
    return panel("daily_activities_1", None, [680, 190], children=[row])


def daily_screen():
    return screen_root("daily_activities", [
        image("daily_activities_bg", [360, 642], DIALOG, size=[700, 1040], scale9=True),
        node("ListView", "ListView_21", [20, 132], size=[680, 1020], itemMargin=20, direction="vertical"),
    ])


def reward_popup():
    title = []
    # Four dark copies around the gold one draw its outline.
    for n, (dx, dy, colour) in enumerate([(0, 0, GOLD), (-2, 0, DARK), (2, 0, DARK), (0, -2, DARK), (0, 2, DARK)], 1):
        t = text(f"to_complete_the_task_{n}", [280 + dx, 520 + dy], "完成", 34, colour, zOrder=2 if n == 1 else 1)
        title.append(t)
    slots = []
    for n in range(1, 7):
        x = 60 + 240 * ((n - 1) % 2)
        y = 400 - 110 * ((n - 1) // 2)
        slots.append(panel(f"reward_{n}", [x, y], [220, 96], visible=False, children=[
            image(f"reward_{n}_bg", [110, 48], "res/ui/claims/cell_bg.png", size=[220, 96], scale9=True,
                  capInsets=[12, 12, 40, 40]),
            image(f"reward_picture_{n}", [54, 48], "REWARD_TYPE_2.png", size=[60, 60]),
            panel(f"reward_picture_{n}_big", [14, 8], [100, 100], scale=0.8),
            text(f"reward_number_{n}", [112, 48], "0", 28, GOLD, anchor=[0, 0.5], outline=DARK),
        ]))
    box = image("gold_coin_bj", [360, 660], DIALOG, size=[560, 640], scale9=True, children=[
        image("gold_coin_ribbon", [280, 610], "res/ui/rewards/ribbon.png", size=[380, 80], scale9=True,
              capInsets=[40, 10, 16, 28]),
        text("gold_coin_title", [280, 616], "获得奖励", 36, [255, 236, 170], outline=[90, 30, 10]),
    ] + title + slots + [button("sure_up", [280, 70], "确定", size=(200, 70))])
    return panel("daily_activities_3", None, [720, 1280], children=[backdrop("Panel_6"), box])


# --- achievements ---

def achievement_row():
    slots = []
    for n in (1, 2):
        x = 206 + 100 * (n - 1)
        slots += [amount_slot(n, x, 38), goods_slot(n, x, 38)]
    row = image("daily_activities_tiao_bj", [0, 0], ROW, size=[680, 190], anchor=[0, 0], scale9=True,
                touchEnabled=True, visible=False, children=[
                    image("Image_33", [78, 108], "res/icons/gradeBack/avatar_frame_1.png", size=[116, 116]),
                    image("daily_activities_icon", [78, 108], "res/icons/goods/ach_level_1.png", size=[100, 100]),
                    text("the_task_name", [150, 156], "", 28, GOLD, anchor=[0, 0.5], outline=DARK),
                    text("mission_description", [150, 108], "", 20, CREAM, anchor=[0, 0.5], area=[330, 56], v="center"),
                    text("reward_label", [150, 38], "奖励", 20, MUTED, anchor=[0, 0.5]),
                    progress_group(486, 134, True),
                    button("go_to", [580, 74], "前往", size=(150, 62)),
                    finished_stamp([584, 104], "可领取"),
                ] + slots)
    return panel("achievement_1", None, [680, 190], children=[row])


def achievement_screen():
    return screen_root("achievement", [
        image("achievement_bg", [360, 642], DIALOG, size=[700, 1040], scale9=True),
        node("ListView", "ListView_21", [20, 132], size=[680, 1020], itemMargin=15, direction="vertical"),
    ])


# --- mail ---

def mailbox():
    tab = lambda name, tag, x, label, bright: node(
        "Button", name, [x, 1092], tag=tag, image="res/ui/claims/tab_off.png", disabledImage="res/ui/claims/tab_on.png",
        scale9=True, capInsets=[18, 18, 164, 34],
        size=[200, 70], text=label, fontSize=30, textColor=CREAM, bright=bright)
    return screen_root("youxiang_gonggao", [
        image("weapon_list_bg", [360, 600], DIALOG, size=[700, 930], scale9=True),
        tab("youjian", 1, 140, "邮件", False),
        tab("gonggao", 2, 350, "公告", True),
        image("youjianshuzi_bg", [226, 1118], "res/ui/claims/count_badge.png", size=[40, 40], zOrder=20, children=[
            text("youjianshuzi", [20, 20], "0", 22, [255, 255, 255])]),
        node("ListView", "listview_1", [30, 150], size=[660, 890], itemMargin=10, direction="vertical"),
    ])


def mail_row():
    letters = [text(c, [12 + 20 * i, 15], c.upper(), 20, [255, 250, 230], outline=[120, 20, 10]) for i, c in
               enumerate("new")]
    row = image("State_bar", [0, 0], ROW, size=[660, 140], anchor=[0, 0], scale9=True, visible=False, children=[
        image("can_summom_1", [80, 70], "res/ui/claims/new_glow.png", size=[124, 124], visible=False),
        panel("tubiaocengrongqi", [30, 20], [100, 100], children=[
            image("Image_18", [50, 50], "res/icons/mail/mail0.png", size=[88, 88])]),
        panel("new_panel", [4, 104], [72, 30], visible=False, zOrder=5, children=[
            image("new_panel_bg", [36, 15], "res/ui/claims/new_tag.png", size=[72, 30])] + letters),
        text("youjianbiaoti", [150, 98], "", 28, GOLD, anchor=[0, 0.5], outline=DARK),
        text("fajianrenmingzi_label", [150, 48], "发件人：", 22, MUTED, anchor=[0, 0.5]),
        text("fajianrenmingzi", [238, 48], "", 22, CREAM, anchor=[0, 0.5]),
        text("yuefen", [432, 48], "", 22, CREAM, anchor=[1, 0.5]),
        text("yuefen_sign", [434, 48], "月", 22, MUTED, anchor=[0, 0.5]),
        text("riqi", [488, 48], "", 22, CREAM, anchor=[1, 0.5]),
        text("riqi_sign", [490, 48], "日", 22, MUTED, anchor=[0, 0.5]),
        button("dakaiyoujiananniu", [578, 70], "打开", size=(130, 62)),
    ])
    return panel("xinjianliebiao", None, [660, 140], children=[row])


def mail_common(close):
    children = [
        text("taitou", [300, 740], "", 34, GOLD, outline=DARK),
        text("send_name_label", [60, 672], "发件人：", 22, MUTED, anchor=[0, 0.5]),
        text("send_name", [150, 672], "", 22, CREAM, anchor=[0, 0.5]),
        text("send_time", [540, 672], "", 22, CREAM, anchor=[1, 0.5]),
        image("huadongceng_bg", [300, 440 if close else 500], "res/ui/claims/area_bg.png",
              size=[540, 420 if close else 300], scale9=True, capInsets=[12, 12, 40, 40]),
        node("ScrollView", "huadongceng", [40, 240 if close else 360], size=[520, 400 if close else 280],
             direction="vertical", children=[text("wenzimiaoshu", [0, 0], "", 24, CREAM, anchor=[0, 1])]),
    ]
    return children


def mail_popup():
    box = image("the_mailbox_bj", [360, 660], DIALOG, size=[600, 800], scale9=True,
                children=mail_common(True) + [button("the_mailbox_close", [300, 130], "关闭", CANCEL, (200, 70))])
    return panel("the_mailbox_1", None, [720, 1280], children=[backdrop("Panel_14"), box])


def mail_goods_popup():
    holders = [panel(f"zhuangbei{i}", [46 + 104 * (i - 1), 150], [100, 100], scale=0.94) for i in range(1, 6)]
    box = image("the_mailbox_bj", [360, 660], DIALOG, size=[600, 800], scale9=True, children=mail_common(False) + [
        text("fujian_label", [60, 326], "附件", 24, MUTED, anchor=[0, 0.5]),
        panel("jinbi", [60, 264], [220, 50], children=[
            image("jinbi_picture", [22, 25], "REWARD_TYPE_2.png", size=[44, 44]),
            text("jinbishuliang", [52, 25], "0", 26, GOLD, anchor=[0, 0.5])]),
        panel("yuanbao", [300, 264], [220, 50], children=[
            image("yuanbao_picture", [22, 25], "REWARD_TYPE_5.png", size=[44, 44]),
            text("yuanbaoshuliang", [52, 25], "0", 26, GOLD, anchor=[0, 0.5])]),
    ] + holders + [button("lingqu", [300, 80], "领取", size=(220, 70))])
    return panel("the_mailbox_2", None, [720, 1280], children=[backdrop("Panel_14"), box])


# --- player info, settings, redeem ---

def info_line(label, name, y, value=""):
    return [text(f"{name}_label", [250, y], label, 24, MUTED, anchor=[0, 0.5]),
            text(name, [420, y], value, 26, CREAM, anchor=[0, 0.5])]


def change_info():
    rows = (info_line("主公", "name", 640) + info_line("等级", "dengji", 590) +
            info_line("武将等级上限", "dengji_2", 540) + info_line("账号", "zhaohao_number", 490) +
            info_line("阵营", "zhenyingmingzi", 440) + info_line("称号", "ID_shu", 390))
    rows += [text("jingyan_label", [60, 320], "战功", 24, MUTED, anchor=[0, 0.5]),
             text("jingyan_zuo", [170, 320], "0", 26, CREAM, anchor=[1, 0.5]),
             text("jingyan_slash", [180, 320], "/", 26, MUTED, anchor=[0, 0.5]),
             text("jingyan_you", [200, 320], "0", 26, CREAM, anchor=[0, 0.5])]
    box = image("options_bj", [360, 660], DIALOG, size=[620, 820], scale9=True, children=[
        text("options_title", [310, 770], "主公信息", 36, GOLD, outline=DARK),
        image("head_picture", [130, 560], "res/ui/claims/head_frame.png", size=[150, 150]),
    ] + rows + [
        button("update_name", [160, 240], "修改名称", size=(200, 64), font=24),
        button("update_head", [460, 240], "更换头像", size=(200, 64), font=24),
        button("update_head_frame", [160, 160], "更换头像框", size=(200, 64), font=24),
        button("sign_out_camp", [460, 160], "退出阵营", size=(200, 64), font=24),
        button("system_settings", [160, 70], "系统设置", size=(200, 64), font=24),
        button("sweep_close", [460, 70], "关闭", CANCEL, (200, 64), font=24),
    ])
    return panel("xuanxiang_2", None, [720, 1280], children=[backdrop("main_interface"), box])


SWITCHES = ["背景音乐", "游戏音效", "体力回满提醒", "每日任务提醒", "省电模式", "高清画质"]


def options():
    rows = []
    for i, label in enumerate(SWITCHES, 1):
        y = 620 - 80 * (i - 1)
        rows.append(text(f"options_switch_label_{i}", [80, y], label, 26, CREAM, anchor=[0, 0.5]))
        rows.append(node("CheckBox", f"options_switch_{i}", [460, y], image="res/ui/claims/switch_off.png",
                         crossImage="res/ui/claims/switch_on.png", size=[96, 48], selected=i <= 2))
    box = image("options_bj", [360, 660], DIALOG, size=[600, 820], scale9=True, children=[
        text("options_title", [300, 770], "系统设置", 36, GOLD, outline=DARK)] + rows + [
        button("exchange_code", [160, 90], "兑换码", size=(200, 64), font=26),
        button("sweep_close", [440, 90], "关闭", CANCEL, (200, 64), font=26),
    ])
    return panel("xuanxiang_1", None, [720, 1280], children=[backdrop("set_up"), box])


def exchange_code():
    box = image("gold_coin_bj", [360, 660], DIALOG, size=[560, 420], scale9=True, children=[
        text("exchange_title", [280, 370], "兑换码", 36, GOLD, outline=DARK),
        text("exchange_hint", [280, 310], "请输入12位兑换码", 22, MUTED),
        image("TextField_6_bg", [280, 230], "res/ui/login/field_bg.png", size=[440, 70], scale9=True,
              capInsets=[12, 12, 8, 8]),
        node("TextField", "TextField_6", [280, 230], size=[420, 60], placeholder="点击输入兑换码", fontSize=28,
             textColor=CREAM, hAlign="center"),
        button("abrogate_button", [150, 80], "取消", CANCEL, (180, 64)),
        button("sure_button", [410, 80], "确定", SURE, (180, 64)),
    ])
    cover = panel("zhedang", [0, 0], [720, 1280], backgroundColor=[0, 0, 0, 90], visible=False)
    return panel("ExchangeCode", None, [720, 1280], children=[backdrop("Panel_14"), cover, box])


def award_popup():
    box = image("for_success_bj", [360, 660], DIALOG, size=[540, 560], scale9=True, children=[
        image("for_success_ribbon", [270, 530], "res/ui/rewards/ribbon.png", size=[360, 80], scale9=True,
              capInsets=[40, 10, 16, 28]),
        text("for_success_title", [270, 536], "兑换成功", 36, [255, 236, 170], outline=[90, 30, 10]),
        image("huadongceng_bg", [270, 290], "res/ui/claims/area_bg.png", size=[450, 300], scale9=True,
              capInsets=[12, 12, 40, 40]),
        node("ScrollView", "huadongceng", [58, 150], size=[424, 280], direction="vertical"),
        button("confirm_the_nickname_sure", [270, 70], "确定", size=(200, 66)),
    ])
    return panel("jihuoma_1", None, [720, 1280], children=[backdrop("Panel_14"), box])


def award_cell():
    # Two cells share a row 220 apart in a grid 424 wide: a cell is at most 184 wide.
    cell = panel("Panel_4", [0, 0], [180, 80], visible=False, children=[
        image("Panel_4_bg", [90, 40], "res/ui/claims/cell_bg.png", size=[180, 80], scale9=True,
              capInsets=[12, 12, 40, 40]),
        panel("touxiangceng", [6, 5], [100, 100], scale=0.7),
        panel("jinbiceng", [14, 16], [48, 48]),
        text("shuliangceng", [88, 40], "0", 28, GOLD, anchor=[0, 0.5], outline=DARK),
    ])
    return panel("jihuoma_2", None, [180, 80], children=[cell])


def main():
    write("daily_activities.json", daily_screen())
    write("daily_activities_1.json", task_row())
    write("daily_activities_3.json", reward_popup())
    write("achievement.json", achievement_screen())
    write("achievement_1.json", achievement_row())
    write("youxiang_gonggao.json", mailbox())
    write("xinjianliebiao.json", mail_row())
    write("the_mailbox_1.json", mail_popup())
    write("the_mailbox_2.json", mail_goods_popup())
    write("xuanxiang_2.json", change_info())
    write("xuanxiang_1.json", options())
    write("ExchangeCode.json", exchange_code())
    write("jihuoma_1.json", award_popup())
    write("jihuoma_2.json", award_cell())


if __name__ == "__main__":
    main()
