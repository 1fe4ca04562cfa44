"""The pictures of the hero details screen and its growth popups, and the armatures they play.

The screen's backdrop, panel, slot plate and experience bar; the slot badges and plus marks of the
six slot states; the mask the levelling grid cuts its items with; an icon for every skill the
skill table names; and the light, ring and burst pictures of the growth armatures (the button
effects, the star-up and grade-up shows, the result light, the equip flash, the level-up flash),
with their descriptors.
"""
import json
import math
import os

from style import ELEMENT, GOLD, OUTLINE, Svg, mix, shift

RES = os.path.join(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))), "res")


def load(path):
    with open(os.path.join(RES, path), encoding="utf-8") as f:
        return json.load(f)


def star_points(cx, cy, r_out, r_in, n=5):
    out = []
    for k in range(2 * n):
        a = -math.pi / 2 + k * math.pi / n
        r = r_out if k % 2 == 0 else r_in
        out.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return out


# ---------------------------------------------------------------- the screen

def background():
    """The screen behind the painting: a dusk hall, warm light from above, a floor line."""
    s = Svg(720, 1280)
    s.rect(0, 0, 720, 1280, fill=s.linear([(0, "#2a1e3a"), (0.45, "#3a2a38"), (0.7, "#24181c"), (1, "#140e12")]),
           stroke=None)
    s.ellipse(220, 420, 330, 260, fill=s.radial([(0, "#ffd890", 0.35), (1, "#ffd890", 0)]), stroke=None)
    for x in (40, 680):
        s.rect(x - 26, 130, 52, 560, fill=s.linear([(0, "#4a3848"), (1, "#2a1e28")], 0, 0, 1, 0), stroke=None)
    s.rect(0, 640, 720, 8, fill="#5a4038", stroke=None, opacity="0.8")
    s.rect(0, 648, 720, 632, fill="#1a1014", stroke=None, opacity="0.55")
    return s


def details_panel():
    """The lower panel's body: dark wood with a gold rim. Nine-slice, caps of 24 (image 64 x 64)."""
    s = Svg(64, 64)
    s.rect(2, 2, 60, 60, rx=14, fill=s.linear([(0, "#3a2a24"), (1, "#1e1614")]), stroke=OUTLINE, width=3)
    s.rect(6, 6, 52, 52, rx=10, fill=None, stroke=GOLD[1], width=2)
    return s


def slot_plate():
    """The plate of an equipment slot and a skill button, 96 x 96."""
    s = Svg(96, 96)
    s.rect(3, 3, 90, 90, rx=14, fill=s.linear([(0, "#3c3446"), (1, "#1a1622")]), stroke=OUTLINE, width=3)
    s.rect(8, 8, 80, 80, rx=10, fill=None, stroke="#6a5a7a", width=1.5)
    return s


def exp_fill():
    """The experience bar's fill: blue going cyan, lit along its top, 240 x 22."""
    s = Svg(240, 22)
    s.rect(1.5, 1.5, 237, 19, rx=9.5, fill=s.linear([(0, "#3a7ae0"), (1, "#5ae0f0")], 0, 0, 1, 0), stroke=None)
    s.rect(6, 4, 228, 4, rx=2, fill="#ffffff", stroke=None, opacity="0.4")
    return s


def badge(word, top, bottom):
    """A slot state's badge under the slot: the word on a small plate, 84 x 26."""
    s = Svg(84, 26)
    s.rect(1.5, 1.5, 81, 23, rx=8, fill=s.linear([(0, top), (1, bottom)]), stroke=OUTLINE, width=2)
    s.text(42, 19, word, 15, "#ffffff", stroke=OUTLINE, width=2.5)
    return s


def plus_mark(top, bottom):
    """The small plus at a slot's corner, 30 x 30."""
    s = Svg(30, 30)
    s.circle(15, 15, 13, fill=s.linear([(0, top), (1, bottom)]), stroke=OUTLINE, width=2)
    s.poly([(13, 7), (17, 7), (17, 13), (23, 13), (23, 17), (17, 17), (17, 23), (13, 23), (13, 17), (7, 17), (7, 13),
            (13, 13)], fill="#ffffff", stroke=OUTLINE, width=1)
    return s


def mask():
    """The shape a levelling grid cell cuts its item with: a rounded square, 88 x 88."""
    s = Svg(88, 88)
    s.rect(2, 2, 84, 84, rx=12, fill="#000000", stroke=None)
    return s


# ---------------------------------------------------------------- skill icons

GLYPHS = ["blade", "shield", "spark", "crown"]


def skill_icon(element, slot, hue):
    """A skill's emblem, 96 x 96: its element's colours, a glyph by its slot (the active skill a blade,
    the passives a shield, a spark, a crown)."""
    light, dark = ELEMENT[element][1], ELEMENT[element][2]
    light, dark = shift(light, hue), shift(dark, hue)
    s = Svg(96, 96)
    s.rect(3, 3, 90, 90, rx=16, fill=s.radial([(0, mix(light, "#ffffff", 0.35)), (0.7, light), (1, dark)], 0.4,
                                                 0.35, 0.8), stroke=OUTLINE, width=3)
    s.rect(9, 9, 78, 78, rx=11, fill=None, stroke="#ffffff", width=1.5, opacity="0.5")
    glyph = GLYPHS[slot - 1]
    g = dict(fill="#fff8e8", stroke=OUTLINE, width=2.5)
    if glyph == "blade":
        s.poly([(48, 14), (56, 58), (48, 66), (40, 58)], **g)
        s.rect(32, 64, 32, 7, rx=3, fill=GOLD[0], stroke=OUTLINE, width=2)
        s.rect(45, 70, 6, 14, rx=2, fill=mix(dark, OUTLINE, 0.3), stroke=OUTLINE, width=2)
    elif glyph == "shield":
        s.path("M48,16 L74,26 C74,52 64,70 48,80 C32,70 22,52 22,26 Z", **g)
        s.path("M48,28 L62,33 C62,50 56,61 48,67 Z", fill=light, stroke=None, opacity="0.8")
    elif glyph == "spark":
        s.poly(star_points(48, 48, 32, 11, 4), **g)
        s.circle(48, 48, 7, fill=light, stroke=None)
    else:
        s.poly([(22, 66), (18, 30), (34, 46), (48, 22), (62, 46), (78, 30), (74, 66)], **g)
        s.rect(22, 66, 52, 10, rx=3, fill=GOLD[0], stroke=OUTLINE, width=2)
    s.ellipse(32, 24, 12, 6, fill="#ffffff", stroke=None, opacity="0.3")
    return s


def skill_icons():
    heroes = load("json/AllHeros.json")
    out = []
    drawn = set()
    for row in load("json/HeroSkillBaseInfo.json"):
        # A skill the tutorial heroes borrow keeps the icon of the hero that owns it (the first row naming it).
        if row["icon"] in drawn:
            continue
        drawn.add(row["icon"])
        hero = heroes.get(str(row.get("generals_id")), {})
        element = hero.get("nature", "earth")
        if element not in ELEMENT:
            element = "earth"
        slot = max(1, min(4, int(row["skill_id"]) % 10))
        hue = ((int(row["skill_id"]) // 10) % 7 - 3) * 0.01
        out.append(("icons/skill/%s.png" % row["icon"], skill_icon(element, slot, hue)))
    return out


# ---------------------------------------------------------------- the armatures' pictures

def glow(n, inner, outer, rays=0, ray_colour="#fff2c0"):
    s = Svg(n, n)
    c = n / 2
    s.circle(c, c, c - 2, fill=s.radial([(0, inner, 0.95), (0.45, outer, 0.5), (1, outer, 0)]), stroke=None)
    for i in range(rays):
        a = math.radians(i * 360 / rays)
        w = math.radians(4)
        s.poly([(c, c), (c + math.cos(a - w) * (c - 4), c + math.sin(a - w) * (c - 4)),
                (c + math.cos(a + w) * (c - 4), c + math.sin(a + w) * (c - 4))],
               fill=s.radial([(0, ray_colour, 0.8), (1, ray_colour, 0)]), stroke=None)
    return s


def ring(n, colour, width):
    s = Svg(n, n)
    c = n / 2
    s.circle(c, c, c - width, fill=None, stroke=colour, width=width, opacity="0.9")
    s.circle(c, c, c - width * 2.2, fill=None, stroke="#ffffff", width=width / 3, opacity="0.6")
    return s


def star_burst(n):
    s = Svg(n, n)
    c = n / 2
    s.circle(c, c, c - 4, fill=s.radial([(0, "#ffffff", 0.9), (0.5, "#ffe080", 0.5), (1, "#ffc850", 0)]),
             stroke=None)
    s.poly(star_points(c, c, c - 14, c / 3, 5), fill=s.linear([(0, "#fff8c0"), (1, GOLD[0])]), stroke=GOLD[1],
           width=3)
    return s


def arrow_up(w, h, colour):
    s = Svg(w, h)
    s.poly([(w / 2, 2), (w - 2, h * 0.45), (w * 0.68, h * 0.45), (w * 0.68, h - 2), (w * 0.32, h - 2),
            (w * 0.32, h * 0.45), (2, h * 0.45)], fill=s.linear([(0, "#ffffff"), (1, colour)]), stroke=OUTLINE,
           width=2.5, opacity="0.95")
    return s


def text_banner(word, colour):
    s = Svg(260, 70)
    s.text(130, 52, word, 46, colour, stroke=OUTLINE, width=6)
    return s


# (folder under res/, armature name): pictures by file name.
ARMATURES = {
    ("Animation/button_effects", "button_effects"): {"glow": glow(160, "#fff4c0", "#ffc850", 8)},
    ("Animation/button_effects_rising_star", "button_effects_rising_star"): {
        "glow": glow(140, "#fff0f8", "#ff9ad8", 6, "#ffe0f4")},
    ("Animation/wujiang_shengxing", "wujiang_shengxing"): {
        "pillar": glow(300, "#fffbe0", "#ffd060", 12), "star": star_burst(180), "ring": ring(320, GOLD[0], 10)},
    ("Animation/shengji_texiao", "shengji_texiao"): {
        "pillar": glow(300, "#e8f4ff", "#7ab8ff", 10, "#e0f0ff"), "ring": ring(320, "#9ad0ff", 10),
        "arrow": arrow_up(90, 120, "#8ae06a")},
    ("Animation/dengjitisheng", "dengjitisheng"): {
        "flash": glow(200, "#ffffff", "#8af0ff", 8, "#e0ffff"), "word": text_banner("升级", "#ffe070")},
    ("armature/ui", "shengxingchenggong"): {"light": glow(260, "#fff6d0", "#ffd070", 16)},
    ("armature/ui", "zhuangbei"): {"flash": glow(160, "#ffffff", "#a0ff90", 8, "#f0fff0"),
                                   "ring": ring(140, "#a0ff90", 6)},
}


def pictures():
    out = [
        ("ui/details/background.jpg", background()),
        ("ui/details/panel.png", details_panel()),
        ("ui/details/slot.png", slot_plate()),
        ("ui/details/exp_bar.png", exp_fill()),
        ("pavoui/images/equip_no.png", badge("等级不足", "#e0a040", "#8a5a14")),
        ("pavoui/images/can_be_equipped.png", badge("可装备", "#6ad05a", "#2a7a22")),
        ("pavoui/images/synthesis_of.png", badge("可合成", "#5ab0f0", "#1a5a9a")),
        ("pavoui/images/equipment_no.png", badge("未拥有", "#8a8298", "#4a4458")),
        ("pavoui/images/not_open.png", badge("未开启", "#5a5264", "#2a2432")),
        ("pavoui/images/plus_yellow2.png", plus_mark("#ffe06a", "#c8901e")),
        ("pavoui/images/plus_green1.png", plus_mark("#8ae06a", "#2f8a2a")),
        ("icons/goods/black_2.png", mask()),
    ]
    out += skill_icons()
    for (folder, name), pics in ARMATURES.items():
        for pic, svg in pics.items():
            out.append(("%s/%s_art/%s.png" % (folder, name, pic), svg))
        # The armature loader opens a sheet of each name; the pictures hang on the bones.
        out.append(("%s/%s0.png" % (folder, name), Svg(1, 1)))
    return out


# ---------------------------------------------------------------- the armatures' descriptors

def key(frame, x, y, **kw):
    k = {"frame": frame, "x": x, "y": y}
    k.update(kw)
    return k


def armature(name, w, h, bones, movement, displays, frames, loop, events=None):
    m = {"frames": frames, "loop": loop, "bones": movement}
    if events:
        m["frameEvents"] = events
    decl = {"root": {}}
    for b, at in bones.items():
        decl[b] = dict(parent="root", **at)
    return {"name": name, "fps": 30, "boundingBox": {"x": 0, "y": 0, "w": w, "h": h}, "bones": decl,
            "movements": {"Animation1": m},
            "displays": [{"bone": b, "image": "%s_art/%s.png" % (name, p)} for b, p in displays]}


def pulse(name, size, art):
    c = size / 2
    bones = {"glow": {"x": c, "y": c, "opacity": 160}}
    keys = {"glow": [key(0, c, c, opacity=110, scaleX=0.85, scaleY=0.85, rotation=0),
                     key(20, c, c, opacity=230, scaleX=1.05, scaleY=1.05, rotation=20),
                     key(40, c, c, opacity=110, scaleX=0.85, scaleY=0.85, rotation=40)]}
    return armature(name, size, size, bones, keys, [("glow", art)], 40, True)


def star_show():
    w, h = 320, 420
    c = w / 2
    bones = {"pillar": {"x": c, "y": 210, "opacity": 0}, "ring": {"x": c, "y": 120, "opacity": 0},
             "star": {"x": c, "y": 240, "opacity": 0}}
    keys = {
        "pillar": [key(0, c, 210, opacity=0, scaleX=0.3, scaleY=1.3), key(10, c, 210, opacity=255, scaleX=1, scaleY=1.4),
                   key(40, c, 210, opacity=0, scaleX=1.2, scaleY=1.6)],
        "ring": [key(0, c, 120, opacity=0, scaleX=0.2, scaleY=0.08), key(12, c, 120, opacity=255, scaleX=1, scaleY=0.35),
                 key(40, c, 120, opacity=0, scaleX=1.4, scaleY=0.45)],
        "star": [key(0, c, 120, opacity=0, scaleX=0.2, scaleY=0.2, rotation=0),
                 key(18, c, 280, opacity=255, scaleX=1, scaleY=1, rotation=72),
                 key(40, c, 340, opacity=0, scaleX=1.3, scaleY=1.3, rotation=144)]}
    return armature("wujiang_shengxing", w, h, bones, keys, [("pillar", "pillar"), ("ring", "ring"), ("star", "star")],
                    40, False, [{"name": "shengxing_se01", "frame": 8, "bone": "star"}])


def grade_show():
    w, h = 320, 420
    c = w / 2
    bones = {"pillar": {"x": c, "y": 210, "opacity": 0}, "ring": {"x": c, "y": 110, "opacity": 0},
             "arrow": {"x": c, "y": 160, "opacity": 0}}
    keys = {
        "pillar": [key(0, c, 210, opacity=0, scaleX=0.3, scaleY=1.3), key(12, c, 210, opacity=255, scaleX=1, scaleY=1.5),
                   key(45, c, 210, opacity=0, scaleX=1.2, scaleY=1.7)],
        "ring": [key(0, c, 110, opacity=0, scaleX=0.2, scaleY=0.08), key(14, c, 110, opacity=255, scaleX=1, scaleY=0.35),
                 key(45, c, 110, opacity=0, scaleX=1.5, scaleY=0.5)],
        "arrow": [key(0, c, 120, opacity=0), key(10, c, 200, opacity=255), key(30, c, 320, opacity=255),
                  key(45, c, 380, opacity=0)]}
    return armature("shengji_texiao", w, h, bones, keys, [("pillar", "pillar"), ("ring", "ring"), ("arrow", "arrow")],
                    45, False, [{"name": "shengji_se01", "frame": 10, "bone": "arrow"}])


def level_flash():
    w, h = 260, 200
    c = w / 2
    bones = {"flash": {"x": c, "y": 100, "opacity": 0}, "word": {"x": c, "y": 100, "opacity": 0}}
    keys = {"flash": [key(0, c, 100, opacity=0, scaleX=0.3, scaleY=0.3), key(6, c, 100, opacity=255, scaleX=1, scaleY=1),
                      key(24, c, 100, opacity=0, scaleX=1.4, scaleY=1.4)],
            "word": [key(0, c, 90, opacity=0, scaleX=0.6, scaleY=0.6), key(6, c, 110, opacity=255, scaleX=1, scaleY=1),
                     key(24, c, 150, opacity=0, scaleX=1, scaleY=1)]}
    return armature("dengjitisheng", w, h, bones, keys, [("flash", "flash"), ("word", "word")], 24, False)


def result_light():
    size = 260
    c = size / 2
    bones = {"light": {"x": c, "y": c, "opacity": 200}}
    keys = {"light": [key(0, c, c, rotation=0, opacity=170), key(60, c, c, rotation=-180, opacity=255),
                      key(120, c, c, rotation=-360, opacity=170)]}
    return armature("shengxingchenggong", size, size, bones, keys, [("light", "light")], 120, True)


def equip_flash():
    size = 160
    c = size / 2
    bones = {"flash": {"x": c, "y": c, "opacity": 0}, "ring": {"x": c, "y": c, "opacity": 0}}
    keys = {"flash": [key(0, c, c, opacity=0, scaleX=0.3, scaleY=0.3), key(5, c, c, opacity=255, scaleX=1, scaleY=1),
                      key(18, c, c, opacity=0, scaleX=1.2, scaleY=1.2)],
            "ring": [key(0, c, c, opacity=0, scaleX=0.4, scaleY=0.4), key(8, c, c, opacity=255, scaleX=1, scaleY=1),
                     key(18, c, c, opacity=0, scaleX=1.5, scaleY=1.5)]}
    return armature("zhuangbei", size, size, bones, keys, [("flash", "flash"), ("ring", "ring")], 18, False)


def descriptors():
    """(path under res/, descriptor) of every armature of the details screen."""
    return [
        ("Animation/button_effects/button_effects.ExportJson", pulse("button_effects", 160, "glow")),
        ("Animation/button_effects_rising_star/button_effects_rising_star.ExportJson",
         pulse("button_effects_rising_star", 140, "glow")),
        ("Animation/wujiang_shengxing/wujiang_shengxing.ExportJson", star_show()),
        ("Animation/shengji_texiao/shengji_texiao.ExportJson", grade_show()),
        ("Animation/dengjitisheng/dengjitisheng.ExportJson", level_flash()),
        ("armature/ui/shengxingchenggong.ExportJson", result_light()),
        ("armature/ui/zhuangbei.ExportJson", equip_flash()),
    ]
