#!/usr/bin/env python3
"""Writes the record tables of res/json: heroes and their growth, grade, level,
star and skill tables, skills and effect packages, monsters, dragon bosses and the
five goods tables. The committed JSON is the source of truth; this script is how
the sample game was laid out, and rerunning it rewrites those files.

    tools/gen-records.py [output-dir]   (default: res/json)
    tools/gen-records.py --guide-heroes [output-dir]
        writes only the tutorial heroes' rows into the tables already there,
        leaving every other row as it stands
"""
import json
import math
import os
import sys

ARGS = [a for a in sys.argv[1:] if a != "--guide-heroes"]
GUIDE_ONLY = "--guide-heroes" in sys.argv[1:]
OUT = ARGS[0] if ARGS else os.path.join(os.path.dirname(__file__), "..", "res", "json")

KINDS = ["sword", "spear", "fan", "bow"]
ELEMENTS = ["earth", "fire", "water", "wind", "light", "dark"]
# Element edge: earth beats water, water beats fire, fire beats wind, wind beats earth; light and dark each other.
BEATS = {"earth": "water", "water": "fire", "fire": "wind", "wind": "earth", "light": "dark", "dark": "light"}
GRADE_KEYS = ["white", "green", "green1", "blue", "blue1", "blue2", "purple", "purple1", "purple2", "purple3", "orange"]


def write(name, data):
    with open(os.path.join(OUT, name), "w", encoding="utf-8") as f:
        json.dump(data, f, ensure_ascii=False, indent=1)
        f.write("\n")


def r(x, nd=2):
    v = round(x, nd)
    return int(v) if v == int(v) else v


# ---------------------------------------------------------------- heroes
# id, name, weapon kind, element, camp, initial star, summon souls, info
HEROES = [
    (101, "云澜", "sword", "earth", "shu", 1, 30, "山门剑客，剑势沉稳如山。"),
    (102, "赤霄", "sword", "fire", "wei", 1, 30, "以烈火淬剑的游侠，出手迅猛。"),
    (103, "明昭", "sword", "light", "wu", 2, 50, "执掌天光的剑士，护佑同伴。"),
    (104, "沧溟", "spear", "water", "qun", 1, 30, "踏浪而来的枪客，枪出如潮。"),
    (105, "逐风", "spear", "wind", "shu", 1, 30, "来去如风的骑将，连击不断。"),
    (106, "夜枭", "spear", "dark", "wei", 2, 50, "夜色中的猎手，以伤换伤。"),
    (107, "炽羽", "fan", "fire", "wu", 1, 30, "以羽扇引火的谋士，烈焰缠身。"),
    (108, "汐月", "fan", "water", "qun", 1, 30, "月下抚琴的医者，泉水疗伤。"),
    (109, "曜灵", "fan", "light", "shu", 2, 80, "传说中的祈愿者，能令同伴重生。"),
    (110, "磐石", "bow", "earth", "wei", 1, 30, "山中猎户出身的神射手。"),
    (111, "青岚", "bow", "wind", "wu", 1, 30, "身法轻灵的弓手，箭如疾风。"),
    (112, "幽影", "bow", "dark", "qun", 2, 50, "行踪诡秘的刺客，越战越勇。"),
]
# Base stats at grade 1 by weapon kind: ap, dp, hp, growth per level at star 1 (ap, dp, hp),
# attack charge seconds, defence charge seconds.
KIND_BASE = {
    "sword": (72, 30, 720, (3.2, 1.4, 30), 1.6, 3.0),
    "spear": (66, 34, 780, (3.0, 1.6, 33), 1.7, 2.8),
    "fan": (60, 26, 680, (2.8, 1.2, 28), 1.5, 3.2),
    "bow": (78, 24, 640, (3.4, 1.1, 26), 1.4, 3.3),
}


# The first battle's two heroes: lent for the tutorial only. `isok` 2 lets the hero factory build them while
# the not-owned list (and so the summon list) takes `isok` 1 rows alone. Each borrows the skills of a playable
# hero of its weapon kind and is stronger than a new recruit, so that a new player wins that battle.
# id, name, weapon kind, element, camp, initial star, summon souls, info, skills of, strength
GUIDE_HEROES = [
    (1051, "岳铮", "sword", "earth", "shu", 1, 30, "护送新人的老剑客，剑下从不留情。", 101, 1.6),
    (1006, "苏芷", "fan", "water", "wu", 1, 30, "随行的医者，扇下清泉能疗伤。", 108, 1.6),
]


def hero_rows(hid, name, kind, element, camp, star, souls, info, isok=1, strength=1.0):
    """The rows of one hero: (AllHeros row, HeroProtos key and row, growth rows, grade rows)."""
    arm = "hero_%d" % hid
    hero = {
        "id": hid, "name": name, "info": info, "icon": "head_%d" % hid, "soul": 50000 + hid,
        "soul_num": souls, "bloc": camp, "nature": element, "type": kind, "skin": "generals_%d" % hid,
        "armature": arm, "star": star, "isok": isok,
        "chuzhan_pos_x": -20 + (hid % 5) * 8, "chuzhan_pos_y": 40 + (hid % 3) * 10,
        "xiangxi_pos_x": 0, "xiangxi_pos_y": 60 + (hid % 4) * 5,
    }
    effects = {}
    for key, what in (("effectsAttack", "attack"), ("effectsHurt", "hurt"), ("effectsDefense", "defense")):
        effects[key] = {e: {"effectArmatureFile": "res/armature/effect/%s_%s.json" % (what, e),
                            "effectArmatureName": "%s_%s" % (what, e)} for e in ELEMENTS}
    proto = {"armatureFile": arm, **effects}
    ap, dp, hp, growth, atk_cd, def_cd = KIND_BASE[kind]
    rare = (1.1 if souls >= 50 else 1.0) * strength
    growup, grades = [], []
    for s in range(1, 6):
        f = 1 + 0.25 * (s - 1)
        growup.append({"heroid": hid, "star": s, "k_ap": r(growth[0] * f * rare), "k_dp": r(growth[1] * f * rare),
                       "k_hp": r(growth[2] * f * rare)})
    for g in range(1, 12):
        f = (1 + 0.2 * (g - 1)) * rare
        row = {"heroid": hid, "grade": GRADE_KEYS[g - 1]}
        for slot in range(1, 7):
            row["equipment_%d" % slot] = equipment_needed(g, slot, kind)
        row.update({
            "ap": r(ap * f), "dp": r(dp * f), "hp": r(hp * f),
            "violence": 50 + 10 * (g - 1), "health_recover": 20 + 6 * (g - 1), "magic_recover": 10 + (g - 1),
            "luck": 5 + g, "attack_speed": r(atk_cd - 0.04 * (g - 1)), "defense_charge": r(def_cd - 0.08 * (g - 1)),
            "defense_sustain": r(1 + 0.05 * (g - 1)),
        })
        grades.append(row)
    return hero, (arm, proto), growup, grades


def hero_tables():
    heroes, protos, growup, grades = {}, {}, [], []
    for entry in [h + (1, 1.0) for h in HEROES] + [h[:8] + (2, h[9]) for h in GUIDE_HEROES]:
        hero, (arm, proto), g, gr = hero_rows(*entry)
        heroes[str(hero["id"])] = hero
        protos[arm] = proto
        growup += g
        grades += gr
    write("AllHeros.json", heroes)
    write("HeroProtos.json", protos)
    write("HeroGrowupTable.json", growup)
    write("HeroGradeTable.json", grades)
    write("HeroLevelUpTable.json", [{"level": n, "exp": int(round(60 * n ** 1.55, -1))} for n in range(1, 71)])
    write("HeroStarUpTable.json", [{"star": s, "soul_num": n, "gold": g}
                                   for s, n, g in ((1, 20, 5000), (2, 50, 20000), (3, 100, 60000), (4, 150, 150000),
                                                   (5, 200, 300000))])
    write("SkillLevelUpTable.json", [{"s_no": slot, "lv": lv, "gold": int((100 + 25 * lv) * (1, 1.2, 1.5, 2)[slot - 1])}
                                     for slot in range(1, 5) for lv in range(1, 71)])


# ---------------------------------------------------------------- goods
# Equipment tier of a hero grade (1..10; grade 11 needs nothing).
TIER_NAMES = ["粗铁", "青铜", "精铜", "寒铁", "精钢", "玄钢", "紫金", "赤金", "龙纹", "神铸"]
SLOT_NAMES = {2: "头盔", 3: "铠甲", 4: "战靴", 5: "戒指", 6: "项链"}
WEAPON_NAMES = {"sword": "剑", "spear": "枪", "fan": "扇", "bow": "弓"}
LEVEL_LIMIT = [1, 5, 10, 15, 20, 28, 36, 45, 55, 65]


def goods_grade(g):
    return "white" if g == 1 else "green" if g <= 3 else "blue" if g <= 6 else "purple"


def piece_id(g, slot, kind):
    # 2GGSK: grade, slot, weapon kind (0 for the shared slots 2..6).
    return 20000 + g * 100 + slot * 10 + (KINDS.index(kind) + 1 if slot == 1 else 0)


def equipment_needed(g, slot, kind):
    if g == 11:
        return 0
    if g == 1 and slot >= 5:
        return 0
    if g == 2 and slot == 6:
        return 0
    return piece_id(g, slot, kind)


def bonuses(g, slot):
    b = {k: 0 for k in ("ap", "dp", "hp", "violence", "health_recover", "magic_recover", "attack_speed",
                        "defense_sustain", "luck")}
    if slot == 1:
        b["ap"] = r(8 * g ** 1.3)
    elif slot == 2:
        b["hp"], b["dp"] = 50 * g, 2 * g
    elif slot == 3:
        b["dp"] = r(5 * g ** 1.2)
    elif slot == 4:
        b["hp"], b["defense_sustain"] = 30 * g, r(0.02 * g)
    elif slot == 5:
        b["violence"], b["luck"] = 5 * g, g
    else:
        b["hp"], b["health_recover"], b["magic_recover"] = 40 * g, 3 * g, g
    return b


def soul_row(hid, name, n):
    sid = 50000 + hid
    return {"id": sid, "name": name + "魂石", "info": "集齐%d个可召唤%s。" % (n, name), "res": "soul_%d" % hid,
            "grade": "purple" if n >= 50 else "blue", "sell_price": 100,
            "guide": "在精英关卡和神龙挑战中获得。" if n >= 50 else None}


def goods_tables():
    equipment, scrolls, fragments, souls, supplies = {}, {}, {}, {}, {}
    pieces = []
    for g in range(1, 11):
        for slot in range(1, 7):
            for kind in (KINDS if slot == 1 else [None]):
                pieces.append((g, slot, kind))
    for g, slot, kind in pieces:
        pid = piece_id(g, slot, kind or "sword")
        base = TIER_NAMES[g - 1] + (WEAPON_NAMES[kind] if slot == 1 else SLOT_NAMES[slot])
        row = {"id": pid, "name": base, "info": "%s，%d级可穿戴。" % (base, LEVEL_LIMIT[g - 1]), "res": "equip_%d" % pid,
               "grade": goods_grade(g), "sell_price": 20 * g * g, "level_limit": LEVEL_LIMIT[g - 1]}
        row.update(bonuses(g, slot))
        mats = {"material_%d" % i: None for i in range(1, 5)}
        mats.update({"num_%d" % i: None for i in range(1, 5)})
        if g == 1:
            # Grade-1 pieces drop from battles.
            row.update({"compound_priority": 0, "scroll": None, "s_num": None, "fragment": None, "f_num": None,
                        "compound_price": None})
        else:
            sid, fid = 10000 + pid, 20000 + pid
            row.update({"compound_priority": 1, "scroll": sid, "s_num": 1, "compound_price": 150 * g * g})
            # From grade 5 on the piece also takes fragments directly.
            row.update({"fragment": fid if g >= 5 else None, "f_num": 2 if g >= 5 else None})
            # Every made piece takes the piece of the grade below: recipes nest.
            mats["material_1"] = piece_id(g - 1, slot, kind or "sword")
            mats["num_1"] = 1
            if slot == 3 and g >= 3:
                # Armour also takes a helmet of the grade below, so a recipe can hold two made goods.
                mats["material_3"] = piece_id(g - 1, 2, "sword")
                mats["num_3"] = 1
            scroll_drops = g == 4  # grade-4 scrolls only drop; the others are made of fragments
            scrolls[str(sid)] = {"id": sid, "name": base + "图纸", "info": "打造%s所需的图纸。" % base,
                                 "res": "scroll_%d" % pid, "grade": goods_grade(g), "sell_price": 10 * g * g,
                                 "fragment": None if scroll_drops else fid, "f_num": None if scroll_drops else 3 + g // 3,
                                 "compound_price": None if scroll_drops else 50 * g * g}
            if not scroll_drops or g >= 5:
                fragments[str(fid)] = {"id": fid, "name": base + "碎片", "info": "集齐可合成%s图纸。" % base,
                                       "res": "fragment_%d" % pid, "grade": goods_grade(g), "sell_price": 2 * g * g}
        row.update(mats)
        equipment[str(pid)] = row
    for (hid, name, kind, element, camp, star, n, info) in HEROES + [h[:8] for h in GUIDE_HEROES]:
        souls[str(50000 + hid)] = soul_row(hid, name, n)
    for sid, name, grade, kind, value, price in (
            (60001, "小经验丹", "white", "exp", 100, 10), (60002, "中经验丹", "green", "exp", 500, 50),
            (60003, "大经验丹", "blue", "exp", 2000, 200), (60004, "特级经验丹", "purple", "exp", 8000, 800),
            (60005, "金币袋", "green", "gold", 1000, 100), (60006, "大金币袋", "orange", "gold", 20000, 1000),
            (60007, "精炼经验丹", "green", "exp", 300, 30), (60008, "秘制经验丹", "blue", "exp", 1000, 100)):
        supplies[str(sid)] = {"id": sid, "name": name, "info": "使用后获得%d%s。" % (value, "经验" if kind == "exp" else "金币"),
                              "res": "supply_%d" % sid, "grade": grade, "sell_price": price, "type": kind, "value": value}
    # The sweep voucher: a supply of the revive voucher's kind, spent by the battle list's sweeps.
    supplies["9007"] = {"id": 9007, "name": "扫荡券", "info": "扫荡已三星通关的关卡时消耗。", "res": "supply_9007",
                        "grade": "green", "sell_price": 1, "type": "revive", "value": 0}
    # The revive voucher: the battle's revive offer spends it before ingots.
    supplies["9006"] = {"id": 9006, "name": "复活券", "info": "战斗中全体阵亡时可用于原地复活。", "res": "supply_9006",
                        "grade": "purple", "sell_price": 0, "type": "revive", "value": 1}
    write("AllEquipments.json", equipment)
    write("AllScrolls.json", scrolls)
    write("AllFragments.json", fragments)
    write("AllSouls.json", souls)
    write("AllSupplys.json", supplies)


# ---------------------------------------------------------------- skills
E = {  # effect types by name
    "ENEMY_DP_MULTIPLE_REDUCE": 1, "ENEMY_DP_POINT_REDUCE": 2, "GENERALS_DP_MULTIPLE_ADD": 3, "GENERALS_DP_POINT_ADD": 4,
    "GENERALS_DP_BASE_MULTIPLE_ADD": 5, "GENERALS_DP_BASE_POINT_ADD": 6, "ENEMY_AP_MULTIPLE_REDUCE": 7,
    "ENEMY_AP_POINT_REDUCE": 8, "GENERALS_AP_MULTIPLE_ADD": 9, "GENERALS_AP_POINT_ADD": 10,
    "GENERALS_AP_BASE_MULTIPLE_ADD": 11, "GENERALS_AP_BASE_POINT_ADD": 12,
}
ONCE, CONTINUE, ROUND, FOREVER = 1, 2, 3, 4
# Selectors
ENEMY, CUR, ALL, T_SWORD, T_SPEAR, T_FAN, T_BOW, CUR_OTHER = 1, 2, 3, 4, 5, 6, 7, 20
G_ATTR = {e: 8 + i for i, e in enumerate(ELEMENTS)}
E_ATTR = {e: 14 + i for i, e in enumerate(ELEMENTS)}
# Events
EV = dict(ATTACK=1, ATTACK_WEAK=2, ATTACK_HEAVY=3, RIPOSTE=4, ENEMY_HURT=5, CRIT=6, DEF_SUCCEED=7, TREAT=8, HIT=9,
          HURT=10, ENEMY_DIE=11, PARRY_DEFENSE=12, GENERALS_CHANGE=13, PLAYER_DIE=14, BUFF=15, INITIATIVE_SKILL=16,
          ATTACK_COMBO=17, RESURRECTION=18, ATTACK_HEAVY_ENEMY_HURT=19, ATTACK_2=20)
# Conditions
C = dict(RANDOM=1, BUF=2, HURT_VALUE=3, PLAYER_HP_LESS_VALUE=4, PLAYER_HP_LESS_PERCENT=5, PLAYER_HP_MORE_PERCENT=6,
         ENEMY_HURT=7, UNCONDITIONAL=8, CONTINUE=9, DISCONTINUOUS=10, GENERALS_ATTRIBUTE=11, ENEMY_ATTRIBUTE=12,
         GENERALS_TYPE=13, PLAYER_HP_LOSS_PERCENT=14)

_next_effect = [10001]


def pkg(effect, sel, event, cond="UNCONDITIONAL", parm=0, cont=ONCE, time=0, interval=0, v1=0.0, s1=0.0, v2=0.0,
        s2=0.0, show1=0, show2=0, name="", tips="", icon=None, need_battle=1, show_name=0, mutex=None, prio=0,
        overlay=None, overlay_max=0, available=0, per_round=0, count1=0, event2=0, count2=0, base_effect=0, seq=0,
        once_effect=None, continue_effect=None, once_align=None, eid=None):
    # Packages added later carry their own ids, so that the ones before keep theirs.
    if eid is None:
        eid = _next_effect[0]
        _next_effect[0] += 1
    lasting = cont != ONCE
    enemy_side = sel == ENEMY or 14 <= sel <= 19
    return {
        "effect_id": eid, "need_battle": need_battle, "trigger_type": sel, "trigger_event_type1": EV[event],
        "trigger_event_type_count1": count1, "trigger_event_type2": event2, "trigger_event_type_count2": count2,
        "condition_type1": C[cond], "condition_type_parm1": parm, "condition_type2": None,
        "condition_type_parm2": None, "available_count": available, "buff_cancel_type": per_round,
        "effect_type": effect, "effect_value1": v1, "effect_value2": v2, "effect_step_value1": s1,
        "effect_step_value2": s2, "effect_show_value1": show1, "effect_show_value2": show2, "continue_type": cont,
        "continue_time": time, "buff_interval_time": interval, "buff_type": mutex, "buff_priority": prio,
        "overlay_type": overlay, "overlay_max": overlay_max, "buff_name": name if lasting else None,
        "buff_tips": tips if lasting else None,
        "buff_icon": (icon or "buff_%d" % effect) if lasting else None,
        "buff_pos_type": (1 if enemy_side else 2) if lasting else 0, "show_name": show_name,
        "sequence_handle_type": seq, "is_play_base_effect": base_effect,
        "buff_once_effect": once_effect, "buff_once_align": once_align or (3 if enemy_side else 1),
        "buff_once_sound_name": "hit" if once_effect else None,
        "buff_continue_effect": continue_effect if lasting else None, "buff_continue_align": 3 if enemy_side else 1,
        "equation_type": 22 if effect in (56, 57, 63, 64, 65) else None, "buff_once_armature": None,
        "buff_continue_armature": None, "buff_continue_sound_name": None,
    }


def active(*p):
    for x in p:
        x["show_name"] = 1
    return list(p)


# Per hero: four skills (name, long description, short description with placeholders, packages).
# Slot 1 is the active skill. A None in a package list leaves that effect column empty.
def skills_of_heroes():
    S = {}
    S[101] = [
        ("裂地斩", "聚力劈向大地，", "对敌人造成A1点伤害，并使其眩晕B1秒。",
         active(pkg(56, ENEMY, "INITIATIVE_SKILL", v1=200, s1=20, once_effect="eft_crack"),
                pkg(49, ENEMY, "INITIATIVE_SKILL", cont=CONTINUE, time="A", v1=1.5, s1=0.02, name="眩晕",
                    tips="无法行动A秒", continue_effect="eft_dizzy", seq=1))),
        ("磐岩之躯", None, "土属性武将的基础防御提高A1点。",
         [pkg(6, G_ATTR["earth"], "BUFF", cont=FOREVER, v1=10, s1=1, name="磐岩", tips="基础防御+A")]),
        ("剑心", "剑客以守为攻，", "剑类武将的基础防御提高至A1倍。",
         [pkg(5, T_SWORD, "BUFF", cont=FOREVER, v1=1.05, s1=0.002, name="剑心", tips="基础防御×A", mutex=2, prio=1)]),
        ("地脉共鸣", None, "土属性武将对敌人的伤害系数提高A1，剑类武将提高B1。",
         [pkg(13, ENEMY, "BUFF", cond="GENERALS_ATTRIBUTE", parm=1, cont=FOREVER, v1=0.1, s1=0.005, name="地脉",
              tips="土属性伤害系数+A"),
          pkg(19, ENEMY, "BUFF", cond="GENERALS_TYPE", parm=1, cont=FOREVER, v1=0.1, s1=0.005, name="剑痕",
              tips="剑类伤害系数+A")]),
    ]
    S[102] = [
        ("焚天剑", "剑身燃起烈焰，", "对敌人造成B1点伤害，并灼烧敌人，每2秒造成A1点火焰伤害。",
         active(pkg(29, ENEMY, "INITIATIVE_SKILL", cont=CONTINUE, time=6, interval=2, v1=60, s1=6, name="灼烧",
                    tips="每2秒受到A点火焰伤害", continue_effect="eft_burn"),
                pkg(56, ENEMY, "INITIATIVE_SKILL", v1=150, s1=15, once_effect="eft_fire_slash"))),
        ("炽炎之心", None, "连击时火属性武将的暴击率提高A1‰，直到当前敌人倒下；招架时回敬敌人A2点伤害。",
         [pkg(47, G_ATTR["fire"], "ATTACK_COMBO", cont=ROUND, v1=50, s1=2, name="炽炎", tips="暴击率+A‰"),
          pkg(56, ENEMY, "PARRY_DEFENSE", v1=40, s1=4, eid=10078)]),
        ("烈焰追击", None, "火属性武将对敌人的伤害系数提高A1；招架后2秒内敌人的攻击反伤自身。",
         [pkg(14, ENEMY, "BUFF", cond="GENERALS_ATTRIBUTE", parm=2, cont=FOREVER, v1=0.1, s1=0.005, name="烈焰",
              tips="火属性伤害系数+A"),
          pkg(51, CUR, "PARRY_DEFENSE", cont=CONTINUE, time=2, name="反噬", tips="敌人的攻击反伤自身", eid=10079)]),
        ("剑势", "剑意凌厉，", "轻击有A1%几率化为重击；暴击时追加B1倍伤害。",
         [pkg(35, CUR, "ATTACK_WEAK", cond="RANDOM", parm=0.15, show1=1, v1=0.15),
          pkg(57, ENEMY, "CRIT", v1=1.5, s1=0.02, base_effect=1)]),
    ]
    S[103] = [
        ("天光审判", "召唤天光降下审判，", "造成A1倍伤害（每层连击额外A2倍），并在6秒内每B2秒为全队恢复B1%生命。",
         active(pkg(63, ENEMY, "INITIATIVE_SKILL", v1=1.5, s1=0.03, v2=0.05, once_effect="eft_judgement"),
                pkg(31, ALL, "INITIATIVE_SKILL", cont=CONTINUE, time=6, interval="B", v1=0.03, s1=0.001, v2=2,
                    show1=1, need_battle=0, name="天光", tips="每B秒恢复A%生命"))),
        ("圣光庇护", None, "光属性武将的生命上限提高至A1倍；连击时有5%几率遭圣光反噬，受到A2点伤害。",
         [pkg(33, G_ATTR["light"], "BUFF", cont=FOREVER, v1=1.1, s1=0.002, name="庇护", tips="生命上限×A"),
          pkg(56, CUR, "ATTACK_COMBO", cond="RANDOM", parm=0.05, v1=30, eid=10080)]),
        ("辉耀", None, "光属性武将对敌人的伤害系数提高A1；击杀敌人后5秒内每秒恢复A2点生命。",
         [pkg(17, ENEMY, "BUFF", cond="GENERALS_ATTRIBUTE", parm=5, cont=FOREVER, v1=0.1, s1=0.005, name="辉耀",
              tips="光属性伤害系数+A"),
          pkg(30, CUR, "ENEMY_DIE", cont=CONTINUE, time=5, interval=1, v1=15, s1=1, name="回春",
              tips="每秒恢复A点生命", eid=10081)]),
        ("破邪", None, "攻击光属性敌人时对其施加破绽A1，攻击暗属性敌人时施加B1；全队防御提高A3点。",
         [pkg(27, E_ATTR["light"], "ATTACK", cond="ENEMY_ATTRIBUTE", parm=5, cont=CONTINUE, time=5, v1=1.1,
              name="破绽", tips="受到的伤害×A"),
          pkg(28, E_ATTR["dark"], "ATTACK", cond="ENEMY_ATTRIBUTE", parm=6, cont=CONTINUE, time=5, v1=1.2,
              name="破暗", tips="受到的伤害×A"),
          pkg(4, ALL, "BUFF", cont=FOREVER, v1=6, need_battle=0, mutex=5, prio=1, name="光盾", tips="防御+A",
              eid=10087)]),
    ]
    S[104] = [
        ("怒涛枪", "枪出如怒涛，", "造成A1倍伤害，并使敌人攻击降低至1/B1，持续6秒。",
         active(pkg(57, ENEMY, "INITIATIVE_SKILL", v1=2.0, s1=0.05, once_effect="eft_wave"),
                pkg(7, ENEMY, "INITIATIVE_SKILL", cont=CONTINUE, time=6, v1=1.15, s1=0.003, name="退潮",
                    tips="攻击÷A"))),
        ("潮汐", None, "水属性武将击杀敌人时恢复的生命提高A1%。",
         [pkg(48, G_ATTR["water"], "BUFF", cont=FOREVER, v1=0.2, s1=0.005, show1=1, name="潮汐",
              tips="击杀回复+A%"),
          pkg(57, ENEMY, "ATTACK_HEAVY_ENEMY_HURT", cond="RANDOM", parm=0.2, v1=1.3, s1=0.01,
              once_effect="eft_judgement", once_align=2, eid=10082)]),
        ("枪术", None, "枪类武将的基础攻击提高至A1倍；暴击后4秒内攻击提高A2点。",
         [pkg(11, T_SPEAR, "BUFF", cont=FOREVER, v1=1.05, s1=0.002, name="枪术", tips="基础攻击×A"),
          pkg(10, CUR, "CRIT", cont=CONTINUE, time=4, v1=25, s1=1, name="锋芒", tips="攻击+A", eid=10083)]),
        ("水镜", None, "水属性武将伤害系数提高A1，枪类武将提高B1；水属性敌人受到的伤害提高至C1倍。",
         [pkg(15, ENEMY, "BUFF", cond="GENERALS_ATTRIBUTE", parm=3, cont=FOREVER, v1=0.1, s1=0.005, name="水镜",
              tips="水属性伤害系数+A"),
          pkg(20, ENEMY, "BUFF", cond="GENERALS_TYPE", parm=2, cont=FOREVER, v1=0.1, s1=0.005, name="枪痕",
              tips="枪类伤害系数+A"),
          pkg(25, E_ATTR["water"], "ATTACK_2", cond="ENEMY_ATTRIBUTE", parm=3, cont=CONTINUE, time=4, v1=1.1,
              name="涡流", tips="受到的伤害×A")]),
    ]
    S[105] = [
        ("疾风突刺", "化作疾风连续突刺，", "对敌人造成A2点伤害。",
         active(pkg(65, ENEMY, "INITIATIVE_SKILL", v2=300, s2=30, once_effect="eft_wind_pierce"))),
        ("风行", None, "风属性武将的攻击蓄力速度提高A1%；主动技能所需能量减少A2点。",
         [pkg(45, G_ATTR["wind"], "BUFF", cont=FOREVER, v1=0.1, s1=0.002, show1=1, name="风行",
              tips="蓄力速度+A%"),
          pkg(46, CUR, "BUFF", cont=FOREVER, v1=20, s1=1, name="凝神", tips="技能所需能量-A", eid=10084)]),
        ("连环枪", "轻击两次后接重击，", "攻击提高至A1倍，持续4秒；受到攻击时有20%几率使伤害减少A2%。",
         [pkg(9, CUR, "ATTACK", cond="CONTINUE", count1=2, event2=EV["ATTACK_HEAVY"], count2=1, cont=CONTINUE,
              time=4, v1=1.2, s1=0.005, name="连环", tips="攻击×A", mutex=1, prio=2),
          pkg(53, CUR, "HIT", cond="RANDOM", parm=0.2, v1=0.3, show1=1, eid=10085)]),
        ("御风", None, "风属性武将伤害系数提高A1；攻击风属性敌人时使其受到的伤害提高至B1倍；全队防御提高A3点。",
         [pkg(16, ENEMY, "BUFF", cond="GENERALS_ATTRIBUTE", parm=4, cont=FOREVER, v1=0.1, s1=0.005, name="御风",
              tips="风属性伤害系数+A"),
          pkg(26, E_ATTR["wind"], "ATTACK", cond="ENEMY_ATTRIBUTE", parm=4, cont=CONTINUE, time=4, v1=1.1,
              name="乱流", tips="受到的伤害×A"),
          pkg(4, ALL, "BUFF", cont=FOREVER, v1=6, need_battle=0, mutex=5, prio=2, name="风盾", tips="防御+A",
              eid=10086)]),
    ]
    S[106] = [
        ("夜袭", "以自身鲜血为代价，", "消耗A1点生命造成A2倍伤害，并使敌人每秒损失B1%最大生命，持续5秒。",
         active(pkg(64, ENEMY, "INITIATIVE_SKILL", v1=80, s1=2, v2=2.5, s2=0.05, once_effect="eft_night"),
                pkg(59, ENEMY, "INITIATIVE_SKILL", cont=CONTINUE, time=5, interval=1, v1=0.01, s1=0.0002, show1=1,
                    name="侵蚀", tips="每秒损失A%最大生命", continue_effect="eft_poison"))),
        ("暗影", None, "暗属性武将受到的伤害减少A1点；上场后3秒内轻击化为重击。",
         [pkg(54, G_ATTR["dark"], "BUFF", cont=FOREVER, v1=8, s1=0.5, name="暗影", tips="受到伤害-A"),
          pkg(35, CUR, "GENERALS_CHANGE", cont=CONTINUE, time=3, name="蓄势", tips="轻击化为重击", eid=10088)]),
        ("噬魂", None, "生命低于一半时，5秒内造成伤害的A1%转化为生命；造成伤害时有15%几率将A2%伤害转化为生命，一击不低于A3点时下次攻击提高A3点。",
         [pkg(62, CUR, "ENEMY_HURT", cond="PLAYER_HP_LESS_PERCENT", parm=0.5, cont=CONTINUE, time=5, v1=0.1,
              s1=0.002, show1=1, name="噬魂", tips="伤害的A%转化为生命"),
          pkg(62, CUR, "ENEMY_HURT", cond="RANDOM", parm=0.15, v1=0.1, show1=1, base_effect=1, seq=0, eid=10089),
          pkg(10, CUR, "ENEMY_HURT", cond="ENEMY_HURT", parm="A", v1=60, s1=2, base_effect=1, seq=1, eid=10090)]),
        ("幽冥", None, "暗属性武将伤害系数提高A1；受到攻击时有10%几率使敌人反伤自身。",
         [pkg(18, ENEMY, "BUFF", cond="GENERALS_ATTRIBUTE", parm=6, cont=FOREVER, v1=0.1, s1=0.005, name="幽冥",
              tips="暗属性伤害系数+A"),
          pkg(51, ENEMY, "HIT", cond="RANDOM", parm=0.1)]),
    ]
    S[107] = [
        ("烈焰扇", "挥扇卷起烈焰，", "造成A1点伤害；火属性敌人5秒内受到的伤害提高至B1倍。",
         active(pkg(56, ENEMY, "INITIATIVE_SKILL", v1=250, s1=25, once_effect="eft_fan_fire"),
                pkg(24, E_ATTR["fire"], "INITIATIVE_SKILL", cond="ENEMY_ATTRIBUTE", parm=2, cont=CONTINUE, time=5,
                    v1=1.2, name="焚身", tips="受到的伤害×A"))),
        ("扇舞", None, "扇类武将的基础攻击提高A1点。",
         [pkg(12, T_FAN, "BUFF", cont=FOREVER, v1=12, s1=1, name="扇舞", tips="基础攻击+A")]),
        ("引燃", "轻击五次后，", "点燃敌人，每秒造成A1点伤害，最多叠加3层。",
         [pkg(58, ENEMY, "ATTACK_WEAK", cond="DISCONTINUOUS", count1=5, cont=CONTINUE, time=6, interval=1, v1=15,
              s1=1.5, overlay=2, overlay_max=3, name="引燃", tips="每秒受到A点伤害",
              continue_effect="eft_burn")]),
        ("焚心", None, "重击中毒的敌人时每2秒削减其A1%生命；扇类武将伤害系数提高B1。",
         [pkg(60, ENEMY, "ATTACK_HEAVY_ENEMY_HURT", cond="BUF", cont=CONTINUE, time=6, interval=2, v1=0.02,
              s1=0.0005, show1=1, name="焚心", tips="每2秒损失A%生命"),
          pkg(21, ENEMY, "BUFF", cond="GENERALS_TYPE", parm=3, cont=FOREVER, v1=0.1, s1=0.005, name="扇痕",
              tips="扇类伤害系数+A")]),
    ]
    S[108] = [
        ("月华", "引月华之力，", "为全队恢复A1点生命，其他武将获得B1点技能能量。",
         active(pkg(30, ALL, "INITIATIVE_SKILL", v1=200, s1=20, need_battle=0, once_effect="eft_heal"),
                pkg(46, CUR_OTHER, "INITIATIVE_SKILL", v1=20, s1=0.5, need_battle=0))),
        ("清泉", None, "受到治疗时清除中毒；击败敌人时全队恢复B1点生命。",
         [pkg(39, ALL, "TREAT", need_battle=0), pkg(30, ALL, "ENEMY_DIE", v1=50, s1=5, need_battle=0)]),
        ("水幕", None, "累计受到300点伤害后，获得可吸收A1点伤害的护盾，持续8秒。",
         [pkg(55, CUR, "HURT", cond="HURT_VALUE", parm=300, cont=CONTINUE, time=8, v1=150, s1=10, name="水幕",
              tips="吸收A点伤害", continue_effect="eft_shield")]),
        ("逆流", None, "格挡时火属性敌人攻击降低A1点；防御成功时有25%几率转为招架。",
         [pkg(8, E_ATTR["fire"], "PARRY_DEFENSE", cont=ROUND, v1=8, s1=0.5, name="逆流", tips="攻击-A"),
          pkg(37, CUR, "DEF_SUCCEED", cond="RANDOM", parm=0.25)]),
    ]
    S[109] = [
        ("耀日", "化身耀日，", "5秒内受击不会硬直，并造成B1倍伤害。",
         active(pkg(44, CUR, "INITIATIVE_SKILL", cont=CONTINUE, time=5, name="霸体", tips="受击不硬直"),
                pkg(57, ENEMY, "INITIATIVE_SKILL", v1=1.8, s1=0.04, once_effect="eft_sun"))),
        ("光环", None, "全队生命上限提高A1点。",
         [None, pkg(32, ALL, "BUFF", cont=FOREVER, v1=100, s1=10, need_battle=0, name="光环", tips="生命上限+A")]),
        ("祈愿", "虔诚祈愿，", "武将阵亡时令全队复活（每场一次），复活后清除负面状态。",
         [pkg(52, ALL, "PLAYER_DIE", available=1, need_battle=0),
          pkg(40, ALL, "RESURRECTION", need_battle=0)]),
        ("护佑", None, "生命低于200时无敌2秒（每场一次）；全队防御提高B1点。",
         [pkg(41, CUR, "HURT", cond="PLAYER_HP_LESS_VALUE", parm=200, cont=CONTINUE, time=2, available=1,
              name="无敌", tips="免疫伤害", continue_effect="eft_invincible"),
          pkg(4, ALL, "BUFF", cont=FOREVER, v1=5, s1=0.5, need_battle=0, name="护佑", tips="防御+A")]),
    ]
    S[110] = [
        ("穿云箭", "一箭穿云，", "造成A1点伤害并使敌人眩晕B1秒。",
         active(pkg(56, ENEMY, "INITIATIVE_SKILL", v1=220, s1=22, once_effect="eft_arrow"),
                pkg(49, ENEMY, "INITIATIVE_SKILL", cont=CONTINUE, time="A", v1=2, s1=0.05, name="眩晕",
                    tips="无法行动A秒", continue_effect="eft_dizzy"))),
        ("鹰眼", None, "弓类武将的防御蓄力速度提高A1%；连续轻击4次后攻击提高至A2倍，持续4秒。",
         [pkg(34, T_BOW, "BUFF", cont=FOREVER, v1=0.15, s1=0.002, show1=1, name="鹰眼", tips="防御蓄力+A%"),
          pkg(9, CUR, "ATTACK_WEAK", cond="CONTINUE", count1=4, cont=CONTINUE, time=4, v1=1.1, s1=0.002, name="连射",
              tips="攻击×A", eid=10091)]),
        ("百步穿杨", None, "弓类武将伤害系数提高A1；攻击土属性敌人时使其受到的伤害提高至B1倍。",
         [pkg(22, ENEMY, "BUFF", cond="GENERALS_TYPE", parm=4, cont=FOREVER, v1=0.1, s1=0.005, name="弓痕",
              tips="弓类伤害系数+A"),
          pkg(23, E_ATTR["earth"], "ATTACK", cond="ENEMY_ATTRIBUTE", parm=1, cont=CONTINUE, time=4, v1=1.1,
              name="裂岩", tips="受到的伤害×A")]),
        ("碎甲", None, "伤害超过50时敌人防御降低A1点；重击有30%几率使敌人防御降低至1/B1。",
         [pkg(2, ENEMY, "ENEMY_HURT", cond="ENEMY_HURT", parm=50, cont=ROUND, v1=10, s1=1, per_round=3,
              name="碎甲", tips="防御-A"),
          pkg(1, ENEMY, "ATTACK_HEAVY", cond="RANDOM", parm=0.3, cont=CONTINUE, time=5, v1=1.2, s1=0.003,
              overlay=1, name="破甲", tips="防御÷A")]),
    ]
    S[111] = [
        ("岚影箭雨", "箭雨倾泻而下，", "造成A2点伤害，3秒内招架一切攻击。",
         active(pkg(65, ENEMY, "INITIATIVE_SKILL", v2=260, s2=26, once_effect=None),
                pkg(38, CUR, "INITIATIVE_SKILL", cont=CONTINUE, time=3, name="箭幕", tips="自动招架"))),
        ("灵巧", None, "受到攻击时有A1%几率闪避。",
         [pkg(42, CUR, "HIT", cond="RANDOM", parm=0.1, v1=0.1, show1=1)]),
        ("追风", None, "连击伤害提高A1%；连击时有极小几率直接击杀敌人（每场一次）。",
         [pkg(61, CUR, "ATTACK_COMBO", v1=0.2, s1=0.004, show1=1),
          pkg(50, ENEMY, "ATTACK_COMBO", cond="RANDOM", parm="B", v2=0.01, s2=0.0005, available=1)]),
        ("回旋", None, "防御成功后下一击攻击提高A1点；生命低于一半时防御提高至B1倍。",
         [pkg(10, CUR, "DEF_SUCCEED", v1=30, s1=2),
          pkg(3, CUR, "HURT", cond="PLAYER_HP_LESS_PERCENT", parm=0.5, cont=CONTINUE, time=5, v1=1.2, s1=0.003,
              name="回旋", tips="防御×A", mutex=2, prio=2)]),
    ]
    S[112] = [
        ("影袭", "自暗影中突袭，", "造成A1点伤害，全队5秒内受到的伤害降低B1%。",
         active(pkg(56, ENEMY, "INITIATIVE_SKILL", v1=200, s1=20, once_effect="eft_shadow"),
                pkg(53, ALL, "INITIATIVE_SKILL", cont=CONTINUE, time=5, v1=0.2, s1=0.003, show1=1, need_battle=0,
                    name="影遁", tips="受到伤害-A%"))),
        ("嗜血", None, "损失的生命越多攻击越高，最多提高A1%。",
         [pkg(66, CUR, "BUFF", cond="PLAYER_HP_LOSS_PERCENT", cont=FOREVER, v1=0.5, s1=0.01, show1=1,
              name="嗜血", tips="攻击最多+A%", mutex=1, prio=1)]),
        ("猎杀", None, "击败敌人时其他武将获得A1点能量；生命高于80%时招架反击使攻击提高至B1倍。",
         [pkg(46, CUR_OTHER, "ENEMY_DIE", v1=10, s1=0.2, need_battle=0),
          pkg(9, CUR, "RIPOSTE", cond="PLAYER_HP_MORE_PERCENT", parm=0.8, cont=CONTINUE, time=5, v1=1.15, s1=0.003,
              name="猎杀", tips="攻击×A", mutex=1, prio=3)]),
        ("暗影步", None, "换上场时3秒内自动招架；全队复活时恢复B1%生命。",
         [pkg(38, CUR, "GENERALS_CHANGE", cont=CONTINUE, time=3, name="暗影步", tips="自动招架"),
          pkg(31, ALL, "RESURRECTION", v1=0.2, show1=1, need_battle=0)]),
    ]
    return S


# Passive skills that show an animation of their own for the packages that ask for it.
PASSIVE_ANIMATIONS = {1063: {"generals_effect": "skill_1063", "effect_event_frame": "hit", "sound_frame": "sound",
                             "sound_name": "skill_1063"}}


def skill_tables():
    base, effects = [], []
    S = skills_of_heroes()
    for (hid, name, kind, element, camp, star, souls, info) in HEROES:
        for slot, (sname, desc1, desc2, packages) in enumerate(S[hid], start=1):
            sid = hid * 10 + slot
            row = {"skill_id": sid, "generals_id": hid, "skill_name": sname, "icon": "skill_%d" % sid,
                   "desc1": desc1, "desc2": desc2, "energy": 100 if slot == 1 else 0,
                   "skill_type": 1 if slot == 1 else 2, "effect_align": 2 if slot == 1 else 1,
                   "armature_play_sequence": (hid % 3) + 1 if slot == 1 else None,
                   "generals_armature": "skill_%s" % kind if slot == 1 else "",
                   "generals_effect": "skill_%d" % sid if slot == 1 else None,
                   "effect_event_frame": "hit" if slot == 1 else None,
                   "sound_frame": "sound" if slot == 1 else "", "sound_name": "skill_%d" % sid if slot == 1 else None}
            row.update(PASSIVE_ANIMATIONS.get(sid, {}))
            for i in range(3):
                p = packages[i] if i < len(packages) else None
                row["effect_id%d" % (i + 1)] = p["effect_id"] if p else None
                if p:
                    effects.append(p)
            base.append(row)
    base += guide_skill_rows(base)
    write("HeroSkillBaseInfo.json", base)
    write("HeroSkillEffectInfo.json", effects)
    # Every value the enumerations define is used somewhere.
    effect_types = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12} | set(range(13, 36)) | set(range(37, 43)) | set(range(44, 67))
    assert {e["effect_type"] for e in effects} == effect_types, effect_types - {e["effect_type"] for e in effects}
    assert {e["trigger_type"] for e in effects} == set(range(1, 21))
    assert {e["trigger_event_type1"] for e in effects} == set(range(1, 21))
    assert {e["condition_type1"] for e in effects} == set(range(1, 15))


def guide_skill_rows(base):
    """The tutorial heroes' skills: their model hero's rows under the tutorial hero's id. The effect packages,
    icons and animations are shared, so the effect table gains no row."""
    rows = []
    for h in GUIDE_HEROES:
        hid, model = h[0], h[8]
        for row in base:
            if row["generals_id"] == model:
                rows.append(dict(row, skill_id=hid * 10 + row["skill_id"] % 10, generals_id=hid))
    return rows


def guide_heroes_only():
    """Replaces the tutorial heroes' rows in the tables already written, and touches no other row."""
    ids = {h[0] for h in GUIDE_HEROES}

    def load(name):
        with open(os.path.join(OUT, name), encoding="utf-8") as f:
            return json.load(f)

    heroes, protos = load("AllHeros.json"), load("HeroProtos.json")
    growup = [x for x in load("HeroGrowupTable.json") if x["heroid"] not in ids]
    grades = [x for x in load("HeroGradeTable.json") if x["heroid"] not in ids]
    for h in GUIDE_HEROES:
        hero, (arm, proto), g, gr = hero_rows(*h[:8], isok=2, strength=h[9])
        heroes[str(h[0])] = hero
        protos[arm] = proto
        growup += g
        grades += gr
    souls = load("AllSouls.json")
    for h in GUIDE_HEROES:
        souls[str(50000 + h[0])] = soul_row(h[0], h[1], h[6])
    base = [x for x in load("HeroSkillBaseInfo.json") if x["generals_id"] not in ids]
    base += guide_skill_rows(base)
    write("AllHeros.json", heroes)
    write("HeroProtos.json", protos)
    write("HeroGrowupTable.json", growup)
    write("HeroGradeTable.json", grades)
    write("AllSouls.json", souls)
    write("HeroSkillBaseInfo.json", base)


# ---------------------------------------------------------------- monsters
CREATURES = ["鼠妖", "狼妖", "蛛妖", "蝠妖", "蛇妖", "鹰妖", "熊妖", "石傀"]
PREFIX = {"earth": "岩", "fire": "炎", "water": "潮", "wind": "风", "light": "辉", "dark": "影"}
TIERS = [(260, 36, 8, 30), (760, 90, 34, 80), (1700, 170, 68, 160)]  # hp, ap, dp, exp


# The tutorial battle's own monsters: their campaign model's figures, kind and blows, with the health
# the scripted battle needs. It has four entrances (the engagements the guide waits for): the first
# monster falls to the taught strikes, the second to the one 500-attack riposte (even without a
# critical), the third outlives the minimum blow and falls once the second hero is on, and the boss
# falls to the one skill cast the tutorial gives. The campaign's rows stay as they are.
TUTORIAL_MONSTERS = [(1901, 1001, 260), (1902, 1002, 270), (1903, 1003, 280), (1904, 1101, 200)]


def absorb(weak_kind, nature):
    types = [0.8 if k == weak_kind else 0.5 for k in KINDS]
    types[(KINDS.index(weak_kind) + 2) % 4] = 0.35
    natures = []
    for e in ELEMENTS:
        natures.append(0.75 if BEATS[e] == nature else 0.3 if BEATS[nature] == e else 0.5)
    return types, natures


def monster_tables():
    monsters = {}
    for i in range(24):
        mid = 1001 + i
        nature, weak = ELEMENTS[i % 6], KINDS[i % 4]
        tier = i // 8
        hp, ap, dp, exp = TIERS[tier]
        f = 1 + 0.04 * (i % 8)
        types, natures = absorb(weak, nature)
        # Every monster has figures of its own; the creature kind still names it.
        monsters[str(mid)] = {
            "id": mid, "name": PREFIX[nature] + CREATURES[i % 8], "res": "monster_%02d" % (i + 1),
            "res_type": "ossel" if i % 3 else "pavo", "hp": r(hp * f, 0), "ap": r(ap * f, 0), "dp": r(dp * f, 0),
            "zoom": r(0.9 + 0.05 * (i % 5)), "nature": nature, "grade": 1, "n_exp_award": exp,
            "type_absorb": types, "nature_absorb": natures,
            "attack_config": [{"factor": 1.0, "attr": "normal"}, {"factor": 1.3, "attr": "heavy"},
                              {"factor": 1.8, "attr": "skill"}],
        }
    for c in range(3):
        mid = 1101 + c
        nature, weak = ELEMENTS[(c * 2 + 1) % 6], KINDS[(c + 1) % 4]
        hp, ap, dp, exp = TIERS[c]
        types, natures = absorb(weak, nature)
        monsters[str(mid)] = {
            "id": mid, "name": ["山岭鼠王", "赤焰狼王", "深渊蛛后"][c], "res": "boss_%02d" % (c + 1), "res_type": "ossel",
            "hp": hp * 3, "ap": r(ap * 1.3, 0), "dp": r(dp * 1.3, 0), "zoom": 1.3, "nature": nature, "grade": 3,
            "n_exp_award": exp * 4, "type_absorb": types, "nature_absorb": natures,
            "attack_config": [{"factor": 1.1, "attr": "normal"}, {"factor": 1.5, "attr": "heavy"},
                              {"factor": 2.2, "attr": "skill"}],
        }
    for tid, model, hp in TUTORIAL_MONSTERS:
        monsters[str(tid)] = dict(monsters[str(model)], id=tid, hp=hp)
    write("AllMonsters.json", monsters)
    dragons = []
    for d, (name, nature, weak, hp, ap, dp, stamina) in enumerate((
            ("赤焰神龙", "fire", "spear", 6000, 150, 50, 10), ("苍雷神龙", "wind", "bow", 12000, 250, 90, 15),
            ("玄冥神龙", "dark", "sword", 20000, 350, 140, 20))):
        types, natures = absorb(weak, nature)
        # Dragons are weak to two kinds: the card marks every factor of 1 or more.
        types = [1.2 if k == weak else 0.6 for k in KINDS]
        types[(KINDS.index(weak) + 1) % 4] = 1.0
        dragons.append({
            "id": 8001 + d, "name": name, "task_name": "神龙降临·%d" % (d + 1), "task_info": "击败%s可获得丰厚奖励。" % name,
            "task_icon": "dragon_%d" % (d + 1), "res": "dragon_%d" % (d + 1), "task_scene": "battle_bg_dragon_%d" % (d + 1),
            "entry_mode": "fly", "stamina": stamina, "round": 1, "player_exp": 100 * (d + 1), "res_type": "ossel",
            "hero_exp": 300 * (d + 1), "gold_award": 5000 * (d + 1), "ap": ap, "dp": dp, "hp": hp,
            "type_absorb": types, "nature_absorb": natures,
            "attack_config": [{"factor": 1.0, "attr": "claw"}, {"factor": 1.4, "attr": "tail"},
                              {"factor": 2.0, "attr": "breath"}],
        })
    write("AllBLMonsters.json", dragons)


if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    if GUIDE_ONLY:
        guide_heroes_only()
        sys.exit(0)
    hero_tables()
    goods_tables()
    skill_tables()
    monster_tables()
