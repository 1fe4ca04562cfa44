#!/usr/bin/env python3
"""Writes the battle's own layouts: the HUD (res/ui/zhandouzhong_1.layout.json, compiled to the
binary "zhandouzhong_1.csb") and the pause menu with its give-up confirmation
(res/pavoui/pause_1.ExportJson, res/pavoui/two_give_up.ExportJson).

The HUD's four hero slots are one tree repeated with the slot number in every name, so the files
are written from here rather than by hand; edit this file and run it from the repository root.
Positions are design units (720 x 1280, y up). The names are the ones the battle scene looks up.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from layoutkit import node, write_json  # noqa: E402

GOLD = [255, 222, 140]
CREAM = [250, 238, 210]
DARK = [24, 10, 1]
HUD = "res/pavoui/zhandouzhong/"
DIALOG = "res/ui/common/dialog_box.png"
SURE = "res/ui/common/btn_sure.png"
CANCEL = "res/ui/common/btn_cancel.png"
STAR_ON = "res/pavoui/images/star_1.png"
EMPTY_SLOT = "res/pavoui/images/icon_equipmen_bg.png"
FRAME = "res/icons/gradeBack/avatar_frame_1.png"


def text(name, pos, s, font=22, color=CREAM, **kw):
    return node("Text", name, pos, text=s, fontSize=font, textColor=color,
                outline={"color": DARK, "size": 2}, **kw)


def monster_panel():
    # Anchored at its centre; the scene places it at half the visible width and its own top.
    return node("Layout", "monster_info_panel", [360, 1218], size=[500, 112], anchor=[0.5, 0.5],
                image=HUD + "monster_panel.png", scale9=True, children=[
                    node("ImageView", "monster_type_icon", [40, 70], size=[44, 44],
                         image="res/icons/generalsProperty/earth.png"),
                    text("monster_name", [72, 70], "", 26, GOLD, anchor=[0, 0.5]),
                    text("round_num", [460, 70], "0/0", 24, anchor=[1, 0.5]),
                    node("LoadingBar", "monster_hpbar_2", [250, 32], size=[440, 22],
                         image=HUD + "hp_bar_monster.png", value=100),
                    node("LoadingBar", "monster_hp_bar_1", [250, 32], size=[440, 22],
                         image=HUD + "hp_bar_trail.png", value=100, zOrder=-1),
                    text("monster_hp_left", [240, 32], "500", 18, anchor=[1, 0.5], zOrder=1),
                    text("monster_hp_total", [260, 32], "/500", 18, anchor=[0, 0.5], zOrder=1),
                ])


def hero_bar():
    return [
        node("LoadingBar", "hime_hpbar_2", [360, 470], size=[600, 24], image=HUD + "hp_bar_hero.png", value=100,
             zOrder=2),
        node("LoadingBar", "hime_hpbar_1", [360, 470], size=[600, 24], image=HUD + "hp_bar_trail.png", value=100,
             zOrder=1),
        text("hime_hp_left", [350, 470], "0", 18, anchor=[1, 0.5], zOrder=3),
        text("hime_hp_total", [370, 470], "/0", 18, anchor=[0, 0.5], zOrder=3),
    ]


def slot(s):
    x = 90 + 180 * (s - 1)
    stars = [node("ImageView", "xing_%d_%d" % (t, s), [30 + 15 * (t - 1), 14], size=[16, 16], image=STAR_ON,
                  visible=False) for t in range(1, 6)]
    return node("Layout", "weapon_group_%d_gai" % s, [x - 80, 310], size=[160, 140], children=[
        node("ImageView", "battle_head_bg0%d_gai" % s, [80, 80], size=[112, 112], image=HUD + "slot_bg.png"),
        node("ImageView", "battle_head_bg01_%d_gai" % s, [80, 80], size=[112, 112], image=EMPTY_SLOT,
             visible=False),
        node("ImageView", "avatar_%d_gai" % s, [80, 80], size=[96, 96], image=EMPTY_SLOT, zOrder=1),
        node("ImageView", "buttle_frame_head%d_gai" % s, [80, 80], size=[112, 112], image=FRAME, zOrder=2),
        node("ImageView", "battle_head_above%d_gai" % s, [80, 80], size=[124, 124], image=HUD + "slot_marker.png",
             zOrder=3, visible=False),
        node("ImageView", "avatar_wp_bg_%d_gai" % s, [34, 122], size=[34, 34], image=HUD + "weapon_kind_bg.png",
             zOrder=4),
        node("ImageView", "avatar_wp_00%d_gai" % s, [34, 122], size=[26, 26], image="res/icons/smallsword.png",
             zOrder=5),
        node("ImageView", "Attribute_%d_gai" % s, [126, 122], size=[30, 30],
             image="res/icons/generalsProperty/earth.png", zOrder=4),
        node("LoadingBar", "energybar_%d_gai" % s, [80, 26], size=[104, 8], image=HUD + "slot_hp.png", value=100,
             zOrder=4),
        node("LoadingBar", "energybar%d_gai_lan" % s, [80, 16], size=[104, 6], image=HUD + "slot_energy.png",
             value=0, zOrder=4),
        # The weapon-advantage mark (the skill system hangs its looping "kezhi" in it) and the full
        # meter's glow holder, both over the avatar.
        node("ImageView", "attack_large_%d_gai" % s, [132, 86], size=[40, 40], image=HUD + "absorb_mark.png",
             zOrder=6, visible=False),
        node("Layout", "light_%d_gai" % s, [80, 80], size=[0, 0], zOrder=6),
        node("ImageView", "skill_buffer_attack_%d" % s, [22, 48], size=[24, 24], image=HUD + "buff_up.png",
             zOrder=6, visible=False),
        node("ImageView", "skill_buffer_defense_%d" % s, [138, 48], size=[24, 24], image=HUD + "buff_guard.png",
             zOrder=6, visible=False),
        text("wujiangmingzi_%d" % s, [70, -4], "", 18, anchor=[0.5, 0.5]),
        text("pinjie_%d" % s, [128, -4], "", 18, anchor=[0, 0.5]),
        node("ImageView", "xing_bj_%d" % s, [60, 14], size=[84, 18], image=HUD + "star_bg.png", visible=False),
    ] + stars)


def controls():
    return [
        node("LoadingBar", "defense_cd", [160, 230], size=[200, 14], image=HUD + "charge_defense.png", value=0),
        node("Button", "defense_bt", [160, 130], size=[180, 180], image=HUD + "defense_bt.png"),
        node("LoadingBar", "attack_cd", [560, 230], size=[200, 14], image=HUD + "charge_attack.png", value=0),
        node("Button", "attack_bt", [560, 130], size=[180, 180], image=HUD + "attack_bt.png"),
        node("Button", "pause_button", [670, 1100], size=[72, 72], image=HUD + "pause_bt.png"),
    ]


def counters():
    def atlas(name, pos, s, image, w, h, start="0"):
        return node("TextAtlas", name, pos, text=s, image=image, itemWidth=w, itemHeight=h, startChar=start)
    return [
        node("ImageView", "hourglass_icon", [40, 1100], size=[36, 36], image=HUD + "hourglass.png"),
        atlas("hourglass_atlas", [120, 1100], "00:00", HUD + "num_clock.png", 18, 26),
        node("ImageView", "coin_icon", [40, 1050], size=[34, 34], image="REWARD_TYPE_1.png"),
        atlas("coin_atlas", [110, 1050], "0", HUD + "num_clock.png", 18, 26),
        node("ImageView", "treasure_icon", [40, 1000], size=[34, 34], image=HUD + "chest.png"),
        atlas("treasure_atlas", [110, 1000], "0", HUD + "num_clock.png", 18, 26),
        node("Layout", "combo_group", [20, 880], size=[180, 90], visible=False, children=[
            atlas("combo_atlas", [70, 45], "0", HUD + "num_combo.png", 30, 44),
            node("ImageView", "combo_word", [150, 40], size=[56, 28], image=HUD + "combo_word.png"),
        ]),
        node("Layout", "Panel_126", [20, 830], size=[180, 50], visible=False, children=[
            node("ImageView", "combo_boost_10", [90, 25], size=[160, 40], image=HUD + "combo_boost_10.png"),
            node("ImageView", "combo_boost_20", [90, 25], size=[160, 40], image=HUD + "combo_boost_20.png",
                 visible=False),
        ]),
        # The buff name tip's template: the skill system clones it for each tip. The four offset
        # copies of the label draw its outline in the tip's flashing colours.
        node("ImageView", "Image_274", [360, 560], size=[300, 52], image=HUD + "buff_tip.png", visible=False,
             children=[text("Label_275_%d" % k, [150 + dx, 26 + dy], "", 28, [255, 255, 255])
                       for k, (dx, dy) in enumerate([(-2, 0), (2, 0), (0, -2), (0, 2)], 1)]
             + [text("Label_275", [150, 26], "", 28, GOLD)]),
    ]


def buff_rows():
    # 13 icons a side: the heroes' row just above the field's bottom line, at the hero's feet;
    # the monster's between the counters and its panel.
    def row(prefix, y):
        return [node("ImageView", "%s%d" % (prefix, i), [40 + 40 * (i - 1), y], size=[36, 36],
                     image=HUD + "buff_slot.png", visible=False) for i in range(1, 14)]
    return row("wujiang_", 528) + row("guai_", 1140)


def hud():
    return node("Layout", "zhandouzhong_1", size=[720, 1280],
                children=[monster_panel()] + hero_bar() + [slot(s) for s in range(1, 5)] + controls() + counters()
                + buff_rows())


def button(name, pos, image, label):
    return node("Button", name, pos, size=[240, 84], image=image, scale9=True, text=label, fontSize=30,
                textColor=CREAM)


def pause_menu():
    return node("Layout", "pause_1", size=[720, 1280], backgroundColor=[0, 0, 0, 150], touchEnabled=True,
                children=[node("Layout", "pause_panel", [360, 640], size=[460, 380], anchor=[0.5, 0.5],
                               image=DIALOG, scale9=True, children=[
                                   text("pause_title", [230, 320], "暂停", 34, GOLD),
                                   button("continues_game_bt_pause", [230, 210], SURE, "继续游戏"),
                                   button("give_up_bt_pause", [230, 90], CANCEL, "放弃战斗"),
                               ])])


def give_up_confirm():
    return node("Layout", "two_give_up", size=[720, 1280], backgroundColor=[0, 0, 0, 120], touchEnabled=True,
                children=[node("Layout", "give_up_panel", [360, 640], size=[520, 340], anchor=[0.5, 0.5],
                               image=DIALOG, scale9=True, children=[
                                   text("give_up_text", [260, 230], "放弃战斗将扣除本次战斗的体力，确定放弃吗？", 26,
                                        CREAM, size=[440, 80], hAlign="center"),
                                   button("ok_two_give_up", [140, 80], SURE, "确定"),
                                   button("return_two_give_up", [380, 80], CANCEL, "返回"),
                               ])])


def skill_name_banner():
    # The cut-in's banner: the scene anchors it at its centre just above the field's bottom line.
    return node("Layout", "skill_2", size=[720, 120], children=[
        node("ImageView", "skill_banner", [360, 60], size=[720, 110], image=HUD + "skill_banner.png"),
        text("skill_name", [360, 60], "", 48, GOLD),
    ])


def buff_list():
    return node("Layout", "buff_zhandouzhong_1", size=[720, 1280], backgroundColor=[0, 0, 0, 150],
                touchEnabled=True, children=[
                    node("ImageView", "buff_zhandou_bj", [360, 640], size=[640, 900], image=DIALOG, scale9=True),
                    text("dangqian_name", [360, 1050], "", 34, GOLD),
                    node("ListView", "ListView_6", [60, 300], size=[600, 700], itemMargin=6,
                         direction="vertical"),
                    button("buff_jixugame", [360, 230], SURE, "继续游戏"),
                ])


def buff_list_line():
    return node("Layout", "buff_zhandouzhong_2", size=[600, 130], children=[
        node("ImageView", "buff_icon", [56, 65], size=[80, 80], image=HUD + "buff_slot.png"),
        text("jineng_name", [116, 100], "", 26, GOLD, anchor=[0, 0.5]),
        text("jinengz_shuoming", [116, 50], "", 20, CREAM, anchor=[0, 0.5], size=[360, 56]),
        text("shengyu", [500, 100], "剩余", 20, CREAM, anchor=[0.5, 0.5]),
        text("number", [500, 60], "0", 30, GOLD, anchor=[0.5, 0.5]),
        text("miao", [550, 60], "秒", 20, CREAM, anchor=[0.5, 0.5]),
    ])


def write(path, tree):
    write_json(path, tree, indent=2)


if __name__ == "__main__":
    write("res/ui/zhandouzhong_1.layout.json", hud())
    write("res/pavoui/pause_1.ExportJson", pause_menu())
    write("res/pavoui/two_give_up.ExportJson", give_up_confirm())
    write("res/ui/skill_2.json", skill_name_banner())
    write("res/ui/buff_zhandouzhong_1.json", buff_list())
    write("res/ui/buff_zhandouzhong_2.json", buff_list_line())
