#!/usr/bin/env python3
"""Writes the plain art of the claim screens: daily tasks, achievements, mail, player info and redeem codes.

Simple shapes without text, like the bars' and the rewards' art: the reward icons (gold, premium
currency, experience, stamina), the mail icons (unread, read, notice), the task and achievement
badges the tables name, and the rows, tabs, stamps, switches and cells of the layouts. The pictures
named by a bare file name go to res/ui/mailbox_fairy/, which the search paths reach after res/ui, so
a picture the art pipeline draws under the same name takes over by itself. Run from the repository
root; it overwrites what it writes.
"""
import importlib.util
import json
import math
import os

_spec = importlib.util.spec_from_file_location("bar_art", os.path.join(os.path.dirname(__file__), "gen-bar-art.py"))
bar_art = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(bar_art)
write_png, smooth, rounded_box = bar_art.write_png, bar_art.smooth, bar_art.rounded_box

BARE = "res/ui/mailbox_fairy"
UI = "res/ui/claims"


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def over(dst, src, alpha):
    """src (r, g, b) over dst (r, g, b, a) with coverage alpha."""
    r, g, b, a = dst
    na = alpha + a * (1 - alpha)
    if na <= 0:
        return (0, 0, 0, 0)
    c = [(src[i] * alpha + (r, g, b)[i] * a * (1 - alpha)) / na for i in range(3)]
    return (c[0], c[1], c[2], na)


def disc(cx, cy, r, x, y):
    return 1.0 - smooth(r - 1, r, math.hypot(x + 0.5 - cx, y + 0.5 - cy))


def ring(cx, cy, r, w, x, y):
    d = math.hypot(x + 0.5 - cx, y + 0.5 - cy)
    return (1.0 - smooth(r - 1, r, d)) * smooth(r - w - 1, r - w, d)


def seg(x, y, ax, ay, bx, by, w):
    px, py = x + 0.5, y + 0.5
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy or 1)))
    d = math.hypot(px - ax - t * dx, py - ay - t * dy)
    return 1.0 - smooth(w / 2 - 1, w / 2, d)


def poly(points, x, y):
    """Coverage of a convex or concave polygon by the even-odd rule (hard edge, 2x2 samples)."""
    hits = 0
    for sx in (0.25, 0.75):
        for sy in (0.25, 0.75):
            px, py = x + sx, y + sy
            inside = False
            n = len(points)
            for i in range(n):
                ax, ay = points[i]
                bx, by = points[(i + 1) % n]
                if (ay > py) != (by > py) and px < ax + (py - ay) * (bx - ax) / (by - ay):
                    inside = not inside
            hits += inside
    return hits / 4


def star_points(cx, cy, ro, ri):
    pts = []
    for k in range(10):
        a = -math.pi / 2 + k * math.pi / 5
        r = ro if k % 2 == 0 else ri
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def draw(path, w, h, layers):
    """layers: list of (coverage(x, y), colour(x, y) or (r, g, b))."""

    def px(x, y):
        c = (0, 0, 0, 0)
        for cover, colour in layers:
            a = cover(x, y)
            if a > 0:
                col = colour(x, y) if callable(colour) else colour
                c = over(c, col, a)
        return (c[0], c[1], c[2], c[3] * 255)

    write_png(path, w, h, px)


def shade(top, bottom, h):
    return lambda x, y: mix(top, bottom, y / h)


# --- reward icons (48 x 48) ---

def coin(path, n=48):
    c = n / 2
    draw(path, n, n, [
        (lambda x, y: disc(c, c, c - 1, x, y), (150, 96, 20)),
        (lambda x, y: disc(c, c, c - 4, x, y), shade((255, 226, 110), (220, 150, 30), n)),
        (lambda x, y: ring(c, c, c - 9, 2.5, x, y), (176, 112, 24)),
        (lambda x, y: poly([(c - 5, c - 8), (c + 5, c - 8), (c + 5, c + 8), (c - 5, c + 8)], x, y)
         * (1 - disc(c, c, 3, x, y)), (196, 130, 30)),
    ])


def gem(path, n=48):
    c = n / 2
    outline = [(c - 18, c - 6), (c - 9, c - 16), (c + 9, c - 16), (c + 18, c - 6), (c, c + 19)]
    top = [(c - 15, c - 6), (c - 8, c - 13), (c + 8, c - 13), (c + 15, c - 6)]
    draw(path, n, n, [
        (lambda x, y: poly(outline, x, y), (40, 70, 160)),
        (lambda x, y: poly([(p[0] * 0.86 + c * 0.14, p[1] * 0.86 + c * 0.14) for p in outline], x, y),
         shade((150, 220, 255), (40, 110, 230), n)),
        (lambda x, y: poly(top, x, y), (200, 240, 255)),
        (lambda x, y: seg(x, y, c - 6, c - 4, c, c + 14, 2), (230, 250, 255)),
    ])


def exp_orb(path, n=48, hue=((140, 250, 140), (30, 150, 60))):
    c = n / 2
    draw(path, n, n, [
        (lambda x, y: disc(c, c, c - 1, x, y), (20, 80, 30)),
        (lambda x, y: disc(c, c, c - 4, x, y), shade(hue[0], hue[1], n)),
        (lambda x, y: poly(star_points(c, c + 1, 13, 5.5), x, y), (255, 250, 200)),
        (lambda x, y: disc(c - 7, c - 9, 4, x, y) * 0.6, (255, 255, 255)),
    ])


def stamina(path, n=48):
    c = n / 2
    bolt = [(c + 4, c - 19), (c - 11, c + 3), (c - 1, c + 3), (c - 5, c + 19), (c + 11, c - 4), (c + 1, c - 4)]
    draw(path, n, n, [
        (lambda x, y: disc(c, c, c - 1, x, y), (120, 60, 10)),
        (lambda x, y: disc(c, c, c - 4, x, y), shade((255, 170, 60), (220, 80, 20), n)),
        (lambda x, y: poly(bolt, x, y), (255, 245, 170)),
    ])


def currency_piles():
    n = 80
    c = n / 2
    layers = []
    for k, (ox, oy) in enumerate([(-14, 10), (14, 10), (0, -4)]):
        layers.append((lambda x, y, ox=ox, oy=oy: disc(c + ox, c + oy, 17, x, y), (150, 96, 20)))
        layers.append((lambda x, y, ox=ox, oy=oy: disc(c + ox, c + oy, 14, x, y), shade((255, 226, 110), (220, 150, 30), n)))
        layers.append((lambda x, y, ox=ox, oy=oy: ring(c + ox, c + oy, 9, 2, x, y), (176, 112, 24)))
    draw("res/icons/gold.png", n, n, layers)
    gem_layers = []
    for ox, oy, s in [(-15, 8, 0.7), (15, 8, 0.7), (0, -6, 1.0)]:
        o = [(c + ox + s * dx, c + oy + s * dy) for dx, dy in [(-18, -6), (-9, -16), (9, -16), (18, -6), (0, 19)]]
        gem_layers.append((lambda x, y, o=o: poly(o, x, y), (40, 70, 160)))
        i = [(p[0] * 0.85 + (c + ox) * 0.15, p[1] * 0.85 + (c + oy) * 0.15) for p in o]
        gem_layers.append((lambda x, y, i=i: poly(i, x, y), shade((150, 220, 255), (40, 110, 230), n)))
    draw("res/icons/money.png", n, n, gem_layers)


# --- mail icons (80 x 80) ---

def envelope(path, body, flap, seal, open_=False):
    n = 80
    rect = lambda x, y: rounded_box(64, 44, 5, x - 8, y - 22) if 8 <= x < 72 and 22 <= y < 66 else 0.0
    layers = [(rect, body)]
    if open_:
        layers.append((lambda x, y: poly([(9, 24), (40, 4), (71, 24)], x, y), mix(body, (255, 255, 255), 0.3)))
        layers.append((lambda x, y: poly([(16, 26), (64, 26), (64, 46), (16, 46)], x, y), (250, 246, 230)))
        layers.append((lambda x, y: poly([(9, 64), (40, 40), (71, 64)], x, y), flap))
    else:
        layers.append((lambda x, y: poly([(9, 23), (71, 23), (40, 48)], x, y), flap))
        layers.append((lambda x, y: seg(x, y, 10, 64, 32, 44, 2) + seg(x, y, 70, 64, 48, 44, 2), flap))
        if seal:
            layers.append((lambda x, y: disc(40, 46, 8, x, y), seal))
    draw(path, n, n, layers)


def notice(path):
    n = 80
    draw(path, n, n, [
        (lambda x, y: poly([(18, 14), (62, 14), (62, 66), (18, 66)], x, y), (236, 214, 160)),
        (lambda x, y: disc(18, 40, 5, x, y) if x < 20 else 0, (200, 170, 110)),
        (lambda x, y: rounded_box(10, 58, 5, x - 10, y - 11), (150, 96, 44)),
        (lambda x, y: rounded_box(10, 58, 5, x - 60, y - 11), (150, 96, 44)),
        (lambda x, y: sum(seg(x, y, 26, 24 + 9 * k, 54 - (k % 2) * 8, 24 + 9 * k, 3) for k in range(4)), (140, 100, 60)),
        (lambda x, y: poly(star_points(54, 56, 7, 3), x, y), (220, 60, 40)),
    ])


# --- task and achievement badges (100 x 100) ---

def badge(path, rim, fill, symbol_layers, pips=0, pip_colour=(255, 230, 120)):
    n = 100
    c = n / 2
    layers = [
        (lambda x, y: disc(c, c, 47, x, y), rim),
        (lambda x, y: disc(c, c, 42, x, y), shade(mix(fill, (255, 255, 255), 0.35), mix(fill, (0, 0, 0), 0.3), n)),
        (lambda x, y: ring(c, c, 38, 1.5, x, y), mix(fill, (255, 255, 255), 0.5)),
    ] + symbol_layers
    for k in range(pips):
        px = c + (k - (pips - 1) / 2) * 14
        layers.append((lambda x, y, px=px: disc(px, 86, 5, x, y), (60, 30, 10)))
        layers.append((lambda x, y, px=px: disc(px, 86, 3.6, x, y), pip_colour))
    draw(path, n, n, layers)


LIGHT = (255, 248, 220)
DARK = (70, 40, 20)


def sym_riceball():
    return [(lambda x, y: poly([(50, 22), (76, 68), (24, 68)], x, y) * rounded_box(60, 52, 14, x - 20, y - 20), LIGHT),
            (lambda x, y: poly([(38, 52), (62, 52), (62, 70), (38, 70)], x, y), (40, 60, 40))]


def sym_swords(extra_star=False):
    s = [(lambda x, y: seg(x, y, 28, 28, 70, 70, 7), (230, 235, 245)),
         (lambda x, y: seg(x, y, 72, 28, 30, 70, 7), (230, 235, 245)),
         (lambda x, y: seg(x, y, 30, 62, 40, 72, 6) + seg(x, y, 70, 62, 60, 72, 6), (120, 70, 30))]
    if extra_star:
        s.append((lambda x, y: poly(star_points(50, 30, 12, 5), x, y), (255, 215, 80)))
    return s


def sym_chest():
    return [(lambda x, y: poly([(24, 44), (76, 44), (76, 72), (24, 72)], x, y), (150, 90, 40)),
            (lambda x, y: poly([(24, 44), (76, 44), (70, 30), (30, 30)], x, y), (190, 120, 50)),
            (lambda x, y: poly([(45, 42), (55, 42), (55, 56), (45, 56)], x, y), (255, 215, 80))]


def sym_book():
    return [(lambda x, y: poly([(24, 30), (50, 36), (50, 72), (24, 66)], x, y), LIGHT),
            (lambda x, y: poly([(76, 30), (50, 36), (50, 72), (76, 66)], x, y), (236, 226, 200)),
            (lambda x, y: poly(star_points(50, 24, 10, 4), x, y), (255, 215, 80))]


def sym_bag():
    return [(lambda x, y: rounded_box(44, 36, 8, x - 28, y - 36), (200, 140, 60)),
            (lambda x, y: ring(50, 36, 12, 4, x, y) if y < 38 else 0, (120, 70, 30)),
            (lambda x, y: disc(50, 54, 6, x, y), (255, 215, 80))]


def sym_sun_dunes():
    return [(lambda x, y: disc(60, 36, 12, x, y), (255, 220, 100)),
            (lambda x, y: (1.0 if y > 58 + 8 * math.sin(x / 9) else 0.0) * disc(50, 50, 42, x, y), (220, 170, 90))]


def sym_scroll():
    return [(lambda x, y: poly([(30, 28), (70, 28), (70, 72), (30, 72)], x, y), LIGHT),
            (lambda x, y: rounded_box(52, 9, 4, x - 24, y - 23) + rounded_box(52, 9, 4, x - 24, y - 68), (150, 96, 44)),
            (lambda x, y: sum(seg(x, y, 38, 40 + 9 * k, 62, 40 + 9 * k, 3) for k in range(3)), (140, 100, 60))]


def sym_flag():
    return [(lambda x, y: seg(x, y, 34, 24, 34, 76, 5), (120, 70, 30)),
            (lambda x, y: poly([(36, 26), (72, 34), (36, 50)], x, y), (230, 60, 50))]


def sym_crown():
    return [(lambda x, y: poly([(24, 66), (24, 36), (37, 50), (50, 28), (63, 50), (76, 36), (76, 66)], x, y), (255, 215, 80)),
            (lambda x, y: disc(50, 58, 5, x, y), (220, 60, 40))]


def sym_team(weapon):
    heads = [(lambda x, y, cx=cx: disc(cx, 40, 9, x, y) + rounded_box(22, 20, 8, x - cx + 11, y - 50), LIGHT)
             for cx in (30, 50, 70)]
    return heads + sym_weapon(weapon, small=True)


def sym_weapon(kind, small=False):
    k = 0.6 if small else 1.0
    ox, oy = (50, 50) if not small else (70, 66)
    col = (200, 210, 230)
    if kind == "sword":
        return [(lambda x, y: seg(x, y, ox - 18 * k, oy + 18 * k, ox + 18 * k, oy - 18 * k, 6 * k), col),
                (lambda x, y: seg(x, y, ox - 16 * k, oy + 6 * k, ox - 6 * k, oy + 16 * k, 5 * k), (120, 70, 30))]
    if kind == "spear":
        return [(lambda x, y: seg(x, y, ox - 20 * k, oy + 20 * k, ox + 14 * k, oy - 14 * k, 4 * k), (150, 100, 50)),
                (lambda x, y: poly([(ox + 10 * k, oy - 20 * k), (ox + 22 * k, oy - 22 * k), (ox + 20 * k, oy - 10 * k)], x, y), col)]
    if kind == "fan":
        return [(lambda x, y: (1.0 if math.atan2(y - (oy + 16 * k), x - ox) < -0.5 and math.atan2(y - (oy + 16 * k), x - ox) > -2.64 else 0.0)
                 * disc(ox, oy + 16 * k, 30 * k, x, y), (240, 220, 160)),
                (lambda x, y: disc(ox, oy + 16 * k, 5 * k, x, y), (120, 70, 30))]
    return [(lambda x, y: ring(ox - 10 * k, oy, 22 * k, 4 * k, x, y) if x > ox - 12 * k else 0.0, (150, 100, 50)),
            (lambda x, y: seg(x, y, ox + 2 * k, oy - 20 * k, ox + 2 * k, oy + 20 * k, 2), (230, 230, 230)),
            (lambda x, y: seg(x, y, ox - 14 * k, oy, ox + 20 * k, oy, 3 * k), col)]


def sym_arrow_up(weapon):
    return sym_weapon(weapon) + [(lambda x, y: poly([(64, 40), (76, 26), (88, 40), (80, 40), (80, 52), (72, 52), (72, 40)], x, y), (120, 255, 120))]


def sym_stars(n):
    return [(lambda x, y, k=k: poly(star_points(50 + (k - (n - 1) / 2) * 22, 48, 13, 5.5), x, y), (255, 220, 90)) for k in range(n)]


TASKS = {
    "task_food": ((140, 90, 40), (240, 170, 90), sym_riceball()),
    "task_battle": ((90, 30, 30), (200, 70, 60), sym_swords()),
    "task_elite": ((80, 30, 90), (170, 80, 200), sym_swords(True)),
    "task_lottery": ((120, 80, 20), (240, 190, 70), sym_chest()),
    "task_skill": ((30, 60, 110), (80, 140, 220), sym_book()),
    "task_shop": ((40, 90, 60), (90, 190, 120), sym_bag()),
    "task_sand": ((130, 90, 30), (240, 200, 120), sym_sun_dunes()),
    "task_biography": ((70, 50, 30), (170, 130, 90), sym_scroll()),
    "task_garrison": ((40, 60, 80), (110, 150, 190), sym_flag()),
}


def achievements():
    kinds = {}
    for row in json.load(open("res/json/achievement_info.json")):
        kinds.setdefault(row["type"], []).append(row["icon"])
    looks = {
        1: ((120, 80, 20), (240, 190, 70), lambda icon: sym_crown()),
        2: ((40, 60, 110), (90, 130, 220), lambda icon: sym_team(next((w for w in ("sword", "spear", "fan", "bow") if w in icon), "sword"))),
        3: ((40, 90, 60), (90, 190, 120), lambda icon: sym_arrow_up(next((w for w in ("sword", "spear", "fan", "bow") if w in icon), "sword"))),
        4: ((90, 60, 20), (230, 160, 60), None),
        5: ((90, 30, 30), (200, 80, 60), lambda icon: sym_flag()),
        6: ((70, 30, 90), (160, 80, 200), lambda icon: sym_flag() + [(lambda x, y: poly(star_points(62, 62, 11, 4.5), x, y), (255, 215, 80))]),
    }
    for kind, icons in kinds.items():
        rim, fill, sym = looks[kind]
        for link, icon in enumerate(icons, 1):
            symbol = sym_stars(link) if kind == 4 else sym(icon)
            badge(f"res/icons/goods/{icon}.png", rim, fill, symbol, pips=0 if kind == 4 else link)


# --- layout pieces ---

def panel(path, w, h, r, fill_top, fill_bottom, border, bw=3):
    draw(path, w, h, [
        (lambda x, y: rounded_box(w, h, r, x, y), border),
        (lambda x, y: rounded_box(w - 2 * bw, h - 2 * bw, r - bw, x - bw, y - bw), shade(fill_top, fill_bottom, h)),
    ])


def pieces():
    panel(f"{UI}/row_bg.png", 64, 64, 14, (92, 64, 44), (58, 38, 26), (196, 150, 84))
    panel(f"{UI}/row_done_bg.png", 64, 64, 14, (120, 96, 40), (80, 58, 24), (250, 214, 110))
    panel(f"{UI}/tab_on.png", 200, 70, 18, (220, 160, 70), (160, 96, 34), (255, 226, 150))
    panel(f"{UI}/tab_off.png", 200, 70, 18, (96, 70, 50), (64, 44, 30), (150, 110, 70))
    panel(f"{UI}/cell_bg.png", 64, 64, 12, (70, 50, 36), (50, 34, 24), (150, 110, 60), 2)
    panel(f"{UI}/area_bg.png", 64, 64, 12, (40, 28, 20), (34, 24, 16), (110, 80, 48), 2)
    panel(f"{UI}/bar_bg.png", 64, 28, 12, (30, 22, 16), (44, 32, 22), (120, 90, 50), 2)
    panel(f"{UI}/switch_off.png", 96, 48, 22, (80, 70, 64), (60, 52, 46), (140, 130, 120))
    draw(f"{UI}/switch_on.png", 96, 48, [
        (lambda x, y: rounded_box(96, 48, 22, x, y), (120, 200, 90)),
        (lambda x, y: rounded_box(90, 42, 19, x - 3, y - 3), shade((150, 230, 110), (80, 170, 60), 48)),
        (lambda x, y: disc(72, 24, 18, x, y), (250, 250, 240)),
    ])
    draw(f"{UI}/switch_knob.png", 96, 48, [(lambda x, y: disc(24, 24, 18, x, y), (230, 226, 220))])
    # The finished stamp: a red seal ring; the layout writes its word in it.
    draw(f"{UI}/stamp_done.png", 120, 120, [
        (lambda x, y: ring(60, 60, 56, 6, x, y), (210, 50, 40)),
        (lambda x, y: ring(60, 60, 46, 2, x, y), (210, 50, 40)),
        (lambda x, y: disc(60, 60, 44, x, y) * 0.25, (255, 120, 100)),
    ])
    # The unread glow behind a mail's icon.
    draw(f"{UI}/new_glow.png", 110, 110, [
        (lambda x, y: disc(55, 55, 54, x, y) * max(0.0, 1 - math.hypot(x - 55, y - 55) / 54) ** 1.5, (255, 220, 90)),
    ])
    draw(f"{UI}/new_tag.png", 72, 30, [
        (lambda x, y: rounded_box(72, 30, 12, x, y), (200, 40, 30)),
        (lambda x, y: rounded_box(68, 26, 10, x - 2, y - 2), shade((255, 90, 70), (200, 40, 30), 30)),
    ])
    draw(f"{UI}/count_badge.png", 40, 40, [
        (lambda x, y: disc(20, 20, 19, x, y), (150, 20, 20)),
        (lambda x, y: disc(20, 20, 16, x, y), shade((255, 90, 70), (200, 30, 20), 40)),
    ])
    draw(f"{UI}/head_frame.png", 140, 140, [
        (lambda x, y: rounded_box(140, 140, 20, x, y), (196, 150, 84)),
        (lambda x, y: rounded_box(128, 128, 15, x - 6, y - 6), shade((70, 90, 120), (30, 40, 60), 140)),
        (lambda x, y: disc(70, 56, 22, x, y) + rounded_box(76, 50, 24, x - 32, y - 84), (200, 190, 170)),
    ])


def main():
    coin(f"{BARE}/REWARD_TYPE_2.png")
    gem(f"{BARE}/REWARD_TYPE_5.png")
    exp_orb(f"{BARE}/daily_activities_tiao_exp.png")
    exp_orb(f"{BARE}/exp.png", hue=((200, 160, 255), (110, 60, 200)))
    stamina(f"{BARE}/physical_icon.png")
    currency_piles()
    envelope("res/icons/mail/mail0.png", (240, 200, 120), (200, 150, 70), (210, 50, 40))
    envelope("res/icons/mail/mail1.png", (190, 180, 160), (150, 140, 120), None, open_=True)
    notice("res/icons/mail/mail2.png")
    for name, (rim, fill, symbol) in TASKS.items():
        badge(f"res/icons/task/{name}.png", rim, fill, symbol)
    achievements()
    pieces()


if __name__ == "__main__":
    main()
