"""The active-skill cut-in, the hero switch and the buff icons.

Pictures: the HUD's absorb mark, its two skill-buff icons, the empty buff slot, the cut-in's
name banner (res/pavoui/zhandouzhong/), one icon per buff icon name of the skill tables
(res/icons/skillbuffer/), and the pictures of the battle-scene animations
(res/armature/skill/battleScene/): the full meter's glow "skill_fullfill" (its sheet
skill_fullfill0), the light stroke "strokes_1", the halo "skill_halo", the absorb mark's pulse
"kezhi" and the switch portrait "change_weapon_2", whose one display is a frame of the sheet
"change_weapon_20": the game binds that sheet to the incoming hero's portrait.

The cut-in's length follows from these and the heroes' casts (0.5 s) and skill effects (1.0 s):
the portrait's flight (1.52 s), the cast and the effect together or one after the other (1.0 or
1.5 s), the grey layer's fade (0.5 s): 3.0 to 3.5 s.
"""
import json
import os

from style import Svg

HERE = os.path.dirname(os.path.abspath(__file__))
TABLES = os.path.join(HERE, "..", "..", "res", "json")
HUD = "pavoui/zhandouzhong/"
SCENE = "armature/skill/battleScene/"
ICONS = "icons/skillbuffer/"
INK = "#2a1406"

# Buff icon colours by the kind of effect, so that a row reads at a glance.
GOOD = ("#7af07a", "#1a7a2a")
BAD = ("#ff8a6a", "#8a1a0a")


def buff_icon_names():
    with open(os.path.join(TABLES, "HeroSkillEffectInfo.json"), encoding="utf-8") as f:
        rows = json.load(f)
    out = {}
    for r in rows:
        name = r.get("buff_icon")
        if name:
            out.setdefault(name, int(r.get("buff_pos_type") or 0))
    return out


def buff_icon(name, side):
    top, bottom = BAD if side == 1 else GOOD
    n = name.split("_")[-1]
    s = Svg(64, 64)
    s.rect(3, 3, 58, 58, rx=10, fill=s.linear([(0, top), (1, bottom)]), stroke="#ffe8b0", width=3)
    if side == 1:
        s.poly([(32, 50), (16, 26), (26, 26), (26, 12), (38, 12), (38, 26), (48, 26)], fill="#ffffff",
               stroke=INK, width=2, opacity="0.85")
    else:
        s.poly([(32, 12), (48, 36), (38, 36), (38, 50), (26, 50), (26, 36), (16, 36)], fill="#ffffff",
               stroke=INK, width=2, opacity="0.85")
    s.text(48, 58, n, 18, "#fff6c0", stroke=INK, width=3)
    return s


def absorb_mark():
    s = Svg(40, 40)
    s.circle(20, 20, 17, fill=s.radial([(0, "#ffe27a"), (1, "#d06010")]), stroke=INK, width=2)
    s.text(20, 28, "克", 22, "#ffffff", stroke=INK, width=3)
    return s


def small_buff(word, top, bottom):
    s = Svg(24, 24)
    s.circle(12, 12, 11, fill=s.linear([(0, top), (1, bottom)]), stroke=INK, width=1.5)
    s.text(12, 17, word, 14, "#ffffff", stroke=INK, width=2)
    return s


def buff_slot():
    s = Svg(44, 44)
    s.rect(2, 2, 40, 40, rx=8, fill="#000000", stroke="#d8b070", width=2, opacity="0.5")
    return s


def skill_banner():
    s = Svg(720, 110)
    s.poly([(0, 55), (70, 8), (650, 8), (720, 55), (650, 102), (70, 102)],
           fill=s.linear([(0, "#2a0a04", 0.2), (0.5, "#7a1a0a", 0.92), (1, "#2a0a04", 0.2)], x2=1, y2=0),
           stroke="#ffd060", width=3)
    return s


def glow():
    s = Svg(130, 130)
    s.circle(65, 65, 60, fill=s.radial([(0, "#fff6c0", 0), (0.65, "#ffd040", 0.25), (0.85, "#ff9a1a", 0.95),
                                        (1, "#ff6a1a", 0)]), stroke=None)
    return s


def stroke():
    s = Svg(720, 260)
    s.poly([(0, 150), (720, 90), (720, 150), (0, 200)],
           fill=s.linear([(0, "#ffffff", 0), (0.4, "#fff0a0", 0.85), (1, "#ffffff", 0)], x2=1, y2=0), stroke=None)
    s.poly([(0, 170), (720, 110), (720, 124), (0, 180)], fill="#ffffff", stroke=None, opacity="0.9")
    return s


def halo():
    s = Svg(420, 420)
    s.circle(210, 210, 200, fill=s.radial([(0, "#ffffff", 0), (0.6, "#ffe27a", 0.1), (0.85, "#ffd040", 0.8),
                                          (1, "#ff9a1a", 0)]), stroke=None)
    for k in range(12):
        import math
        a = math.radians(k * 30)
        s.line([(210 + math.cos(a) * 120, 210 + math.sin(a) * 120), (210 + math.cos(a) * 200,
                                                                    210 + math.sin(a) * 200)],
               stroke="#fff6c0", width=5, opacity="0.7")
    return s


def kezhi():
    s = Svg(56, 56)
    s.circle(28, 28, 25, fill=None, stroke="#ffe27a", width=4, opacity="0.9")
    return s


def portrait_frame():
    s = Svg(420, 540)
    s.rect(4, 4, 412, 532, rx=18, fill=None, stroke="#ffd060", width=6)
    return s


def portrait_stand_in():
    """What the switch shows of a hero whose portrait cannot be bound: a lit silhouette."""
    s = Svg(360, 480)
    s.rect(0, 0, 360, 480, rx=24, fill=s.linear([(0, "#3a4a6a"), (1, "#141a2a")]), stroke=None)
    s.circle(180, 170, 70, fill="#8a9ab8", stroke=None, opacity="0.8")
    s.path("M60 480 Q80 290 180 280 Q280 290 300 480 Z", fill="#8a9ab8", stroke=None, opacity="0.8")
    return s


def pictures():
    out = [
        (SCENE + "change_weapon_2_art/portrait.png", portrait_stand_in()),
        (HUD + "absorb_mark.png", absorb_mark()),
        (HUD + "buff_up.png", small_buff("攻", "#ff9a5a", "#a02a0a")),
        (HUD + "buff_guard.png", small_buff("防", "#7ac8ff", "#1a4aa0")),
        (HUD + "buff_slot.png", buff_slot()),
        (HUD + "skill_banner.png", skill_banner()),
        (SCENE + "skill_fullfill0.png", glow()),
        (SCENE + "strokes_1_art/stroke.png", stroke()),
        (SCENE + "skill_halo_art/halo.png", halo()),
        (SCENE + "kezhi_art/ring.png", kezhi()),
        (SCENE + "change_weapon_2_art/frame.png", portrait_frame()),
    ]
    for name, side in sorted(buff_icon_names().items()):
        out.append((ICONS + name + ".png", buff_icon(name, side)))
    return out


def keys(*frames):
    return [dict(time=t, x=x, y=y, scaleX=sc, scaleY=sc, opacity=o) for t, x, y, sc, o in frames]


def armature(name, bones, displays, movements, box):
    return {"name": name, "fps": 30, "boundingBox": box, "bones": bones, "displays": displays,
            "movements": movements}


def descriptors():
    return [
        (SCENE + "skill_fullfill.ExportJson", armature(
            "skill_fullfill", {"glow": {"x": 0, "y": 0}}, [{"bone": "glow", "image": "skill_fullfill0.png"}],
            {"Animation1": {"duration": 0.8, "loop": True, "bones": {"glow": keys(
                (0, 0, 0, 0.92, 160), (0.4, 0, 0, 1.06, 255), (0.8, 0, 0, 0.92, 160))}}},
            {"x": -65, "y": -65, "w": 130, "h": 130})),
        (SCENE + "strokes_1.ExportJson", armature(
            "strokes_1", {"stroke": {"x": 0, "y": 0, "opacity": 0}},
            [{"bone": "stroke", "image": "strokes_1_art/stroke.png"}],
            {"strokes": {"duration": 1.2, "loop": False, "bones": {"stroke": keys(
                (0, -720, 0, 1.0, 0), (0.2, 0, 0, 1.0, 255), (0.9, 40, 0, 1.0, 255), (1.2, 120, 0, 1.0, 0))}}},
            {"x": -360, "y": -130, "w": 720, "h": 260})),
        (SCENE + "skill_halo.ExportJson", armature(
            "skill_halo", {"halo": {"x": 0, "y": 120, "opacity": 0}},
            [{"bone": "halo", "image": "skill_halo_art/halo.png"}],
            {"strokes": {"duration": 1.0, "loop": False, "bones": {"halo": keys(
                (0, 0, 120, 0.3, 0), (0.25, 0, 120, 1.0, 255), (0.7, 0, 120, 1.15, 230), (1.0, 0, 120, 1.3, 0))}}},
            {"x": -210, "y": -90, "w": 420, "h": 420})),
        (SCENE + "kezhi.ExportJson", armature(
            "kezhi", {"ring": {"x": 0, "y": 0}}, [{"bone": "ring", "image": "kezhi_art/ring.png"}],
            {"Animation1": {"duration": 0.8, "loop": True, "bones": {"ring": keys(
                (0, 0, 0, 0.8, 255), (0.8, 0, 0, 1.3, 0))}}},
            {"x": -28, "y": -28, "w": 56, "h": 56})),
        (SCENE + "change_weapon_2.ExportJson", armature(
            "change_weapon_2", {"portrait": {"x": 0, "y": 0, "opacity": 0}, "frame": {"x": 0, "y": 0, "opacity": 0}},
            [{"bone": "portrait", "image": "change_weapon_2_art/portrait.png"},
             {"bone": "frame", "image": "change_weapon_2_art/frame.png"}],
            {"change": {"duration": 1.0, "loop": False,
                        "bones": {"portrait": keys((0, -300, 0, 1.0, 0), (0.25, 0, 0, 1.0, 255),
                                                   (0.75, 0, 0, 1.0, 255), (1.0, 300, 0, 1.0, 0)),
                                  "frame": keys((0, -300, 0, 1.0, 0), (0.25, 0, 0, 1.0, 255),
                                                (0.75, 0, 0, 1.0, 255), (1.0, 300, 0, 1.0, 0))},
                        "frameEvents": [{"name": "guanjianzhen", "time": 0.5}]}},
            {"x": -210, "y": -270, "w": 420, "h": 540})),
    ]
