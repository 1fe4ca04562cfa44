"""The pictures of the battle's result scene and of the dragon-boss encounter: the dragon's alarm
(the dragon's head in red and the warning banner), the encounter card, the two weak-point marks, and
the level-up effect of a hero row ("dengjitisheng": a rising burst and the words)."""
import math

from style import GOLD, OUTLINE, Svg, mix


def star_points(cx, cy, r_out, r_in, n=5):
    out = []
    for k in range(2 * n):
        a = -math.pi / 2 + k * math.pi / n
        r = r_out if k % 2 == 0 else r_in
        out.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return out


def long_alarm():
    """The dragon's horned head in warning red, in a glowing ring."""
    s = Svg(420, 420)
    s.circle(210, 210, 200, fill=s.radial([(0, "#ff6040", 0.55), (0.7, "#a01808", 0.35), (1, "#400000", 0)]),
             stroke=None)
    s.circle(210, 210, 170, fill=None, stroke="#ffb080", width=6, opacity="0.8")
    # horns
    s.poly([(140, 150), (95, 40), (170, 130)], fill="#f0d8a0", width=4)
    s.poly([(280, 150), (325, 40), (250, 130)], fill="#f0d8a0", width=4)
    # head
    head = [(120, 170), (300, 170), (330, 240), (290, 330), (250, 360), (170, 360), (130, 330), (90, 240)]
    s.poly(head, fill=s.linear([(0, "#e84a2a"), (1, "#8c140a")]), width=5)
    s.poly([(150, 300), (270, 300), (250, 350), (170, 350)], fill="#f6c08a", width=4)
    for x in (175, 245):
        s.ellipse(x, 235, 26, 14, fill="#fff34a", width=3)
        s.ellipse(x, 235, 6, 12, fill=OUTLINE, stroke=None)
    for x in (190, 230):
        s.circle(x, 318, 6, fill=OUTLINE, stroke=None)
    return s


def warning_banner():
    s = Svg(640, 120)
    s.rect(4, 14, 632, 92, fill=s.linear([(0, "#d8281a"), (1, "#7a0c06")]), stroke="#2a0402", width=4)
    for x in range(-40, 660, 48):
        s.poly([(x, 14), (x + 24, 14), (x + 4, 30), (x - 20, 30)], fill="#ffd23a", stroke=None)
        s.poly([(x, 90), (x + 24, 90), (x + 4, 106), (x - 20, 106)], fill="#ffd23a", stroke=None)
    s.text(320, 82, "警告 · 神龙来袭", 46, "#fff4c8", stroke="#3a0604", width=6)
    return s


def card_bg():
    s = Svg(600, 520)
    s.rect(4, 4, 592, 512, rx=28, fill=s.linear([(0, "#4a2a1c"), (1, "#20120c")]), stroke="#e0a850", width=6)
    s.rect(22, 22, 556, 476, rx=20, fill=None, stroke="#8a5a2a", width=3)
    s.poly([(300, 30), (330, 60), (300, 90), (270, 60)], fill=GOLD[0], width=3)
    return s


def weak_mark():
    """A weapon the dragon fears: a round gold seal."""
    s = Svg(48, 48)
    s.circle(24, 24, 20, fill=s.radial([(0, "#fff3a0"), (0.7, GOLD[0]), (1, GOLD[1])], 0.4, 0.35, 0.7), width=3)
    s.circle(24, 24, 8, fill="#c8401e", width=2)
    return s


def strong_mark():
    """A weapon the dragon shrugs off: a grey triangle."""
    s = Svg(48, 48)
    s.poly([(24, 5), (44, 42), (4, 42)], fill=s.linear([(0, "#b8b4ac"), (1, "#6a665e")]), width=3)
    return s


def level_burst():
    s = Svg(220, 220)
    g = s.radial([(0, "#ffffff", 1), (0.35, "#fff0a0", 0.85), (0.75, "#ffc040", 0.35), (1, "#ff9020", 0)])
    s.circle(110, 110, 108, fill=g, stroke=None)
    s.poly(star_points(110, 110, 80, 30, 8), fill="#fff8d0", stroke=None, opacity="0.8")
    return s


def level_word():
    s = Svg(220, 70)
    s.text(110, 54, "升级!", 50, "#fff3a0", stroke="#8a3a06", width=7)
    return s


def level_arrow():
    s = Svg(60, 80)
    s.poly([(30, 4), (56, 40), (40, 40), (40, 76), (20, 76), (20, 40), (4, 40)],
           fill=s.linear([(0, "#c8ff8a"), (1, "#3aa832")]), width=3)
    return s


def exp_bar():
    """The fill of a hero row's experience bar: a rounded green bar with a light band on top."""
    s = Svg(410, 18)
    s.rect(1, 1, 408, 16, rx=8, fill=s.linear([(0, "#b8f58a"), (0.5, "#52c23a"), (1, "#2a8a26")]), stroke=None)
    s.rect(8, 3, 394, 4, rx=2, fill="#ffffff", stroke=None, opacity="0.35")
    return s


def pictures():
    return [
        ("ui/result/exp_bar.png", exp_bar()),
        ("pavoui/bailong/long_alarm.png", long_alarm()),
        ("pavoui/bailong/warning.png", warning_banner()),
        ("pavoui/bailong/card_bg.png", card_bg()),
        ("ui/point_of_junction.png", weak_mark()),
        ("ui/point_of_junction_sanjiao.png", strong_mark()),
        ("Animation/dengjitisheng/dengjitisheng_art/burst.png", level_burst()),
        ("Animation/dengjitisheng/dengjitisheng_art/word.png", level_word()),
        ("Animation/dengjitisheng/dengjitisheng_art/arrow.png", level_arrow()),
    ]


def dengjitisheng():
    """One level gained: a burst that swells and fades, an arrow that climbs, the words popping up."""
    burst = [{"time": 0, "x": 0, "y": 0, "scaleX": 0.2, "scaleY": 0.2, "opacity": 255},
             {"time": 0.25, "x": 0, "y": 0, "scaleX": 0.9, "scaleY": 0.9, "opacity": 220},
             {"time": 0.9, "x": 0, "y": 0, "scaleX": 1.2, "scaleY": 1.2, "opacity": 0}]
    arrow = [{"time": 0, "x": 0, "y": -30, "scaleX": 1, "scaleY": 1, "opacity": 0},
             {"time": 0.2, "x": 0, "y": 0, "scaleX": 1, "scaleY": 1, "opacity": 255},
             {"time": 0.9, "x": 0, "y": 50, "scaleX": 1, "scaleY": 1, "opacity": 0}]
    word = [{"time": 0, "x": 0, "y": 20, "scaleX": 2.0, "scaleY": 2.0, "opacity": 0},
            {"time": 0.15, "x": 0, "y": 20, "scaleX": 0.9, "scaleY": 0.9, "opacity": 255},
            {"time": 0.25, "x": 0, "y": 20, "scaleX": 1.0, "scaleY": 1.0, "opacity": 255},
            {"time": 0.9, "x": 0, "y": 50, "scaleX": 1.0, "scaleY": 1.0, "opacity": 0}]
    return {"name": "dengjitisheng", "fps": 30, "boundingBox": {"x": -110, "y": -110, "w": 220, "h": 220},
            "bones": {"burst": {"x": 0, "y": 0, "opacity": 0}, "arrow": {"x": 0, "y": 0, "opacity": 0},
                      "word": {"x": 0, "y": 20, "opacity": 0}},
            "displays": [{"bone": "burst", "image": "dengjitisheng_art/burst.png"},
                         {"bone": "arrow", "image": "dengjitisheng_art/arrow.png"},
                         {"bone": "word", "image": "dengjitisheng_art/word.png"}],
            "movements": {"dengjitisheng": {"duration": 0.9,
                                            "bones": {"burst": burst, "arrow": arrow, "word": word}}}}


def centred(desc):
    """The drawing's box starts at the armature's origin, so that an anchor at (0.5, 0.5) puts its centre
    on the node's position, as the result rows place it."""
    box = desc["boundingBox"]
    dx, dy = -box["x"], -box["y"]
    box["x"], box["y"] = 0, 0
    for bone in desc["bones"].values():
        bone["x"] += dx
        bone["y"] += dy
    for movement in desc["movements"].values():
        for keys in movement["bones"].values():
            for k in keys:
                k["x"] += dx
                k["y"] += dy
    return desc


def descriptors():
    return [("Animation/dengjitisheng/dengjitisheng.ExportJson", centred(dengjitisheng()))]
