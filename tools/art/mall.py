"""The pictures of the mall and its lucky draw: the shop's backdrop and plaques, the two chests, the
shopkeeper and the inn behind her, the entry buttons, the white veil over a drawn award, and the
animations that play on them (the shopkeeper's and the inn's loops, the chests' glints, the chests
waiting and opening, the tap prompt and the glow behind an opened chest). The opening animations
raise "gacha_open" where the lid flies up.
"""
from style import GOLD, OUTLINE, WOOD, Svg

A = "Animation"


def backdrop():
    s = Svg(720, 1280)
    s.rect(0, 0, 720, 1280, fill=s.linear([(0, "#3a2a4a"), (0.5, "#6a3a2a"), (1, "#2a1a10")]), stroke=None)
    for x in (40, 680):
        s.rect(x - 24, 160, 48, 960, fill=s.linear([(0, "#b8802a"), (1, "#6a4010")], 0, 0, 1, 0), width=2)
    for y in (300, 620, 940):
        s.rect(60, y, 600, 14, fill="#7a4a1a", stroke=None, opacity="0.6")
    return s


def plaque(w, h, top, bottom):
    s = Svg(w, h)
    s.rect(3, 3, w - 6, h - 6, rx=18, fill=s.linear([(0, top), (1, bottom)]), stroke=GOLD[1], width=4)
    s.rect(12, 12, w - 24, h - 24, rx=12, fill=None, stroke=GOLD[0], width=2, opacity="0.6")
    return s


def chest(light, dark, band, size=200):
    s = Svg(size, size)
    w, h = size * 0.8, size * 0.5
    x, y = (size - w) / 2, size * 0.42
    s.rect(x, y, w, h, rx=8, fill=s.linear([(0, light), (1, dark)]), width=4)
    s.path("M %s %s Q %s %s %s %s Z" % (x, y, size / 2, y - size * 0.34, x + w, y),
           fill=s.linear([(0, light), (1, dark)]), width=4)
    for bx in (x + w * 0.18, x + w * 0.82):
        s.rect(bx - 8, y - size * 0.2, 16, h + size * 0.2, fill=band, stroke=OUTLINE, width=2)
    s.rect(size / 2 - 16, y - 10, 32, 36, rx=6, fill=band, width=3)
    s.circle(size / 2, y + 8, 6, fill=OUTLINE, stroke=None)
    return s


def lid(light, dark, band, size=200):
    s = Svg(size, size / 2)
    w = size * 0.8
    x, y = (size - w) / 2, size * 0.42
    s.path("M %s %s Q %s %s %s %s Z" % (x, y, size / 2, y - size * 0.34, x + w, y),
           fill=s.linear([(0, light), (1, dark)]), width=4)
    s.rect(size / 2 - 16, y - 14, 32, 14, rx=4, fill=band, width=3)
    return s


def shopkeeper():
    s = Svg(260, 360)
    s.path("M 40 360 Q 60 200 130 190 Q 200 200 220 360 Z", fill=s.linear([(0, "#d83a4a"), (1, "#7a1a2a")]))
    s.rect(100, 240, 60, 120, fill="#f0c060", stroke=None, opacity="0.8")
    s.circle(130, 130, 62, fill="#f3c9a0")
    s.path("M 64 120 Q 70 40 130 40 Q 196 40 198 122 Q 170 80 130 84 Q 92 82 64 120 Z", fill="#2a1a14")
    s.circle(168, 58, 18, fill="#2a1a14")
    s.path("M 150 46 L 196 30", stroke=GOLD[0], width=5)
    s.circle(108, 134, 6, fill=OUTLINE, stroke=None)
    s.circle(152, 134, 6, fill=OUTLINE, stroke=None)
    s.path("M 112 162 Q 130 176 148 162", stroke="#a8322a", width=4)
    return s


def inn():
    s = Svg(640, 300)
    s.rect(0, 80, 640, 220, fill=s.linear([(0, "#7a4a22"), (1, "#3a2210")]), stroke=None, opacity="0.9")
    s.poly([(0, 90), (320, 0), (640, 90)], fill="#5a2a18", width=3)
    for x in (60, 220, 380, 540):
        s.rect(x, 140, 60, 90, fill="#f0c060", width=3, opacity="0.85")
        s.ellipse(x + 30, 126, 18, 22, fill="#e83a2a", width=2)
    return s


def sparkle(size, colour):
    s = Svg(size, size)
    c = size / 2
    s.circle(c, c, c - 2, fill=s.radial([(0, "#ffffff", 0.9), (0.4, colour, 0.5), (1, colour, 0)]), stroke=None)
    s.poly([(c, 2), (c + 6, c - 6), (size - 2, c), (c + 6, c + 6), (c, size - 2), (c - 6, c + 6), (2, c),
            (c - 6, c - 6)], fill="#ffffff", stroke=None, opacity="0.9")
    return s


def veil():
    s = Svg(120, 120)
    s.rect(0, 0, 120, 120, rx=14, fill=s.radial([(0, "#ffffff"), (0.8, "#ffffff", 0.9), (1, "#ffffff", 0.4)]),
           stroke=None)
    return s


def prompt():
    s = Svg(220, 80)
    s.rect(4, 4, 212, 72, rx=34, fill="#000000", stroke=GOLD[0], width=3, opacity="0.75")
    s.text(110, 52, "点击开启宝箱", 27, "#fff3c0", stroke=OUTLINE, width=3)
    return s


def hand():
    s = Svg(70, 90)
    s.path("M 26 86 L 20 40 Q 20 28 30 28 Q 40 28 40 40 L 40 20 Q 40 8 50 8 Q 60 8 60 20 L 62 70 Q 58 86 44 86 Z",
           fill="#f3c9a0", width=3)
    return s


def entry(symbol):
    s = Svg(104, 104)
    s.circle(52, 52, 48, fill=s.radial([(0, "#fff3a0"), (1, "#c8901e")]), width=4)
    symbol(s)
    return s


def bag(s):
    s.path("M 30 80 Q 24 44 44 38 L 60 38 Q 80 44 74 80 Z", fill="#9a6532", width=3)
    s.rect(40, 28, 24, 12, rx=4, fill=GOLD[1], width=2)
    s.text(52, 72, "店", 26, "#fff3c0", stroke=OUTLINE, width=2)


def bolt(s):
    s.poly([(58, 18), (32, 58), (50, 58), (42, 88), (72, 44), (54, 44)], fill="#8ae06a", width=3)


def coin(s):
    s.circle(52, 52, 26, fill=GOLD[0], width=3)
    s.text(52, 62, "金", 26, "#7a4a10")


def free_mark():
    s = Svg(110, 44)
    s.rect(2, 2, 106, 40, rx=20, fill=s.linear([(0, "#8ae06a"), (1, "#2f8a2a")]), width=2)
    s.text(55, 32, "免费", 26, "#ffffff", stroke=OUTLINE, width=3)
    return s


def used_up():
    s = Svg(150, 40)
    s.rect(2, 2, 146, 36, rx=18, fill="#5a5a66", width=2)
    s.text(75, 28, "今日已用完", 22, "#e0e0e0")
    return s


def rays(size, colour):
    s = Svg(size, size)
    c = size / 2
    for k in range(12):
        s.group("rotate(%d %s %s)" % (k * 30, c, c))
        s.poly([(c - 10, c), (c, 4), (c + 10, c)], fill=colour, stroke=None, opacity="0.55")
        s.end()
    s.circle(c, c, c / 3, fill=s.radial([(0, "#ffffff", 0.9), (1, colour, 0)]), stroke=None)
    return s


def pictures():
    out = [
        ("ui/mall/backdrop.jpg", backdrop()),
        ("ui/mall/plaque.png", plaque(660, 300, "#5a3418", "#2a160a")),
        ("ui/mall/plaque_gold.png", plaque(660, 300, "#6a4a18", "#3a2408")),
        ("ui/mall/speech.png", plaque(420, 120, "#fff6e0", "#e8d0a0")),
        ("ui/mall/popup.png", plaque(640, 760, "#4a2a14", "#1e1008")),
        ("ui/mall/slot.png", plaque(110, 110, "#3a2a1a", "#1a100a")),
        ("ui/mall/btn_goldstore.png", entry(bag)),
        ("ui/mall/btn_stamina.png", entry(bolt)),
        ("ui/mall/btn_cashcow.png", entry(coin)),
        ("ui/mall/free.png", free_mark()),
        ("ui/mall/used_up.png", used_up()),
        ("ui/mengbai.png", veil()),
        ("ui/mall/chest_wood.png", chest(*WOOD_CHEST)),
        ("ui/mall/chest_gold.png", chest(*GOLD_CHEST)),
    ]
    for name, svg in ARMATURE_PICTURES.items():
        out.append(("%s/%s/%s_art/%s.png" % (A, name.split("/")[0], name.split("/")[0], name.split("/")[1]), svg))
    for name in ARMATURES:
        out.append(("%s/%s/%s0.png" % (A, name, name), Svg(1, 1)))
    return out


WOOD_CHEST = (WOOD[0], WOOD[1], "#c8c8d0")
GOLD_CHEST = (GOLD[0], GOLD[1], "#e83a2a")

ARMATURE_PICTURES = {
    "shangdianchatu/keeper": shopkeeper(),
    "kezhanchatu/inn": inn(),
    "mall_ui_effects_wood/glint": sparkle(90, "#ffe0a0"),
    "mall_ui_effects_gold/glint": sparkle(110, "#fff06a"),
    "wood_gacha_wait/chest": chest(*WOOD_CHEST),
    "gold_gacha_wait/chest": chest(*GOLD_CHEST),
    "wood_gacha_open/chest": chest(*WOOD_CHEST),
    "wood_gacha_open/lid": lid(*WOOD_CHEST),
    "wood_gacha_open/burst": sparkle(200, "#ffe0a0"),
    "gold_gacha_open/chest": chest(*GOLD_CHEST),
    "gold_gacha_open/lid": lid(*GOLD_CHEST),
    "gold_gacha_open/burst": sparkle(220, "#fff06a"),
    "dianjidakaibaoxiang/prompt": prompt(),
    "dianjidakaibaoxiang/hand": hand(),
    "baoxiang_beijingguang/rays": rays(400, "#ffe06a"),
}

ARMATURES = ["shangdianchatu", "kezhanchatu", "mall_ui_effects_wood", "mall_ui_effects_gold", "wood_gacha_wait",
             "gold_gacha_wait", "wood_gacha_open", "gold_gacha_open", "dianjidakaibaoxiang",
             "baoxiang_beijingguang"]


def key(frame, **kw):
    k = {"frame": frame, "x": 0, "y": 0}
    k.update(kw)
    return k


def armature(name, frames, loop, tracks, events=()):
    """tracks: bone -> key frames (x, y relative to the armature's origin)."""
    bones = {"root": {}}
    for bone, keys in tracks.items():
        first = dict(keys[0])
        first.pop("frame")
        bones[bone] = dict(first, parent="root")
    movement = {"frames": frames, "loop": loop, "bones": tracks}
    if events:
        movement["frameEvents"] = [{"name": e, "frame": f, "bone": b} for e, f, b in events]
    return {"name": name, "fps": 30, "boundingBox": {"x": -200, "y": -200, "w": 400, "h": 400}, "bones": bones,
            "movements": {"Animation1": movement},
            "displays": [{"bone": b, "image": "%s_art/%s.png" % (name, b)} for b in tracks]}


def descriptors():
    breathe = [key(0, scaleX=1, scaleY=1), key(30, scaleX=1.02, scaleY=1.03), key(60, scaleX=1, scaleY=1)]
    sway = [key(0, opacity=230), key(45, opacity=255), key(90, opacity=230)]
    glint = [key(0, x=-60, y=30, opacity=0, scaleX=0.3, scaleY=0.3), key(10, x=-40, y=40, opacity=255),
             key(20, x=-20, y=50, opacity=0, scaleX=1.1, scaleY=1.1), key(40, x=50, y=10, opacity=0, scaleX=0.3,
                                                                          scaleY=0.3),
             key(50, x=60, y=20, opacity=255, scaleX=1, scaleY=1), key(60, x=70, y=30, opacity=0)]
    shake = [key(0), key(4, rotation=-4), key(8, rotation=4), key(12), key(40)]

    def opening(name):
        return armature(name, 30, False, {
            "chest": [key(0), key(4, rotation=-5), key(8, rotation=5), key(12), key(30)],
            "lid": [key(0, y=50), key(12, y=50), key(18, y=180, rotation=-25, opacity=255),
                    key(30, y=260, rotation=-40, opacity=0)],
            "burst": [key(0, y=60, opacity=0, scaleX=0.2, scaleY=0.2), key(14, y=60, opacity=0, scaleX=0.2, scaleY=0.2),
                      key(18, y=60, opacity=255, scaleX=1.4, scaleY=1.4), key(30, y=60, opacity=0, scaleX=2, scaleY=2)]},
            events=[("gacha_open", 16, "lid")])

    items = [
        armature("shangdianchatu", 60, True, {"keeper": breathe}),
        armature("kezhanchatu", 90, True, {"inn": sway}),
        armature("mall_ui_effects_wood", 60, True, {"glint": glint}),
        armature("mall_ui_effects_gold", 60, True, {"glint": glint}),
        armature("wood_gacha_wait", 40, True, {"chest": shake}),
        armature("gold_gacha_wait", 40, True, {"chest": shake}),
        opening("wood_gacha_open"),
        opening("gold_gacha_open"),
        # Played at the centre of the screen while the chest waits 340 points above it (the popup's
        # layout): the words stand left of the chest, the hand taps on it.
        armature("dianjidakaibaoxiang", 40, True, {"prompt": [key(0, x=-240, y=340), key(40, x=-240, y=340)],
                                                   "hand": [key(0, x=50, y=270), key(20, x=50, y=286),
                                                            key(40, x=50, y=270)]}),
        armature("baoxiang_beijingguang", 120, True, {"rays": [key(0), key(120, rotation=360)]}),
    ]
    return [("%s/%s/%s.ExportJson" % (A, d["name"], d["name"]), d) for d in items]
