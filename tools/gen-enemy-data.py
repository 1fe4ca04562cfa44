#!/usr/bin/env python3
"""Writes the enemy actor's data: the monsters' behaviour tables, their sound
maps, the enemy effect table, and the animation descriptors of every monster
animation, block effect, hit spark and the attack warning. The committed files
are the source of truth; this script is how the sample game laid them out, and
rerunning it rewrites them.

    tools/gen-enemy-data.py [res-dir]   (default: res)

Timings follow the battle's windows: an attack strikes at its hit event, late
enough after the attack warning for a hero to guard (a guard wants the defence
0.1 s to 0.6 s before the blow) and early enough that the blow is resolved
before the attack ends; a defence lasts longer than the monster's 0.8 s block
window; a hurt is short, so that a monster hit during its idle answers quickly.
"""
import json
import os
import sys

RES = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "res")
ELEMENTS = ["earth", "fire", "water", "wind", "light", "dark"]
# The tutorial battle's monsters carry its two cues in their first attack.
TUTORIAL_RES = {"monster_01", "monster_02", "boss_01"}


def write(rel, data):
    path = os.path.join(RES, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(data, f, ensure_ascii=False, indent=1)
        f.write("\n")


def load(rel):
    with open(os.path.join(RES, rel), encoding="utf-8") as f:
        return json.load(f)


# ------------------------------------------------------------ animations
# name: (seconds, [(event, time)])
def animations(res, boss):
    anims = {
        "loading_01": (0.8, []),
        "run_01": (1.0, []),
        "attack_01": (1.4, [("attack_01", 0.9)]),
        "attack_02": (1.6, [("attack_02", 1.05)]),
        "attack_03": (2.0, [("attack_03", 1.4)]),
        "defense_01": (1.2, []),
        "hurt_01": (0.5, [("sound_hurt", 0.05)]),
        "dead_01": (1.2, [("sound_dead", 0.1)]),
    }
    if res in TUTORIAL_RES:
        anims["attack_01"] = (1.4, [("guid_fangyu", 0.35), ("guid_yishanfangyu", 0.75), ("attack_01", 0.9)])
    if boss:
        anims["taunt_01"] = (1.0, [("sound_taunt", 0.3)])
    return anims


BOX = {"x": -110, "y": 0, "w": 220, "h": 280}


def skeleton(res, boss):
    out = {}
    for name, (secs, events) in animations(res, boss).items():
        a = {"duration": secs}
        if events:
            a["events"] = [{"name": n, "time": t} for n, t in events]
        if name == "loading_01":
            a["bones"] = {"monstereffect": [{"time": 0, "x": 0, "y": 150}, {"time": secs, "x": 0, "y": 150}]}
        out[name] = a
    return {
        "name": res,
        "bones": [{"name": "root"}, {"name": "body", "parent": "root"}, {"name": "monstereffect", "parent": "body"}],
        "boundingBox": BOX,
        "animations": out,
    }


def armature(res, boss):
    moves = {}
    for name, (secs, events) in animations(res, boss).items():
        m = {"duration": secs}
        if name == "loading_01":
            m["loop"] = True
        if events:
            m["frameEvents"] = [{"name": n, "time": t, "bone": "monstereffect"} for n, t in events]
        moves[name] = m
    return {
        "name": res,
        "fps": 30,
        "boundingBox": BOX,
        "bones": {"root": {}, "body": {"parent": "root", "y": 20}, "monstereffect": {"parent": "body", "y": 130}},
        "movements": moves,
    }


def effect(name, movement, secs):
    return {"name": name, "fps": 30, "boundingBox": {"x": -80, "y": -80, "w": 160, "h": 160},
            "movements": {movement: {"duration": secs}}}


# ------------------------------------------------------------ behaviour
def monster_sequences(chapter):
    # The later the chapter, the more the monster presses and guards.
    idle, press, guard = [(0.45, 0.35, 0.20), (0.35, 0.40, 0.25), (0.25, 0.45, 0.30)][chapter - 1]
    return [
        {"weight": idle, "actionSeq": ["loading_01", "attack_01"]},
        {"weight": press, "actionSeq": ["attack_01", "loading_01", "attack_02"]},
        {"weight": guard, "actionSeq": ["defense_01", "loading_01", "attack_01"]},
    ]


BOSS_SEQUENCES = [
    {"weight": 0.30, "actionSeq": ["loading_01", "attack_01", "attack_02"]},
    {"weight": 0.25, "actionSeq": ["attack_03", "loading_01"]},
    {"weight": 0.25, "actionSeq": ["defense_01", "attack_02"]},
    {"weight": 0.20, "actionSeq": ["taunt_01", "attack_01"]},
]

GUIDE = {
    # The tutorial's first monster waits, then strikes, so that the first guard can be taught.
    "1901": [{"weight": 1.0, "actionSeq": ["loading_01", "loading_01", "attack_01"]}],
    "1902": [{"weight": 1.0, "actionSeq": ["loading_01", "attack_01", "defense_01"]}],
    "1903": [{"weight": 1.0, "actionSeq": ["loading_01", "loading_01", "attack_01"]}],
    "1904": [{"weight": 0.5, "actionSeq": ["loading_01", "attack_01"]},
             {"weight": 0.5, "actionSeq": ["defense_01", "attack_02"]}],
}
# The tutorial's own monsters (tools/gen-records.py) behave and sound like their campaign model.
TUTORIAL_MODEL = {"1901": "1001", "1902": "1002", "1903": "1003", "1904": "1101"}


def plan_of(res):
    """The body plan whose sounds a monster makes: monster_09 is a rat like monster_01."""
    if res.startswith("monster_"):
        return "monster_%02d" % ((int(res.split("_")[1]) - 1) % 8 + 1)
    return res


def sounds(res, boss):
    s = {"attack_01": res + "_attack1", "attack_02": res + "_attack2", "attack_03": res + "_attack3",
         "sound_hurt": res + "_hurt", "sound_dead": res + "_dead"}
    if boss:
        s["sound_taunt"] = res + "_taunt"
    return s


def main():
    monsters = load("json/AllMonsters.json")
    dragons = load("json/AllBLMonsters.json")
    ai, sound, kinds = {}, {}, {}
    for key, m in monsters.items():
        mid = int(TUTORIAL_MODEL.get(key, m["id"]))
        boss = mid >= 1100
        chapter = 1 + (mid - 1001) // 8 if not boss else mid - 1100
        ai[key] = [dict(s) for s in BOSS_SEQUENCES] if boss else monster_sequences(chapter)
        sound[key] = sounds(plan_of(m["res"]), boss)
        kinds.setdefault(m["res"], set()).add((m["res_type"], boss))
    for d in dragons:
        # A dragon's sequences as an object: the table allows either collection.
        ai[str(d["id"])] = {str(i + 1): dict(s) for i, s in enumerate(BOSS_SEQUENCES)}
        sound[str(d["id"])] = sounds(d["res"], True)
        kinds.setdefault(d["res"], set()).add((d["res_type"], True))
    write("json/monster_ai.json", ai)
    write("json/guide_monster_ai.json", GUIDE)
    write("json/monster_sound_config.json", sound)

    for res, uses in sorted(kinds.items()):
        boss = any(b for _, b in uses)
        for kind in {k for k, _ in uses}:
            if kind == "ossel":
                write("monster_ossel/%s.json" % res, skeleton(res, boss))
            elif kind == "pavo":
                write("enemyani/%s.csb" % res, armature(res, boss))

    table = {"effectsDefense": {}, "effectsHurt": {}}
    for e in ELEMENTS:
        for key, kind, movement, secs in (("effectsDefense", "defense", "defense", 0.5),
                                          ("effectsHurt", "hurt", "hurt", 0.4)):
            name = "enemy_%s_%s" % (kind, e)
            rel = "%s_eft/%s.ExportJson" % (kind, name)
            write(rel, effect(name, movement, secs))
            table[key][e] = {"effectArmatureFile": "res/" + rel, "effectArmatureName": name}
    write("json/enemydefandhureft.json", table)
    write("effect/monster_attack_prompt/point_attack.csb", effect("point_attack", "Animation1", 0.6))


if __name__ == "__main__":
    main()
