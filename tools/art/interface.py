"""The screens' own pieces: buttons, panels and fields, the bars' marks, the
goods frames and their corner marks, the reward pop-ups' star, arrow, divider,
ribbon and glow, the game-mode cards and the cloud band that drifts past them.

Many of these are drawn by the layouts as nine-slice boxes: the corners keep
their size and the middle stretches. Their sizes and cap insets are what the
layouts were laid out with, so each keeps its size, and everything that must
not stretch (a rounded corner, a rim's bend, a ribbon's notch) stays inside the
caps named beside it; what lies in a stretched row or column changes only
across it, never along it.
"""
import math
import random

from style import GOLD, OUTLINE, STEEL, WOOD, Svg, mix, shift

# ---------------------------------------------------------------- helpers


def rounded(x, y, w, h, r):
    """The path of a rounded rectangle, drawn clockwise."""
    r = min(r, w / 2, h / 2)
    return ("M%s,%s h%s a%s,%s 0 0 1 %s,%s v%s a%s,%s 0 0 1 %s,%s h%s a%s,%s 0 0 1 %s,%s v%s a%s,%s 0 0 1 %s,%s Z"
            % tuple(round(v, 2) for v in (x + r, y, w - 2 * r, r, r, r, r, h - 2 * r, r, r, -r, r, -(w - 2 * r),
                                           r, r, -r, -r, -(h - 2 * r), r, r, r, -r)))


def band(s, x, y, w, h, r, width, fill, outline=OUTLINE, line=2):
    """A frame of `width` inside the rounded box (x, y, w, h): the band filled, both edges outlined."""
    inner = rounded(x + width, y + width, w - 2 * width, h - 2 * width, max(r - width, 1))
    s.path(rounded(x, y, w, h, r) + " " + inner, fill=fill, stroke=outline, width=line, fill_rule="evenodd")


def star_points(cx, cy, outer, inner, points=5, turn=-90):
    out = []
    for i in range(points * 2):
        r = outer if i % 2 == 0 else inner
        a = math.radians(turn + i * 180 / points)
        out.append((cx + math.cos(a) * r, cy + math.sin(a) * r))
    return out


def puffs(s, circles, width, base_top, base_bottom, fill, opacity):
    """Cloud puffs (cx, cy, r) on a base as wide as the picture, each puff repeated one width
    either side so that the band joins itself where one picture ends and the next begins. One
    group, so that where shapes overlap the cloud is no less clear."""
    s.group(opacity=opacity)
    s.rect(0, base_top, width, base_bottom - base_top, fill=fill, stroke=None)
    for cx, cy, r in circles:
        for dx in (-width, 0, width):
            if cx + dx + r >= 0 and cx + dx - r <= width:
                s.circle(cx + dx, cy, r, fill=fill, stroke=None)
    s.end()


# ---------------------------------------------------------------- buttons, panels, fields (48 x 48, caps 16)

def button(top, bottom, rim):
    """A button face: a rounded slab lit from above. Nine-slice with caps of 16: the corners
    (radius 12) lie inside them; the light and the shade change only from top to bottom."""
    s = Svg(48, 48)
    s.rect(1.5, 3.5, 45, 43, rx=12, fill=shift(bottom, 0, -0.12), stroke=None)  # the slab's edge below
    s.rect(1.5, 1.5, 45, 42, rx=12, fill=s.linear([(0, top), (0.55, mix(top, bottom, 0.5)), (1, bottom)]),
           stroke=OUTLINE, width=3)
    s.rect(5, 5, 38, 35, rx=9, fill=None, stroke=rim, width=1.5, opacity="0.8")
    s.rect(7, 6.5, 34, 9, rx=4.5, fill="#ffffff", stroke=None, opacity="0.22")  # the gloss
    return s


def confirm_button():
    return button("#e8863a", "#9a3e16", "#ffd58a")


def cancel_button():
    return button("#6a7cae", "#2c3458", "#c8d4f0")


def panel(top, bottom, rim, opacity=1.0):
    """A pop-up's body: a dark slab with a gold rim. Nine-slice with caps of 16."""
    s = Svg(48, 48)
    s.rect(1.5, 1.5, 45, 45, rx=12, fill=s.linear([(0, top), (1, bottom)]), stroke=OUTLINE, width=3,
           opacity=str(opacity))
    s.rect(4.5, 4.5, 39, 39, rx=9, fill=None, stroke=rim, width=2.5)
    s.rect(8, 8, 32, 32, rx=6, fill=None, stroke=mix(rim, bottom, 0.55), width=1)
    return s


def dialog_box():
    return panel("#5a4230", "#2e2018", GOLD[0])


def tip_box():
    return panel("#2e2a40", "#171522", GOLD[1], 0.94)


def field(focus):
    """A text field's well (dark, shaded under its top edge) or, for the focus, the gold glow
    drawn round it: a ring with an empty middle."""
    s = Svg(48, 48)
    if focus:
        s.rect(2.5, 2.5, 43, 43, rx=11, fill=None, stroke="#fff0a8", width=5, opacity="0.55")
        s.rect(4.5, 4.5, 39, 39, rx=9, fill=None, stroke=GOLD[0], width=2.5)
        return s
    s.rect(1.5, 1.5, 45, 45, rx=10, fill="#1c1822", stroke=OUTLINE, width=3)
    s.rect(3, 3, 42, 42, rx=8.5, fill=None, stroke="#6a5a48", width=1.5)
    s.rect(4, 4, 40, 7, rx=4, fill="#000000", stroke=None, opacity="0.35")  # the shade under the top edge
    return s


def list_item(selected):
    """A row of a list (the servers): a plain slab, or the chosen one lit in gold."""
    s = Svg(48, 48)
    if selected:
        s.rect(1.5, 1.5, 45, 45, rx=10, fill=s.linear([(0, "#ffe7a0", 0.45), (1, GOLD[1], 0.3)]), stroke=GOLD[0],
               width=3)
        s.rect(5, 5, 38, 38, rx=7, fill=None, stroke="#fff6d0", width=1.5, opacity="0.8")
        return s
    s.rect(1.5, 1.5, 45, 45, rx=10, fill=s.linear([(0, "#4e3c2c"), (1, "#33261c")]), stroke=OUTLINE, width=3)
    s.rect(4.5, 4.5, 39, 39, rx=7, fill=None, stroke="#7a6040", width=1.5)
    return s


def bar_back():
    """The loading bar's trough, 48 x 20, nine-slice in thirds (caps of 16 across, 6.67 down):
    its corners' radius stays under the caps' height."""
    s = Svg(48, 20)
    s.rect(1.5, 1.5, 45, 17, rx=6, fill="#1c1822", stroke=OUTLINE, width=3)
    s.rect(3, 3, 42, 14, rx=5, fill=None, stroke=GOLD[1], width=1.5, opacity="0.9")
    return s


def bar_fill():
    """The loading bar's fill, stretched whole to any length: it changes only from top to
    bottom, so that no end of it is drawn out long."""
    s = Svg(48, 20)
    s.rect(0, 0, 48, 20, fill=s.linear([(0, "#c8f59a"), (0.45, "#6ccf4a"), (1, "#2f8a2a")]), stroke=None)
    s.rect(0, 3, 48, 3, fill="#ffffff", stroke=None, opacity="0.35")
    s.rect(0, 18, 48, 2, fill="#1d4a18", stroke=None, opacity="0.6")
    return s


def server_tag(text, top, bottom):
    """The mark beside a server's name: busy or new."""
    s = Svg(40, 24)
    s.rect(1.5, 1.5, 37, 21, rx=10.5, fill=s.linear([(0, top), (1, bottom)]), stroke=OUTLINE, width=2)
    s.text(20, 17, text, 13, "#ffffff", stroke=OUTLINE, width=2.5)
    return s


# ---------------------------------------------------------------- the bars' marks and the goods frames

def badge_dot():
    """Something new behind a tab: a red dot with a light rim."""
    s = Svg(24, 24)
    s.circle(12, 12, 10, fill=s.radial([(0, "#ff8a6a"), (0.6, "#e8362a"), (1, "#a8161a")], 0.38, 0.35, 0.7),
             stroke=OUTLINE, width=2)
    s.circle(12, 12, 7.8, fill=None, stroke="#ffffff", width=1.2, opacity="0.55")
    s.ellipse(9, 8.5, 3.4, 2.4, fill="#ffffff", stroke=None, opacity="0.75")
    return s


def page_dot():
    """Which page of a strip shows: a pale pearl, tinted and faded by the layout (gold for the page
    shown, faint for the others), so it is drawn near white."""
    s = Svg(24, 24)
    s.circle(12, 12, 9, fill=s.radial([(0, "#ffffff"), (0.7, "#eceaf4"), (1, "#b8b4c8")], 0.38, 0.35, 0.7),
             stroke=OUTLINE, width=2)
    s.ellipse(9.5, 9, 3, 2.2, fill="#ffffff", stroke=None, opacity="0.9")
    return s


GRADES = {"white": "#e4e4ea", "green": "#4fbf5a", "blue": "#3f8ae0", "purple": "#a050e0", "orange": "#f0902a"}


def grade_frame(color, r):
    """The frame round a goods icon (the icon is 88 units wide and sits 6 in): a band of the
    grade's colour, lit from above, outlined on both edges; the middle is empty."""
    s = Svg(100, 100)
    fill = s.linear([(0, mix(color, "#ffffff", 0.45)), (0.5, color), (1, shift(color, 0, -0.18))])
    band(s, 1.5, 1.5, 97, 97, r, 8, fill, line=2.5)
    s.path(rounded(4, 4, 92, 92, max(r - 2.5, 1)), fill=None, stroke="#ffffff", width=1.2, opacity="0.5")
    if r < 20:  # the square frame of whole goods: studs at its corners
        for x, y in ((6, 6), (94, 6), (6, 94), (94, 94)):
            s.circle(x, y, 3.2, fill=mix(color, "#ffffff", 0.6), stroke=OUTLINE, width=1.5)
    return s


def icon_mask():
    """What cuts fragments' and souls' pictures to the rounded frame (radius 28 of 88); also the
    dark well an avatar sits in before its face is loaded."""
    s = Svg(88, 88)
    s.rect(0, 0, 88, 88, rx=28, fill="#14121c", stroke=None)
    return s


def avatar_frame():
    s = Svg(100, 100)
    band(s, 1.5, 1.5, 97, 97, 20, 7, s.linear([(0, "#fff0b0"), (0.5, GOLD[0]), (1, GOLD[1])]), line=2.5)
    for x, y in ((50, 5), (50, 95), (5, 50), (95, 50)):
        s.poly([(x, y - 4.5), (x + 4.5, y), (x, y + 4.5), (x - 4.5, y)], fill="#fff6d0", stroke=OUTLINE, width=1.5)
    return s


def soul_mark():
    """The corner mark of a hero's soul: a blue wisp."""
    s = Svg(28, 28)
    s.path("M14,3 Q18,9 21,11 Q26,16 22,22 Q18,26 13,25 Q6,24 5,17 Q5,12 10,9 Q9,14 12,15 Q11,9 14,3 Z",
           fill=s.linear([(0, "#d8f6ff"), (0.5, "#6cc8f4"), (1, "#2a78c8")]), stroke=OUTLINE, width=2)
    s.ellipse(13.5, 18.5, 3.2, 3.6, fill="#ffffff", stroke=None, opacity="0.8")
    return s


def fragment_mark():
    """The corner mark of a fragment: a gold shard with a crack."""
    s = Svg(28, 28)
    s.poly([(9, 3), (22, 6), (25, 17), (16, 25), (4, 20), (6, 11)],
           fill=s.linear([(0, "#fff1a8"), (0.5, GOLD[0]), (1, GOLD[1])]), stroke=OUTLINE, width=2)
    s.line([(9, 3), (13, 12), (10, 17), (16, 25)], stroke=OUTLINE, width=1.5)
    s.poly([(10, 6), (20, 8), (15, 12)], fill="#ffffff", stroke=None, opacity="0.55")
    return s


# ---------------------------------------------------------------- the reward pop-ups

def star():
    s = Svg(52, 52)
    outer = star_points(26, 28, 24, 10.5)
    s.poly(outer, fill=s.linear([(0, "#fff4a0"), (0.5, GOLD[0]), (1, "#d8841a")]), stroke=OUTLINE, width=2.5)
    # The facets: the upper-left half of each point lit, the lower-right shaded.
    for i in range(5):
        tip = outer[2 * i]
        left, right = outer[2 * i - 1], outer[2 * i + 1]
        lit = i in (0, 4)
        s.poly([(26, 28), tip, left if lit else right], fill="#ffffff" if lit else "#a85a10", stroke=None,
               opacity="0.35" if lit else "0.25")
    s.poly(star_points(26, 28, 24, 10.5), fill=None, stroke=OUTLINE, width=2.5)
    s.circle(19, 20, 2.2, fill="#ffffff", stroke=None, opacity="0.9")
    return s


def arrow():
    """Before, after: a green arrow to the right."""
    s = Svg(28, 24)
    s.poly([(2.5, 8), (13, 8), (13, 2.5), (25.5, 12), (13, 21.5), (13, 16), (2.5, 16)],
           fill=s.linear([(0, "#c8f5a0"), (0.5, "#6ccf4a"), (1, "#2f8a2a")]), stroke=OUTLINE, width=2)
    s.line([(4.5, 10), (14.5, 10), (14.5, 6.5)], stroke="#ffffff", width=1.2, opacity="0.7")
    return s


def divider():
    """A gold rule, 48 x 6, stretched in its middle third: it fades out only in the end caps."""
    s = Svg(48, 6)
    s.rect(0, 1.5, 48, 3, fill=s.linear([(0, GOLD[0], 0), (0.33, GOLD[0], 1), (0.67, GOLD[0], 1), (1, GOLD[0], 0)],
                                        0, 0, 1, 0), stroke=None)
    s.rect(0, 1.5, 48, 1, fill=s.linear([(0, "#fff6d0", 0), (0.33, "#fff6d0", 0.9), (0.67, "#fff6d0", 0.9),
                                         (1, "#fff6d0", 0)], 0, 0, 1, 0), stroke=None)
    return s


def ribbon():
    """The banner under a name or a title, 96 x 64. Nine-slice with the stretched middle at
    x 40..56, y 10..38: the notched ends lie in the 40 units either side, the folds hanging
    under the band in the 26 rows below, the band's light and shade change only downwards."""
    s = Svg(96, 64)
    red = s.linear([(0, "#ff7a5a"), (0.5, "#d8382a"), (1, "#8e1a18")])
    fold = "#6a1212"
    # The folds behind the band's ends, going back under it.
    for side in (1, -1):
        x0 = 0 if side > 0 else 96
        s.poly([(x0 + side * 2, 46), (x0 + side * 20, 46), (x0 + side * 20, 58), (x0 + side * 10, 52),
                (x0 + side * 2, 58)], fill=fold, stroke=OUTLINE, width=2)
    s.poly([(1.5, 6), (94.5, 6), (82, 26), (94.5, 46), (1.5, 46), (14, 26)], fill=red, stroke=OUTLINE, width=2.5)
    s.line([(5, 10.5), (91, 10.5)], stroke=GOLD[0], width=1.5, opacity="0.9")
    s.line([(5, 41.5), (91, 41.5)], stroke=GOLD[0], width=1.5, opacity="0.9")
    return s


def card_glow():
    """The light behind a new hero's card: soft rays round a bright middle."""
    n = 340
    s = Svg(n, n)
    c = n / 2
    s.circle(c, c, c - 2, fill=s.radial([(0, "#fffbe8", 0.95), (0.35, "#ffe6a0", 0.55), (1, "#ffd070", 0)]),
             stroke=None)
    soft = s.blur(3)
    fade = s.radial([(0, "#fff2c0", 0.8), (0.6, "#ffd070", 0.35), (1, "#ffd070", 0)])
    s.group(filter=soft)
    for i in range(16):
        a = math.radians(i * 22.5)
        w = math.radians(4.5 if i % 2 else 7)
        s.poly([(c, c), (c + math.cos(a - w) * (c - 4), c + math.sin(a - w) * (c - 4)),
                (c + math.cos(a + w) * (c - 4), c + math.sin(a + w) * (c - 4))], fill=fade, stroke=None)
    s.end()
    return s


# ---------------------------------------------------------------- the game-mode strip

def mode_card(title, scene):
    """One card of the mode strip, 480 x 200: a little scene of the mode and its name."""
    s = Svg(480, 200)
    clip = s.uid("c")
    s.defs.append('<clipPath id="%s"><path d="%s"/></clipPath>' % (clip, rounded(3, 3, 474, 194, 22)))
    s.group(clip_path="url(#%s)" % clip)
    scene(s)
    # The name on a dark band at the foot, over whatever the scene drew.
    s.rect(0, 138, 480, 62, fill=s.linear([(0, "#1d1a2b", 0), (0.45, "#1d1a2b", 0.6), (1, "#1d1a2b", 0.8)]),
           stroke=None)
    s.end()
    s.text(30, 180, title, 38, "#fff6dc", anchor="start", stroke="#3a1a0a", width=7)
    s.path(rounded(3, 3, 474, 194, 22), fill=None, stroke=OUTLINE, width=4)
    s.path(rounded(7, 7, 466, 186, 18), fill=None, stroke=GOLD[0], width=3)
    return s


def campaign_scene(s):
    s.rect(0, 0, 480, 200, fill=s.linear([(0, "#5f9ae8"), (1, "#cfeaf8")]), stroke=None)
    s.circle(400, 46, 22, fill="#fff6c8", stroke=None, opacity="0.9")
    s.path("M0,130 Q80,84 170,112 Q260,70 360,104 Q430,86 480,100 L480,200 L0,200 Z", fill="#8fb4d0", stroke=None)
    s.path("M0,150 Q110,110 230,140 Q350,112 480,136 L480,200 L0,200 Z", fill="#5f9a58", stroke=OUTLINE, width=2.5)
    # A castle on the hill, banners flying.
    x, y = 300, 130
    for dx, h in ((0, 46), (34, 64), (72, 46)):
        s.rect(x + dx, y - h, 28, h, fill="#e8dcc0", width=2.5)
        for bx in range(0, 28, 9):
            s.rect(x + dx + bx, y - h - 6, 6, 7, fill="#e8dcc0", width=2)
    s.rect(x + 10, y - 22, 16, 22, rx=8, fill="#5a3a2a", width=2)
    s.line([(x + 48, y - 70), (x + 48, y - 96)], stroke=OUTLINE, width=3)
    s.poly([(x + 48, y - 96), (x + 72, y - 90), (x + 48, y - 82)], fill="#d8382a", width=2)
    # The road up to it.
    s.path("M120,200 Q200,160 300,132", stroke="#c8a878", width=10)
    s.path("M120,200 Q200,160 300,132", stroke=OUTLINE, width=1.2, opacity="0.4")
    # Crossed swords, the campaign's mark.
    for flip in (1, -1):
        s.group("translate(110,74) scale(%d,1) rotate(40)" % flip)
        s.poly([(-4, 22), (-4, -38), (0, -46), (4, -38), (4, 22)], fill=STEEL[0], width=2.5)
        s.rect(-14, 20, 28, 6, rx=2, fill=GOLD[0], width=2)
        s.rect(-3.5, 26, 7, 16, rx=2, fill=WOOD[1], width=2)
        s.end()


def desert_scene(s):
    s.rect(0, 0, 480, 200, fill=s.linear([(0, "#f0a048"), (1, "#fde2a0")]), stroke=None)
    s.circle(360, 70, 40, fill=s.radial([(0, "#fffbe0"), (0.6, "#ffe08a"), (1, "#ffc860")]), stroke=None)
    s.path("M0,120 Q90,90 200,118 Q320,84 480,112 L480,200 L0,200 Z", fill="#e0a860", stroke=None)
    s.path("M0,150 Q140,108 270,146 Q380,120 480,140 L480,200 L0,200 Z", fill="#c8843a", stroke=OUTLINE,
           width=2.5)
    s.path("M40,160 Q120,136 200,158", stroke="#f0c070", width=3, opacity="0.8")
    # A broken banner in the sand and a spear beside it.
    s.line([(120, 150), (136, 40)], stroke=OUTLINE, width=7)
    s.line([(120, 150), (136, 40)], stroke=WOOD[0], width=3.5)
    s.path("M135,46 L190,56 L176,72 L192,88 L132,80 Z", fill="#b8322a", width=2.5)
    s.line([(208, 156), (250, 60)], stroke=OUTLINE, width=6)
    s.line([(208, 156), (250, 60)], stroke=WOOD[1], width=3)
    s.poly([(246, 66), (258, 44), (256, 70)], fill=STEEL[0], width=2)
    # A cactus on the far dune.
    s.path("M400,118 L400,84 Q400,76 408,76 Q416,76 416,84 L416,118 Z", fill="#4f8a3a", width=2.5)
    s.path("M400,100 L392,100 Q386,100 386,94 L386,86", stroke=OUTLINE, width=6)
    s.path("M400,100 L392,100 Q386,100 386,94 L386,86", stroke="#4f8a3a", width=3)


def biography_scene(s):
    s.rect(0, 0, 480, 200, fill=s.linear([(0, "#24204a"), (1, "#6a4a9a")]), stroke=None)
    rnd = random.Random(3)
    for _ in range(30):
        s.circle(rnd.uniform(0, 480), rnd.uniform(0, 120), rnd.uniform(0.6, 1.8), fill="#ffffff", stroke=None,
                 opacity="%.2f" % rnd.uniform(0.4, 0.9))
    # An open scroll of a hero's life, a figure rising from it.
    s.path("M150,120 Q240,100 330,120 L330,150 Q240,130 150,150 Z", fill="#f4e8c8", width=2.5)
    s.rect(138, 112, 16, 46, rx=7, fill=WOOD[0], width=2.5)
    s.rect(326, 112, 16, 46, rx=7, fill=WOOD[0], width=2.5)
    for y in (124, 132):
        s.line([(170, y + 2), (230, y - 6)], stroke="#8a6a4a", width=2)
        s.line([(250, y - 6), (310, y + 2)], stroke="#8a6a4a", width=2)
    glow = s.radial([(0, "#fff6c8", 0.9), (0.5, "#e0b8ff", 0.4), (1, "#e0b8ff", 0)])
    s.ellipse(240, 70, 90, 70, fill=glow, stroke=None)
    s.circle(240, 40, 14, fill="#2a2238", width=2.5)
    s.path("M222,56 Q240,50 258,56 L264,108 L216,108 Z", fill="#3a2a5a", width=2.5)
    s.line([(262, 62), (290, 24)], stroke=OUTLINE, width=6)
    s.line([(262, 62), (290, 24)], stroke=STEEL[0], width=3)


def closed_scene(s):
    s.rect(0, 0, 480, 200, fill=s.linear([(0, "#8a90a8"), (1, "#4a4e62")]), stroke=None)
    s.path("M0,140 L70,70 L120,110 L190,40 L270,120 L330,76 L400,128 L480,86 L480,200 L0,200 Z", fill="#5a5e74",
           stroke=None)
    for y, o in ((100, 0.5), (130, 0.7)):
        s.path("M0,%d Q120,%d 240,%d Q360,%d 480,%d L480,%d L0,%d Z" % (y, y - 20, y, y + 20, y, y + 30, y + 30),
               fill="#d8dcea", stroke=None, opacity=str(o))
    # A padlock.
    s.path("M222,76 L222,60 Q222,40 240,40 Q258,40 258,60 L258,76", stroke=OUTLINE, width=11)
    s.path("M222,76 L222,60 Q222,40 240,40 Q258,40 258,60 L258,76", stroke=STEEL[1], width=6)
    s.rect(210, 74, 60, 48, rx=8, fill=s.linear([(0, GOLD[0]), (1, GOLD[1])]), width=3)
    s.circle(240, 94, 6, fill=OUTLINE, stroke=None)
    s.rect(237, 96, 6, 14, rx=2, fill=OUTLINE, stroke=None)


MODES = [("关卡选择", campaign_scene), ("黄沙百战", desert_scene), ("Velmora列传", biography_scene),
         ("未开放", closed_scene)]


def cloud_band():
    """The clouds drifting along the mode strip, 512 x 96, laid end to end: every puff goes
    on across the picture's edges and the base is as wide as the picture, so no seam shows."""
    w, h = 512, 96
    s = Svg(w, h)
    shapes = [(40, 66, 34), (110, 50, 46), (188, 64, 38), (262, 46, 50), (346, 62, 40), (420, 50, 44),
             (490, 66, 34)]
    puffs(s, [(x, y + 5, r) for x, y, r in shapes], w, 66, h, "#c9cfee", "0.85")
    puffs(s, shapes, w, 60, h - 8, "#ffffff", "0.95")
    return s


# ---------------------------------------------------------------- what goes where


# ---------------------------------------------------------------- the hero list, the garrison, the set editor and
# the inventory

# The heroes' grade colours: white, green (2-3), blue (4-6), purple (7-10), orange (11).
HERO_GRADES = {1: "#f0f0f4", 2: "#a6f45c", 3: "#a6f45c", 4: "#65c2fc", 5: "#65c2fc", 6: "#65c2fc", 7: "#9d6dfb",
               8: "#9d6dfb", 9: "#9d6dfb", 10: "#9d6dfb", 11: "#ff8431"}
# The grades after the first of a colour carry one to three pips.
HERO_GRADE_PIPS = {3: 1, 5: 1, 6: 2, 8: 1, 9: 2, 10: 3}


def tab(selected):
    """A tab of the lists' strips: bronze, or lit gold for the one on display. Nine-slice, caps of 16."""
    if selected:
        return button("#ffe08a", "#c8861e", "#fff4c0")
    return button("#8a6a4a", "#3e2c20", "#c8a070")


def gold_button():
    return button("#ffe07a", "#d08a1e", "#fff4c0")


def blue_button():
    return button("#7ab4f0", "#2c5aa8", "#d0e4ff")


def row_plate(summon):
    """A hero's row: a violet slab, or a greyer one for a hero not yet owned. Nine-slice, caps of 16."""
    if summon:
        return panel("#3a3a48", "#1c1c26", "#6a6a80")
    return panel("#4a3e5a", "#221c2e", "#8a78a8")


def card_rim():
    """The gold rim round a set's portrait card, its middle empty. Nine-slice, caps of 16."""
    s = Svg(48, 48)
    band(s, 1.5, 1.5, 45, 45, 12, 8, s.linear([(0, "#fff0b0"), (0.5, GOLD[0]), (1, GOLD[1])]), line=2)
    return s


def pennant(top, bottom):
    """The mark on a hero's row (in a team, posted to the garrison): a pennant notched at its end; the word
    is the layout's."""
    s = Svg(80, 34)
    s.poly([(1.5, 2.5), (78.5, 2.5), (66, 17), (78.5, 31.5), (1.5, 31.5)], fill=s.linear([(0, top), (1, bottom)]),
           stroke=OUTLINE, width=2)
    s.line([(4, 6), (72, 6)], stroke="#ffffff", width=1.2, opacity="0.45")
    return s


def soul_track():
    """The trough of a hero's soul bar, 240 x 22."""
    s = Svg(240, 22)
    s.rect(1.5, 1.5, 237, 19, rx=9.5, fill="#17141f", stroke=OUTLINE, width=2.5)
    s.rect(3.5, 3.5, 233, 15, rx=7.5, fill=None, stroke="#5a4a70", width=1.2)
    return s


def soul_fill():
    """The souls held: green going gold towards the need, lit along its top."""
    s = Svg(240, 22)
    s.rect(1.5, 1.5, 237, 19, rx=9.5, fill=s.linear([(0, "#5ad06a"), (0.6, "#c8d850"), (1, "#ffc84a")], 0, 0, 1, 0),
           stroke=None)
    s.rect(6, 4, 228, 4, rx=2, fill="#ffffff", stroke=None, opacity="0.4")
    return s


def row_star(lit):
    """A star of a hero's row: gold when the hero has it, a dim groove when not."""
    s = Svg(28, 28)
    points = star_points(14, 15, 12.5, 5.5)
    if lit:
        s.poly(points, fill=s.linear([(0, "#fff4a0"), (0.5, GOLD[0]), (1, "#d8841a")]), stroke=OUTLINE, width=2)
        s.circle(10.5, 11, 1.6, fill="#ffffff", stroke=None, opacity="0.9")
    else:
        s.poly(points, fill="#3a3248", stroke="#14101c", width=2, opacity="0.85")
    return s


def slot_plus(top, bottom):
    """An equipment slot that can be filled now (green) or once the hero is old enough (yellow)."""
    s = Svg(44, 44)
    s.circle(22, 22, 19, fill=s.linear([(0, top), (1, bottom)]), stroke=OUTLINE, width=2.5)
    s.poly([(19, 10), (25, 10), (25, 19), (34, 19), (34, 25), (25, 25), (25, 34), (19, 34), (19, 25), (10, 25),
            (10, 19), (19, 19)], fill="#ffffff", stroke=OUTLINE, width=1.5)
    return s


def slot_empty():
    """An equipment slot with nothing to put in it: a dark well."""
    s = Svg(44, 44)
    s.circle(22, 22, 19, fill="#1c1826", stroke=OUTLINE, width=2.5)
    s.circle(22, 22, 15, fill=None, stroke="#5a4e6a", width=1.5, stroke_dasharray="4 3")
    return s


def slot_lock():
    """An equipment slot that the hero's grade does not open yet: a padlock."""
    s = Svg(44, 44)
    s.circle(22, 22, 19, fill="#24202e", stroke=OUTLINE, width=2.5)
    s.path("M15,21 V16 A7,7 0 0 1 29,16 V21", fill=None, stroke="#b8b0c8", width=3.5)
    s.rect(12, 20, 20, 15, rx=3, fill=s.linear([(0, "#d8d0e4"), (1, "#8a8298")]), stroke=OUTLINE, width=2)
    s.circle(22, 27, 2.2, fill=OUTLINE, stroke=None)
    return s


def garrison_slot():
    """A free place of the garrison, 680 x 150: a dashed frame round a plus."""
    s = Svg(680, 150)
    s.rect(3, 3, 674, 144, rx=18, fill="#1a1624", stroke="#8a7aa8", width=3, stroke_dasharray="14 10",
           opacity="0.9")
    s.poly([(334, 50), (346, 50), (346, 69), (365, 69), (365, 81), (346, 81), (346, 100), (334, 100), (334, 81),
            (315, 81), (315, 69), (334, 69)], fill="#8a7aa8", stroke=OUTLINE, width=2)
    return s


def page_arrow(right):
    """The set editor's page arrows, 44 x 64."""
    s = Svg(44, 64)
    pts_ = [(8, 6), (38, 32), (8, 58), (14, 32)]
    if not right:
        pts_ = [(44 - x, y) for x, y in pts_]
    s.poly(pts_, fill=s.linear([(0, "#fff0b0"), (0.5, GOLD[0]), (1, GOLD[1])]), stroke=OUTLINE, width=2.5)
    return s


def page_point(on):
    """Which set's page shows: a gold pearl; a dim one for each other page."""
    s = Svg(20, 20)
    if on:
        s.circle(10, 10, 8, fill=s.radial([(0, "#fff6c8"), (0.6, GOLD[0]), (1, GOLD[1])], 0.38, 0.35, 0.7),
                 stroke=OUTLINE, width=2)
        s.ellipse(8, 7.5, 2.6, 1.8, fill="#ffffff", stroke=None, opacity="0.85")
    else:
        s.circle(10, 10, 7, fill="#4a4258", stroke=OUTLINE, width=2)
    return s


def current_mark():
    """The mark on the current set's page, 120 x 40; the word is the layout's."""
    s = Svg(120, 40)
    s.rect(1.5, 1.5, 117, 37, rx=10, fill=s.linear([(0, "#ff7a5a"), (0.5, "#d8382a"), (1, "#8e1a18")]),
           stroke=OUTLINE, width=2.5)
    s.rect(4.5, 4.5, 111, 31, rx=7.5, fill=None, stroke=GOLD[0], width=1.5, opacity="0.9")
    return s


def scroll_thumb():
    """The inventory's scroll indicator, 300 x 10."""
    s = Svg(300, 10)
    s.rect(1, 1, 298, 8, rx=4, fill=s.linear([(0, "#fff0b0"), (1, GOLD[1])]), stroke=OUTLINE, width=1.5)
    return s


def hero_grade_frame(grade):
    """The frame round a hero's head in its grade's colour, with a pip for each step within the colour."""
    color = HERO_GRADES[grade]
    s = Svg(100, 100)
    band(s, 1.5, 1.5, 97, 97, 20, 7, s.linear([(0, mix(color, "#ffffff", 0.5)), (0.5, color),
                                                (1, shift(color, 0, -0.2))]), line=2.5)
    pips = HERO_GRADE_PIPS.get(grade, 0)
    for i in range(pips):
        x = 50 + (i - (pips - 1) / 2) * 14
        s.circle(x, 93, 4, fill="#fff6d0", stroke=OUTLINE, width=1.5)
    return s


def summon_light():
    """The summon's light: rays turning round a bright middle, 512 x 512."""
    n = 512
    s = Svg(n, n)
    c = n / 2
    s.circle(c, c, c - 2, fill=s.radial([(0, "#fff8e0", 0.9), (0.3, "#ffe08a", 0.45), (1, "#ffc850", 0)]),
             stroke=None)
    fade = s.radial([(0, "#fff2c0", 0.7), (0.7, "#ffd070", 0.25), (1, "#ffd070", 0)])
    for i in range(12):
        a = math.radians(i * 30)
        w = math.radians(6)
        s.poly([(c, c), (c + math.cos(a - w) * (c - 4), c + math.sin(a - w) * (c - 4)),
                (c + math.cos(a + w) * (c - 4), c + math.sin(a + w) * (c - 4))], fill=fade, stroke=None)
    return s


def summon_burst():
    """The burst a summoned hero comes out of: a white star in a ring of gold, 320 x 320."""
    n = 320
    s = Svg(n, n)
    c = n / 2
    s.circle(c, c, c - 4, fill=s.radial([(0, "#ffffff", 0.95), (0.45, "#fff0a0", 0.6), (1, "#ffc850", 0)]),
             stroke=None)
    s.poly(star_points(c, c, c - 20, c / 3.2, 8), fill="#ffffff", stroke=GOLD[0], width=3, opacity="0.95")
    s.circle(c, c, c / 2.4, fill=None, stroke=GOLD[0], width=4, opacity="0.8")
    return s


def hero_screen_pictures():
    out = [
        ("ui/herolist/tab.png", tab(False)),
        ("ui/herolist/tab_on.png", tab(True)),
        ("ui/herolist/btn_gold.png", gold_button()),
        ("ui/herolist/btn_blue.png", blue_button()),
        ("ui/herolist/row_bg.png", row_plate(False)),
        ("ui/herolist/row_summon_bg.png", row_plate(True)),
        ("ui/herolist/card_rim.png", card_rim()),
        ("ui/herolist/in_team.png", pennant("#ff7a5a", "#a8221a")),
        ("ui/herolist/in_garrison.png", pennant("#5ad0c0", "#1a6a78")),
        ("ui/herolist/progress_bg.png", soul_track()),
        ("ui/herolist/progress_bar.png", soul_fill()),
        ("ui/herolist/arrow_left.png", page_arrow(False)),
        ("ui/herolist/arrow_right.png", page_arrow(True)),
        ("ui/herolist/point_on.png", page_point(True)),
        ("ui/herolist/point_off.png", page_point(False)),
        ("ui/herolist/mark_main.png", current_mark()),
        ("ui/herolist/slider.png", scroll_thumb()),
        ("pavoui/images/star_1.png", row_star(True)),
        ("pavoui/images/star_0.png", row_star(False)),
        ("pavoui/images/plus_green.png", slot_plus("#8ae06a", "#2f8a2a")),
        ("pavoui/images/plus_yellow.png", slot_plus("#ffe06a", "#c8901e")),
        ("pavoui/images/icon_equipmen_bg.png", slot_empty()),
        ("pavoui/images/Lock.png", slot_lock()),
        ("pavoui/images/weapon_list_bg_nor.png", garrison_slot()),
        ("Animation/choujiangguang/choujiangguang_art/light.png", summon_light()),
        ("Animation/choujiang/choujiang_art/burst.png", summon_burst()),
        # The armature loader opens a sheet of each name; the pictures hang on the bones.
        ("Animation/choujiangguang/choujiangguang0.png", Svg(1, 1)),
        ("Animation/choujiang/choujiang0.png", Svg(1, 1)),
    ]
    for grade in range(2, 12):
        out.append(("icons/gradeBack/avatar_frame_%d.png" % grade, hero_grade_frame(grade)))
    return out


def pictures():
    out = [
        ("ui/common/btn_sure.png", confirm_button()),
        ("ui/common/btn_cancel.png", cancel_button()),
        ("ui/common/dialog_box.png", dialog_box()),
        ("ui/common/tip_box.png", tip_box()),
        ("ui/login/field_bg.png", field(False)),
        ("ui/login/field_focus.png", field(True)),
        ("ui/login/item_bg.png", list_item(False)),
        ("ui/login/item_selected.png", list_item(True)),
        ("ui/login/bar_back.png", bar_back()),
        ("ui/login/bar_fill.png", bar_fill()),
        ("ui/choice_servicer_hot.png", server_tag("火爆", "#ff7a5a", "#b8221a")),
        ("ui/choice_servicer_new_service.png", server_tag("新服", "#8ae68a", "#2a9a3a")),
        ("ui/bars/badge_dot.png", badge_dot()),
        ("ui/bars/page_dot.png", page_dot()),
        ("ui/smallmapcloud.png", cloud_band()),
        ("ui/rewards/star.png", star()),
        ("ui/rewards/arrow.png", arrow()),
        ("ui/rewards/divider.png", divider()),
        ("ui/rewards/ribbon.png", ribbon()),
        ("ui/rewards/card_glow.png", card_glow()),
        ("icons/goods/black_1.png", icon_mask()),
        ("icons/goods/soul.png", soul_mark()),
        ("icons/goods/fragment.png", fragment_mark()),
        ("icons/gradeBack/avatar_frame_1.png", avatar_frame()),
    ]
    for name, color in GRADES.items():
        # _2: the square frame of whole goods; _1: the rounded one of fragments and souls.
        out.append(("icons/goods/%s_2.png" % name, grade_frame(color, 10)))
        out.append(("icons/goods/%s_1.png" % name, grade_frame(color, 30)))
    for k, (title, scene) in enumerate(MODES, start=1):
        out.append(("goods/mode/mode_%d.png" % k, mode_card(title, scene)))
    # The cover's sprite sheet: its frame list is empty (the cover hangs its own pictures on
    # its bones), but the armature loader still opens a sheet of that name.
    out.append(("Animation/fengmiandonghua/fengmiandonghua0.png", Svg(1, 1)))
    out += hero_screen_pictures()
    return out
