#!/usr/bin/env python3
"""Writes the plain art of the bars, the mode strip and the goods icons.

The pictures are simple shapes (no text): enough for the screens to look like
what they are. Run from the repository root; it overwrites what it writes.
"""
import math
import os
import struct
import zlib


def write_png(path, width, height, pixel):
    """pixel(x, y) -> (r, g, b, a), y from the top."""
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            rows.extend(bytes(max(0, min(255, int(c))) for c in pixel(x, y)))

    def chunk(kind, data):
        c = struct.pack(">I", len(data)) + kind + data
        return c + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(rows), 9))
    png += chunk(b"IEND", b"")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(png)


def smooth(edge0, edge1, v):
    t = max(0.0, min(1.0, (v - edge0) / (edge1 - edge0)))
    return t * t * (3 - 2 * t)


def rounded_box(w, h, r, x, y):
    """Coverage of a rounded rectangle, softened over a pixel."""
    dx = max(r - x - 0.5, 0, x + 0.5 - (w - r))
    dy = max(r - y - 0.5, 0, y + 0.5 - (h - r))
    d = math.hypot(dx, dy)
    return 1.0 - smooth(r - 1, r, d)


def cloud():
    # Puffs side by side, so that clouds laid end to end make one band.
    puffs = [(40, 70, 38), (110, 52, 52), (190, 66, 42), (260, 48, 56), (345, 64, 44), (420, 52, 50), (490, 70, 36)]

    def px(x, y):
        a = 0.0
        for cx, cy, r in puffs:
            # Measured round the image's width, so that a puff at one edge goes on at the other.
            dx = min(abs(x - cx), 512 - abs(x - cx))
            a = max(a, 1.0 - smooth(r - 6, r, math.hypot(dx, y - cy)))
        # A base as wide as the image, so that clouds laid end to end show no seam.
        a = max(a, smooth(56, 64, y))
        shade = 255 - 30 * (y / 96)
        return (shade, shade, 255, 200 * a)

    write_png("res/ui/smallmapcloud.png", 512, 96, px)


MODE_COLOURS = [((70, 120, 200), (30, 50, 110)), ((214, 160, 70), (120, 70, 20)), ((170, 70, 70), (80, 25, 40)),
                ((110, 110, 120), (50, 50, 60))]


def mode_cards():
    w, h = 480, 200
    for k, (top, bottom) in enumerate(MODE_COLOURS, start=1):
        def px(x, y, top=top, bottom=bottom, k=k):
            cover = rounded_box(w, h, 24, x, y)
            t = y / h
            c = [top[i] * (1 - t) + bottom[i] * t for i in range(3)]
            # An emblem: k bars, so that the cards tell apart at a glance.
            ex = w / 2 - (k * 36) / 2
            if 70 <= y <= 130 and ex <= x < ex + k * 36 and (x - ex) % 36 < 24:
                c = [255, 240, 200]
            rim = rounded_box(w, h, 24, x, y) - rounded_box(w - 12, h - 12, 18, x - 6, y - 6)
            if rim > 0.5:
                c = [255, 220, 140]
            return (*c, 255 * cover)

        write_png(f"res/goods/mode/mode_{k}.png", w, h, px)


def badge_dot():
    def px(x, y):
        a = 1.0 - smooth(10, 12, math.hypot(x - 11.5, y - 11.5))
        hi = 1.0 - smooth(0, 5, math.hypot(x - 8, y - 8))
        return (230 + 25 * hi, 40 + 150 * hi, 40 + 150 * hi, 255 * a)

    write_png("res/ui/bars/badge_dot.png", 24, 24, px)


GRADES = {"white": (235, 235, 235), "green": (80, 200, 90), "blue": (70, 130, 230), "purple": (170, 80, 220),
          "orange": (245, 150, 40)}


def goods_frames():
    n = 100
    for name, c in GRADES.items():
        # _2: the square frame of whole goods; _1: the rounded one of fragments and souls.
        for suffix, r in (("_2", 8), ("_1", 30)):
            def px(x, y, c=c, r=r):
                ring = rounded_box(n, n, r, x, y) - rounded_box(n - 12, n - 12, max(r - 6, 1), x - 6, y - 6)
                return (*c, 255 * max(0.0, ring))

            write_png(f"res/icons/goods/{name}{suffix}.png", n, n, px)
    write_png("res/icons/goods/black_1.png", 88, 88, lambda x, y: (0, 0, 0, 255 * rounded_box(88, 88, 28, x, y)))

    def soul(x, y):
        a = 1.0 - smooth(11, 13, math.hypot(x - 14, y - 14))
        return (120, 220, 255, 255 * a)

    def fragment(x, y):
        inside = abs(x - 14) + abs(y - 14) <= 12
        return (255, 210, 90, 255 if inside else 0)

    def avatar(x, y):
        ring = rounded_box(n, n, 20, x, y) - rounded_box(n - 10, n - 10, 15, x - 5, y - 5)
        return (230, 190, 90, 255 * max(0.0, ring))

    write_png("res/icons/gradeBack/avatar_frame_1.png", n, n, avatar)
    write_png("res/icons/goods/soul.png", 28, 28, soul)
    write_png("res/icons/goods/fragment.png", 28, 28, fragment)


if __name__ == "__main__":
    cloud()
    mode_cards()
    badge_dot()
    goods_frames()
