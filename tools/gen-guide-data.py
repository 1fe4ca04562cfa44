#!/usr/bin/env python3
"""Writes the guide table res/json/Guide.json: the steps of guide 1001, the scripted first battle, and of the
later guides that lead through the screens (each left out while a layout lacks one of its guided names).

Run from the repository root. Step numbers are what the battle's own tutorial machine acts on: it
freezes and waits at the dialog (TIPS) steps, frees one HUD control at the BUTTON steps and moves on by
itself over the JUMP_STEP steps; step 34 waits out its own time. At step 35 the battle advances three times, so steps 36 and 37 pass
and step 38 takes the player home; the home page's switch then finishes the guide.
"""
import glob
import json

PAUSE_TIME, BUTTON, TIPS, SCENE_STEP, BUTTON_NO_MUST, BATTLE, JUMP = 1, 2, 3, 4, 5, 6, 7
DEFAULT, LAUGH, SMILE, SURPRISED, BRANCH = 1, 2, 3, 4, 5
HOME_PAGE_SCENE = 5
MALL_SCENE = 8
GENERALS_LIST = 10
# Arrow and text box placed on the guided control itself (arrow position type NODE): above its top
# edge, pointing down, the box above the arrow and kept inside the screen.
ON_NODE = {
    "attack_bt": dict(arrow=(90, 186), box=(-10, 420)),
    "defense_bt": dict(arrow=(90, 186), box=(190, 420)),
    "avatar_1_gai": dict(arrow=(48, 100), box=(150, 330)),
    "avatar_2_gai": dict(arrow=(48, 100), box=(80, 330)),
}
RIPOSTE = "riposte_bt"

STEPS = [
    (BATTLE,),
    (TIPS, "敌人出现了！主公，随我迎战！", LAUGH),
    (BUTTON, "attack_bt", "点击攻击，砍它！"),
    (TIPS, "打得好！乘胜追击！", SMILE),
    (BUTTON, "attack_bt", "继续攻击，消灭它！"),
    (JUMP,),
    (JUMP,),
    (TIPS, "小心，敌人要出招了！", SURPRISED),
    (JUMP,),
    (BUTTON, "defense_bt", "点击防御，挡住它！"),
    (JUMP,),
    (TIPS, "挡住了！防御能减少伤害。", SMILE),
    (TIPS, "看准时机防御，还能反击！", DEFAULT),
    (JUMP,),
    (BUTTON, "defense_bt", "就是现在，防御！"),
    (JUMP,),
    (JUMP,),
    (TIPS, "格挡成功！快反击！", LAUGH),
    (BUTTON, RIPOSTE, "点击反击！"),
    (TIPS, "反击的威力真大！", SMILE),
    (JUMP,),
    (TIPS, "又来一个，继续打！", DEFAULT),
    (BUTTON, "attack_bt", "攻击敌人！"),
    (TIPS, "武将蓄满能量，就能放技能。", DEFAULT),
    (TIPS, "按住武将头像拖到战场，就能换他出战。", SMILE),
    (BUTTON, "avatar_2_gai", "拖动头像到战场，换将！"),
    (BUTTON, "attack_bt", "继续攻击，打倒它！"),
    (TIPS, "干得漂亮！首领要来了！", SURPRISED),
    (JUMP,),
    (TIPS, "首领很强，小心应战！", BRANCH),
    (JUMP,),
    (TIPS, "用最强的技能打败它！", BRANCH),
    (BUTTON, "avatar_1_gai", "点击头像放大招！"),
    # The cast fells the boss; no one else calls the guide on, so the step ends by its own time,
    # with every control locked, and the battle hands back at the end of the victory pose.
    (PAUSE_TIME, 2),
    (JUMP,),
    (JUMP,),
    (JUMP,),
    (SCENE_STEP, HOME_PAGE_SCENE),
]


def tutorial_place(name, text):
    """Guide 1001's arrow and box: on the guided control, or into the riposte's band."""
    if name == RIPOSTE:
        # The riposte's touch area covers the HUD's lower band: the arrow points into it, between the
        # defence and attack buttons.
        return dict(arrow_position_type=1, arrow_position_x=360, arrow_position_y=200, text_box_position_x=360,
                    text_box_position_y=560)
    at = ON_NODE[name]
    return dict(arrow_position_type=2, arrow_position_x=at["arrow"][0], arrow_position_y=at["arrow"][1],
                text_box_position_x=at["box"][0], text_box_position_y=at["box"][1])


def step_row(gid, kind, complete, bounds, index, step, place):
    """A row of the table: the fields every step has, then its kind's own; `place` gives a button step's
    arrow and text box from the button's name and text."""
    r = {"id": gid, "step_index": index, "type": kind, "priority": 1, "count": 1, "step_type": step[0],
         "complete_type": complete, "text": "", "pause_time": 0}
    if bounds:
        r.update(condition_type=bounds[0], condition_param1=bounds[1], condition_param2=bounds[2])
    if step[0] == TIPS:
        r["text"], r["face_type"] = step[1], step[2]
    elif step[0] in (BUTTON, BUTTON_NO_MUST):
        r.update(button_name=step[1], button_index=step[3] if len(step) > 3 else 1, text=step[2],
                 **place(step[1], step[2]))
    elif step[0] == PAUSE_TIME:
        r["pause_time"] = step[1]
    elif step[0] == SCENE_STEP:
        r["scene_id"] = step[1]
    return r


# The later guides: (guide id, completion type, kind, trigger bounds, steps). A step is (SCENE_STEP, scene id),
# (BUTTON, name, text[, index]), (TIPS, text, face) or (PAUSE_TIME, seconds). Every guide opens with a switch
# to the screen it starts on and closes with one, so that it can be started again from its first step on any
# screen.
SEQUENCE, TRIGGER = 1, 2
SELECT_LEVLE = 1
GENERALS_LEVEL, PLAYER_LEVEL = 2, 3
LATER = [
    # A single wooden draw in the mall (its arrow goes when the draw pop-up opens), the drawn hero's card,
    # the draw pop-up's OK, home. The OK shows once the award has flown to its place, a moment after the
    # card goes: the pause (every touch locked) waits for it.
    (2001, 1, SEQUENCE, None, [
        (SCENE_STEP, MALL_SCENE),
        (BUTTON, "chest_extraction_time", "主公，先来招募一位武将吧！点击抽取一次。"),
        (BUTTON, "sure", "恭喜获得新武将！点击确定。"),
        (PAUSE_TIME, 1),
        (BUTTON, "queding", "点击确定，返回商城。"),
        (SCENE_STEP, HOME_PAGE_SCENE),
    ]),
    (2002, 2, SEQUENCE, None, [
        (SCENE_STEP, HOME_PAGE_SCENE),
        (BUTTON, "replace_3", "点击这里，为队伍换上新武将！"),
        (BUTTON, "State_bar", "选择这位武将上阵！"),
        (TIPS, "换好了！新武将已经加入队伍。", SMILE),
        (SCENE_STEP, HOME_PAGE_SCENE),
    ]),
    # After the battle the result's way on calls without a root: a switch is the only step that acts then.
    # A lost battle or a give-up starts the guide again from its first step.
    (2003, 3, SEQUENCE, None, [
        (SCENE_STEP, HOME_PAGE_SCENE),
        (BUTTON, "present_bt", "点击出征，开始新的战斗！"),
        (BUTTON, "stage_icon_1", "选择第一个关卡。"),
        (BUTTON, "play_button", "点击开始战斗。", 2),  # the first in the lock's count is the card template's
        (BUTTON, "partner_item", "雇佣一位好友助战。"),
        (BUTTON, "OK", "确定雇佣。"),
        (BUTTON, "battle_bt", "点击开战！"),
        (SCENE_STEP, HOME_PAGE_SCENE),
    ]),
    # The battle list shows the newest battle first: the second play button in the lock's count is the
    # battle the player has just opened (the first is the card template's).
    (2005, 5, SEQUENCE, None, [
        (SCENE_STEP, HOME_PAGE_SCENE),
        (BUTTON, "present_bt", "再次出征，挑战下一场战斗！"),
        (BUTTON, "stage_icon_1", "选择关卡。"),
        (BUTTON, "play_button", "挑战新开启的战斗。", 2),
        (BUTTON, "partner_item", "雇佣一位好友助战。"),
        (BUTTON, "OK", "确定雇佣。"),
        (BUTTON, "battle_bt", "点击开战！"),
        (SCENE_STEP, HOME_PAGE_SCENE),
    ]),
    # The first hero of the list holds the piece its first slot needs (the starting state gives it).
    (2004, 4, SEQUENCE, None, [
        (SCENE_STEP, GENERALS_LIST),
        (BUTTON, "State_bar", "点击武将，查看详情。"),
        (BUTTON, "Button_Wp_01", "点击装备栏，穿上装备。"),
        (BUTTON, "equipment_Buttones", "点击装备！"),
        (TIPS, "装备穿好了，武将变强了！", LAUGH),
        (SCENE_STEP, HOME_PAGE_SCENE),
    ]),
    # By now the first hero wears a full set of its grade's pieces.
    (2006, 6, SEQUENCE, None, [
        (SCENE_STEP, GENERALS_LIST),
        (BUTTON, "State_bar", "点击武将，查看详情。"),
        (TIPS, "装备集齐了，可以进阶了！", SURPRISED),
        (BUTTON, "hero_upgrade_Weaponry", "点击进阶！"),
        (BUTTON, "OK_down_rank", "进阶成功！点击确定。"),
        (SCENE_STEP, HOME_PAGE_SCENE),
    ]),
    # The upgrade press only takes the arrow away (the pop-up stays open for more presses): the step
    # locks nothing, so that the close button that moves the guide on stays live.
    (2008, 7, TRIGGER, (GENERALS_LEVEL, 5, 100), [
        (SCENE_STEP, GENERALS_LIST),
        (BUTTON, "State_bar", "点击武将，查看详情。"),
        (BUTTON, "icon_skill1_Wp", "点击技能，提升技能等级。"),
        (BUTTON_NO_MUST, "skill_up_Button", "点击升级，升级后关闭窗口。"),
        (SCENE_STEP, HOME_PAGE_SCENE),
    ]),
    # The elite campaign, opened by the level: its switch on the chapter map only flips the map's mode
    # (no call to the tutorial), so it locks nothing; the switch to the elite battle list moves on.
    (2009, 8, TRIGGER, (PLAYER_LEVEL, 5, 100), [
        (SCENE_STEP, SELECT_LEVLE),
        (TIPS, "主公，精英关卡已经开启！", SURPRISED),
        (BUTTON_NO_MUST, "jy_elite_bt", "点击进入精英关卡，再选择关卡。"),
        (TIPS, "精英关卡掉落更好的装备，每天都来挑战吧！", LAUGH),
        (SCENE_STEP, HOME_PAGE_SCENE),
    ]),
]


# Where the later guides' buttons stand on the screen (x, y, width, height, in scene coordinates; the
# list rows, the cards and the pop-ups' buttons as the first of them stands). The arrow is placed on the
# scene, not on the button: a button inside a page view or a list is clipped to it, and so would be an
# arrow added to the button.
SCREEN_AT = {
    "chest_extraction_time": (87, 341, 215, 61),
    "sure": (242, 83, 236, 77),
    "queding": (133, 202, 195, 60),
    "replace_3": (587, 377, 52, 52),
    "State_bar": (14, 900, 692, 150),
    "present_bt": (512, 460, 176, 120),
    "stage_icon_1": (95, 419, 110, 110),
    "play_button": (598, 810, 96, 120),
    "partner_item": (32, 760, 200, 260),
    "OK": (160, 498, 160, 64),
    "battle_bt": (240, 215, 240, 90),
    "Button_Wp_01": (32, 1030, 96, 96),
    "equipment_Buttones": (250, 274, 220, 72),
    "hero_upgrade_Weaponry": (461, 724, 198, 59),
    "OK_down_rank": (283, 263, 154, 59),
    "icon_skill1_Wp": (65, 233, 110, 110),
    "skill_up_Button": (140, 264, 200, 72),
    "jy_elite_bt": (545, 1068, 150, 64),
}
SCREEN_HEIGHT, BOX_HALF_WIDTH, SCREEN_WIDTH = 1280, 220, 720
# Buttons whose arrow and box go below them: above, they would cover what the player is reading (the
# grade-up result's new skill).
BELOW = {"OK_down_rank"}
# Buttons whose arrow and box hang on the button itself: an optional step's arrow sits low among its
# parent's children, so on the scene it would be drawn under the pop-up the button stands in; on the
# button it is drawn with it, and the pop-up's own clearing of the arrow finds it.
ON_BUTTON = {"skill_up_Button"}


def arrow_at(name, text):
    """The arrow above the button pointing down, the text box above the arrow; below both for a button
    too near the top of the screen, the arrow turned to point up. The box is kept inside the screen,
    as wide as its text (about 30 points a character with its margins)."""
    x, y, w, h = SCREEN_AT[name]
    cx = x + w // 2
    half = max(BOX_HALF_WIDTH, 15 * len(text) + 20)
    box_x = min(max(cx, half + 10), SCREEN_WIDTH - half - 10)
    if name in ON_BUTTON:
        return dict(arrow_position_type=2, arrow_position_x=w // 2, arrow_position_y=h + 5, arrow_rotation=0,
                    text_box_position_x=box_x - x, text_box_position_y=h + 170)
    if name in BELOW:
        return dict(arrow_position_type=1, arrow_position_x=cx, arrow_position_y=y - 5, arrow_rotation=180,
                    text_box_position_x=box_x, text_box_position_y=y - 100)
    if y + h + 260 <= SCREEN_HEIGHT:
        return dict(arrow_position_type=1, arrow_position_x=cx, arrow_position_y=y + h + 5, arrow_rotation=0,
                    text_box_position_x=box_x, text_box_position_y=y + h + 170)
    return dict(arrow_position_type=1, arrow_position_x=cx, arrow_position_y=y - 5, arrow_rotation=180,
                text_box_position_x=box_x, text_box_position_y=y - 130)


def layout_names():
    names = set()

    def walk(node):
        if isinstance(node, dict):
            if isinstance(node.get("name"), str):
                names.add(node["name"])
            for v in node.values():
                walk(v)
        elif isinstance(node, list):
            for v in node:
                walk(v)

    for path in glob.glob("res/ui/**/*.json", recursive=True):
        try:
            with open(path, encoding="utf-8") as f:
                walk(json.load(f))
        except (ValueError, OSError):
            pass
    return names


def main():
    rows = [step_row(1001, SEQUENCE, 0, None, i + 1, s, tutorial_place) for i, s in enumerate(STEPS)]
    names = layout_names()
    for gid, complete, kind, bounds, steps in LATER:
        # A guide whose screens have not come yet is left out: its names would point at nothing.
        missing = sorted({s[1] for s in steps if s[0] in (BUTTON, BUTTON_NO_MUST)} - names)
        if missing:
            print("guide %d left out: no layout has %s" % (gid, ", ".join(missing)))
            continue
        rows += [step_row(gid, kind, complete, bounds, i + 1, s, arrow_at) for i, s in enumerate(steps)]
    with open("res/json/Guide.json", "w", encoding="utf-8") as f:
        json.dump(rows, f, ensure_ascii=False, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
