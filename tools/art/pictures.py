"""The still pictures: the title, the battle backgrounds, portraits, avatars,
map icons and the icons of the screens, and the title's descriptors.
"""
import hashlib
import math
import random

from style import ELEMENT, ELEMENTS, GOLD, OUTLINE, SKIN, STEEL, WOOD, Svg, mix, shift

import figures

# ---------------------------------------------------------------- composing figures


def embed(dst, part, x, y, k=1.0, rotate=0):
    """Draws the picture `part` with its top-left at (x, y) of dst, scaled by k."""
    dst.defs.extend(part.defs)
    t = "translate(%s,%s) scale(%s)" % (round(x, 2), round(y, 2), k)
    if rotate:
        t = "translate(%s,%s) rotate(%s) translate(%s,%s) scale(%s)" % (
            round(x, 2), round(y, 2), rotate, 0, 0, k)
    dst.group(t)
    for b in part.body:
        dst.add(b)
    dst.end()


def pose(dst, parts, world, order, ox, oy, k, flip=False):
    """The figure in its setup pose: each part's anchor on its bone's place (figure space, y up)."""
    for name in order:
        if name not in parts:
            continue
        svg, a = parts[name]
        bx, by = world[name]
        left = bx - a["anchorX"] * svg.w
        top = by + (1 - a["anchorY"]) * svg.h
        if flip:
            dst.group("translate(%s,0) scale(-1,1)" % round(2 * ox, 2))
        embed(dst, svg, ox + k * left, oy - k * top, k)
        if flip:
            dst.end()


HERO_WORLD = {"legB": (-8, 74), "legF": (10, 74), "body": (0, 74), "armB": (-14, 144), "head": (2, 152),
              "armF": (12, 144)}


def monster_world(plan):
    _, bones = figures.plan_parts(plan, figures.monster_colours("earth", 0), False)
    tx, ty = bones["torso"]
    world = {"torso": (tx, ty)}
    for k in ("head", "front", "back", "tail"):
        world[k] = (tx + bones[k][0], ty + bones[k][1])
    return world


# ---------------------------------------------------------------- heroes and monsters

def hero_pictures(index, row, parts):
    nature = row["nature"]
    main, light, dark, glow = ELEMENT[nature]
    out = []
    # The portrait: the hero half-length before a burst of the element's light.
    def portrait(rim):
        s = Svg(360, 480)
        bg = s.linear([(0, shift(dark, 0, -0.1)), (0.6, main), (1, light)])
        s.rect(0, 0, 360, 480, fill=bg, stroke=None)
        rays = s.radial([(0, "#ffffff", 0.7), (0.5, glow, 0.25), (1, glow, 0)], 0.5, 0.38, 0.6)
        s.rect(0, 0, 360, 480, fill=rays, stroke=None)
        for i in range(12):
            a = i * 30 + 8
            p1 = (180 + math.cos(math.radians(a)) * 600, 180 - math.sin(math.radians(a)) * 600)
            p2 = (180 + math.cos(math.radians(a + 9)) * 600, 180 - math.sin(math.radians(a + 9)) * 600)
            s.poly([(180, 180), p1, p2], fill="#ffffff", stroke=None, opacity="0.08")
        pose(s, parts, HERO_WORLD, figures.HERO_PARTS, 170, 610, 2.4)
        s.rect(0, 430, 360, 50, fill=s.linear([(0, dark, 0), (1, dark, 0.9)]), stroke=None)
        if rim:
            s.rect(3, 3, 354, 474, rx=10, fill=None, stroke=GOLD[1], width=6)
        return s

    out.append(("portrait/%s.png" % row["icon"], portrait(True)))
    # The set editor's card: the portrait's middle, 224 x 440, without its rim (the card has its own), with
    # 40 clear rows above it; a card shows the part that starts at the hero's offset (40 to 60 rows down).
    card = portrait(False)
    card.crop(68, -40, 224, 440)
    out.append(("hero/portrait/%s.png" % row["icon"], card))
    # The avatar: the head in a round window of the element's colour.
    s = Svg(96, 96)
    s.circle(48, 48, 44, fill=s.radial([(0, light), (1, dark)]), stroke=OUTLINE, width=3)
    head, a = parts["head"]
    embed(s, head, 48 - a["anchorX"] * head.w * 1.05, 92 - (1 - a["anchorY"]) * head.h * 1.05 + 8, 1.05)
    s.circle(48, 48, 44, fill=None, stroke=GOLD[0], width=3)
    out.append(("icons/goods/%s.png" % row["icon"], s))
    # The soul stone of the hero: a gem with his face.
    s = Svg(96, 96)
    s.poly([(48, 4), (88, 34), (76, 90), (20, 90), (8, 34)], fill=s.linear([(0, light), (1, dark)]))
    embed(s, head, 48 - a["anchorX"] * head.w * 0.8, 84 - (1 - a["anchorY"]) * head.h * 0.8 + 4, 0.8)
    out.append(("icons/goods/soul_%d.png" % row["id"], s))
    return out


def monster_pictures(row, parts):
    res = row["res"]
    plan = figures.PLANS[figures.plan_of(res)]
    main, light, dark, glow = ELEMENT[row["nature"]]
    s = Svg(96, 96)
    s.rect(4, 4, 88, 88, rx=14, fill=s.radial([(0, light), (1, dark)]), width=3)
    world = monster_world(plan)
    xs = [world[k][0] for k in world]
    ys = [world[k][1] for k in world]
    span = max(160, max(xs) - min(xs) + 140, max(ys) - min(ys) + 120)
    k = 80 / span
    cx = (max(xs) + min(xs)) / 2
    cy = (max(ys) + min(ys)) / 2 + 20
    s.group("translate(48,48)")
    pose(s, parts, world, figures.monster_layers(plan), -cx * k, cy * k, k)
    s.end()
    s.rect(4, 4, 88, 88, rx=14, fill=None, stroke=GOLD[1] if res.startswith(("boss", "dragon")) else OUTLINE,
           width=3)
    out = [("icons/monster/boss_avatar_%s.png" % res, s)]
    return out


# ---------------------------------------------------------------- the title

def sky_backdrop():
    s = Svg(720, 1280)
    s.rect(0, 0, 720, 1280, fill=s.linear([(0, "#1b2b6b"), (0.45, "#4f7fd0"), (0.75, "#f0b7a0"),
                                             (1, "#f7dcb0")]), stroke=None)
    sun = s.radial([(0, "#fff8e0", 1), (0.3, "#ffe6a0", 0.7), (1, "#ffd080", 0)])
    s.circle(520, 820, 260, fill=sun, stroke=None)
    rnd = random.Random(7)
    for _ in range(70):
        s.circle(rnd.uniform(0, 720), rnd.uniform(0, 420), rnd.uniform(0.8, 2.2), fill="#ffffff", stroke=None,
                 opacity="%.2f" % rnd.uniform(0.3, 0.9))
    # Far mountains and the sea of clouds below.
    s.path("M0,1000 L90,900 L160,950 L260,860 L360,940 L470,870 L560,930 L650,880 L720,920 L720,1280 L0,1280 Z",
           fill="#8e9cc8", stroke=None, opacity="0.7")
    for i, (y, c, o) in enumerate([(1010, "#fbe8d8", 0.9), (1080, "#ffffff", 0.95), (1170, "#fff3e6", 1)]):
        d = "M0,%d" % y
        for x in range(0, 760, 60):
            d += " Q%d,%d %d,%d" % (x + 30, y - 40 - (x * 7 + i * 13) % 30, x + 60, y)
        d += " L720,1280 L0,1280 Z"
        s.path(d, fill=c, stroke=None, opacity=str(o))
    return s


def floating_city():
    s = Svg(420, 420)
    # The island's rock, hanging in the air.
    s.path("M40,220 Q210,180 380,220 Q350,300 280,330 Q240,400 210,410 Q180,400 150,330 Q70,300 40,220 Z",
           fill="#7a6a8a")
    s.path("M60,226 Q210,196 360,226 Q330,260 210,262 Q90,260 60,226 Z", fill="#5fa85a")
    s.path("M150,330 Q210,350 280,330", stroke="#5a4a6a", width=3)
    # Towers and roofs.
    for x, h, w, roof in ((110, 90, 40, "#c84a3a"), (170, 150, 50, "#3a5ac8"), (240, 120, 46, "#c84a3a"),
                          (300, 70, 36, "#d8a03a")):
        s.rect(x, 226 - h, w, h, fill="#f2ead8")
        s.poly([(x - 8, 226 - h), (x + w / 2, 226 - h - w * 0.9), (x + w + 8, 226 - h)], fill=roof)
        for wy in range(int(226 - h + 14), 216, 22):
            s.rect(x + w / 2 - 5, wy, 10, 12, rx=5, fill="#ffd86a", width=2)
    s.line([(195, 226 - 150 - 45), (195, 226 - 150 - 80)], stroke=OUTLINE, width=3)
    s.poly([(195, 226 - 150 - 80), (225, 226 - 150 - 72), (195, 226 - 150 - 64)], fill="#ffd45a", width=2)
    # A waterfall spilling off the edge.
    s.rect(320, 230, 16, 120, fill=s.linear([(0, "#bfe6ff", 1), (1, "#bfe6ff", 0)]), stroke=None)
    return s


def cloud(w, h, seed):
    s = Svg(w, h)
    rnd = random.Random(seed)
    puffs = [(rnd.uniform(0.15, 0.85) * w, rnd.uniform(0.45, 0.65) * h, rnd.uniform(0.18, 0.3) * h) for _ in range(6)]
    puffs += [(0.2 * w, 0.7 * h, 0.22 * h), (0.8 * w, 0.7 * h, 0.22 * h)]
    for x, y, r in puffs:
        s.circle(x, y, r + 3, fill="#c7cfee", stroke=None)
    for x, y, r in puffs:
        s.circle(x, y - 2, r, fill="#ffffff", stroke=None)
    s.rect(0.2 * w, 0.7 * h - 2, 0.6 * w, 0.22 * h, fill="#ffffff", stroke=None)
    return s


def title_foreground():
    """A cliff at the bottom with a hero looking out to the floating city."""
    s = Svg(720, 520)
    s.path("M0,186 Q120,146 250,176 Q330,196 400,280 Q520,316 720,306 L720,520 L0,520 Z", fill="#3b2f4f")
    s.path("M0,186 Q120,146 250,176 Q330,196 400,280 Q520,316 720,306 L720,336 Q520,346 400,320 Q300,236 240,216 "
           "Q120,186 0,226 Z", fill="#5f9a4a", stroke=None)
    for x in range(10, 720, 34):
        y = 180 if x < 250 else (176 + (x - 250) * 0.6 if x < 400 else 300)
        s.path("M%d,%d l6,-16 l6,16" % (x, y + 6), fill="#7fc05a", stroke=None)
    # The hero, seen from behind: cloak in the wind, sword on the back.
    hx, hy = 110, 176
    s.path("M%d,%d Q%d,%d %d,%d L%d,%d Q%d,%d %d,%d Z" % (hx - 26, hy - 120, hx - 70, hy - 60, hx - 90, hy - 10,
                                                         hx + 20, hy - 6, hx + 26, hy - 70, hx + 18, hy - 120),
           fill="#b8322a")
    s.line([(hx + 20, hy - 150), (hx - 34, hy - 30)], stroke=OUTLINE, width=9)
    s.line([(hx + 20, hy - 150), (hx - 34, hy - 30)], stroke=STEEL[0], width=5)
    s.rect(hx - 20, hy - 126, 40, 70, rx=12, fill="#2f3b6a")
    s.rect(hx - 16, hy - 58, 13, 56, fill="#2a2238")
    s.rect(hx + 3, hy - 58, 13, 56, fill="#2a2238")
    s.circle(hx, hy - 146, 22, fill="#2b2233")
    s.path("M%d,%d L%d,%d" % (hx - 22, hy - 150, hx - 46, hy - 142), stroke="#b8322a", width=5)
    return s


def logo():
    s = Svg(600, 240)
    glow = s.radial([(0, "#fff8d8", 0.9), (0.6, "#ffd070", 0.35), (1, "#ffd070", 0)])
    s.ellipse(300, 120, 290, 110, fill=glow, stroke=None)
    # Wings either side.
    for side in (-1, 1):
        cx = 300 + side * 230
        s.path("M%d,110 Q%d,40 %d,30 Q%d,80 %d,90 Q%d,110 %d,120 Q%d,130 %d,140 Z" % (
            300 + side * 150, cx, cx + side * 60, cx + side * 20, cx + side * 40, cx + side * 10, cx + side * 30,
            cx, 300 + side * 150), fill="#fff2c8", stroke=GOLD[1], width=3)
    s.text(300, 146, "VELMORA", 80, s.linear([(0, "#fffbe8"), (0.5, "#ffd45a"), (1, "#d8801e")]),
           family="DejaVu Serif", stroke="#4a1f10", width=10, letter_spacing="4")
    s.text(300, 212, "天 空 之 契", 40, "#fff6dc", stroke="#4a1f10", width=6)
    return s


def prompt_text():
    s = Svg(460, 80)
    s.rect(10, 14, 440, 52, rx=26, fill=s.linear([(0, "#000000", 0), (0.5, "#1d1a2b", 0.55), (1, "#000000", 0)],
                                                   0, 0, 1, 0), stroke=None)
    s.text(230, 53, "点击屏幕开始游戏", 34, "#fff6d8", stroke="#6a2a10", width=6)
    return s


def patch_cover(desc):
    desc["bones"] = {
        "root": {},
        "sky": {"parent": "root"},
        "city": {"parent": "root", "x": 90, "y": -10, "opacity": 0},
        "cloudA": {"parent": "root", "x": -200, "y": 420},
        "cloudB": {"parent": "root", "x": 230, "y": -190},
        "logo": {"parent": "root", "x": 0, "y": 260, "opacity": 0},
        "hero": {"parent": "root", "x": 0, "y": -120},
    }
    desc["displays"] = [
        {"bone": "sky", "image": "fengmiandonghua_art/sky.jpg"},
        {"bone": "cloudA", "image": "fengmiandonghua_art/cloud_a.png"},
        {"bone": "city", "image": "fengmiandonghua_art/city.png"},
        {"bone": "cloudB", "image": "fengmiandonghua_art/cloud_b.png"},
        {"bone": "hero", "image": "fengmiandonghua_art/foreground.png", "y": -520, "anchorY": 0},
        {"bone": "logo", "image": "fengmiandonghua_art/logo.png"},
    ]
    m1 = desc["movements"]["Animation1"]
    n1 = m1["frames"]
    m1["bones"]["city"] = [{"frame": 0, "x": 90, "y": -50, "opacity": 0},
                           {"frame": n1, "x": 90, "y": -10, "opacity": 255}]
    m2 = desc["movements"]["Animation2"]
    n2 = m2["frames"]
    # A key without an opacity takes the bone's setup one, and the logo's is 0 (it fades in first).
    for k in m2["bones"].get("logo", []):
        k["opacity"] = 255
    m2["bones"]["city"] = [{"frame": 0, "x": 90, "y": -10, "opacity": 255},
                           {"frame": n2 // 2, "x": 90, "y": 4, "opacity": 255},
                           {"frame": n2, "x": 90, "y": -10, "opacity": 255}]
    m2["bones"]["cloudA"] = [{"frame": 0, "x": -200, "y": 420}, {"frame": n2 // 2, "x": -176, "y": 420},
                             {"frame": n2, "x": -200, "y": 420}]
    m2["bones"]["cloudB"] = [{"frame": 0, "x": 230, "y": -190}, {"frame": n2 // 2, "x": 204, "y": -190},
                             {"frame": n2, "x": 230, "y": -190}]
    return desc


def patch_prompt(desc):
    desc["displays"] = [{"bone": "text", "image": "click_to_start_the_game_art/text.png"}]
    return desc


def descriptor_patches():
    return [("Animation/fengmiandonghua/fengmiandonghua.ExportJson", patch_cover),
            ("pavoui/click_to_start_the_game/click_to_start_the_game.ExportJson", patch_prompt)]


# ---------------------------------------------------------------- battle backgrounds

SCENES = {
    # name: (sky top, sky bottom, far hills, middle, near ground, detail)
    "battle_bg_1": ("#6fa8e8", "#d8eef8", "#8fb4d0", "#5f9a58", "#7a5a3a", "meadow"),
    "battle_bg_2": ("#3a6a8a", "#a8d8c8", "#5f8a8a", "#2f6a4a", "#4a4a3a", "forest"),
    "battle_bg_3": ("#3a2a4a", "#e89060", "#6a4a5a", "#5a3a3a", "#3a2a2a", "dusk"),
    "battle_bg_dragon_1": ("#2a0a0a", "#e0502a", "#5a1a1a", "#3a1a1a", "#2a1410", "lava"),
    "battle_bg_dragon_2": ("#1a2a4a", "#7a9ad8", "#3a4a6a", "#2a3a5a", "#2a2a3a", "storm"),
    "battle_bg_dragon_3": ("#0a0a1a", "#4a3a7a", "#2a2046", "#1e1a34", "#16121f", "abyss"),
}


def stable(name):
    """A number of a name that every run agrees on (Python's own hash() of a string changes per run)."""
    return int(hashlib.sha256(name.encode("utf-8")).hexdigest()[:8], 16)


def wrap_hills(s, y, amp, step, color, seed, top=None):
    """A band of hills that joins itself across the tile's left and right edges."""
    rnd = random.Random(seed)
    n = 720 // step
    heights = [rnd.uniform(0, amp) for _ in range(n)]
    heights.append(heights[0])
    d = "M0,%s" % (y - heights[0])
    for i in range(n):
        x0, x1 = i * step, (i + 1) * step
        d += " Q%s,%s %s,%s" % (x0 + step / 2, y - heights[i] - amp * 0.6, x1, y - heights[i + 1])
    d += " L720,%d L0,%d Z" % (top if top is not None else s.h, top if top is not None else s.h)
    s.path(d, fill=color, stroke=None)


def scene_layers(name):
    """The three tiles of a scene. They are opaque and stacked, each in front of the one
    above it: far (925 .. 1285) shows above the middle's top (1075), the middle above the
    near's top (775), so each draws what shows of it: the far the sky, the middle the sky
    going on down to its hills, the near the fields and the ground the fighters stand on."""
    top, bottom, far, middle, near, detail = SCENES[name]
    rnd = random.Random(name)
    # The sky runs from the screen's top (1285) to the horizon (about 800) in one gradient.
    def sky(y_screen):
        return mix(top, bottom, max(0.0, min(1.0, (1285 - y_screen) / 485)))
    f = Svg(720, 360)
    f.rect(0, 0, 720, 360, fill=f.linear([(0, sky(1285)), (1, sky(925))]), stroke=None)
    if detail in ("dusk", "lava"):
        f.circle(500, 170, 60, fill="#ffd9a0", stroke=None, opacity="0.85")
    if detail in ("storm", "abyss"):
        for _ in range(40):
            f.circle(rnd.uniform(0, 720), rnd.uniform(0, 200), rnd.uniform(0.6, 1.8), fill="#ffffff",
                     stroke=None, opacity="0.7")
    if detail == "storm":
        f.path("M420,0 L400,90 L430,90 L390,200", stroke="#e8f0ff", width=4)
    for i in range(3):
        cx = (i * 260 + 80) % 720
        for dx in (0, 720, -720):
            f.ellipse(cx + dx, 60 + i * 40, 90, 20, fill="#ffffff", stroke=None, opacity="0.4")
    # Middle: 310 high from 765 to 1075; the sky, far hills and the scene's own things.
    m = Svg(720, 310)
    m.rect(0, 0, 720, 310, fill=m.linear([(0, sky(1075)), (1, sky(765))]), stroke=None)
    wrap_hills(m, 150, 80, 120, mix(far, sky(900), 0.3), stable(name) % 97)
    wrap_hills(m, 230, 70, 90, shift(middle, 0, 0.06), stable(name) % 89 + 1)
    if detail == "forest":
        for x in range(0, 720, 48):
            h = 80 + (x * 37) % 50
            m.poly([(x + 4, 290), (x + 24, 290 - h), (x + 44, 290)], fill=shift(middle, 0, -0.05), stroke=None)
    if detail == "meadow":
        for x in (120, 470):
            m.rect(x, 200, 40, 70, fill="#e8dcc0", stroke=OUTLINE, width=2)
            m.poly([(x - 8, 200), (x + 20, 170), (x + 48, 200)], fill="#c8503a", stroke=OUTLINE, width=2)
    if detail in ("dusk", "abyss", "lava"):
        for x in range(30, 720, 140):
            m.poly([(x, 310), (x + 20, 190), (x + 36, 210), (x + 56, 150), (x + 80, 310)],
                   fill=shift(middle, 0, -0.08), stroke=None)
    m.rect(0, 280, 720, 30, fill=middle, stroke=None)
    wrap_hills(m, 290, 30, 72, middle, stable(name) % 83 + 2)
    # Near: 270 high from 505 to 775; the fields run to the ground line at its foot.
    n = Svg(720, 270)
    n.rect(0, 0, 720, 270, fill=n.linear([(0, middle), (1, shift(middle, 0, -0.08))]), stroke=None)
    wrap_hills(n, 120, 40, 80, shift(middle, 0, -0.04), stable(name) % 79 + 3)
    for x in range(20, 720, 90):
        n.ellipse(x, 150 + (x * 7) % 40, 30, 9, fill=shift(middle, 0, 0.05), stroke=None, opacity="0.6")
    n.rect(0, 236, 720, 34, fill=n.linear([(0, shift(near, 0, 0.08)), (1, near)]), stroke=None)
    ground_top = "#6fae4a" if detail in ("meadow", "forest") else shift(near, 0, 0.15)
    n.rect(0, 230, 720, 10, fill=ground_top, stroke=None)
    for x in range(0, 720, 26):
        n.path("M%d,234 l5,-12 l5,12" % x, fill=ground_top, stroke=None)
    for x in range(40, 720, 110):
        n.ellipse(x, 254 + (x * 13) % 10, 18, 5, fill=shift(near, 0, -0.06), stroke=None)
    if detail == "lava":
        n.path("M0,258 Q180,250 360,258 Q540,266 720,258 L720,266 Q540,274 360,266 Q180,258 0,266 Z",
               fill="#ff7a2a", stroke=None)
    return f, m, n


def tile_mask(tile):
    """The mask the battle cuts a tile by: white where the tile shows. The tiles are drawn
    opaque and stacked, so every mask shows its whole tile; it has the tile's size, which
    is the size the battle lays the tiles out by."""
    s = Svg(tile.w, tile.h)
    s.rect(0, 0, tile.w, tile.h, fill="#ffffff", stroke=None)
    return s


def backgrounds():
    out = []
    for name in SCENES:
        f, m, n = scene_layers(name)
        for layer, tile in (("far", f), ("middle", m), ("near", n)):
            out.append(("battleground/%s_%s.jpg" % (name, layer), tile))
            out.append(("battleground/%s_%s_Black.jpg" % (name, layer), tile_mask(tile)))
    return out


# ---------------------------------------------------------------- icons

def element_glyph(s, nature, cx, cy, r, color):
    if nature == "earth":
        s.poly([(cx - r, cy + r * 0.6), (cx - r * 0.2, cy - r * 0.7), (cx + r * 0.2, cy - r * 0.1),
                (cx + r * 0.5, cy - r * 0.5), (cx + r, cy + r * 0.6)], fill=color, width=2)
    elif nature == "fire":
        s.path("M%s,%s Q%s,%s %s,%s Q%s,%s %s,%s Q%s,%s %s,%s Z" % (
            cx, cy + r, cx - r, cy + r * 0.3, cx - r * 0.2, cy - r, cx + r * 0.1, cy - r * 0.2, cx + r * 0.4,
            cy - r * 0.6, cx + r, cy + r * 0.3, cx, cy + r), fill=color, width=2)
    elif nature == "water":
        s.path("M%s,%s Q%s,%s %s,%s A%s,%s 0 1 1 %s,%s Q%s,%s %s,%s Z" % (
            cx, cy - r, cx + r * 0.2, cy - r * 0.4, cx + r * 0.7, cy + r * 0.2, r * 0.72, r * 0.72, cx - r * 0.7,
            cy + r * 0.2, cx - r * 0.2, cy - r * 0.4, cx, cy - r), fill=color, width=2)
    elif nature == "wind":
        for i, yy in enumerate((-0.45, 0, 0.45)):
            s.path("M%s,%s Q%s,%s %s,%s q%s,%s %s,%s" % (
                cx - r, cy + yy * r, cx, cy + yy * r - r * 0.3, cx + r * 0.6, cy + yy * r, r * 0.3, r * 0.1, 0,
                -r * 0.3), stroke=color, width=4 - i * 0.5)
    elif nature == "light":
        s.circle(cx, cy, r * 0.45, fill=color, width=2)
        for i in range(8):
            a = math.radians(i * 45)
            s.line([(cx + math.cos(a) * r * 0.62, cy + math.sin(a) * r * 0.62),
                    (cx + math.cos(a) * r, cy + math.sin(a) * r)], stroke=color, width=3.5)
    else:
        s.path("M%s,%s A%s,%s 0 1 0 %s,%s A%s,%s 0 1 1 %s,%s Z" % (
            cx + r * 0.3, cy - r * 0.9, r, r, cx + r * 0.3, cy + r * 0.9, r * 0.7, r * 0.7, cx + r * 0.3,
            cy - r * 0.9), fill=color, width=2)


def element_icon(nature):
    main, light, dark, glow = ELEMENT[nature]
    s = Svg(48, 48)
    s.circle(24, 24, 21, fill=s.radial([(0, light), (1, dark)]), width=2.5)
    element_glyph(s, nature, 24, 24, 13, "#ffffff")
    return s


def card_back(nature):
    main, light, dark, glow = ELEMENT[nature]
    s = Svg(200, 280)
    s.rect(2, 2, 196, 276, rx=14, fill=s.linear([(0, light), (0.5, main), (1, dark)]), width=4)
    s.rect(12, 12, 176, 256, rx=10, fill=None, stroke=GOLD[0], width=2)
    element_glyph(s, nature, 100, 140, 60, mix(light, "#ffffff", 0.4))
    return s


CAMPS = {"shuguo": ("蜀", "#3f9a4a"), "weiguo": ("魏", "#3a5ac8"), "wuguo": ("吴", "#c8463a"),
         "qunguo": ("群", "#8a6a3a")}


def camp_icon(name):
    ch, color = CAMPS[name]
    s = Svg(48, 48)
    s.poly([(24, 2), (44, 12), (44, 34), (24, 46), (4, 34), (4, 12)], fill=color, width=2.5)
    s.poly([(24, 7), (39, 15), (39, 31), (24, 40), (9, 31), (9, 15)], fill=None, stroke=GOLD[0], width=1.5)
    s.text(24, 32, ch, 22, "#ffffff", stroke=OUTLINE, width=3)
    return s


def weapon_glyph(s, kind, cx, cy, k):
    if kind == "sword":
        s.poly([(cx - 3 * k, cy + 6 * k), (cx - 3 * k, cy - 14 * k), (cx, cy - 18 * k), (cx + 3 * k, cy - 14 * k),
                (cx + 3 * k, cy + 6 * k)], fill=STEEL[0], width=2)
        s.rect(cx - 9 * k, cy + 6 * k, 18 * k, 3.5 * k, fill=GOLD[0], width=2)
        s.rect(cx - 2 * k, cy + 9.5 * k, 4 * k, 8 * k, fill=WOOD[1], width=2)
    elif kind == "spear":
        s.line([(cx - 12 * k, cy + 14 * k), (cx + 8 * k, cy - 8 * k)], stroke=OUTLINE, width=5 * k)
        s.line([(cx - 12 * k, cy + 14 * k), (cx + 8 * k, cy - 8 * k)], stroke=WOOD[0], width=2.6 * k)
        s.poly([(cx + 6 * k, cy - 12 * k), (cx + 16 * k, cy - 18 * k), (cx + 12 * k, cy - 6 * k)], fill=STEEL[0],
               width=2)
    elif kind == "fan":
        s.path("M%s,%s L%s,%s A%s,%s 0 0 1 %s,%s Z" % (cx, cy + 12 * k, cx - 14 * k, cy - 6 * k, 20 * k, 20 * k,
                                                      cx + 14 * k, cy - 6 * k), fill="#fbf4e2", width=2)
        for dx in (-7, 0, 7):
            s.line([(cx, cy + 12 * k), (cx + dx * k, cy - 9 * k)], stroke=OUTLINE, width=1.2)
    else:
        s.path("M%s,%s Q%s,%s %s,%s" % (cx - 4 * k, cy - 16 * k, cx + 14 * k, cy, cx - 4 * k, cy + 16 * k),
               stroke=OUTLINE, width=5 * k)
        s.path("M%s,%s Q%s,%s %s,%s" % (cx - 4 * k, cy - 16 * k, cx + 14 * k, cy, cx - 4 * k, cy + 16 * k),
               stroke=WOOD[0], width=2.6 * k)
        s.line([(cx - 4 * k, cy - 16 * k), (cx - 4 * k, cy + 16 * k)], stroke="#f4ecd8", width=1.2)


def weapon_icon(kind, size, badge):
    s = Svg(size, size)
    if badge:
        s.rect(2, 2, size - 4, size - 4, rx=size * 0.2, fill=s.linear([(0, "#4a5a8a"), (1, "#242a46")]), width=2.5)
    else:
        s.circle(size / 2, size / 2, size / 2 - 2, fill="#2f3552", width=2)
    weapon_glyph(s, kind, size / 2, size / 2, size / 44)
    return s


def shadow():
    s = Svg(120, 34)
    s.ellipse(60, 17, 56, 14, fill=s.radial([(0, "#000000", 0.55), (1, "#000000", 0)]), stroke=None)
    return s


GRADE = {"white": "#e8e8e8", "green": "#4fbf5a", "blue": "#3f8ae0", "purple": "#a050e0", "orange": "#f0902a"}


def goods_icon(kind, res, grade):
    """Pictures of goods: by what they are (a sword, armour, a scroll, a potion), coloured by grade."""
    color = GRADE.get(grade, "#e8e8e8")
    s = Svg(96, 96)
    s.rect(6, 6, 84, 84, rx=12, fill=s.linear([(0, mix(color, "#ffffff", 0.35)), (1, mix(color, "#1d1a2b", 0.45))]),
           width=2.5)
    n = int("".join(ch for ch in res if ch.isdigit()) or 0)
    # Equipment ids end in the slot (11 sword, 12 spear, 13 fan, 14 bow, 20 helmet, 30 armour,
    # 40 boots, 50 ring, 60 necklace); the two digits before are the tier, which warms the metal.
    slot = n % 100
    tier = (n // 100) % 100
    metal = mix(STEEL[0], GOLD[0], min(1.0, max(0, tier - 1) / 9))
    k = 1.9
    cx, cy = 48, 50
    if kind in ("equip", "fragment"):
        if slot in (11, 12, 13, 14):
            weapon_glyph(s, {11: "sword", 12: "spear", 13: "fan", 14: "bow"}[slot], cx, cy, k)
        elif slot == 20:
            s.path("M26,58 Q26,24 48,22 Q70,24 70,58 Z", fill=metal, width=2.5)
            s.rect(22, 54, 52, 10, rx=4, fill=color, width=2)
            s.path("M48,22 Q52,10 62,8", stroke=color, width=5)
        elif slot == 30:
            s.path("M24,28 L40,22 Q48,28 56,22 L72,28 L68,70 Q48,78 28,70 Z", fill=metal, width=2.5)
            s.path("M36,36 L60,36 L58,62 Q48,66 38,62 Z", fill=color, width=2)
        elif slot == 40:
            s.path("M34,22 L56,22 L56,54 L74,62 L74,74 L30,74 Z", fill=WOOD[0], width=2.5)
            s.rect(32, 40, 26, 8, fill=metal, width=2)
        elif slot == 50:
            s.circle(48, 58, 18, fill=None, stroke=OUTLINE, width=10)
            s.circle(48, 58, 18, fill=None, stroke=metal, width=6)
            s.poly([(48, 24), (58, 34), (48, 44), (38, 34)], fill=color, width=2)
        else:
            s.path("M26,26 Q48,70 70,26", stroke=OUTLINE, width=6)
            s.path("M26,26 Q48,70 70,26", stroke=metal, width=3)
            s.poly([(48, 50), (58, 62), (48, 76), (38, 62)], fill=color, width=2)
    elif kind == "scroll":
        s.rect(26, 26, 44, 48, fill="#f4e8c8", width=2.5)
        s.rect(22, 20, 52, 10, rx=5, fill=WOOD[0], width=2.5)
        s.rect(22, 70, 52, 10, rx=5, fill=WOOD[0], width=2.5)
        for y in (38, 48, 58):
            s.line([(32, y), (64, y)], stroke=color, width=3)
    elif res == "supply_9007":  # the sweep voucher: a ticket with a torn edge and a sword stamp
        s.path("M18,30 L78,30 L78,44 Q72,50 78,56 L78,70 L18,70 L18,56 Q24,50 18,44 Z", fill="#f4e8c8", width=2.5)
        s.line([(34, 32), (34, 68)], stroke=color, width=2)
        weapon_glyph(s, "sword", 56, 50, 0.9)
    elif kind == "revive":
        revive_feather(s, 48, 50, 1.0)
    else:  # supply
        s.path("M38,24 L58,24 L58,34 Q74,44 70,64 Q66,80 48,80 Q30,80 26,64 Q22,44 38,34 Z", fill=color, width=2.5)
        s.rect(36, 18, 24, 8, rx=2, fill=WOOD[0], width=2)
        s.ellipse(42, 50, 6, 10, fill="#ffffff", stroke=None, opacity="0.5")
    return s


def goods_icons():
    import json
    import os
    res_dir = os.path.join(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))), "res")
    out = []
    for table, kind in (("AllEquipments", "equip"), ("AllScrolls", "scroll"), ("AllFragments", "fragment"),
                        ("AllSupplys", "supply")):
        with open(os.path.join(res_dir, "json/%s.json" % table), encoding="utf-8") as f:
            rows = json.load(f)
        for r in sorted(rows.values(), key=lambda r: r["id"]):
            shown = "revive" if r.get("type") == "revive" else kind
            out.append(("icons/goods/%s.png" % r["res"], goods_icon(shown, r["res"], r["grade"])))
    return out


DIGITS = {"red": ("#ff5a4a", "#ffd0c0"), "yellow": ("#ffd23a", "#fff4b0"), "orange": ("#ff9a2a", "#ffe0a0"),
          "green": ("#5ae07a", "#d0ffd8"), "violet": ("#b26aff", "#ecd8ff")}


def digits(color):
    """The damage digits 0 to 9, each in a cell of 48 x 80, as the digit atlas reads them."""
    main, light = DIGITS[color]
    s = Svg(480, 80)
    fill = s.linear([(0, light), (0.55, main), (1, shift(main, 0, -0.12))])
    for i in range(10):
        s.text(24 + i * 48, 66, str(i), 68, fill, family="DejaVu Sans", stroke="#2a0f0a", width=7)
    return s


def coin():
    s = Svg(48, 48)
    s.circle(24, 24, 20, fill=s.radial([(0, "#fff3a0"), (0.7, GOLD[0]), (1, GOLD[1])], 0.4, 0.35, 0.7), width=2.5)
    s.circle(24, 24, 13, fill=None, stroke=GOLD[1], width=2)
    s.rect(20, 16, 8, 16, rx=2, fill=None, stroke=GOLD[1], width=2.5)
    return s


def gem():
    s = Svg(48, 48)
    s.poly([(12, 16), (20, 8), (28, 8), (36, 16), (24, 42)], fill=s.linear([(0, "#c8f0ff"), (1, "#3a8ae0")]),
           width=2.5)
    s.poly([(12, 16), (36, 16), (24, 42)], fill="#5ab0f0", width=1.5)
    s.line([(20, 8), (18, 16), (24, 42), (30, 16), (28, 8)], stroke="#ffffff", width=1.2, opacity="0.7")
    return s


def revive_feather(s, cx, cy, k):
    """A phoenix feather over a red seal: the revive voucher, in the bag and as the revive price."""
    def p(x, y):
        return "%g,%g" % (cx + x * k, cy + y * k)
    s.circle(cx, cy + 14 * k, 16 * k, fill="#d8402a", width=2.5 * k)
    s.path("M%s Q%s %s Q%s %s Z" % (p(-4, 30), p(-26, -4), p(10, -34), p(22, 0), p(-4, 30)),
           fill=s.linear([(0, "#fff2a0"), (0.5, "#ff9a2a"), (1, "#d8402a")]), width=2.5 * k)
    s.path("M%s Q%s %s" % (p(-4, 30), p(2, 0), p(10, -34)), stroke="#8a2a10", width=2 * k)


def revive_voucher():
    s = Svg(48, 48)
    revive_feather(s, 24, 22, 0.55)
    return s


def select_frame():
    """The glow round a chosen icon (it sits 11 units out from a 96-unit icon)."""
    s = Svg(118, 118)
    s.rect(4, 4, 110, 110, rx=18, fill=None, stroke="#fff2a0", width=6, opacity="0.9")
    s.rect(9, 9, 100, 100, rx=14, fill=None, stroke=GOLD[0], width=3)
    return s


def skip_button():
    s = Svg(120, 52)
    s.rect(3, 3, 114, 46, rx=23, fill=s.linear([(0, "#5a6a9a"), (1, "#2a3050")]), width=3)
    s.text(60, 35, "跳过", 24, "#ffffff", stroke=OUTLINE, width=3)
    return s


def pictures():
    out = [
        ("Animation/fengmiandonghua/fengmiandonghua_art/sky.jpg", sky_backdrop()),
        ("Animation/fengmiandonghua/fengmiandonghua_art/city.png", floating_city()),
        ("Animation/fengmiandonghua/fengmiandonghua_art/cloud_a.png", cloud(300, 120, 1)),
        ("Animation/fengmiandonghua/fengmiandonghua_art/cloud_b.png", cloud(260, 100, 2)),
        ("Animation/fengmiandonghua/fengmiandonghua_art/foreground.png", title_foreground()),
        ("Animation/fengmiandonghua/fengmiandonghua_art/logo.png", logo()),
        ("pavoui/click_to_start_the_game/click_to_start_the_game_art/text.png", prompt_text()),
        ("ui/shadow.png", shadow()),
        ("ui/REWARD_TYPE_1.png", coin()),
        ("ui/REWARD_TYPE_5.png", gem()),
        ("ui/fuhuoshi_icon1.png", revive_voucher()),
        ("ui/icon_pitch_down_2.png", select_frame()),
        ("ui/tiaoguo.png", skip_button()),
    ]
    out += backgrounds()
    for n in ELEMENTS:
        out.append(("icons/generalsProperty/%s.png" % n, element_icon(n)))
        out.append(("icons/generalsProperty/home_card_background_%s.png" % n, card_back(n)))
    out.append(("ui/mapcloud.png", cloud(360, 140, 7)))
    for c in CAMPS:
        out.append(("icons/generalsProperty/%s.png" % c, camp_icon(c)))
    for k in ("sword", "spear", "fan", "bow"):
        out.append(("icons/small%s.png" % k, weapon_icon(k, 40, False)))
        out.append(("icons/generalsProperty/top_wp_%s.png" % k, weapon_icon(k, 56, True)))
    out += goods_icons()
    for color in DIGITS:
        out.append(("damagedigit/zd_shuzi_%s_big_01.png" % color, digits(color)))
    return out
