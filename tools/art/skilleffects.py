"""The skills' effect animations: their pictures and their descriptors.

Every name the skill tables give (a skill's "generals_effect", a package's
"buff_once_effect" and "buff_continue_effect") is an armature under
res/armature/skill/skillEffect/ with the movement "Animation1", the one the
skill system plays:

- a skill animation shows the skill's power over its target and carries the
  frame events the skill names ("sound" then "hit"), at which the sound plays
  and the skill's packages act;
- a once animation is a short flash on its target, ended by its completion
  (a frame event "hit" plays its sound);
- a continuous animation loops for as long as its buff lasts.

The names are read from the tables, so a new name gets its animation here.
"""
import json
import math
import os

from style import ELEMENT, GOLD, Svg

HERE = os.path.dirname(os.path.abspath(__file__))
TABLES = os.path.join(HERE, "..", "..", "res", "json")
FOLDER = "armature/skill/skillEffect"

# The element whose colours a hero's skills wear.
HERO_ELEMENT = {101: "earth", 102: "fire", 103: "light", 104: "water", 105: "wind", 106: "dark", 107: "fire",
                108: "water", 109: "light", 110: "earth", 111: "wind", 112: "dark"}


def polar(cx, cy, deg, r):
    a = math.radians(deg)
    return (cx + math.cos(a) * r, cy - math.sin(a) * r)


def table(name):
    with open(os.path.join(TABLES, name), encoding="utf-8") as f:
        return json.load(f)


def names():
    """(skill animations {name: element}, once {name: element}, continuous {name: element}) from the tables."""
    skills = table("HeroSkillBaseInfo.json")
    packages = {r["effect_id"]: r for r in table("HeroSkillEffectInfo.json")}
    skill, once, cont = {}, {}, {}
    for s in skills:
        element = HERO_ELEMENT.get(s["generals_id"], "light")
        if s.get("generals_effect"):
            skill.setdefault(s["generals_effect"], element)  # a borrowed skill keeps its owner's colours
        for k in ("effect_id1", "effect_id2", "effect_id3"):
            p = packages.get(s.get(k))
            if not p:
                continue
            if p.get("buff_once_effect"):
                once.setdefault(p["buff_once_effect"], element)
            if p.get("buff_continue_effect"):
                cont.setdefault(p["buff_continue_effect"], element)
    return skill, once, cont


# ---------------------------------------------------------------- pictures

def power(nature):
    """A skill's power: a ring of rays around a bright core, in the hero's element."""
    main, light, dark, glow = ELEMENT[nature]
    s = Svg(260, 260)
    c = 130
    halo = s.radial([(0, "#ffffff", 1), (0.3, glow, 0.9), (0.7, main, 0.5), (1, main, 0)])
    s.circle(c, c, 126, fill=halo, stroke=None)
    rays = [polar(c, c, i * 15 + 5, 122 if i % 2 == 0 else 52) for i in range(24)]
    s.poly(rays, fill=light, stroke=main, width=2, opacity="0.85")
    s.circle(c, c, 44, fill=None, stroke="#ffffff", width=5, opacity="0.9")
    s.circle(c, c, 24, fill="#ffffff", stroke=None)
    return s


def flash(nature):
    """A once animation: a crossed burst, the strike of the effect."""
    main, light, dark, glow = ELEMENT[nature]
    s = Svg(200, 200)
    c = 100
    halo = s.radial([(0, "#ffffff", 1), (0.4, glow, 0.85), (1, main, 0)])
    s.circle(c, c, 96, fill=halo, stroke=None)
    for deg in (35, 125):
        a, b = polar(c, c, deg, 92), polar(c, c, deg + 180, 92)
        n1, n2 = polar(c, c, deg + 90, 10), polar(c, c, deg - 90, 10)
        s.poly([a, n1, b, n2], fill="#ffffff", stroke=light, width=2)
    return s


def dizzy():
    s = Svg(160, 70)
    s.ellipse(80, 40, 70, 22, fill=None, stroke="#ffe680", width=4, opacity="0.8")
    for i, x in enumerate((24, 80, 136)):
        y = 40 + (i - 1) * 4
        star = [polar(x, y, k * 36 + 90, 14 if k % 2 == 0 else 6) for k in range(10)]
        s.poly(star, fill="#fff3a0", stroke=GOLD[1], width=2)
    return s


def burn():
    s = Svg(140, 180)
    s.path("M70,6 Q120,70 106,120 Q98,170 70,176 Q42,170 34,120 Q22,70 70,6 Z", fill="#ff7a2a", stroke="#b23a10",
           width=3, opacity="0.9")
    s.path("M70,60 Q96,104 88,134 Q82,160 70,162 Q58,160 52,134 Q46,104 70,60 Z", fill="#ffd25a", stroke=None)
    return s


def poison():
    s = Svg(150, 150)
    for x, y, r in ((50, 96, 30), (96, 70, 24), (88, 118, 18), (40, 44, 14), (110, 28, 10)):
        s.circle(x, y, r, fill="#7fd04a", stroke="#3a7a1c", width=3, opacity="0.85")
        s.circle(x - r * 0.35, y - r * 0.35, r * 0.25, fill="#e8ffd0", stroke=None)
    return s


def dome(colour, rim):
    s = Svg(220, 240)
    g = s.radial([(0, "#ffffff", 0.05), (0.7, colour, 0.3), (0.95, rim, 0.85), (1, rim, 0)])
    s.ellipse(110, 120, 104, 114, fill=g, stroke=rim, width=3)
    s.path("M50,60 Q110,20 170,60", stroke="#ffffff", width=4, opacity="0.7")
    return s


CONTINUOUS_PICTURES = {"eft_dizzy": dizzy, "eft_burn": burn, "eft_poison": poison,
                       "eft_shield": lambda: dome("#9fdcff", "#3a8ad8"),
                       "eft_invincible": lambda: dome("#fff3b0", GOLD[1])}


def continuous_picture(name, nature):
    make = CONTINUOUS_PICTURES.get(name)
    return make() if make else dome(ELEMENT[nature][3], ELEMENT[nature][0])


def pictures():
    """(path under res/, Svg) of every skill effect picture."""
    skill, once, cont = names()
    out = []
    for n, e in sorted(skill.items()):
        out.append(("%s/skill_art/%s.png" % (FOLDER, n), power(e)))
    for n, e in sorted(once.items()):
        out.append(("%s/skill_art/%s.png" % (FOLDER, n), flash(e)))
    for n, e in sorted(cont.items()):
        out.append(("%s/skill_art/%s.png" % (FOLDER, n), continuous_picture(n, e)))
    return out


# ---------------------------------------------------------------- descriptors

def armature(name, duration, keys, loop=False, events=None, box=None, y=120):
    movement = {"duration": duration, "loop": loop, "bones": {"glow": keys}}
    if events:
        movement["frameEvents"] = events
    return {"name": name, "fps": 30, "boundingBox": box or {"x": -130, "y": 0, "w": 260, "h": 260},
            "bones": {"glow": {"x": 0, "y": y, "opacity": 0}},
            "displays": [{"bone": "glow", "image": "skill_art/%s.png" % name}],
            "movements": {"Animation1": movement}}


def count_skills():
    """The skill animations of the active skills that carry effect 65 (the hit count): they play
    "wanjian_" 5 + level / 10 in place of their first movement."""
    packages = {r["effect_id"]: r for r in table("HeroSkillEffectInfo.json")}
    out = set()
    for s in table("HeroSkillBaseInfo.json"):
        if s.get("generals_effect") and any(packages.get(s.get(k), {}).get("effect_type") == 65
                                            for k in ("effect_id1", "effect_id2", "effect_id3")):
            out.add(s["generals_effect"])
    return out


def skill_animation(name, counts=()):
    """1.0 s: the power gathers, bursts at "hit" (0.5 s) and fades; its sound at "sound" (0.15 s)."""
    keys = [{"time": 0, "x": 0, "y": 120, "scaleX": 0.2, "scaleY": 0.2, "opacity": 0, "rotation": 0},
            {"time": 0.15, "x": 0, "y": 120, "scaleX": 0.6, "scaleY": 0.6, "opacity": 200, "rotation": 40},
            {"time": 0.5, "x": 0, "y": 120, "scaleX": 1.4, "scaleY": 1.4, "opacity": 255, "rotation": 120},
            {"time": 1.0, "x": 0, "y": 120, "scaleX": 1.8, "scaleY": 1.8, "opacity": 0, "rotation": 180}]
    desc = armature(name, 1.0, keys, events=[{"name": "sound", "time": 0.15}, {"name": "hit", "time": 0.5}])
    if name in counts:
        # One movement per count: the more hits, the more turns the power makes.
        for n in range(5, 13):
            m = json.loads(json.dumps(desc["movements"]["Animation1"]))
            for k in m["bones"]["glow"]:
                k["rotation"] = k["rotation"] * n / 5
            desc["movements"]["wanjian_%d" % n] = m
    return desc


def once_animation(name):
    keys = [{"time": 0, "x": 0, "y": 120, "scaleX": 0.3, "scaleY": 0.3, "opacity": 255},
            {"time": 0.15, "x": 0, "y": 120, "scaleX": 1.1, "scaleY": 1.1, "opacity": 255},
            {"time": 0.6, "x": 0, "y": 120, "scaleX": 1.4, "scaleY": 1.4, "opacity": 0}]
    return armature(name, 0.6, keys, events=[{"name": "hit", "time": 0.15}], box={"x": -100, "y": 20, "w": 200,
                                                                                  "h": 200})


def continuous_animation(name):
    y = 250 if name == "eft_dizzy" else 120
    keys = [{"time": 0, "x": 0, "y": y, "scaleX": 1.0, "scaleY": 1.0, "opacity": 200},
            {"time": 0.5, "x": 0, "y": y + 6, "scaleX": 1.06, "scaleY": 1.06, "opacity": 255},
            {"time": 1.0, "x": 0, "y": y, "scaleX": 1.0, "scaleY": 1.0, "opacity": 200}]
    return armature(name, 1.0, keys, loop=True, y=y)


def descriptors():
    """(path under res/, descriptor) of every skill effect animation."""
    skill, once, cont = names()
    out = []
    counts = count_skills()
    for n in sorted(skill):
        out.append(("%s/%s.ExportJson" % (FOLDER, n), skill_animation(n, counts)))
    for n in sorted(once):
        out.append(("%s/%s.ExportJson" % (FOLDER, n), once_animation(n)))
    for n in sorted(cont):
        out.append(("%s/%s.ExportJson" % (FOLDER, n), continuous_animation(n)))
    return out
