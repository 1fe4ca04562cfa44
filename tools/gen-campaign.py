#!/usr/bin/env python3
"""Writes the player and campaign tables of res/json: the player level table, the
chapters, stages and battles of both difficulties with their monsters and drops,
the activity modes with their battles, the revive prices and the gold-store
refresh prices; and the local server's sign-in calendar (res/server). The
committed JSON is the source of truth; this script is how the sample game was
laid out, and rerunning it rewrites those files.

    tools/gen-campaign.py [res-dir]   (default: res)

It reads the record tables already in res/json (monsters and goods) so that every
id it writes resolves.
"""
import json
import os
import sys

RES = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "res")
JSON_DIR = os.path.join(RES, "json")
SERVER_DIR = os.path.join(RES, "server")


def read(name):
    with open(os.path.join(JSON_DIR, name), encoding="utf-8") as f:
        return json.load(f)


def write(folder, name, data):
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "w", encoding="utf-8") as f:
        json.dump(data, f, ensure_ascii=False, indent=1)
        f.write("\n")


MONSTERS = read("AllMonsters.json")
GOODS = set()
for table in ("AllEquipments.json", "AllScrolls.json", "AllFragments.json", "AllSouls.json", "AllSupplys.json"):
    GOODS.update(int(k) for k in read(table))
# Only the heroes a player can own drop or are given away: the tutorial's lent heroes (isok 2) are not.
HEROES = sorted(int(k) for k, row in read("AllHeros.json").items() if row.get("isok") == 1)


def good(gid):
    assert gid in GOODS, gid
    return gid


def monster(mid):
    assert str(mid) in MONSTERS, mid
    return mid


# ---------------------------------------------------------------- player levels
MAX_LEVEL = 70
# Features and the level at which they open: (label, name) up to three a level.
# The names the game looks up: "驻守" (garrison), "黄沙百战" (forbidden area),
# "Velmora列传" (biographies).
FEATURES = {
    3: [("新功能", "每日任务")],
    5: [("新功能", "技能升级")],
    8: [("新功能", "扫荡")],
    10: [("新功能", "驻守"), ("新功能", "雇佣好友")],
    12: [("新功能", "金币商店")],
    15: [("新功能", "黄沙百战")],
    20: [("新功能", "装备合成"), ("新功能", "Velmora列传"), ("新功能", "精英扫荡")],
    25: [("新功能", "神龙挑战")],
    30: [("新功能", "摇钱树")],
}


def player_levels():
    rows = []
    for level in range(1, MAX_LEVEL + 1):
        feats = FEATURES.get(level, []) + [("0", "0")] * 3
        rows.append({
            "level": level,
            # Experience to leave the level; the last row's only shows as the cap.
            "exp": round(10 + 3 * (level - 1) ** 1.6),
            "stamina_limit": 60 + (level - 1),
            "hero_level_limit": min(MAX_LEVEL, level + 5),
            "stamina_award": 10 + 2 * (level // 10),
            "desc_1": feats[0][0], "desc_2": feats[0][1],
            "desca_2": feats[1][0], "descf_2": feats[1][1],
            "desca_3": feats[2][0], "descf_3": feats[2][1],
        })
    write(JSON_DIR, "PlayerLevelUpTable.json", rows)


# ---------------------------------------------------------------- campaign
CHAPTERS = [
    ("青石岭", ["山门古道", "松风崖", "落石坡", "青苔洞", "断桥渡", "鼠王巢穴", "岭上孤庙"]),
    ("赤炎谷", ["焦土营地", "熔岩河", "火狼原", "赤铜矿坑", "灰烬林", "炎风口", "狼王祭坛"]),
    ("幽冥渊", ["迷雾沼泽", "白骨滩", "暗影回廊", "蛛丝林", "寒泉地宫", "深渊裂谷", "蛛后巢穴"]),
]
NUMERALS = ["一", "二", "三", "四", "五", "六"]
NORMAL_BATTLES, ELITE_BATTLES = 3, 3
NORMAL_WAVES, ELITE_WAVES = 3, 4

# Boss drops by chapter: what a chapter's normal bosses list, and what its elite bosses add.
GRADE1_PIECES = [20111, 20112, 20113, 20114, 20120, 20130, 20140, 20150, 20160]
KIND_PIECES = [11, 12, 13, 14, 20, 30, 40, 50, 60]  # slot 1 per weapon kind, then slots 2..6


def pieces(prefix, grade):
    return [prefix * 1000 + grade * 100 + k for k in KIND_PIECES]


NORMAL_DROPS = [
    GRADE1_PIECES + [60001, 60005],
    pieces(40, 2) + pieces(40, 3) + [60002, 60005],
    pieces(30, 4) + pieces(40, 5) + [60003, 60006],
]
SOULS = [50000 + h for h in HEROES]


def chapter_monsters(c):
    return [1001 + 8 * c + i for i in range(8)]


def battle_drops(c, stage_index, sortid, elite):
    """Up to six goods, rotating through the chapter's list so that neighbouring
    battles show different goods."""
    pool = NORMAL_DROPS[c]
    start = (stage_index * 3 + sortid) * 2
    picks = [pool[(start + i) % len(pool)] for i in range(3)]
    if elite:
        picks.append(SOULS[(c * 7 + stage_index * 3 + sortid) % len(SOULS)])
        picks.append(pool[(start + 5) % len(pool)])
    else:
        picks.append(pool[-2])  # the chapter's supply
    return [good(g) for g in picks]


def campaign():
    chapters, stages, battles, battle_monsters = {}, {}, {}, {}
    for c, (chapter_name, stage_names) in enumerate(CHAPTERS):
        chapter_id = c + 1
        chapters[str(chapter_id)] = {"id": chapter_id, "name": "第%s章 %s" % (NUMERALS[c], chapter_name)}
        mons = chapter_monsters(c)
        boss = 1101 + c
        for s, stage_name in enumerate(stage_names):
            stage_id = chapter_id * 100 + s + 1
            stages[str(stage_id)] = {"id": stage_id, "chapter": chapter_id, "sortid": s + 1, "name": stage_name,
                                     "icon": "stage_icon_%d_%d" % (chapter_id, s + 1)}
            # Normal battles are stage * 100 + 1..3, elite ones + 4..6: an elite battle's id lies
            # between its stage's normal battles and the next stage's, so elite play of a stage
            # opens once its normal battles are cleared.
            for elite in (False, True):
                count = ELITE_BATTLES if elite else NORMAL_BATTLES
                waves = ELITE_WAVES if elite else NORMAL_WAVES
                for k in range(count):
                    sortid = k + 1
                    bid = stage_id * 100 + (NORMAL_BATTLES if elite else 0) + sortid
                    last = sortid == count
                    gold = 10 * chapter_id + 2 * s
                    battles[str(bid)] = {
                        "id": bid, "stage": stage_id, "is_extra": 1 if elite else 0, "sortid": sortid,
                        "name": "%s%s·%s" % ("精英·" if elite else "", stage_name, NUMERALS[k]),
                        "info": "%s的第%s场战斗。" % (stage_name, NUMERALS[k]),
                        "stamina": 10 if elite else 5, "lose_stamina": 2 if elite else 1,
                        "round_num": waves, "scene": "battle_bg_%d" % chapter_id,
                        "normal_gold_bonus": gold * (2 if elite else 1),
                        "boss_gold_bonus": gold * 5 * (2 if elite else 1),
                        "exp_award": (4 + 4 * chapter_id) * (2 if elite else 1),
                    }
                    rows = []
                    for w in range(waves):
                        is_boss = w == waves - 1
                        if is_boss and last and (elite or s == len(stage_names) - 1):
                            mid = boss  # the chapter's boss closes its last stage and every elite stage
                        else:
                            mid = mons[(s * 3 + k + w * 3 + (1 if elite else 0)) % len(mons)]
                        row = {"battle": bid, "monster_id": monster(mid), "is_boss": 1 if is_boss else 0}
                        drops = battle_drops(c, s, sortid, elite) if is_boss else []
                        for i in range(6):
                            row["prop_%d" % (i + 1)] = drops[i] if i < len(drops) else None
                        rows.append(row)
                    battle_monsters[str(bid)] = rows
    write(JSON_DIR, "AllChapters.json", chapters)
    write(JSON_DIR, "AllStages.json", stages)
    write(JSON_DIR, "AllBattles.json", battles)
    write(JSON_DIR, "AllBattleMonsters.json", battle_monsters)


# ---------------------------------------------------------------- activities
# id, mode, name, icon, camp, weekdays (1 Monday .. 7 Sunday), entries a day, battle levels,
# the goods every monster row lists, the monster range.
ACTIVITIES = [
    (101, 1, "古墓寻宝", "stage_icon_indoor01", None, [1, 3, 5, 7], 2, [15, 20, 30, 40, 50], [60005, 60006], (1009, 1024)),
    (102, 1, "恶魔试炼", "stage_icon_lava01", None, [2, 4, 6, 7], 2, [15, 20, 30, 40, 50], [60002, 60003, 60004],
     (1009, 1024)),
    (103, 1, "测试", "stage_icon_lava01", None, [1, 2, 3, 4, 5, 6, 7], 999, [1], [60001], (1001, 1008)),
    (201, 2, "蜀国列传", "stage_icon_indoor01", 1, [2, 5, 7], 5, [20, 30, 40, 50], [30412, 40512, 40612], (1009, 1024)),
    (202, 2, "魏国列传", "stage_icon_indoor01", 2, [1, 5, 7], 5, [20, 30, 40, 50], [30411, 40511, 40611], (1009, 1024)),
    (203, 2, "吴国列传", "stage_icon_indoor01", 3, [3, 6, 7], 5, [20, 30, 40, 50], [30414, 40514, 40614], (1009, 1024)),
    (204, 2, "群雄列传", "stage_icon_indoor01", 4, [4, 6, 7], 5, [20, 30, 40, 50], [30413, 40513, 40613], (1009, 1024)),
]
MODES = [(1, "黄沙百战", "每日挑战古墓与恶魔，获得大量金币与经验。"),
         (2, "Velmora列传", "重温四方英雄的传记，获得武将装备。")]


def activities():
    base = {"AMode": [{"id": i, "name": n, "info": t} for i, n, t in MODES], "Activity": []}
    ld, monsters = {}, {}
    for aid, mode, name, icon, camp, week, limit, levels, drops, (lo, hi) in ACTIVITIES:
        base["Activity"].append({"id": aid, "mode": mode, "name": name, "icon": icon, "countries": camp,
                                 "week": week, "limit": limit})
        for k, lv in enumerate(levels):
            bid = aid * 1000 + k + 1
            waves = 3 + (1 if lv >= 40 else 0)
            tier = 1 if lv < 30 else 2
            ld[str(bid)] = {
                "id": bid, "activity_id": aid, "sortid": k + 1, "name": "%s·%s" % (name, NUMERALS[k]),
                "info": "需要等级%d。" % lv, "player_lv": lv, "stamina": 8 + 2 * k, "lose_stamina": 2,
                "round_num": waves, "scene": "battle_bg_%d" % (2 if tier == 1 else 3),
                "normal_gold_bonus": (80 if aid == 101 else 20) * (k + 1),
                "boss_gold_bonus": (400 if aid == 101 else 100) * (k + 1),
                "exp_award": (30 if aid == 102 else 12) * (k + 1),
            }
            rows = []
            span = hi - lo + 1
            for w in range(waves):
                is_boss = w == waves - 1
                mid = lo + (k * 3 + w + (8 if tier == 2 and span > 8 else 0)) % span
                row = {"battle": bid, "monster_id": monster(mid), "is_boss": 1 if is_boss else 0}
                # Every monster of an activity battle carries goods; the boss the most.
                listed = drops if is_boss else drops[: 1 + w % 2]
                for i in range(6):
                    row["prop_%d" % (i + 1)] = good(listed[i]) if i < len(listed) else None
                rows.append(row)
            monsters[str(bid)] = rows
    write(JSON_DIR, "ActivityBase.json", base)
    write(JSON_DIR, "ActivityLDTable.json", ld)
    write(JSON_DIR, "ActivityMonsters.json", monsters)


# ---------------------------------------------------------------- prices
def prices():
    # Row n prices the n-th revive of a battle; the tenth every later one.
    ingots = [20, 40, 60, 80, 100, 120, 150, 180, 200, 250]
    resure = {str(n): {"id": n, "resure_num": (n + 1) // 2, "money_num": ingots[n - 1]} for n in range(1, 11)}
    write(JSON_DIR, "AllResure.json", resure)
    write(JSON_DIR, "GoldStoreFresh.json",
          [{"count": n, "cost_money": min(500, 20 * ((n + 1) // 2))} for n in range(1, 101)])


# ---------------------------------------------------------------- sign-in (local server)
def signin():
    days = []
    for d in range(1, 32):
        if d % 7 == 0:
            entry = {"type": "hero", "id": HEROES[(d // 7 - 1) * 3 % len(HEROES)], "num": 1}
        elif d % 5 == 0:
            entry = {"type": "money", "id": 0, "num": 20 + 2 * d}
        elif d % 3 == 0:
            entry = {"type": "item", "id": good(60005 if d % 9 == 0 else 60002 if d > 15 else 60001), "num": 2}
        elif d % 2 == 0:
            entry = {"type": "item", "id": good(GRADE1_PIECES[d % len(GRADE1_PIECES)]), "num": 1}
        else:
            entry = {"type": "gold", "id": 0, "num": 1000 + 100 * d}
        entry["count_id"] = d
        days.append(entry)
    write(SERVER_DIR, "SignInTable.json", days)


if __name__ == "__main__":
    player_levels()
    campaign()
    activities()
    prices()
    signin()
