"""The pictures of the home page: its backdrop, the header and its buttons, the card's mask, the empty
card, the home card frames of every grade and their bottoms, and the replacement animation that plays
over a card when a member of a set is replaced (its first movement carries "home_replacement_se01" and
"huan").
"""
from style import GOLD, OUTLINE, Svg, mix

CARD_W, CARD_H = 186, 262

# Grade frame colours by grade 1 .. 11 (white, green, green+1, blue ... purple+3, orange).
GRADE = ["#e8e8e8", "#58c85a", "#58c85a", "#4a9cf0", "#4a9cf0", "#4a9cf0",
         "#b060e8", "#b060e8", "#b060e8", "#b060e8", "#ff9a2a"]
BOTTOM = ["#5a5a66", "#2f7a34", "#22508a", "#5a2a8a", "#a8561a"]


def background():
    s = Svg(720, 1280)
    s.rect(0, 0, 720, 1280, fill=s.linear([(0, "#2a3a6a"), (0.55, "#6a5a8a"), (1, "#3a2a1a")]), stroke=None)
    # A hall with pillars behind the stage.
    for x in (60, 200, 520, 660):
        s.rect(x - 28, 300, 56, 620, fill=s.linear([(0, "#c8b89a"), (1, "#7a6a52")], 0, 0, 1, 0), width=2)
        s.rect(x - 40, 280, 80, 30, fill="#e0d0b0", width=2)
    s.ellipse(360, 560, 300, 70, fill="#4a3a2a", stroke=None, opacity="0.7")
    s.rect(0, 0, 720, 480, fill="#2a1a10", stroke=None, opacity="0.55")
    return s


def shadow():
    s = Svg(260, 60)
    s.ellipse(130, 30, 120, 24, fill="#000000", stroke=None, opacity="0.45")
    return s


def header():
    s = Svg(720, 168)
    s.rect(0, 0, 720, 168, fill=s.linear([(0, "#3a2414"), (1, "#1e120a")]), stroke=None, opacity="0.92")
    s.rect(0, 160, 720, 8, fill=GOLD[1], stroke=None)
    s.rect(344, 20, 200, 34, rx=16, fill="#120a06", stroke=GOLD[1], width=2)
    s.rect(344, 76, 160, 34, rx=16, fill="#120a06", stroke=GOLD[1], width=2)
    s.rect(544, 20, 164, 34, rx=16, fill="#120a06", stroke=GOLD[1], width=2)
    return s


def head():
    s = Svg(112, 112)
    s.circle(56, 56, 52, fill=s.radial([(0, "#f3c9a0"), (1, "#a8764a")]), stroke=GOLD[1], width=5)
    s.circle(56, 44, 20, fill="#f3c9a0", width=2)
    s.path("M 22 96 Q 56 56 90 96 Z", fill="#8a2a1a", width=2)
    s.path("M 34 40 Q 56 8 78 40 L 70 30 L 56 36 L 42 30 Z", fill="#2a1a10", width=2)
    return s


def level_badge():
    s = Svg(48, 48)
    s.circle(24, 24, 21, fill=s.radial([(0, "#ff8a4c"), (1, "#9c2418")]), stroke=GOLD[0], width=3)
    return s


def exp_bar():
    s = Svg(180, 18)
    s.rect(1, 1, 178, 16, rx=8, fill=s.linear([(0, "#a0ff90"), (1, "#2f8a2a")]), width=1.5)
    return s


def round_button(symbol, light, dark):
    s = Svg(104, 104)
    s.circle(52, 52, 46, fill=s.radial([(0, light), (1, dark)], 0.4, 0.35, 0.7), stroke=GOLD[1], width=5)
    symbol(s)
    return s


def cash_cow_symbol(s):
    s.rect(48, 54, 8, 30, fill="#7a4a1a", width=2)
    s.circle(52, 44, 22, fill="#4aa84a", width=2.5)
    for cx, cy in ((40, 40), (60, 34), (58, 52), (44, 54)):
        s.circle(cx, cy, 6, fill=GOLD[0], stroke=GOLD[1], width=1.5)


def sign_in_symbol(s):
    s.rect(26, 28, 52, 50, rx=6, fill="#fffaf0", width=2.5)
    s.rect(26, 28, 52, 14, rx=6, fill="#d83a2a", width=2.5)
    s.path("M 36 60 L 48 70 L 68 48", fill=None, stroke="#d83a2a", width=6)


def mail_symbol(s):
    s.rect(24, 34, 56, 38, rx=4, fill="#fffaf0", width=2.5)
    s.path("M 24 34 L 52 58 L 80 34", fill=None, width=2.5)


def menu_symbol(s):
    s.poly([(52, 22), (60, 44), (84, 44), (64, 58), (72, 82), (52, 68), (32, 82), (40, 58), (20, 44), (44, 44)],
           fill=GOLD[0], stroke=GOLD[1], width=2.5)


def small_button(symbol):
    s = Svg(52, 52)
    s.circle(26, 26, 23, fill=s.radial([(0, "#ffe9a0"), (1, GOLD[1])], 0.4, 0.35, 0.7), width=2.5)
    symbol(s)
    return s


def plus(s):
    s.rect(23, 12, 6, 28, fill="#ffffff", width=1.5)
    s.rect(12, 23, 28, 6, fill="#ffffff", width=1.5)


def magnifier(s):
    s.circle(22, 22, 10, fill="#bfe6ff", width=3)
    s.line([(29, 29), (40, 40)], width=5)


def swap(s):
    s.path("M 14 20 L 36 20 L 30 13", fill=None, stroke="#ffffff", width=4)
    s.path("M 38 32 L 16 32 L 22 39", fill=None, stroke="#ffffff", width=4)


def battle_button():
    s = Svg(176, 120)
    s.rect(4, 8, 168, 104, rx=26, fill=s.linear([(0, "#ff8a4c"), (1, "#9c2418")]), stroke=GOLD[0], width=5)
    # Two crossed swords at the left end, clear of the title.
    s.path("M 20 98 L 46 22 L 54 24 L 30 100 Z", fill="#e9eef5", width=2)
    s.path("M 52 98 L 26 22 L 18 24 L 42 100 Z", fill="#e9eef5", width=2)
    return s


def close_button():
    s = Svg(56, 56)
    s.circle(28, 28, 25, fill=s.radial([(0, "#ff8a4c"), (1, "#9c2418")]), stroke=GOLD[0], width=3)
    s.line([(18, 18), (38, 38)], stroke="#ffffff", width=6)
    s.line([(38, 18), (18, 38)], stroke="#ffffff", width=6)
    return s


def stamp():
    """The seal a claimed day carries: a red ring with the word for "signed"."""
    s = Svg(96, 96)
    s.circle(48, 48, 42, fill="#ffffff00", stroke="#d8281a", width=6, opacity="0.9")
    s.circle(48, 48, 33, fill="#ffffff00", stroke="#d8281a", width=2, opacity="0.9")
    s.text(48, 60, "已签", 30, "#d8281a", weight="bold")
    return s


def banner(word, colour, w, h):
    s = Svg(w, h)
    s.text(w / 2, h * 0.75, word, h * 0.7, colour, stroke=OUTLINE, width=4)
    return s


def digit_atlas(cw, ch, colour):
    """The digits 0 to 9 side by side, one cell each, for a number drawn from the atlas."""
    s = Svg(cw * 10, ch)
    for d in range(10):
        s.text(cw * d + cw / 2, ch - 3, str(d), ch - 2, colour, stroke=OUTLINE, width=1.5)
    return s


def plus_small():
    s = Svg(36, 36)
    s.circle(18, 18, 15, fill="#4aa84a", width=2)
    s.rect(15, 9, 6, 18, fill="#ffffff", stroke=None)
    s.rect(9, 15, 18, 6, fill="#ffffff", stroke=None)
    return s


def card_mask():
    s = Svg(CARD_W, CARD_H)
    s.rect(6, 6, CARD_W - 12, CARD_H - 12, rx=14, fill="#000000", stroke=None)
    return s


def empty_card():
    s = Svg(CARD_W, CARD_H)
    s.rect(4, 4, CARD_W - 8, CARD_H - 8, rx=14, fill=s.linear([(0, "#3a3446"), (1, "#1e1a28")]), width=3)
    s.rect(16, 16, CARD_W - 32, CARD_H - 32, rx=10, fill=None, stroke="#6a6280", width=2, **{"stroke-dasharray": "10 8"})
    s.rect(CARD_W / 2 - 6, CARD_H / 2 - 26, 12, 52, fill="#8a82a0", stroke=None)
    s.rect(CARD_W / 2 - 26, CARD_H / 2 - 6, 52, 12, fill="#8a82a0", stroke=None)
    return s


def grade_frame(colour):
    s = Svg(CARD_W, CARD_H)
    s.rect(4, 4, CARD_W - 8, CARD_H - 8, rx=14, fill=None, stroke=OUTLINE, width=8)
    s.rect(5, 5, CARD_W - 10, CARD_H - 10, rx=13, fill=None, stroke=colour, width=5)
    for cx, cy in ((14, 14), (CARD_W - 14, 14), (14, CARD_H - 14), (CARD_W - 14, CARD_H - 14)):
        s.circle(cx, cy, 7, fill=colour, width=2)
    return s


def grade_bottom(colour):
    s = Svg(CARD_W, 52)
    s.rect(6, 2, CARD_W - 12, 48, rx=10, fill=s.linear([(0, mix(colour, "#000000", 0.1)), (1, colour)]),
           stroke=None, opacity="0.88")
    return s


def glow(size, inner, outer):
    s = Svg(size, size)
    s.circle(size / 2, size / 2, size / 2 - 2, fill=s.radial([(0, inner), (0.5, outer), (1, "#00000000")]),
             stroke=None)
    return s


def swirl(w, h):
    s = Svg(w, h)
    s.ellipse(w / 2, h / 2, w / 2 - 4, h / 2 - 4, fill=None, stroke="#bfe6ff", width=8, opacity="0.9")
    s.ellipse(w / 2, h / 2, w / 2 - 20, h / 2 - 16, fill=None, stroke="#ffffff", width=4, opacity="0.7")
    return s


def pillar(w, h):
    s = Svg(w, h)
    s.rect(0, 0, w, h, rx=w / 2, fill=s.linear([(0, "#ffffff00"), (0.5, "#e0f4ff"), (1, "#ffffff00")], 0, 0, 1, 0),
           stroke=None, opacity="0.9")
    return s


ARMATURE = ("Animation/home_replacement_generals", "home_replacement_generals")
ARMATURE_PICTURES = {
    "pillar": pillar(170, 300),
    "ring": swirl(220, 90),
    "flash": glow(220, "#ffffff", "#8ad0ff"),
}


def pictures():
    out = [
        ("ui/home/background.jpg", background()),
        ("ui/home/shadow.png", shadow()),
        ("ui/home/header.png", header()),
        ("ui/home/head.png", head()),
        ("ui/home/level_badge.png", level_badge()),
        ("ui/home/exp_bar.png", exp_bar()),
        ("ui/home/btn_plus.png", plus_small()),
        ("ui/home/btn_cash_cow.png", round_button(cash_cow_symbol, "#fff3a0", "#c8901e")),
        ("ui/home/btn_sign_in.png", round_button(sign_in_symbol, "#ffe0c0", "#c85a2a")),
        ("ui/home/btn_mail.png", round_button(mail_symbol, "#d0ecff", "#2f7fd8")),
        ("ui/home/btn_menu.png", round_button(menu_symbol, "#f0d8ff", "#7a4bc2")),
        ("ui/home/btn_details.png", small_button(magnifier)),
        ("ui/home/btn_replace.png", small_button(swap)),
        ("ui/home/btn_battle.png", battle_button()),
        ("ui/home/btn_close.png", close_button()),
        ("ui/sign_in_on_the_sign.png", stamp()),
        ("ui/baoji.png", banner("暴击", "#ff7a3a", 150, 60)),
        ("ui/huodejinbi.png", banner("获得金币", GOLD[0], 220, 56)),
        ("ui/baoji_number.png", digit_atlas(16, 22, "#ff7a3a")),
        ("ui/baoji_number_2.png", digit_atlas(14, 22, GOLD[0])),
        ("icons/generalsProperty/home_card_background_black.png", card_mask()),
        ("pavoui/images/home_card_background_no.png", empty_card()),
    ]
    for g, colour in enumerate(GRADE, start=1):
        out.append(("icons/gradeBack/avatar_home_%d.png" % g, grade_frame(colour)))
    for k, colour in enumerate(BOTTOM, start=1):
        out.append(("icons/gradeBack/buttom_home_%d.png" % k, grade_bottom(colour)))
    folder, name = ARMATURE
    for pic, svg in ARMATURE_PICTURES.items():
        out.append(("%s/%s_art/%s.png" % (folder, name, pic), svg))
    # The armature loader opens a sheet of the name; the pictures hang on the bones.
    out.append(("%s/%s0.png" % (folder, name), Svg(1, 1)))
    return out


def key(frame, x, y, **kw):
    k = {"frame": frame, "x": x, "y": y}
    k.update(kw)
    return k


def replacement():
    """A pillar of light comes down on the card, the ring closes round it, and at "huan" (the swap) a
    flash hides the change of the card."""
    w, h = 240, 400
    c = w / 2
    bones = {"root": {}, "pillar": {"parent": "root", "x": c, "y": 200, "opacity": 0},
             "ring": {"parent": "root", "x": c, "y": 60, "opacity": 0},
             "flash": {"parent": "root", "x": c, "y": 170, "opacity": 0}}
    keys = {
        "pillar": [key(0, c, 320, opacity=0, scaleX=0.3, scaleY=0.6), key(8, c, 200, opacity=255, scaleX=1, scaleY=1.2),
                   key(20, c, 200, opacity=255, scaleX=0.9, scaleY=1.2), key(32, c, 200, opacity=0, scaleX=1.3, scaleY=1.3)],
        "ring": [key(0, c, 60, opacity=0, scaleX=1.6, scaleY=1.6), key(10, c, 60, opacity=255, scaleX=1, scaleY=1),
                 key(32, c, 120, opacity=0, scaleX=0.6, scaleY=0.6)],
        "flash": [key(0, c, 170, opacity=0, scaleX=0.2, scaleY=0.2), key(12, c, 170, opacity=0, scaleX=0.4, scaleY=0.4),
                  key(16, c, 170, opacity=255, scaleX=1.2, scaleY=1.2), key(30, c, 170, opacity=0, scaleX=1.6, scaleY=1.6)]}
    return {"name": "home_replacement_generals", "fps": 30, "boundingBox": {"x": 0, "y": 0, "w": w, "h": h},
            "bones": bones,
            "movements": {"Animation1": {"frames": 32, "loop": False, "bones": keys,
                                         "frameEvents": [{"name": "home_replacement_se01", "frame": 2, "bone": "pillar"},
                                                         {"name": "huan", "frame": 16, "bone": "flash"}]}},
            "displays": [{"bone": b, "image": "home_replacement_generals_art/%s.png" % b}
                         for b in ("pillar", "ring", "flash")]}


def descriptors():
    return [("Animation/home_replacement_generals/home_replacement_generals.ExportJson", replacement())]
