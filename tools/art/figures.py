"""The moving figures: the heroes and the monsters, as parts on bones.

Each figure is a few pictures (legs, body, head, arms with the weapon for a
hero; body, head, limbs and tail for a monster) hung on the bones of its
descriptor, and each animation moves those bones. The animations' durations
and events are the descriptor's own and are never changed here: the battle
runs on them. What this module adds to a descriptor is its bones' setup pose,
its attachments (skeletons) or displays (armatures), and the bone keys.
"""
import math

from style import (ELEMENT, GOLD, OUTLINE, SKIN, STEEL, WOOD, Svg, mix, shift)

# ---------------------------------------------------------------- helpers


def anchor(px, py, w, h):
    """Anchor fractions of a pixel of the picture (y down) in the figure's space (y up)."""
    return {"anchorX": round(px / w, 4), "anchorY": round(1 - py / h, 4)}


def polar(cx, cy, deg, r):
    a = math.radians(deg)
    return (cx + math.cos(a) * r, cy - math.sin(a) * r)


# ---------------------------------------------------------------- heroes

HAIR = ["#2b2233", "#6a2a1c", "#e8d9a8", "#1e2f4d", "#3b5c2e", "#241a3a",
        "#b8462a", "#3a4f7a", "#f2f0e6", "#5a3d26", "#2f5a3a", "#151020"]


def hero_colours(index, nature):
    main, light, dark, glow = ELEMENT[nature]
    hue = ((index * 37) % 9 - 4) * 0.008
    return {"main": shift(main, hue), "light": shift(light, hue), "dark": shift(dark, hue), "glow": glow,
            "hair": HAIR[index % len(HAIR)], "cloth": shift(dark, hue, -0.12, -0.2)}


def hero_leg(c, front):
    w, h = 34, 84
    s = Svg(w, h)
    trouser = c["cloth"] if front else shift(c["cloth"], 0, -0.06)
    s.path("M8,6 L26,6 L25,44 L23,66 L11,66 L10,44 Z", fill=trouser)
    s.path("M10,36 L25,36", stroke=shift(trouser, 0, 0.08), width=2)
    boot = WOOD[1] if front else shift(WOOD[1], 0, -0.06)
    s.path("M9,60 L25,60 L26,72 L32,76 L32,81 L8,81 Z", fill=boot)
    s.rect(9, 60, 16, 5, fill=shift(boot, 0, 0.12), width=2)
    return s, anchor(17, 8, w, h)


def hero_torso(c, kind):
    w, h = 76, 96
    s = Svg(w, h)
    # The tunic: wide at the shoulders, a skirt flaring over the hips.
    s.path("M14,10 Q38,2 62,10 L60,62 L70,90 L6,90 L16,62 Z", fill=c["main"])
    s.path("M16,62 L60,62 L70,90 L6,90 Z", fill=c["dark"])
    s.path("M20,14 Q38,8 56,14 L54,40 Q38,46 22,40 Z", fill=c["light"], stroke=None, opacity="0.55")
    # Belt and buckle.
    s.rect(14, 56, 48, 9, fill=WOOD[1], width=2.5)
    s.rect(33, 54, 10, 13, rx=2, fill=GOLD[0], width=2)
    if kind in ("sword", "spear"):
        # Armour: a breastplate and a shoulder guard.
        s.path("M22,16 Q38,12 54,16 L52,46 Q38,52 24,46 Z", fill=STEEL[0])
        s.path("M24,30 Q38,36 52,30", stroke=STEEL[1], width=2)
        s.ellipse(58, 16, 12, 9, fill=STEEL[1])
    elif kind == "fan":
        # A scholar's robe: a crossed collar.
        s.path("M28,8 L40,40 L52,8", fill=c["light"], width=2.5)
    else:
        # A hunter's jerkin with a quiver strap.
        s.path("M18,12 L58,56", stroke=WOOD[0], width=6)
        s.path("M18,12 L58,56", stroke=OUTLINE, width=1.5)
    return s, anchor(38, 86, w, h)


def hero_head(c, kind):
    w, h = 72, 80
    s = Svg(w, h)
    s.rect(28, 56, 14, 18, rx=4, fill=SKIN[1], width=2.5)  # the neck
    # Hair behind the face.
    s.path("M10,40 Q8,10 36,8 Q62,8 62,34 L58,50 L16,58 Z", fill=c["hair"])
    s.circle(38, 40, 21, fill=SKIN[0])
    s.path("M52,44 Q56,46 53,49", stroke=SKIN[1], width=2)  # the nose, facing right
    s.ellipse(47, 38, 2.6, 3.6, fill=OUTLINE, stroke=None)  # the eye
    s.path("M43,31 L52,30", stroke=OUTLINE, width=2.5)  # the brow
    s.path("M44,51 Q48,53 51,51", stroke=SKIN[1], width=2)
    # The fringe over the face.
    s.path("M16,34 Q20,14 40,16 Q56,16 58,28 Q46,22 34,28 Q26,30 18,40 Z", fill=c["hair"])
    if kind == "sword":
        s.path("M14,28 Q38,14 60,26 L60,32 Q38,22 14,36 Z", fill=c["main"], width=2.5)
        s.path("M14,32 L2,44 L8,30", fill=c["main"], width=2.5)  # the headband's tails
    elif kind == "spear":
        s.path("M12,34 Q12,6 38,6 Q64,6 62,32 L56,32 Q54,14 38,14 Q20,14 18,34 Z", fill=STEEL[0])
        s.path("M34,6 Q30,-2 20,2 Q26,4 28,10 Z", fill=c["main"], width=2)
        s.path("M38,6 Q26,-6 8,4 Q20,6 24,14", fill=c["main"], width=2.5)  # the plume
    elif kind == "fan":
        s.rect(20, 4, 34, 12, rx=3, fill=OUTLINE, width=2)
        s.rect(32, 0, 10, 8, rx=2, fill=c["main"], width=2)
        s.path("M22,16 L14,20", stroke=OUTLINE, width=3)
    else:
        s.path("M10,44 Q6,8 38,6 Q66,8 62,30 L56,28 Q50,14 36,16 Q18,18 18,48 Z", fill=c["cloth"])
        s.path("M20,12 Q8,-2 0,8 Q10,8 14,18", fill=c["light"], width=2)  # a feather
    return s, anchor(35, 72, w, h)


def hero_back_arm(c):
    w, h = 30, 70
    s = Svg(w, h)
    s.path("M7,6 L23,6 L21,50 L9,50 Z", fill=shift(c["main"], 0, -0.1))
    s.circle(15, 56, 8, fill=SKIN[1])
    return s, anchor(15, 10, w, h)


HAND = (72, 108)
SHOULDER = (60, 60)


def hero_front_arm(c, kind):
    w, h = 200, 200
    s = Svg(w, h)
    hx, hy = HAND
    blade = mix(STEEL[0], c["glow"], 0.35)
    if kind == "bow":
        # Held out in front: the bow stands upright before the hand.
        s.path("M%s,%s Q%s,%s %s,%s" % (hx + 4, hy - 78, hx + 52, hy, hx + 4, hy + 78), stroke=OUTLINE, width=11)
        s.path("M%s,%s Q%s,%s %s,%s" % (hx + 4, hy - 78, hx + 52, hy, hx + 4, hy + 78), stroke=WOOD[0], width=6)
        s.line([(hx + 4, hy - 78), (hx - 2, hy), (hx + 4, hy + 78)], stroke="#f4ecd8", width=1.5)
        s.circle(hx + 4, hy - 78, 4, fill=c["main"], width=2)
        s.circle(hx + 4, hy + 78, 4, fill=c["main"], width=2)
    if kind == "spear":
        a = 14
        back = polar(hx, hy, a + 180, 80)
        tip = polar(hx, hy, a, 112)
        s.line([back, tip], stroke=OUTLINE, width=9)
        s.line([back, tip], stroke=WOOD[0], width=5)
        p1 = polar(tip[0], tip[1], a, 30)
        l, r = polar(tip[0], tip[1], a + 90, 9), polar(tip[0], tip[1], a - 90, 9)
        s.poly([l, p1, r, polar(tip[0], tip[1], a + 180, 6)], fill=blade)
        tassel = polar(tip[0], tip[1], a + 180, 8)
        s.path("M%s,%s q-6,14 -14,18 q10,-2 16,-12" % (tassel[0], tassel[1]), fill=c["main"], width=2)
    # The sleeve and the hand.
    sx, sy = SHOULDER
    s.path("M%s,%s L%s,%s L%s,%s L%s,%s Z" % (sx - 9, sy - 4, sx + 9, sy - 2, hx + 6, hy - 6, hx - 8, hy - 8),
           fill=c["main"])
    s.path("M%s,%s L%s,%s" % (hx - 9, hy - 14, hx + 7, hy - 12), stroke=GOLD[0], width=4)
    if kind == "sword":
        a = 52
        guard_l, guard_r = polar(hx, hy, a + 90, 14), polar(hx, hy, a - 90, 14)
        tip = polar(hx, hy, a, 108)
        base_l, base_r = polar(hx, hy, a + 90, 6), polar(hx, hy, a - 90, 6)
        s.poly([base_l, polar(tip[0], tip[1], a + 180, 12), tip, base_r], fill=blade)
        mid = polar(hx, hy, a, 10)
        s.line([mid, polar(tip[0], tip[1], a + 180, 14)], stroke=STEEL[1], width=1.5)
        s.line([guard_l, guard_r], stroke=OUTLINE, width=8)
        s.line([guard_l, guard_r], stroke=GOLD[0], width=4)
        pommel = polar(hx, hy, a + 180, 16)
        s.line([(hx, hy), pommel], stroke=OUTLINE, width=7)
        s.circle(pommel[0], pommel[1], 4.5, fill=c["main"], width=2)
    if kind == "fan":
        # An open folding fan above the hand, its ribs in the element's colour.
        r = 58
        ribs = [polar(hx, hy, d, r) for d in range(30, 151, 15)]
        s.path("M%s,%s L%s,%s A%s,%s 0 0 0 %s,%s Z" % (hx, hy, ribs[0][0], ribs[0][1], r, r, ribs[-1][0], ribs[-1][1]),
               fill="#fbf4e2")
        inner = [polar(hx, hy, d, r * 0.42) for d in (30, 150)]
        s.path("M%s,%s A%s,%s 0 0 0 %s,%s L%s,%s A%s,%s 0 0 1 %s,%s Z" % (
            ribs[0][0], ribs[0][1], r, r, ribs[-1][0], ribs[-1][1], inner[1][0], inner[1][1], r * 0.42, r * 0.42,
            inner[0][0], inner[0][1]), fill=c["main"], opacity="0.85")
        for p in ribs[1:-1]:
            s.line([(hx, hy), p], stroke=c["dark"], width=1.5)
        s.circle(hx, hy, 4, fill=GOLD[0], width=2)
    s.circle(hx, hy, 9, fill=SKIN[0])
    return s, anchor(sx, sy, w, h)


HERO_BONES = [
    {"name": "root"},
    {"name": "legB", "parent": "root", "x": -8, "y": 74},
    {"name": "legF", "parent": "root", "x": 10, "y": 74},
    {"name": "body", "parent": "root", "x": 0, "y": 74},
    {"name": "armB", "parent": "body", "x": -14, "y": 70},
    {"name": "head", "parent": "body", "x": 2, "y": 78},
    {"name": "armF", "parent": "body", "x": 12, "y": 70},
    {"name": "heroeffect", "parent": "body", "x": 40, "y": 40},
]
HERO_PARTS = ["armB", "legB", "legF", "body", "head", "armF"]  # draw order
MOVING = ["root", "legB", "legF", "body", "armB", "head", "armF"]


def hero_parts(index, nature, kind):
    """{part: (Svg, anchor)} for one hero."""
    c = hero_colours(index, nature)
    return {
        "legB": hero_leg(c, False), "legF": hero_leg(c, True), "body": hero_torso(c, kind),
        "head": hero_head(c, kind), "armB": hero_back_arm(c), "armF": hero_front_arm(c, kind),
    }


def setup_of(bones):
    return {b["name"]: (b.get("x", 0), b.get("y", 0)) for b in bones}


def keyed(setup, moving, duration, poses, loop=False):
    """Bone keys from poses: [(time, {bone: {channel: value, "dx"/"dy" offsets}})].

    Every moving bone is keyed at 0 and at the end (its rest pose unless a
    pose says otherwise), so that no animation leaves a bone where the last
    one put it."""
    tracks = {b: [] for b in moving}
    times = sorted({0.0, round(duration, 4)} | {round(min(max(t, 0), duration), 4) for t, _ in poses})
    by_time = {}
    for t, p in poses:
        by_time.setdefault(round(min(max(t, 0), duration), 4), {}).update(p)
    if loop:
        by_time[round(duration, 4)] = by_time.get(0.0, {})
    for b in moving:
        for t in times:
            p = by_time.get(t, {}).get(b)
            if p is None and t not in (0.0, round(duration, 4)):
                continue
            p = dict(p or {})
            x, y = setup[b]
            key = {"time": t, "x": round(x + p.pop("dx", 0), 2), "y": round(y + p.pop("dy", 0), 2)}
            key.update(p)
            tracks[b].append(key)
    return {b: k for b, k in tracks.items() if k}


RED = [255, 110, 110]
WHITE = [255, 255, 255]


def event_time(anim, prefix, default):
    for e in anim.get("events", []):
        if e["name"].startswith(prefix):
            return e["time"]
    return default


def hero_poses(name, anim, kind):
    d = anim["duration"]
    if name == "standby":
        return [(0, {}), (d / 2, {"body": {"dy": -2}, "armF": {"rotation": -4}, "armB": {"rotation": 4},
                                  "head": {"rotation": 2}})], True
    if name == "run":
        q = d / 4
        return [(0, {"legF": {"rotation": 32}, "legB": {"rotation": -32}, "body": {"rotation": -8},
                     "armB": {"rotation": -30}, "armF": {"rotation": 12}}),
                (q, {"legF": {"rotation": 0}, "legB": {"rotation": 0}, "body": {"rotation": -8, "dy": 4},
                     "armB": {"rotation": 0}, "armF": {"rotation": 6}, "root": {"dy": 4}}),
                (2 * q, {"legF": {"rotation": -32}, "legB": {"rotation": 32}, "body": {"rotation": -8},
                         "armB": {"rotation": 30}, "armF": {"rotation": 0}}),
                (3 * q, {"legF": {"rotation": 0}, "legB": {"rotation": 0}, "body": {"rotation": -8, "dy": 4},
                         "armB": {"rotation": 0}, "armF": {"rotation": 6}, "root": {"dy": 4}})], True
    if name == "stop":
        return [(0, {"body": {"rotation": -8}, "legF": {"rotation": -20}, "legB": {"rotation": 20}}),
                (d * 0.5, {"body": {"rotation": 5}, "root": {"dx": -6}})], False
    if name.startswith("attack_"):
        hit = event_time(anim, "attack_", d * 0.45)
        eff = event_time(anim, "effect_", hit * 0.4)
        big = name in ("attack_heavy", "attack_combo3", "attack_riposte")
        lunge = 46 if big else 24
        style = {"attack_weak1": "over", "attack_weak2": "across", "attack_weak3": "rise",
                 "attack_heavy": "over", "attack_combo2": "across", "attack_combo3": "spin",
                 "attack_riposte": "thrust"}[name]
        if kind == "spear":
            style = "thrust" if style != "across" else "across"
        if kind == "bow":
            style = "shoot"
        wind = {"over": 75, "across": 35, "rise": -45, "thrust": 10, "spin": 100, "shoot": 0}[style]
        strike = {"over": -70, "across": -45, "rise": 70, "thrust": -8, "spin": -110, "shoot": 4}[style]
        if big:
            wind, strike = wind * 1.25, strike * 1.25
        poses = [(min(eff, hit * 0.6), {"armF": {"rotation": wind, "dx": -14 if style == "thrust" else 0},
                                        "body": {"rotation": 8}, "root": {"dx": -6},
                                        "armB": {"rotation": 40 if style == "shoot" else -20, "dx": -6}}),
                 (hit, {"armF": {"rotation": strike, "dx": 34 if style == "thrust" else 6},
                        "body": {"rotation": -14}, "root": {"dx": lunge},
                        "legF": {"rotation": -24}, "legB": {"rotation": 20},
                        "armB": {"rotation": -10 if style == "shoot" else 30}}),
                 (hit + (d - hit) * 0.4, {"armF": {"rotation": strike * 0.8, "dx": 20 if style == "thrust" else 0},
                                          "body": {"rotation": -10}, "root": {"dx": lunge * 0.8},
                                          "legF": {"rotation": -16}, "legB": {"rotation": 14}})]
        if name == "attack_riposte":
            poses[1][1]["root"]["color"] = [255, 236, 150]
        if style == "spin":
            poses.insert(1, ((min(eff, hit * 0.6) + hit) / 2, {"body": {"rotation": 20}, "armF": {"rotation": 180}}))
        return poses, False
    if name == "defense":
        guard = {"sword": 78, "spear": 70, "fan": 62, "bow": 48}[kind]
        return [(0.08, {"armF": {"rotation": guard, "dx": 6}, "body": {"rotation": 7, "dy": -5},
                        "legF": {"rotation": -14}, "legB": {"rotation": 16}, "armB": {"rotation": -30},
                        "root": {"dx": -4}}),
                (d * 0.85, {"armF": {"rotation": guard - 4, "dx": 6}, "body": {"rotation": 6, "dy": -5},
                            "legF": {"rotation": -14}, "legB": {"rotation": 16}, "armB": {"rotation": -30},
                            "root": {"dx": -4}})], False
    if name == "critical":
        return [(0.1, {"armF": {"rotation": 115}, "body": {"rotation": 10}, "root": {"dx": -10,
                                                                                   "color": [255, 230, 140]},
                       "armB": {"rotation": -50}, "head": {"rotation": 8}}),
                (d * 0.5, {"armF": {"rotation": 100}, "body": {"rotation": 6}, "root": {"dx": -6},
                           "armB": {"rotation": -40}}),
                (d * 0.8, {"armF": {"rotation": 40}, "body": {"rotation": 0}})], False
    if name == "hurt":
        return [(0.06, {"root": {"dx": -20, "color": RED}, "body": {"rotation": 16}, "head": {"rotation": 14},
                        "armF": {"rotation": 30}, "armB": {"rotation": 20}, "legF": {"rotation": 10}}),
                (d * 0.55, {"root": {"dx": -10, "color": [255, 200, 200]}, "body": {"rotation": 6},
                            "head": {"rotation": 4}, "armF": {"rotation": 10}})], False
    if name == "dead":
        end = {"root": {"rotation": 84, "dx": -20, "dy": 6, "color": [170, 160, 170]}, "body": {"rotation": 12},
               "head": {"rotation": 20}, "armF": {"rotation": 80}, "armB": {"rotation": 60},
               "legF": {"rotation": -20}, "legB": {"rotation": 10}}
        return [(d * 0.25, {"root": {"dx": -10, "color": RED}, "body": {"rotation": 20}, "head": {"rotation": 16},
                            "armF": {"rotation": 40}, "legF": {"rotation": 20}}),
                (d * 0.7, end), (d, end)], False
    if name.startswith("skill_"):
        # The active skill's cast: the weapon raised high, a step back, then the release.
        return [(d * 0.3, {"armF": {"rotation": 150}, "armB": {"rotation": -70}, "body": {"rotation": 10, "dy": 6},
                           "root": {"dx": -10, "color": [255, 240, 170]}, "head": {"rotation": 6}}),
                (d * 0.55, {"armF": {"rotation": -60, "dx": 12}, "body": {"rotation": -12}, "root": {"dx": 30},
                            "legF": {"rotation": -22}, "legB": {"rotation": 18}}),
                (d, {"armF": {"rotation": 0}, "body": {"rotation": 0}, "root": {"dx": 0}})], False
    if name == "win":
        return [(d * 0.25, {"armF": {"rotation": 140}, "body": {"dy": 8, "rotation": 4}, "root": {"dy": 10},
                            "legF": {"rotation": -10}, "legB": {"rotation": 10}, "armB": {"rotation": -60}}),
                (d * 0.5, {"armF": {"rotation": 130}, "body": {"rotation": 2}}),
                (d, {"armF": {"rotation": 130}, "body": {"rotation": 2}, "armB": {"rotation": -40}})], False
    return [(0, {})], False


CASTS = ("skill_sword", "skill_spear", "skill_fan", "skill_bow")


def dress_hero(desc, folder, kind):
    """The hero descriptor with its parts and bone keys; durations and events stay."""
    desc["bones"] = HERO_BONES
    desc["attachments"] = []
    for part in HERO_PARTS:
        a = {"bone": part, "image": "%s/%s.png" % (folder, part)}
        desc["attachments"].append(a)
    setup = setup_of(HERO_BONES)
    # Every hero can be lent an active skill of any weapon kind, so every skeleton has all four casts.
    for cast in CASTS:
        desc["animations"].setdefault(cast, {"duration": 0.5})
    for name, anim in desc["animations"].items():
        poses, loop = hero_poses(name, anim, kind)
        anim["bones"] = keyed(setup, MOVING, anim["duration"], poses, loop)
    return desc


# ---------------------------------------------------------------- monsters

# The eight body plans; each monster of a plan has its own colours and build.
PLANS = {
    "monster_01": "rat", "monster_02": "wolf", "monster_03": "spider", "monster_04": "bat",
    "monster_05": "snake", "monster_06": "hawk", "monster_07": "bear", "monster_08": "golem",
    "boss_01": "rat", "boss_02": "wolf", "boss_03": "spider",
    "dragon_1": "dragon", "dragon_2": "dragon", "dragon_3": "dragon",
}
FLYING = {"bat", "hawk", "dragon"}


def monster_colours(nature, index):
    main, light, dark, glow = ELEMENT[nature]
    hue = ((index * 53) % 11 - 5) * 0.012
    return {"main": shift(main, hue, -0.05), "light": shift(light, hue), "dark": shift(dark, hue, -0.05),
            "glow": glow, "belly": mix(shift(light, hue), "#f6efe0", 0.5), "eye": "#ffe36b" if nature != "light"
            else "#d23a2a"}


def eye(s, x, y, r, c):
    s.circle(x, y, r, fill=c["eye"], width=2)
    s.ellipse(x - r * 0.25, y, r * 0.35, r * 0.7, fill=OUTLINE, stroke=None)


def crown(s, x, y, w):
    s.poly([(x - w / 2, y), (x - w / 2, y - w * 0.45), (x - w / 4, y - w * 0.2), (x, y - w * 0.55),
            (x + w / 4, y - w * 0.2), (x + w / 2, y - w * 0.45), (x + w / 2, y)], fill=GOLD[0], width=2.5)
    s.circle(x, y - w * 0.2, w * 0.08, fill="#e0302a", width=1.5)


# Each part function returns (Svg, anchor px, bone) with the picture facing left.
def plan_parts(plan, c, boss):
    parts = {}
    if plan == "rat":
        s = Svg(170, 120)
        s.path("M20,70 Q30,20 90,22 Q150,26 150,80 Q140,110 80,108 Q24,106 20,70 Z", fill=c["main"])
        s.path("M34,84 Q80,112 140,88 Q120,106 80,106 Q40,104 34,84 Z", fill=c["belly"], stroke=None)
        s.path("M60,30 Q90,24 120,34", stroke=c["light"], width=4)
        parts["torso"] = (s, (88, 96))
        s = Svg(110, 100)
        s.path("M20,60 Q24,26 60,24 Q92,28 94,58 Q90,84 60,86 Q36,86 10,70 Q4,64 20,60 Z", fill=c["main"])
        s.circle(60, 22, 18, fill=c["main"])
        s.circle(60, 22, 10, fill=c["belly"], stroke=None)
        s.circle(8, 66, 6, fill="#f08a9a", width=2)
        eye(s, 34, 52, 7, c)
        s.path("M14,74 L20,82 L26,74", fill="#fff", width=2)
        if boss:
            crown(s, 62, 14, 40)
        parts["head"] = (s, (80, 70))
        s = Svg(60, 60)
        s.path("M20,6 L34,6 L36,44 L46,52 L14,52 L20,44 Z", fill=c["dark"])
        parts["front"] = (s, (27, 8))
        s = Svg(60, 60)
        s.path("M20,6 L36,6 L38,44 L48,52 L16,52 L22,44 Z", fill=shift(c["dark"], 0, -0.08))
        parts["back"] = (s, (28, 8))
        s = Svg(150, 80)
        s.path("M6,40 Q50,10 90,40 Q120,64 146,30", stroke=OUTLINE, width=9)
        s.path("M6,40 Q50,10 90,40 Q120,64 146,30", stroke="#f0a0a8", width=5)
        parts["tail"] = (s, (8, 40))
        bones = {"torso": (0, 22), "head": (-70, 36), "front": (-36, 18), "back": (30, 18), "tail": (60, 20)}
    elif plan == "wolf":
        s = Svg(200, 110)
        s.path("M20,50 Q40,18 110,20 Q180,22 184,56 Q180,92 110,90 Q40,92 20,50 Z", fill=c["main"])
        s.path("M40,70 Q110,96 170,70 Q150,88 110,88 Q60,88 40,70 Z", fill=c["belly"], stroke=None)
        s.path("M60,26 L70,14 L80,26 L92,12 L102,26 L116,14 L124,28", fill=c["dark"], width=2.5)
        parts["torso"] = (s, (104, 80))
        s = Svg(130, 110)
        s.path("M110,60 Q100,24 70,26 L64,6 L52,30 L40,10 L38,36 Q20,44 6,62 Q10,76 44,80 Q80,88 110,60 Z",
               fill=c["main"])
        s.path("M6,62 Q24,72 44,70 L40,80 Q16,78 6,62 Z", fill=c["belly"], width=2)
        s.circle(6, 60, 5, fill=OUTLINE, stroke=None)
        eye(s, 44, 46, 6, c)
        s.path("M16,70 L20,78 L26,70 L30,78 L34,70", fill="#fff", width=2)
        if boss:
            crown(s, 58, 18, 40)
        parts["head"] = (s, (100, 70))
        for k, sh in (("front", 0), ("back", -0.08)):
            s = Svg(50, 80)
            s.path("M14,6 L32,6 L34,60 L44,70 L44,76 L12,76 L16,60 Z", fill=shift(c["dark"], 0, sh))
            parts[k] = (s, (23, 8))
        s = Svg(110, 80)
        s.path("M8,30 Q50,6 100,30 Q80,40 104,58 Q60,62 30,46 Q14,44 8,30 Z", fill=c["main"])
        s.path("M70,40 Q90,50 100,56", stroke=c["light"], width=3)
        parts["tail"] = (s, (10, 34))
        bones = {"torso": (0, 56), "head": (-90, 40), "front": (-56, 12), "back": (56, 12), "tail": (80, 16)}
    elif plan == "spider":
        s = Svg(170, 140)
        s.ellipse(96, 64, 66, 54, fill=c["main"])
        s.path("M70,40 Q96,30 122,40 Q110,60 96,56 Q80,60 70,40 Z", fill=c["light"], width=2)
        s.path("M80,78 L96,96 L112,78", stroke=c["dark"], width=4)
        parts["torso"] = (s, (96, 112))
        s = Svg(100, 90)
        s.ellipse(50, 50, 40, 32, fill=c["dark"])
        for (x, y, r) in ((24, 40, 7), (40, 32, 6), (26, 58, 5), (40, 56, 5)):
            eye(s, x, y, r, c)
        s.path("M10,66 L4,84 L18,72 M22,72 L18,88 L30,74", fill="#f4efe4", width=2)
        if boss:
            crown(s, 56, 20, 36)
        parts["head"] = (s, (78, 56))
        for k, sh, sp in (("front", 0, -1), ("back", -0.1, 1)):
            s = Svg(200, 110)
            for i, a in enumerate((20, 60, 120, 160)):
                kx, ky = polar(100, 20, a, 56)
                fx, fy = kx + (math.cos(math.radians(a)) * 26), 100
                s.line([(100, 20), (kx, ky), (fx, fy)], stroke=OUTLINE, width=10)
                s.line([(100, 20), (kx, ky), (fx, fy)], stroke=shift(c["dark"], 0, sh), width=6)
            parts[k] = (s, (100, 20))
        s = Svg(20, 20)
        s.circle(10, 10, 4, fill=c["dark"], width=2)
        parts["tail"] = (s, (10, 10))
        bones = {"torso": (0, 50), "head": (-66, 52), "front": (-14, 40), "back": (14, 46), "tail": (60, 30)}
    elif plan == "bat":
        s = Svg(100, 110)
        s.ellipse(50, 56, 34, 42, fill=c["main"])
        s.ellipse(50, 66, 20, 26, fill=c["belly"], stroke=None)
        parts["torso"] = (s, (50, 90))
        s = Svg(90, 80)
        s.path("M14,30 L10,2 L30,22 L60,22 L80,2 L76,30 Q80,66 45,70 Q10,66 14,30 Z", fill=c["main"])
        eye(s, 30, 40, 7, c)
        eye(s, 56, 40, 7, c)
        s.path("M34,58 L38,66 L42,58 M48,58 L52,66 L56,58", fill="#fff", width=2)
        parts["head"] = (s, (45, 66))
        for k, sh, flip in (("front", 0, 1), ("back", -0.1, -1)):
            s = Svg(170, 120)
            s.path("M10,40 Q60,0 160,10 Q140,40 150,70 Q120,60 110,90 Q90,70 70,100 Q56,70 30,80 Q30,60 10,40 Z",
                   fill=shift(c["dark"], 0, sh))
            for x2, y2 in ((110, 90), (70, 100), (30, 80)):
                s.line([(14, 40), (x2, y2)], stroke=shift(c["main"], 0, 0.1), width=2)
            parts[k] = (s, (14, 40))
        s = Svg(20, 20)
        s.circle(10, 10, 3, fill=c["dark"], width=2)
        parts["tail"] = (s, (10, 10))
        bones = {"torso": (0, 120), "head": (0, 70), "front": (6, 50), "back": (-6, 58), "tail": (0, 0)}
    elif plan == "snake":
        s = Svg(200, 120)
        s.path("M20,90 Q40,40 100,50 Q170,60 180,96 Q150,116 100,108 Q40,116 20,90 Z", fill=c["main"])
        s.path("M40,96 Q100,116 160,98", stroke=c["belly"], width=8)
        for x in range(50, 170, 22):
            s.path("M%d,64 l10,10 l10,-10" % x, stroke=c["dark"], width=3)
        parts["torso"] = (s, (100, 104))
        s = Svg(120, 170)
        s.path("M80,166 Q70,110 84,80 Q96,50 70,30 L60,40 Q76,60 64,84 Q52,120 60,166 Z", fill=c["main"])
        s.path("M70,30 Q40,10 16,26 Q4,34 10,44 Q30,56 60,46 Q74,40 70,30 Z", fill=c["main"])
        eye(s, 36, 30, 6, c)
        s.path("M12,44 L16,58 L20,46", fill="#fff", width=2)
        s.path("M8,40 L-2,42 M-2,42 L2,36 M-2,42 L2,46", stroke="#e0302a", width=2)
        parts["head"] = (s, (70, 160))
        s = Svg(20, 20)
        s.circle(10, 10, 3, fill=c["dark"], width=2)
        parts["front"] = (s, (10, 10))
        parts["back"] = (s, (10, 10))
        s = Svg(100, 60)
        s.path("M6,30 Q50,10 96,40 Q50,46 6,40 Z", fill=c["main"])
        parts["tail"] = (s, (8, 34))
        bones = {"torso": (0, 10), "head": (-40, 10), "front": (0, 0), "back": (0, 0), "tail": (70, 4)}
    elif plan == "hawk":
        s = Svg(130, 100)
        s.path("M14,50 Q30,16 80,20 Q124,30 120,60 Q110,88 60,86 Q20,84 14,50 Z", fill=c["main"])
        s.path("M30,66 Q70,90 110,64 Q90,84 60,84 Q40,82 30,66 Z", fill=c["belly"], stroke=None)
        parts["torso"] = (s, (66, 64))
        s = Svg(90, 80)
        s.circle(50, 40, 28, fill=c["main"])
        s.path("M26,34 L4,46 L24,52 Z", fill=GOLD[0], width=2.5)
        eye(s, 40, 34, 6, c)
        s.path("M56,14 Q70,0 84,10 Q70,12 66,20", fill=c["dark"], width=2)
        parts["head"] = (s, (56, 62))
        for k, sh in (("front", 0), ("back", -0.12)):
            s = Svg(180, 110)
            s.path("M10,60 Q60,10 170,14 Q150,30 160,40 Q130,44 140,58 Q110,60 116,76 Q70,72 10,60 Z",
                   fill=shift(c["dark"], 0, sh))
            s.path("M40,50 Q90,30 150,28", stroke=c["light"], width=2.5)
            parts[k] = (s, (14, 58))
        s = Svg(80, 60)
        s.path("M6,20 L74,8 L70,30 L76,50 L6,34 Z", fill=c["dark"])
        parts["tail"] = (s, (8, 28))
        bones = {"torso": (0, 110), "head": (-46, 26), "front": (0, 12), "back": (10, 18), "tail": (50, -4)}
    elif plan == "bear":
        s = Svg(150, 170)
        s.path("M20,120 Q14,40 76,30 Q140,36 132,120 Q130,164 76,164 Q24,164 20,120 Z", fill=c["main"])
        s.ellipse(70, 110, 36, 44, fill=c["belly"], stroke=None)
        parts["torso"] = (s, (76, 150))
        s = Svg(100, 90)
        s.circle(52, 48, 34, fill=c["main"])
        s.circle(30, 18, 12, fill=c["main"])
        s.circle(74, 18, 12, fill=c["main"])
        s.ellipse(30, 60, 18, 14, fill=c["belly"])
        s.circle(16, 56, 6, fill=OUTLINE, stroke=None)
        eye(s, 40, 40, 6, c)
        parts["head"] = (s, (56, 82))
        for k, sh in (("front", 0), ("back", -0.1)):
            s = Svg(70, 110)
            s.path("M20,8 L48,8 L50,80 Q52,100 34,102 Q16,100 18,80 Z", fill=shift(c["dark"], 0, sh))
            s.path("M22,98 L18,108 M32,100 L30,110 M42,98 L44,108", stroke="#f4efe4", width=3)
            parts[k] = (s, (34, 12))
        s = Svg(60, 60)
        s.circle(30, 30, 16, fill=c["dark"])
        parts["tail"] = (s, (30, 30))
        bones = {"torso": (0, 14), "head": (-10, 130), "front": (-40, 110), "back": (40, 110), "tail": (60, 30)}
    elif plan == "golem":
        stone = mix(c["main"], "#8a8f99", 0.55)
        s = Svg(160, 160)
        s.poly([(24, 30), (130, 20), (146, 100), (120, 150), (36, 150), (12, 96)], fill=stone)
        s.poly([(50, 50), (110, 44), (118, 96), (60, 110)], fill=shift(stone, 0, 0.08), width=2)
        s.path("M70,60 L90,80 L80,100", stroke=c["glow"], width=4)
        s.path("M70,60 L90,80 L80,100", stroke=c["main"], width=2)
        parts["torso"] = (s, (80, 140))
        s = Svg(90, 80)
        s.poly([(14, 20), (74, 12), (82, 60), (20, 70)], fill=stone)
        s.rect(24, 34, 16, 8, fill=c["glow"], width=2)
        s.rect(50, 32, 16, 8, fill=c["glow"], width=2)
        parts["head"] = (s, (46, 66))
        for k, sh in (("front", 0), ("back", -0.1)):
            s = Svg(80, 130)
            s.poly([(20, 6), (60, 6), (66, 70), (56, 76)], fill=shift(stone, 0, sh))
            s.poly([(14, 76), (66, 72), (74, 122), (10, 124)], fill=shift(stone, 0, sh - 0.05))
            parts[k] = (s, (40, 10))
        s = Svg(20, 20)
        s.circle(10, 10, 3, fill=stone, width=2)
        parts["tail"] = (s, (10, 10))
        bones = {"torso": (0, 10), "head": (-4, 140), "front": (-60, 126), "back": (56, 126), "tail": (0, 0)}
    else:  # dragon
        s = Svg(260, 160)
        s.path("M20,100 Q40,40 130,46 Q230,52 250,110 Q220,150 130,140 Q40,150 20,100 Z", fill=c["main"])
        s.path("M40,116 Q130,150 230,114 Q200,138 130,138 Q60,140 40,116 Z", fill=c["belly"], stroke=None)
        for x in range(70, 220, 26):
            s.poly([(x, 50), (x + 10, 28), (x + 20, 50)], fill=c["dark"], width=2.5)
        parts["torso"] = (s, (130, 130))
        s = Svg(170, 190)
        s.path("M150,186 Q120,120 110,80 L80,90 Q96,130 110,186 Z", fill=c["main"])
        s.path("M100,40 Q60,20 24,44 Q4,54 14,70 Q44,86 90,80 Q120,74 118,56 Q116,46 100,40 Z", fill=c["main"])
        s.path("M90,36 Q110,4 140,0 Q120,16 112,42 Z", fill=c["light"], width=2.5)
        s.path("M70,34 Q80,8 100,2 Q88,20 86,38 Z", fill=c["light"], width=2.5)
        eye(s, 60, 50, 8, c)
        s.path("M16,70 L22,84 L28,72 L34,86 L40,72", fill="#fff", width=2)
        s.circle(20, 58, 4, fill=OUTLINE, stroke=None)
        parts["head"] = (s, (130, 180))
        for k, sh in (("front", 0), ("back", -0.12)):
            s = Svg(240, 170)
            s.path("M20,150 Q60,40 230,10 Q200,50 214,70 Q170,70 180,100 Q140,94 146,130 Q100,120 100,160 Z",
                   fill=shift(c["dark"], 0, sh))
            for x2, y2 in ((214, 70), (180, 100), (146, 130)):
                s.line([(22, 148), (x2, y2)], stroke=shift(c["main"], 0, 0.1), width=3)
            parts[k] = (s, (22, 148))
        s = Svg(170, 90)
        s.path("M6,40 Q60,10 120,50 Q150,70 166,40 L160,70 Q130,90 100,70 Q50,46 6,60 Z", fill=c["main"])
        s.poly([(150, 40), (168, 24), (166, 52)], fill=c["dark"], width=2.5)
        parts["tail"] = (s, (8, 50))
        bones = {"torso": (0, 40), "head": (-90, 60), "front": (-10, 110), "back": (30, 116), "tail": (110, 40)}
    out = {}
    for k, (svg, px) in parts.items():
        out[k] = (svg, anchor(px[0], px[1], svg.w, svg.h))
    return out, bones


MONSTER_PARTS_ORDER = ["back", "tail", "torso", "front", "head"]


def monster_layers(plan):
    if plan in ("bat", "hawk", "dragon"):
        return ["back", "tail", "torso", "head", "front"]
    if plan == "spider":
        return ["back", "torso", "front", "head", "tail"]
    return MONSTER_PARTS_ORDER


def monster_poses(name, anim, plan):
    d = anim["duration"]
    fly = plan in FLYING
    flap = {"front": {"rotation": 30}, "back": {"rotation": 24}} if fly else {}
    if name.startswith("loading"):
        return [(0, {}), (d / 2, dict({"torso": {"dy": 4 if fly else -3}, "head": {"rotation": -4}}, **flap))], True
    if name.startswith("run"):
        return [(0, {"front": {"rotation": 20}, "back": {"rotation": -20}}),
                (d / 2, {"front": {"rotation": -20}, "back": {"rotation": 20}, "torso": {"dy": 4}}),
                (d, {"front": {"rotation": 20}, "back": {"rotation": -20}})], False
    if name.startswith("attack"):
        hit = event_time(anim, "attack", d * 0.6)
        reach = {"attack_01": 40, "attack_02": 60, "attack_03": 90}.get(name, 50)
        return [(hit * 0.55, dict({"root": {"dx": 22}, "torso": {"rotation": -12}, "head": {"rotation": -16}},
                                  **({"front": {"rotation": 50}} if not fly else flap))),
                (hit - 0.06, {"root": {"dx": 12}, "torso": {"rotation": -8}, "head": {"rotation": -10}}),
                (hit, {"root": {"dx": -reach}, "torso": {"rotation": 10}, "head": {"rotation": 18},
                       "front": {"rotation": -40}}),
                (hit + (d - hit) * 0.5, {"root": {"dx": -reach * 0.4}, "torso": {"rotation": 4},
                                         "head": {"rotation": 6}})], False
    if name.startswith("defense"):
        return [(0.1, {"root": {"dx": 16}, "torso": {"rotation": -10, "dy": -6}, "head": {"rotation": -14},
                       "front": {"rotation": 40}}),
                (d * 0.85, {"root": {"dx": 16}, "torso": {"rotation": -10, "dy": -6}, "head": {"rotation": -14},
                            "front": {"rotation": 40}})], False
    if name.startswith("hurt"):
        return [(0.06, {"root": {"dx": 26, "color": RED}, "torso": {"rotation": -14}, "head": {"rotation": -20}}),
                (d * 0.6, {"root": {"dx": 10, "color": [255, 200, 200]}, "torso": {"rotation": -4}})], False
    if name.startswith("dead"):
        end = {"root": {"rotation": -80 if not fly else -30, "dx": 40, "dy": 0 if not fly else -90,
                        "color": [150, 140, 150], "opacity": 0}}
        return [(d * 0.3, {"root": {"dx": 20, "color": RED, "rotation": -20}, "head": {"rotation": -24}}),
                (d * 0.7, dict(end, root=dict(end["root"], opacity=200))), (d, end)], False
    if name.startswith("taunt"):
        return [(d * 0.3, {"torso": {"rotation": -16}, "head": {"rotation": -24, "scaleX": 1.1, "scaleY": 1.1},
                           "front": {"rotation": 60}}),
                (d * 0.6, {"torso": {"rotation": -12}, "head": {"rotation": 14}, "front": {"rotation": 40}})], False
    return [(0, {})], False


def dress_monster(desc, folder, plan, build, armature):
    """The monster descriptor with its parts on bones and its animations moving them.

    build: (scaleX, scaleY) of the whole figure, its proportions."""
    _, bones = plan_parts(plan, monster_colours("earth", 0), False)
    sx, sy = build
    setup = {"root": (0, 0), "torso": bones["torso"]}
    for k in ("head", "front", "back", "tail"):
        setup[k] = bones[k]
    order = monster_layers(plan)
    images = [{"bone": k, "image": "%s/%s.png" % (folder, k)} for k in order]
    moving = ["root", "torso", "head", "front", "back", "tail"]
    if armature:
        old = desc.get("bones", {})
        new = {"root": dict(old.get("root", {}), scaleX=sx, scaleY=sy)}
        for k, v in old.items():
            if k != "root":
                new[k] = v
        new["torso"] = {"parent": "body", "x": setup["torso"][0], "y": setup["torso"][1] - old.get("body", {}).get(
            "y", 0)}
        for k in ("head", "front", "back", "tail"):
            new[k] = {"parent": "torso", "x": setup[k][0], "y": setup[k][1]}
        desc["bones"] = new
        desc["displays"] = images
        anims = desc["movements"]
        local = {"root": (0, 0), "torso": (new["torso"]["x"], new["torso"]["y"])}
        local.update({k: setup[k] for k in ("head", "front", "back", "tail")})
    else:
        kept = [b for b in desc["bones"] if b["name"] in ("root", "body", "monstereffect")]
        for b in kept:
            if b["name"] == "root":
                b["scaleX"], b["scaleY"] = sx, sy
        kept.append({"name": "torso", "parent": "body", "x": setup["torso"][0], "y": setup["torso"][1]})
        for k in ("head", "front", "back", "tail"):
            kept.append({"name": k, "parent": "torso", "x": setup[k][0], "y": setup[k][1]})
        desc["bones"] = kept
        desc["attachments"] = images
        anims = desc["animations"]
        local = dict(setup)
        local["root"] = (0, 0)
    for name, anim in anims.items():
        poses, loop = monster_poses(name, anim, plan)
        duration = anim["duration"] if "duration" in anim else anim["frames"] / desc.get("fps", 60)
        keys = keyed(local, moving, duration, poses, loop)
        if "root" in keys:
            for k in keys["root"]:
                k.setdefault("scaleX", sx)
                k.setdefault("scaleY", sy)
        old = anim.get("bones", {})
        kept_keys = {b: v for b, v in old.items() if b not in moving}
        kept_keys.update(keys)
        if armature and name.startswith("dead") and "monstereffect" in desc["bones"]:
            # The skill effects placed on a framed monster fade with its "monstereffect" bone as it dies.
            b = desc["bones"]["monstereffect"]
            at = {"x": b.get("x", 0), "y": b.get("y", 0)}
            kept_keys.pop("monstereffect", None)  # always last, so that a second run writes the same file
            kept_keys["monstereffect"] = [dict(at, time=0, opacity=255), dict(at, time=duration * 0.3, opacity=255),
                                          dict(at, time=duration, opacity=0)]
        anim["bones"] = kept_keys
    return desc


def plan_of(res):
    """The body plan a monster's resource name draws on: monster_09 is a rat like monster_01."""
    if res.startswith("monster_"):
        n = int(res.split("_")[1])
        return "monster_%02d" % ((n - 1) % 8 + 1)
    return res


def build_of(index, row, boss):
    """A monster's own proportions (the table's zoom sizes it on top)."""
    if row["res"].startswith("dragon"):
        return (1.45, 1.45)
    if boss:
        return (1.3, 1.3)
    wide = 1 + ((index * 7) % 5 - 2) * 0.05
    tall = 1 + ((index * 3) % 5 - 2) * 0.04
    return (round(wide, 3), round(tall, 3))
