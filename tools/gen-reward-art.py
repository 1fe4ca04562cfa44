#!/usr/bin/env python3
"""Writes the plain art of the reward pop-ups and the heroes' full portraits.

Simple shapes (no text), like the bars' art: the hero card's stars, glow and
ribbon, the level-up pop-up's arrow and divider, and one portrait a hero of
res/json/AllHeros.json: a figure on a card in its element's colours, holding
its weapon kind. Run from the repository root; it overwrites what it writes.
"""
import importlib.util
import json
import math
import os

_spec = importlib.util.spec_from_file_location("bar_art", os.path.join(os.path.dirname(__file__), "gen-bar-art.py"))
bar_art = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(bar_art)
write_png, smooth, rounded_box = bar_art.write_png, bar_art.smooth, bar_art.rounded_box

ELEMENTS = {"earth": ((196, 150, 84), (92, 60, 28)), "fire": ((236, 110, 60), (110, 28, 20)),
            "water": ((80, 150, 230), (20, 44, 110)), "wind": ((120, 210, 150), (26, 90, 70)),
            "light": ((250, 226, 140), (150, 110, 40)), "dark": ((150, 100, 200), (40, 20, 70))}


def star_shape(cx, cy, r_out, r_in, x, y):
    """Coverage of a five-pointed star, point up."""
    dx, dy = x - cx, y - cy
    angle = math.atan2(dx, -dy) % (2 * math.pi / 5)
    half = math.pi / 5
    t = abs(angle - half) / half  # 0 between points, 1 at a point
    edge = r_in + (r_out - r_in) * t ** 1.6
    return 1.0 - smooth(edge - 1.2, edge, math.hypot(dx, dy))


def star():
    n = 52

    def px(x, y):
        a = star_shape(26, 27, 25, 11, x, y)
        inner = star_shape(26, 27, 19, 8, x, y)
        shade = 1 - y / n * 0.35
        c = (255 * shade, 200 * shade + 30 * inner, 60 + 60 * inner)
        rim = a - inner
        if rim > 0.5:
            c = (150, 80, 10)
        return (*c, 255 * a)

    write_png("res/ui/rewards/star.png", n, n, px)


def arrow():
    def px(x, y):
        body = 1.0 if 4 <= x <= 16 and 9 <= y <= 15 else 0.0
        head = 1.0 if 14 <= x <= 26 and abs(y - 12) <= (26 - x) * 0.9 else 0.0
        return (140, 230, 120, 255 * max(body, head))

    write_png("res/ui/rewards/arrow.png", 28, 24, px)


def divider():
    write_png("res/ui/rewards/divider.png", 48, 6,
              lambda x, y: (255, 214, 120, 200 * (1 - abs(y - 2.5) / 3)))


def ribbon():
    w, h = 96, 64

    def px(x, y):
        # Notched ends, a darker fold under the band.
        notch = min(x, w - 1 - x) < 14 and abs(y - 26) < (14 - min(x, w - 1 - x)) * 1.2
        band = 6 <= y <= 46 and not notch
        fold = 46 < y <= 56 and (x < 18 or x > w - 19)
        if band:
            t = (y - 6) / 40
            return (196 - 60 * t, 48 - 20 * t, 40 - 16 * t, 255)
        if fold:
            return (100, 20, 16, 255)
        return (0, 0, 0, 0)

    write_png("res/ui/rewards/ribbon.png", w, h, px)


def card_glow():
    n = 340

    def px(x, y):
        d = math.hypot(x - n / 2, y - n / 2) / (n / 2)
        rays = 0.5 + 0.5 * math.cos(12 * math.atan2(y - n / 2, x - n / 2))
        a = max(0.0, 1 - d) ** 1.5 * (0.55 + 0.45 * rays)
        return (255, 220, 140, 200 * a)

    write_png("res/ui/rewards/card_glow.png", n, n, px)


def segment_distance(px_, py_, ax, ay, bx, by):
    vx, vy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px_ - ax) * vx + (py_ - ay) * vy) / (vx * vx + vy * vy)))
    return math.hypot(px_ - (ax + t * vx), py_ - (ay + t * vy))


def weapon_cover(kind, x, y):
    """The weapon a figure holds, in portrait pixels (300 x 400, y down)."""
    if kind == "sword":
        blade = 1.0 - smooth(5, 7, segment_distance(x, y, 232, 300, 232, 90))
        guard = 1.0 - smooth(4, 6, segment_distance(x, y, 212, 300, 252, 300))
        grip = 1.0 - smooth(4, 6, segment_distance(x, y, 232, 300, 232, 336))
        return max(blade, guard, grip)
    if kind == "spear":
        pole = 1.0 - smooth(3, 5, segment_distance(x, y, 250, 380, 232, 70))
        tip = 1.0 if abs(x - 231 + (y - 60) * 0.05) < (y - 30) * 0.3 and 30 <= y <= 70 else 0.0
        return max(pole, tip)
    if kind == "fan":
        dx, dy = x - 230, y - 270
        r = math.hypot(dx, dy)
        inside = r < 80 and dy < 0 and abs(math.atan2(dx, -dy)) < 1.0
        ribs = inside and (math.atan2(dx, -dy) * 6) % 1 < 0.15
        return 1.0 if inside and not ribs else 0.6 if ribs else 0.0
    if kind == "bow":
        dx, dy = x - 160, y - 220
        r = math.hypot(dx, dy)
        arc = (1.0 - smooth(4, 6, abs(r - 100))) if dx > 40 else 0.0
        string = 1.0 - smooth(1, 2, segment_distance(x, y, 200, 128, 200, 312))
        return max(arc, string * 0.8)
    return 0.0


def portrait(path, element, kind):
    w, h = 300, 400
    top, bottom = ELEMENTS.get(element, ELEMENTS["earth"])

    def px(x, y):
        card = rounded_box(w, h, 24, x, y)
        t = y / h
        c = [top[i] * (1 - t) + bottom[i] * t for i in range(3)]
        # A soft halo behind the head.
        halo = max(0.0, 1 - math.hypot(x - 150, y - 130) / 120)
        c = [ci + (255 - ci) * 0.35 * halo for ci in c]
        # The figure: head, neck and shoulders in a dark silhouette with a lit rim.
        head = 1.0 - smooth(50, 52, math.hypot(x - 150, (y - 130) * 0.92))
        neck = 1.0 if abs(x - 150) < 22 and 170 < y < 210 else 0.0
        # Shoulders that round off, then fall straight.
        body_half = 34 + 96 * (1 - math.exp(-(y - 196) / 28)) if y >= 196 else 0
        body = 1.0 - smooth(body_half - 1.5, body_half, abs(x - 150)) if y >= 196 else 0.0
        figure = max(head, neck, body)
        if figure > 0:
            shade = 0.22 + 0.1 * (1 - t)
            fc = [bottom[i] * shade for i in range(3)]
            c = [c[i] * (1 - figure) + fc[i] * figure for i in range(3)]
        w_cover = weapon_cover(kind, x, y)
        if w_cover > 0:
            c = [c[i] * (1 - w_cover) + (235, 235, 245)[i] * w_cover for i in range(3)]
        rim = rounded_box(w, h, 24, x, y) - rounded_box(w - 12, h - 12, 18, x - 6, y - 6)
        if rim > 0.5:
            c = [255, 220, 140]
        return (*c, 255 * card)

    write_png(path, w, h, px)


def portraits():
    with open("res/json/AllHeros.json", encoding="utf-8") as f:
        heroes = json.load(f)
    for row in heroes.values():
        portrait(f"res/portrait/{row['icon']}.png", row.get("nature", "earth"), row.get("type", "sword"))


if __name__ == "__main__":
    star()
    arrow()
    divider()
    ribbon()
    card_glow()
    portraits()
