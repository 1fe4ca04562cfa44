"""The pictures of the claim screens: daily tasks, achievements, the mailbox, player info and redeem codes.

The reward icons that the screens name by a bare file name (gold, experience, stamina), the general
currency icons, the mail icons (unread, read, notice), a badge for every task and achievement icon the
tables name, and the rows, tabs, stamps, switches and cells of their layouts.
"""
import json
import math
import os

from style import GOLD, OUTLINE, STEEL, WOOD, Svg, mix

RES = os.path.join(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))), "res")


def star_points(cx, cy, r_out, r_in, n=5):
    out = []
    for k in range(2 * n):
        a = -math.pi / 2 + k * math.pi / n
        r = r_out if k % 2 == 0 else r_in
        out.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return out


# ---------------------------------------------------------------- reward icons (48 x 48)

def coin():
    s = Svg(48, 48)
    s.circle(24, 24, 20, fill=s.radial([(0, "#fff3a0"), (0.7, GOLD[0]), (1, GOLD[1])], 0.4, 0.35, 0.7), width=2.5)
    s.circle(24, 24, 13, fill=None, stroke=GOLD[1], width=2)
    s.rect(20, 16, 8, 16, rx=2, fill=None, stroke=GOLD[1], width=2.5)
    return s


def orb(light, dark, symbol):
    s = Svg(48, 48)
    s.circle(24, 24, 20, fill=s.radial([(0, light), (0.75, dark), (1, mix(dark, OUTLINE, 0.3))], 0.4, 0.35, 0.7),
             width=2.5)
    symbol(s)
    s.ellipse(17, 15, 5, 3, fill="#ffffff", stroke=None, opacity="0.45")
    return s


def experience(light, dark):
    return orb(light, dark, lambda s: s.poly(star_points(24, 25, 12, 5), fill="#fff6c8", width=2))


def stamina():
    bolt = [(28, 6), (12, 27), (22, 27), (18, 42), (36, 20), (26, 20)]
    return orb("#ffc070", "#e0601a", lambda s: s.poly(bolt, fill="#fff4b0", width=2))


def coin_pile():
    s = Svg(80, 80)
    for cx, cy in ((26, 50), (54, 50), (40, 30)):
        s.circle(cx, cy, 17, fill=s.radial([(0, "#fff3a0"), (0.7, GOLD[0]), (1, GOLD[1])], 0.4, 0.35, 0.7),
                 width=2.5)
        s.circle(cx, cy, 10, fill=None, stroke=GOLD[1], width=2)
    return s


def gem_pile():
    s = Svg(80, 80)
    for ox, oy, k in ((-15, 10, 0.7), (15, 10, 0.7), (0, -4, 1.0)):
        shape = [(40 + ox + k * x, 40 + oy + k * y) for x, y in ((-18, -6), (-9, -16), (9, -16), (18, -6), (0, 19))]
        s.poly(shape, fill=s.linear([(0, "#c8f0ff"), (1, "#3a8ae0")]), width=2.5)
        top = [(40 + ox + k * x, 40 + oy + k * y) for x, y in ((-18, -6), (18, -6), (0, 19))]
        s.poly(top, fill="#5ab0f0", width=1.5)
    return s


# ---------------------------------------------------------------- mail icons (80 x 80)

def envelope(body, flap, seal=None, opened=False):
    s = Svg(80, 80)
    if opened:
        s.poly([(8, 30), (40, 8), (72, 30)], fill=mix(body, "#ffffff", 0.25), width=2.5)
        s.rect(16, 18, 48, 30, fill="#fbf6e8", width=2)
        for y in (26, 33, 40):
            s.line([(22, y), (58, y)], stroke="#b8a888", width=2)
    s.rect(8, 28, 64, 42, rx=5, fill=s.linear([(0, mix(body, "#ffffff", 0.2)), (1, body)]), width=2.5)
    if opened:
        s.poly([(8, 70), (40, 44), (72, 70)], fill=flap, width=2.5)
    else:
        s.line([(10, 68), (32, 50)], stroke=mix(flap, OUTLINE, 0.3), width=2)
        s.line([(70, 68), (48, 50)], stroke=mix(flap, OUTLINE, 0.3), width=2)
        s.poly([(8, 28), (72, 28), (40, 54)], fill=flap, width=2.5)
        if seal:
            s.circle(40, 52, 8, fill=seal, width=2)
    return s


def notice_scroll():
    s = Svg(80, 80)
    s.rect(18, 14, 44, 52, fill="#f4e8c8", width=2.5)
    for y in (26, 35, 44):
        s.line([(26, y), (54, y)], stroke="#a08050", width=3)
    s.rect(12, 8, 56, 10, rx=5, fill=WOOD[0], width=2.5)
    s.rect(12, 62, 56, 10, rx=5, fill=WOOD[0], width=2.5)
    s.poly(star_points(52, 54, 8, 3.5), fill="#e04a38", width=1.5)
    return s


# ---------------------------------------------------------------- task and achievement badges (100 x 100)

def badge(rim, fill, symbol, pips=0):
    s = Svg(100, 100)
    s.circle(50, 50, 46, fill=rim, width=3)
    s.circle(50, 50, 40, fill=s.linear([(0, mix(fill, "#ffffff", 0.3)), (1, mix(fill, OUTLINE, 0.3))]), width=2)
    symbol(s)
    for k in range(pips):
        s.circle(50 + (k - (pips - 1) / 2) * 14, 84, 5, fill="#ffe27a", width=2)
    return s


LIGHT = "#fff8dc"


def sym_riceball(s):
    s.path("M50,22 Q58,22 76,60 Q78,70 66,70 L34,70 Q22,70 24,60 Q42,22 50,22 Z", fill=LIGHT, width=2.5)
    s.rect(38, 52, 24, 18, fill="#2e4a30", width=2)


def sym_swords(s, star=False):
    for a, b in (((28, 28), (72, 72)), ((72, 28), (28, 72))):
        s.line([a, b], stroke=OUTLINE, width=10)
        s.line([a, b], stroke=STEEL[0], width=6)
    s.line([(26, 62), (38, 74)], stroke=WOOD[0], width=6)
    s.line([(74, 62), (62, 74)], stroke=WOOD[0], width=6)
    if star:
        s.poly(star_points(50, 30, 12, 5), fill=GOLD[0], width=2)


def sym_chest(s):
    s.rect(24, 44, 52, 28, fill=WOOD[0], width=2.5)
    s.path("M24,44 L30,30 L70,30 L76,44 Z", fill=mix(WOOD[0], "#ffffff", 0.2), width=2.5)
    s.rect(45, 40, 10, 14, fill=GOLD[0], width=2)


def sym_book(s):
    s.path("M22,32 L50,38 L50,74 L22,68 Z", fill=LIGHT, width=2.5)
    s.path("M78,32 L50,38 L50,74 L78,68 Z", fill="#ece0c0", width=2.5)
    s.poly(star_points(50, 24, 10, 4), fill=GOLD[0], width=2)


def sym_bag(s):
    s.path("M38,40 Q38,24 50,24 Q62,24 62,40", stroke=WOOD[1], width=5)
    s.rect(28, 38, 44, 36, rx=8, fill="#d89a48", width=2.5)
    s.circle(50, 56, 6, fill=GOLD[0], width=2)


def sym_sand(s):
    s.circle(60, 36, 12, fill="#ffd86a", width=2)
    s.path("M14,66 Q32,50 50,62 Q68,50 86,64 L84,74 Q50,92 16,74 Z", fill="#e0b060", width=2.5)


def sym_scroll(s):
    s.rect(30, 28, 40, 44, fill=LIGHT, width=2.5)
    for y in (40, 49, 58):
        s.line([(38, y), (62, y)], stroke="#a08050", width=3)
    s.rect(24, 22, 52, 9, rx=4, fill=WOOD[0], width=2)
    s.rect(24, 68, 52, 9, rx=4, fill=WOOD[0], width=2)


def sym_flag(s):
    s.line([(34, 24), (34, 76)], stroke=OUTLINE, width=7)
    s.line([(34, 24), (34, 76)], stroke=WOOD[0], width=4)
    s.path("M36,26 L72,34 L36,50 Z", fill="#e04a38", width=2.5)


def sym_crown(s):
    s.path("M24,66 L24,36 L37,50 L50,28 L63,50 L76,36 L76,66 Z", fill=GOLD[0], width=2.5)
    s.circle(50, 56, 5, fill="#e04a38", width=2)


def sym_team(s):
    for cx in (30, 50, 70):
        s.circle(cx, 42, 9, fill=LIGHT, width=2)
        s.path("M%d,70 Q%d,52 %d,52 Q%d,52 %d,70 Z" % (cx - 11, cx - 11, cx, cx + 11, cx + 11), fill=LIGHT, width=2)


def weapon(s, kind, cx, cy):
    if kind == "sword":
        s.poly([(cx - 4, cy + 10), (cx - 4, cy - 20), (cx, cy - 26), (cx + 4, cy - 20), (cx + 4, cy + 10)],
               fill=STEEL[0], width=2)
        s.rect(cx - 11, cy + 8, 22, 5, fill=GOLD[1], width=2)
        s.rect(cx - 3, cy + 13, 6, 11, fill=WOOD[0], width=2)
    elif kind == "spear":
        s.line([(cx, cy + 26), (cx, cy - 14)], stroke=OUTLINE, width=7)
        s.line([(cx, cy + 26), (cx, cy - 14)], stroke=WOOD[0], width=4)
        s.poly([(cx - 7, cy - 12), (cx, cy - 28), (cx + 7, cy - 12)], fill=STEEL[0], width=2)
    elif kind == "fan":
        s.path("M%d,%d L%d,%d A26,26 0 0 1 %d,%d Z" % (cx, cy + 16, cx - 22, cy - 4, cx + 22, cy - 4),
               fill="#f2dca0", width=2.5)
        s.circle(cx, cy + 16, 4, fill=WOOD[0], width=2)
    else:
        s.path("M%d,%d Q%d,%d %d,%d" % (cx - 6, cy - 24, cx + 18, cy, cx - 6, cy + 24), stroke=OUTLINE, width=7)
        s.path("M%d,%d Q%d,%d %d,%d" % (cx - 6, cy - 24, cx + 18, cy, cx - 6, cy + 24), stroke=WOOD[0], width=4)
        s.line([(cx - 6, cy - 24), (cx - 6, cy + 24)], stroke="#e8e8e8", width=1.5)


def sym_grade_up(s, kind):
    weapon(s, kind, 42, 54)
    s.path("M66,44 L76,30 L86,44 L80,44 L80,56 L72,56 L72,44 Z", fill="#7ef07a", width=2)


def sym_stars(s, n):
    for k in range(n):
        s.poly(star_points(50 + (k - (n - 1) / 2) * 22, 50, 13, 5.5), fill="#ffd95a", width=2)


TASKS = {
    "task_food": ("#8a5a28", "#f0aa5a", sym_riceball),
    "task_battle": ("#6a2222", "#d0463c", sym_swords),
    "task_elite": ("#4e2266", "#a852d0", lambda s: sym_swords(s, True)),
    "task_lottery": ("#7a5014", "#f0be46", sym_chest),
    "task_skill": ("#1e3c6e", "#5a8edc", sym_book),
    "task_shop": ("#245a3c", "#5abe78", sym_bag),
    "task_sand": ("#82582a", "#f0c878", sym_sand),
    "task_biography": ("#463220", "#aa8258", sym_scroll),
    "task_garrison": ("#28405a", "#6e96be", sym_flag),
}

WEAPONS = ("sword", "spear", "fan", "bow")


def achievement_badges():
    with open(os.path.join(RES, "json/achievement_info.json"), encoding="utf-8") as f:
        rows = json.load(f)
    chains = {}
    for row in rows:
        chains.setdefault(row["type"], []).append(row["icon"])
    looks = {
        1: ("#7a5014", "#f0be46", lambda s, icon: sym_crown(s)),
        2: ("#28406e", "#5a82dc", lambda s, icon: sym_team(s)),
        3: ("#245a3c", "#5abe78",
            lambda s, icon: sym_grade_up(s, next((w for w in WEAPONS if w in icon), "sword"))),
        5: ("#6a2222", "#d0503c", lambda s, icon: sym_flag(s)),
        6: ("#4e2266", "#a052c8",
            lambda s, icon: (sym_flag(s), s.poly(star_points(64, 62, 11, 4.5), fill=GOLD[0], width=2))),
    }
    out = []
    for kind, icons in sorted(chains.items()):
        for link, icon in enumerate(icons, 1):
            if kind == 4:
                svg = badge("#5a3c14", "#e6a03c", lambda s, n=link: sym_stars(s, n))
            else:
                rim, fill, draw = looks[kind]
                svg = badge(rim, fill, lambda s, icon=icon, draw=draw: draw(s, icon), pips=link)
            out.append(("icons/goods/%s.png" % icon, svg))
    return out


# ---------------------------------------------------------------- layout pieces

def box(w, h, r, top, bottom, border, bw=3):
    s = Svg(w, h)
    s.rect(bw / 2, bw / 2, w - bw, h - bw, rx=r, fill=s.linear([(0, top), (1, bottom)]), stroke=border, width=bw)
    return s


def switch(on):
    s = Svg(96, 48)
    if on:
        s.rect(2, 2, 92, 44, rx=22, fill=s.linear([(0, "#9ae66e"), (1, "#4ea83c")]), stroke="#2e6a22", width=3)
        s.circle(72, 24, 17, fill="#fafaf0", width=2)
    else:
        s.rect(2, 2, 92, 44, rx=22, fill=s.linear([(0, "#6a5e56"), (1, "#4a403a")]), stroke="#8c8278", width=3)
        s.circle(24, 24, 17, fill="#dcd8d0", width=2)
    return s


def stamp():
    s = Svg(120, 120)
    s.circle(60, 60, 44, fill="#ff7a64", stroke=None, opacity="0.25")
    s.circle(60, 60, 53, fill=None, stroke="#d23228", width=6)
    s.circle(60, 60, 45, fill=None, stroke="#d23228", width=2)
    return s


def glow():
    s = Svg(110, 110)
    s.circle(55, 55, 54, fill=s.radial([(0, "#ffe27a", 0.9), (0.6, "#ffc23a", 0.35), (1, "#ffc23a", 0)]),
             stroke=None)
    return s


def head_frame():
    s = Svg(140, 140)
    s.rect(3, 3, 134, 134, rx=20, fill=s.linear([(0, "#465a7a"), (1, "#1e283c")]), stroke="#c4965a", width=5)
    s.circle(70, 56, 22, fill="#d0c4ae", width=2.5)
    s.path("M32,128 Q32,86 70,86 Q108,86 108,128 Z", fill="#d0c4ae", width=2.5)
    return s


def pictures_list():
    out = [
        ("ui/REWARD_TYPE_2.png", coin()),
        ("ui/daily_activities_tiao_exp.png", experience("#b4f0a0", "#2e9a48")),
        ("ui/exp.png", experience("#dcc4ff", "#7440c8")),
        ("ui/physical_icon.png", stamina()),
        ("icons/gold.png", coin_pile()),
        ("icons/money.png", gem_pile()),
        ("icons/mail/mail0.png", envelope("#f0c878", "#c89646", seal="#d23228")),
        ("icons/mail/mail1.png", envelope("#bcb4a0", "#968c78", opened=True)),
        ("icons/mail/mail2.png", notice_scroll()),
        ("ui/claims/row_bg.png", box(64, 64, 14, "#5c402c", "#3a261a", "#c4965a")),
        ("ui/claims/cell_bg.png", box(64, 64, 12, "#463224", "#322218", "#966e3c", 2)),
        ("ui/claims/area_bg.png", box(64, 64, 12, "#281c14", "#221810", "#6e5030", 2)),
        ("ui/claims/bar_bg.png", box(64, 28, 12, "#1e1610", "#2c2016", "#785a32", 2)),
        ("ui/claims/tab_on.png", box(200, 70, 18, "#dca046", "#a06022", "#ffe296")),
        ("ui/claims/tab_off.png", box(200, 70, 18, "#604632", "#402c1e", "#966e46")),
        ("ui/claims/count_badge.png", pictures_badge()),
        ("ui/claims/new_tag.png", box(72, 30, 12, "#ff5a46", "#c8281e", "#8c140e", 2)),
        ("ui/claims/switch_off.png", switch(False)),
        ("ui/claims/switch_on.png", switch(True)),
        ("ui/claims/stamp_done.png", stamp()),
        ("ui/claims/new_glow.png", glow()),
        ("ui/claims/head_frame.png", head_frame()),
    ]
    for name, (rim, fill, symbol) in TASKS.items():
        out.append(("icons/task/%s.png" % name, badge(rim, fill, symbol)))
    out += achievement_badges()
    return out


def pictures_badge():
    s = Svg(40, 40)
    s.circle(20, 20, 18, fill=s.linear([(0, "#ff5a46"), (1, "#c81e14")]), stroke="#780e0a", width=2.5)
    return s


def pictures_all():
    return pictures_list()
