#!/usr/bin/env python3
"""Writes the plain art of the hero list, the garrison, the hero-set editor and the inventory.

Simple shapes (no text), like the bars' and the rewards' art: tabs, row plates,
the in-team ribbon, soul bars, stars, the equipment-slot marks, the grade
frames of the heads, the empty garrison slot, the set editor's cards, arrows
and page dots, the inventory's scroll indicator, the summon animation's
sheets, and one card portrait a hero of res/json/AllHeros.json. Run from the
repository root; it overwrites what it writes.
"""
import importlib.util
import json
import math
import os


def _load(name, file):
    spec = importlib.util.spec_from_file_location(name, os.path.join(os.path.dirname(__file__), file))
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


bar_art = _load("bar_art", "gen-bar-art.py")
reward_art = _load("reward_art", "gen-reward-art.py")
write_png, smooth, rounded_box = bar_art.write_png, bar_art.smooth, bar_art.rounded_box
star_shape = reward_art.star_shape

# The grade colours of heroes: white, green (2-3), blue (4-6), purple (7-10), orange (11).
GRADE_COLOURS = {1: (235, 235, 235), 2: (166, 244, 92), 3: (166, 244, 92), 4: (101, 194, 252), 5: (101, 194, 252),
                 6: (101, 194, 252), 7: (157, 109, 251), 8: (157, 109, 251), 9: (157, 109, 251),
                 10: (157, 109, 251), 11: (255, 132, 49)}


def ring(w, h, r, width, x, y):
    return max(0.0, rounded_box(w, h, r, x, y) - rounded_box(w - 2 * width, h - 2 * width, max(r - width, 1),
                                                           x - width, y - width))


def plate(path, w, h, r, top, bottom, rim):
    """A rounded plate shaded top to bottom with a rim, for nine-slicing."""
    def px(x, y):
        a = rounded_box(w, h, r, x, y)
        t = y / h
        c = [top[i] * (1 - t) + bottom[i] * t for i in range(3)]
        if ring(w, h, r, 3, x, y) > 0.5:
            c = list(rim)
        return (*c, 255 * a)

    write_png(path, w, h, px)


def tabs():
    plate("res/ui/herolist/tab.png", 48, 48, 12, (92, 70, 52), (52, 38, 30), (150, 120, 80))
    plate("res/ui/herolist/tab_on.png", 48, 48, 12, (236, 196, 110), (170, 118, 48), (255, 236, 170))


def rows():
    plate("res/ui/herolist/row_bg.png", 48, 48, 14, (58, 48, 66), (34, 28, 42), (120, 100, 140))
    plate("res/ui/herolist/row_summon_bg.png", 48, 48, 14, (44, 44, 52), (28, 28, 34), (90, 90, 104))
    write_png("res/ui/herolist/card_rim.png", 48, 48,
              lambda x, y: (230, 190, 90, 255 * ring(48, 48, 12, 4, x, y)))
    plate("res/ui/herolist/btn_gold.png", 48, 48, 14, (250, 206, 90), (196, 120, 30), (255, 240, 190))
    plate("res/ui/herolist/btn_blue.png", 48, 48, 14, (110, 170, 240), (40, 80, 170), (200, 225, 255))


def in_team():
    w, h = 80, 34

    def px(x, y):
        notch = x > w - 14 and abs(y - h / 2) < (x - (w - 14)) * 1.2
        if notch or not (2 <= y <= h - 3):
            return (0, 0, 0, 0)
        t = y / h
        return (210 - 60 * t, 50 - 20 * t, 40 - 10 * t, 255)

    write_png("res/ui/herolist/in_team.png", w, h, px)
    write_png("res/ui/herolist/in_garrison.png", w, h,
              lambda x, y: (px(x, y)[2] + 20, px(x, y)[1] + 80, px(x, y)[0], px(x, y)[3]))


def soul_bar():
    w, h = 240, 22
    write_png("res/ui/herolist/progress_bg.png", w, h,
              lambda x, y: (20, 18, 26, 255 * rounded_box(w, h, 10, x, y)))

    def bar(x, y):
        a = rounded_box(w, h, 10, x, y)
        t = x / w
        shine = 1 - abs(y - 7) / 11
        return (90 + 150 * t + 20 * shine, 200 - 40 * t + 20 * shine, 80 + 20 * shine, 255 * a)

    write_png("res/ui/herolist/progress_bar.png", w, h, bar)


def stars():
    n = 28

    def lit(x, y):
        a = star_shape(14, 15, 13, 6, x, y)
        inner = star_shape(14, 15, 9, 4, x, y)
        return (255, 200 + 40 * inner, 60 + 80 * inner, 255 * a)

    def groove(x, y):
        a = star_shape(14, 15, 13, 6, x, y)
        return (70, 60, 80, 200 * a)

    write_png("res/pavoui/images/star_1.png", n, n, lit)
    write_png("res/pavoui/images/star_0.png", n, n, groove)


def slot_marks():
    n = 44

    def circle(x, y, c, r=20):
        return 1.0 - smooth(r - 1, r, math.hypot(x - 22, y - 22))

    def plus(colour):
        def px(x, y):
            disc = circle(x, y, colour)
            cross = (abs(x - 22) < 4 and abs(y - 22) < 13) or (abs(y - 22) < 4 and abs(x - 22) < 13)
            if cross:
                return (255, 255, 255, 255 * disc)
            return (*colour, 255 * disc)
        return px

    write_png("res/pavoui/images/plus_green.png", n, n, plus((60, 170, 70)))
    write_png("res/pavoui/images/plus_yellow.png", n, n, plus((210, 170, 40)))

    def empty(x, y):
        r = math.hypot(x - 22, y - 22)
        edge = 1.0 - smooth(1, 2.5, abs(r - 18))
        fill = 1.0 - smooth(17, 18, r)
        return (90, 80, 100, 255 * max(edge, fill * 0.45))

    write_png("res/pavoui/images/icon_equipmen_bg.png", n, n, empty)

    def lock(x, y):
        body = rounded_box(26, 20, 4, x - 9, y - 20)
        shackle = (1.0 - smooth(1.5, 3, abs(math.hypot(x - 22, y - 20) - 8))) if y < 21 else 0.0
        hole = math.hypot(x - 22, y - 29) < 3
        if body > 0.5 and not hole:
            return (150, 140, 160, 255 * body)
        if shackle > 0:
            return (150, 140, 160, 255 * shackle)
        return (40, 36, 46, 160 * circle(x, y, None))

    write_png("res/pavoui/images/Lock.png", n, n, lock)


def grade_frames():
    n = 100
    for grade, c in GRADE_COLOURS.items():
        if grade == 1:
            continue  # avatar_frame_1 comes with the bars' art
        width = 5 + (2 if grade in (3, 5, 8) else 3 if grade in (6, 9) else 4 if grade == 10 else 0)

        def px(x, y, c=c, width=width):
            return (*c, 255 * ring(n, n, 20, width, x, y))

        write_png(f"res/icons/gradeBack/avatar_frame_{grade}.png", n, n, px)


def garrison_slot():
    w, h = 680, 150

    def px(x, y):
        a = rounded_box(w, h, 18, x, y)
        edge = ring(w, h, 18, 3, x, y)
        dashed = edge > 0.5 and ((x + y) // 14) % 2 == 0
        plus = (abs(x - w / 2) < 5 and abs(y - h / 2) < 30) or (abs(y - h / 2) < 5 and abs(x - w / 2) < 30)
        if dashed or plus:
            return (150, 130, 170, 255)
        return (30, 26, 38, 150 * a)

    write_png("res/pavoui/images/weapon_list_bg_nor.png", w, h, px)


def editor():
    def arrow(right):
        w, h = 44, 64

        def px(x, y):
            xx = x if right else w - 1 - x
            inside = xx >= 8 and abs(y - h / 2) <= (w - 4 - xx) * 0.85
            return (255, 226, 150, 255 if inside else 0)
        return px

    write_png("res/ui/herolist/arrow_right.png", 44, 64, arrow(True))
    write_png("res/ui/herolist/arrow_left.png", 44, 64, arrow(False))
    write_png("res/ui/herolist/point_on.png", 20, 20,
              lambda x, y: (255, 226, 150, 255 * (1 - smooth(7, 8.5, math.hypot(x - 9.5, y - 9.5)))))
    write_png("res/ui/herolist/point_off.png", 20, 20,
              lambda x, y: (110, 100, 120, 255 * (1 - smooth(6, 7.5, math.hypot(x - 9.5, y - 9.5)))))

    def mark(x, y):
        w, h = 120, 40
        a = rounded_box(w, h, 10, x, y)
        t = y / h
        return (230 - 40 * t, 70 - 20 * t, 50, 255 * a)

    write_png("res/ui/herolist/mark_main.png", 120, 40, mark)
    write_png("res/ui/herolist/slider.png", 300, 10, lambda x, y: (255, 220, 140, 220 * rounded_box(300, 10, 5, x, y)))


def card_portraits():
    """The set cards' portraits: the full portrait's middle, 224 wide, so that a card's cut shows the figure."""
    captured = {}

    def capture(path, w, h, px):
        captured["px"] = px

    drawn_write = reward_art.write_png
    reward_art.write_png = capture
    try:
        with open("res/json/AllHeros.json", encoding="utf-8") as f:
            heroes = json.load(f)
        for row in heroes.values():
            reward_art.portrait("", row.get("nature", "earth"), row.get("type", "sword"))
            px = captured["px"]
            write_png(f"res/hero/portrait/{row['icon']}.png", 224, 400, lambda x, y, px=px: px(x + 38, y))
    finally:
        reward_art.write_png = drawn_write


def summon_sheets():
    """The summon animation's sheets: a ring of light, and the burst's star."""
    n = 256

    def light(x, y):
        r = math.hypot(x - n / 2, y - n / 2)
        rays = 0.5 + 0.5 * math.cos(math.atan2(y - n / 2, x - n / 2) * 12)
        a = max(0.0, 1 - r / (n / 2)) * (0.5 + 0.5 * rays)
        return (255, 230, 150, 255 * a)

    write_png("res/Animation/choujiangguang/choujiangguang0.png", n, n, light)

    def burst(x, y):
        a = star_shape(n / 2, n / 2, n / 2 - 4, n / 5, x, y)
        glow = max(0.0, 1 - math.hypot(x - n / 2, y - n / 2) / (n / 2))
        return (255, 250, 220, 255 * max(a, glow * 0.6))

    write_png("res/Animation/choujiang/choujiang0.png", n, n, burst)


if __name__ == "__main__":
    tabs()
    rows()
    in_team()
    soul_bar()
    stars()
    slot_marks()
    grade_frames()
    garrison_slot()
    editor()
    card_portraits()
    summon_sheets()
