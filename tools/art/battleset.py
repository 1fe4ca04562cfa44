"""The pieces the battle set-up makes: the loading screen's door and spinner,
the gold drop and the gold title, the chest, the riposte button's two effects
and the boss alarm's banner and flash. Their movements and frame events are
what the battle plays: "Animation1", "loading1", "goldDropAni" (event
"money_fly_se01"), "goldTileAni", "chestDrop", "attack" and "attack2" (event
"pause"), "attack_diffuse", "boss_appear1" (events "san", "herogo", "heroout")
and "boss_appear".
"""
import math

from style import GOLD, Svg


def polar(cx, cy, deg, r):
    a = math.radians(deg)
    return (cx + math.cos(a) * r, cy - math.sin(a) * r)


# ---------------------------------------------------------------- pictures

def door_half(left):
    """One wing of a studded gate, 360 x 1280."""
    s = Svg(360, 1280)
    s.rect(0, 0, 360, 1280, fill=s.linear([(0, "#5a3418"), (1, "#3a200e")], 0, 0, 1, 0), stroke=None)
    for y in range(0, 1280, 160):
        s.rect(0, y, 360, 8, fill="#2a1608", stroke=None)
    edge = 352 if left else 0
    s.rect(edge, 0, 8, 1280, fill="#c8a040", stroke=None)
    for y in range(80, 1280, 160):
        for x in range(40, 360, 70):
            s.circle(x, y, 7, fill="#d8b860", stroke="#6a4a18", width=2)
    ring_x = 320 if left else 40
    s.circle(ring_x, 640, 34, fill=None, stroke="#e0c070", width=8)
    return s


def spinner():
    """Eight beads round a circle, bright to dim: the loading mark."""
    s = Svg(120, 120)
    for i in range(8):
        x, y = polar(60, 60, i * 45, 42)
        s.circle(x, y, 10, fill="#fff0c0", stroke=None, opacity="%.2f" % (1 - i * 0.11))
    return s


def coin():
    s = Svg(48, 48)
    s.circle(24, 24, 21, fill=s.radial([(0, "#fff6c0", 1), (0.6, GOLD[0], 1), (1, GOLD[1], 1)]), stroke="#8a5a10",
             width=2)
    s.rect(19, 14, 10, 20, fill=None, stroke="#8a5a10", width=2)
    return s


def gold_title():
    s = Svg(240, 80)
    s.text(120, 58, "金币", 52, "#fff3a0", stroke="#8a4a0e", width=6)
    return s


def chest():
    s = Svg(120, 100)
    s.rect(10, 40, 100, 56, fill="#8a4a1e", stroke="#3a1a08", width=3)
    s.path("M10,40 Q60,0 110,40 Z", fill="#a65a26", stroke="#3a1a08", width=3)
    s.rect(10, 52, 100, 8, fill=GOLD[0], stroke=None)
    s.rect(52, 46, 16, 22, fill=GOLD[0], stroke="#3a1a08", width=2)
    return s


def burst_gold(size=220):
    s = Svg(size, size)
    c = size / 2
    s.circle(c, c, c - 4, fill=s.radial([(0, "#ffffff", 1), (0.4, "#fff3b0", 0.8), (1, GOLD[1], 0)]), stroke=None)
    rays = [polar(c, c, i * 20, (c - 6) if i % 2 == 0 else c * 0.35) for i in range(18)]
    s.poly(rays, fill="#fff6c8", stroke=None, opacity="0.85")
    return s


def diffuse_ring(size=300):
    s = Svg(size, size)
    c = size / 2
    s.circle(c, c, c - 10, fill=None, stroke="#ffe890", width=14, opacity="0.8")
    s.circle(c, c, c - 30, fill=None, stroke="#ffffff", width=4, opacity="0.6")
    return s


def boss_banner():
    s = Svg(720, 220)
    s.rect(0, 40, 720, 140, fill=s.linear([(0, "#3a0606", 0), (0.5, "#6a0a0a", 0.92), (1, "#3a0606", 0)], 0, 0, 1, 0),
           stroke=None)
    s.rect(0, 40, 720, 6, fill="#e0402a", stroke=None)
    s.rect(0, 174, 720, 6, fill="#e0402a", stroke=None)
    s.text(360, 140, "强敌来袭", 76, "#ffe0a0", stroke="#5a0808", width=8)
    return s


def red_flash():
    s = Svg(720, 1280)
    s.rect(0, 0, 720, 1280, fill=s.radial([(0, "#ff3020", 0), (0.7, "#c01010", 0.25), (1, "#800000", 0.6)]),
           stroke=None)
    return s


# ---------------------------------------------------------------- descriptors

def keys(bone_x, bone_y, frames):
    """Key frames (time, scale, opacity[, dx, dy, rotation]) of one bone at a place."""
    out = []
    for f in frames:
        t, scale, opacity = f[0], f[1], f[2]
        dx, dy, rot = (f[3], f[4], f[5]) if len(f) > 3 else (0, 0, 0)
        out.append({"time": t, "x": bone_x + dx, "y": bone_y + dy, "scaleX": scale, "scaleY": scale,
                    "opacity": opacity, "rotation": rot})
    return out


def one(name, box, bones, displays, movements):
    return {"name": name, "fps": 30, "boundingBox": box, "bones": bones, "displays": displays, "movements": movements}


def open_the_door():
    left = [{"time": 0, "x": 180, "y": 640, "opacity": 255}, {"time": 0.3, "x": 180, "y": 640, "opacity": 255},
            {"time": 1.0, "x": -200, "y": 640, "opacity": 255}]
    right = [{"time": 0, "x": 540, "y": 640, "opacity": 255}, {"time": 0.3, "x": 540, "y": 640, "opacity": 255},
             {"time": 1.0, "x": 920, "y": 640, "opacity": 255}]
    return one("open_the_door", {"x": 0, "y": 0, "w": 720, "h": 1280},
               {"left": {"x": 180, "y": 640}, "right": {"x": 540, "y": 640}},
               [{"bone": "left", "image": "open_the_door_art/left.png"},
                {"bone": "right", "image": "open_the_door_art/right.png"}],
               {"Animation1": {"duration": 1.0, "bones": {"left": left, "right": right}}})


def loading():
    spin = [{"time": 0, "x": 360, "y": 420, "opacity": 255, "rotation": 0},
            {"time": 0.5, "x": 360, "y": 420, "opacity": 255, "rotation": 180},
            {"time": 1.0, "x": 360, "y": 420, "opacity": 255, "rotation": 360}]
    return one("loading", {"x": 300, "y": 360, "w": 120, "h": 120}, {"spinner": {"x": 360, "y": 420, "opacity": 0}},
               [{"bone": "spinner", "image": "loading_art/spinner.png"}],
               {"loading1": {"duration": 1.0, "loop": True, "bones": {"spinner": spin}}})


def jinbidiaoluo():
    bones, displays, moves = {}, [], {}
    for i in range(5):
        b = "coin%d" % i
        x0 = -40 + i * 20
        bones[b] = {"x": x0, "y": 0, "opacity": 0}
        displays.append({"bone": b, "image": "jinbidiaoluo_art/coin.png"})
        moves[b] = keys(x0, 0, [(0, 0.6, 255), (0.3, 1.0, 255, (i - 2) * 30, 90, 0), (0.6, 1.0, 255, (i - 2) * 40, 0, 0),
                                (1.0, 0.8, 0, 260, 640, 0)])
    return one("jinbidiaoluo", {"x": -120, "y": -20, "w": 240, "h": 200}, bones, displays,
               {"goldDropAni": {"duration": 1.0, "frameEvents": [{"name": "money_fly_se01", "time": 0.6}],
                                "bones": moves}})


def jinbitexiao():
    return one("jinbitexiao", {"x": -120, "y": -40, "w": 240, "h": 80}, {"title": {"x": 0, "y": 0, "opacity": 0}},
               [{"bone": "title", "image": "jinbitexiao_art/title.png"}],
               {"goldTileAni": {"duration": 0.8, "bones": {"title": keys(0, 0, [(0, 1.6, 0), (0.15, 0.9, 255),
                                                                                 (0.25, 1.0, 255), (0.8, 1.0, 0)])}}})


def baoxiang1():
    drop = keys(0, 0, [(0, 0.8, 0, 0, 260, 0), (0.35, 1.0, 255, 0, 0, 0), (0.45, 1.0, 255, 0, 16, 0),
                       (0.55, 1.0, 255, 0, 0, 0), (1.2, 1.0, 255, 0, 0, 0)])
    return one("baoxiang1", {"x": -60, "y": 0, "w": 120, "h": 100}, {"chest": {"x": 0, "y": 0, "opacity": 0}},
               [{"bone": "chest", "image": "baoxiang1_art/chest.png"}], {"chestDrop": {"duration": 1.2, "bones": {"chest": drop}}})


def attack():
    # The scene places this armature at (-215, -80) in the 720 x 312 riposte band: the burst sits at the
    # band's centre, where the player is asked to tap.
    a1 = keys(575, 236, [(0, 0.3, 255), (0.2, 1.0, 255), (0.6, 1.1, 200), (1.0, 1.0, 255)])
    a2 = keys(575, 236, [(0, 1.0, 255), (0.15, 1.3, 255), (0.5, 0.2, 0)])
    return one("attack", {"x": 465, "y": 126, "w": 220, "h": 220}, {"burst": {"x": 575, "y": 236, "opacity": 0}},
               [{"bone": "burst", "image": "attack_art/burst.png"}],
               {"attack": {"duration": 1.0, "frameEvents": [{"name": "pause", "time": 0.6}], "bones": {"burst": a1}},
                "attack2": {"duration": 0.5, "frameEvents": [{"name": "pause", "time": 0.15}], "bones": {"burst": a2}}})


def attack_2():
    # Placed at the band's origin: the ring spreads from the band's centre, where the burst was.
    ring = keys(360, 156, [(0, 0.3, 255), (0.4, 1.0, 200), (0.8, 1.4, 0)])
    return one("attack_2", {"x": 210, "y": 6, "w": 300, "h": 300}, {"ring": {"x": 360, "y": 156, "opacity": 0}},
               [{"bone": "ring", "image": "attack_2_art/ring.png"}],
               {"attack_diffuse": {"duration": 0.8, "bones": {"ring": ring}}})


# The battle places the alarm at (0, 800) and the flash at (570, 800): their bones sit so that both
# are drawn across the middle of the screen (y 640) from there.
def boss_appear1():
    banner = keys(360, -160, [(0, 2.0, 0), (0.2, 1.0, 255), (1.6, 1.0, 255), (2.0, 1.0, 0)])
    return one("boss_appear1", {"x": 0, "y": -270, "w": 720, "h": 220}, {"banner": {"x": 360, "y": -160, "opacity": 0}},
               [{"bone": "banner", "image": "boss_appear1_art/banner.png"}],
               {"boss_appear1": {"duration": 2.0, "frameEvents": [{"name": "san", "time": 0.2},
                                                                 {"name": "herogo", "time": 0.8},
                                                                 {"name": "heroout", "time": 1.6}],
                                 "bones": {"banner": banner}}})


def boss_appear():
    flash = keys(-210, -160, [(0, 1.0, 0), (0.25, 1.0, 255), (0.5, 1.0, 60), (0.75, 1.0, 255), (1.0, 1.0, 0)])
    return one("boss_appear", {"x": -570, "y": -800, "w": 720, "h": 1280}, {"flash": {"x": -210, "y": -160, "opacity": 0}},
               [{"bone": "flash", "image": "boss_appear_art/flash.png"}],
               {"boss_appear": {"duration": 1.0, "bones": {"flash": flash}}})


def pictures():
    """(path under res/, Svg) of every picture of these pieces."""
    return [
        ("ui/loading/open_the_door_art/left.png", door_half(True)),
        ("ui/loading/open_the_door_art/right.png", door_half(False)),
        ("ui/loading/loading_art/spinner.png", spinner()),
        ("ui/jinbidiaoluo/jinbidiaoluo_art/coin.png", coin()),
        ("ui/jinbitexiao/jinbitexiao_art/title.png", gold_title()),
        ("ui/baoxiang1/baoxiang1_art/chest.png", chest()),
        ("effect/attack/attack_art/burst.png", burst_gold()),
        ("effect/attack_2/attack_2_art/ring.png", diffuse_ring()),
        ("effect/boss_appear1/boss_appear1_art/banner.png", boss_banner()),
        ("effect/boss_appear/boss_appear_art/flash.png", red_flash()),
    ]


def descriptors():
    """(path under res/, descriptor) of every descriptor of these pieces."""
    return [
        ("ui/loading/open_the_door.ExportJson", open_the_door()),
        ("ui/loading/loading.ExportJson", loading()),
        ("ui/jinbidiaoluo/jinbidiaoluo.ExportJson", jinbidiaoluo()),
        ("ui/jinbitexiao/jinbitexiao.ExportJson", jinbitexiao()),
        ("ui/baoxiang1/baoxiang1.ExportJson", baoxiang1()),
        ("effect/attack/attack.ExportJson", attack()),
        ("effect/attack_2/attack_2.ExportJson", attack_2()),
        ("effect/boss_appear1/boss_appear1.ExportJson", boss_appear1()),
        ("effect/boss_appear/boss_appear.ExportJson", boss_appear()),
    ]
