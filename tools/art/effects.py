"""The battle effects: their pictures and their descriptors.

The descriptors name what the actors play: the hero's attack effect (a
skeleton with one animation per attack), the hurt, defence, critical and
revive flashes and the enemy's block, hit sparks and attack warning
(armatures). Their movements' names are the contract with the actors; their
lengths are set here once, each a little shorter than what the actor plays
beside it, so that an effect never outlives its action.
"""
import math

from style import ELEMENT, ELEMENTS, GOLD, Svg


def polar(cx, cy, deg, r):
    a = math.radians(deg)
    return (cx + math.cos(a) * r, cy - math.sin(a) * r)


# ---------------------------------------------------------------- pictures

def slash(nature):
    """A crescent of light, the trail of a blow, opening to the right."""
    main, light, dark, glow = ELEMENT[nature]
    s = Svg(200, 220)
    g = s.linear([(0, "#ffffff", 0), (0.45, glow, 0.9), (0.8, light, 1), (1, main, 0.0)], 0, 0, 1, 0)
    s.path("M40,10 Q200,40 170,120 Q150,190 30,210 Q140,160 140,110 Q140,50 40,10 Z", fill=g, stroke=None)
    s.path("M50,16 Q180,50 158,116 Q140,170 50,200", stroke="#ffffff", width=3, opacity="0.8")
    return s


def burst(nature, points=8, size=160):
    """A star of sparks: a hit."""
    main, light, dark, glow = ELEMENT[nature]
    s = Svg(size, size)
    c = size / 2
    halo = s.radial([(0, "#ffffff", 1), (0.35, glow, 0.9), (0.7, main, 0.45), (1, main, 0)])
    s.circle(c, c, c - 2, fill=halo, stroke=None)
    star = []
    for i in range(points * 2):
        r = (c - 6) if i % 2 == 0 else (c * 0.32)
        star.append(polar(c, c, i * 180 / points + 8, r))
    s.poly(star, fill=light, stroke=main, width=2, opacity="0.95")
    s.circle(c, c, c * 0.2, fill="#ffffff", stroke=None)
    return s


def ring(nature, size=180):
    """A guard: a rune ring of the element's colour."""
    main, light, dark, glow = ELEMENT[nature]
    s = Svg(size, size)
    c = size / 2
    inner = s.radial([(0, glow, 0.0), (0.7, glow, 0.25), (0.92, light, 0.85), (1, main, 0)])
    s.circle(c, c, c - 3, fill=inner, stroke=None)
    s.circle(c, c, c - 14, fill=None, stroke=light, width=4)
    s.circle(c, c, c - 28, fill=None, stroke=main, width=2, stroke_dasharray="8 6")
    for i in range(6):
        x, y = polar(c, c, i * 60 + 30, c - 14)
        s.poly([polar(x, y, i * 60 + 30, 8), polar(x, y, i * 60 + 120, 6), polar(x, y, i * 60 - 150, 8),
                polar(x, y, i * 60 - 60, 6)], fill="#ffffff", stroke=main, width=1.5)
    return s


def shield(nature):
    """The hero's guard: a shield of light with the element's rim."""
    main, light, dark, glow = ELEMENT[nature]
    s = Svg(120, 200)
    g = s.linear([(0, "#ffffff", 0.85), (0.5, glow, 0.55), (1, main, 0.25)], 0, 0, 1, 0)
    s.path("M20,10 Q110,30 110,100 Q110,170 20,190 Q60,100 20,10 Z", fill=g, stroke=light, width=4)
    s.path("M34,30 Q90,50 92,100 Q90,150 34,170", stroke="#ffffff", width=2, opacity="0.7")
    return s


def starburst_gold():
    s = Svg(260, 260)
    c = 130
    halo = s.radial([(0, "#ffffff", 1), (0.3, "#fff3b0", 0.95), (0.65, GOLD[0], 0.5), (1, GOLD[1], 0)])
    s.circle(c, c, 126, fill=halo, stroke=None)
    rays = []
    for i in range(24):
        r = 124 if i % 2 == 0 else 40
        rays.append(polar(c, c, i * 15, r))
    s.poly(rays, fill="#fff6c8", stroke=GOLD[1], width=2, opacity="0.9")
    return s


def critical_text():
    s = Svg(200, 90)
    s.text(100, 66, "暴击", 62, "#fff3a0", stroke="#a0340e", width=8)
    return s


def pillar():
    """The revive flash: a column of light."""
    s = Svg(160, 420)
    g = s.linear([(0, "#ffffff", 0), (0.15, "#fff8d8", 0.8), (0.5, "#ffffff", 1), (0.85, "#fff8d8", 0.8),
                  (1, "#ffffff", 0)], 0, 0, 1, 0)
    s.rect(20, 0, 120, 420, fill=g, stroke=None)
    v = s.linear([(0, "#ffffff", 0), (0.3, "#ffffff", 0.4), (1, "#ffffff", 0.9)])
    s.rect(50, 0, 60, 420, fill=v, stroke=None)
    return s


def halo_ring():
    s = Svg(240, 90)
    g = s.radial([(0, "#ffffff", 0), (0.7, "#fff1a0", 0.4), (0.9, "#ffffff", 0.95), (1, "#ffffff", 0)])
    s.ellipse(120, 45, 116, 42, fill=g, stroke=None)
    return s


def warning():
    """The attack warning over a monster: a red mark that pulses."""
    s = Svg(80, 110)
    s.poly([(40, 4), (76, 70), (4, 70)], fill="#ff4030", stroke="#ffe8a0", width=5)
    s.rect(35, 22, 10, 28, rx=3, fill="#ffffff", stroke=None)
    s.circle(40, 60, 5, fill="#ffffff", stroke=None)
    s.ellipse(40, 96, 26, 8, fill="#ff4030", stroke=None, opacity="0.5")
    return s


# ---------------------------------------------------------------- descriptors

HERO_ATTACKS = ["attack_weak1", "attack_weak2", "attack_weak3", "attack_heavy", "attack_combo2", "attack_combo3",
                "attack_riposte"]


def attack_effect(nature):
    """The hero's attack effect: the trail of each attack, played as the blow falls."""
    anims = {}
    for i, name in enumerate(HERO_ATTACKS):
        big = name in ("attack_heavy", "attack_combo3", "attack_riposte")
        d = 0.42 if not big else 0.5
        turn = [10, -30, 40, 10, -20, 0, -10][i]
        s0, s1 = (0.6, 1.25) if not big else (0.7, 1.6)
        anims[name] = {"duration": d, "bones": {"trail": [
            {"time": 0, "x": 96, "y": 118, "rotation": turn + 30, "scaleX": s0, "scaleY": s0, "opacity": 60},
            {"time": d * 0.35, "x": 112, "y": 118, "rotation": turn, "scaleX": s1, "scaleY": s1, "opacity": 255},
            {"time": d, "x": 124, "y": 118, "rotation": turn - 20, "scaleX": s1 * 1.1, "scaleY": s1 * 1.1,
             "opacity": 0}]}}
    name = "attack_" + nature
    return {"name": name, "bones": [{"name": "root"}, {"name": "trail", "parent": "root", "x": 96, "y": 118}],
            "skins": ["default", name], "boundingBox": {"x": 20, "y": 0, "w": 200, "h": 240},
            "attachments": [{"bone": "trail", "image": "effect_art/slash_%s.png" % nature}],
            "animations": anims}


def flash_movement(bone, duration, frames_from, frames_to, x=0, y=0, extra=None):
    keys = [{"time": 0, "x": x, "y": y, "scaleX": frames_from, "scaleY": frames_from, "opacity": 255},
            {"time": duration * 0.3, "x": x, "y": y, "scaleX": frames_to, "scaleY": frames_to, "opacity": 230},
            {"time": duration, "x": x, "y": y, "scaleX": frames_to * 1.15, "scaleY": frames_to * 1.15,
             "opacity": 0}]
    bones = {bone: keys}
    if extra:
        bones.update(extra)
    return bones


def hero_hurt(nature):
    name = "hurt_" + nature
    return {"name": name, "fps": 30, "boundingBox": {"x": -80, "y": 40, "w": 160, "h": 160},
            "bones": {"spark": {"x": 10, "y": 120}},
            "displays": [{"bone": "spark", "image": "effect_art/burst_%s.png" % nature}],
            "movements": {"hurt": {"duration": 0.4, "bones": flash_movement("spark", 0.4, 0.4, 1.0, 10, 120)}}}


def hero_defense(nature):
    name = "defense_" + nature
    shield_keys = [{"time": 0, "x": 0, "y": 110, "scaleX": 0.6, "scaleY": 0.9, "opacity": 0},
                   {"time": 0.08, "x": 0, "y": 110, "scaleX": 1.05, "scaleY": 1.05, "opacity": 255},
                   {"time": 0.5, "x": 0, "y": 110, "scaleX": 1, "scaleY": 1, "opacity": 220},
                   {"time": 0.7, "x": 4, "y": 110, "scaleX": 1.1, "scaleY": 1.1, "opacity": 0}]
    ring_keys = [{"time": 0, "x": -20, "y": 110, "scaleX": 0.3, "scaleY": 0.3, "opacity": 255},
                 {"time": 0.25, "x": -20, "y": 110, "scaleX": 1.0, "scaleY": 1.0, "opacity": 180},
                 {"time": 0.7, "x": -20, "y": 110, "scaleX": 1.3, "scaleY": 1.3, "opacity": 0}]
    return {"name": name, "fps": 30, "boundingBox": {"x": -80, "y": 0, "w": 160, "h": 220},
            "bones": {"ring": {"x": -20, "y": 110, "opacity": 0}, "shield": {"x": 0, "y": 110, "opacity": 0}},
            "displays": [{"bone": "ring", "image": "effect_art/ring_%s.png" % nature},
                         {"bone": "shield", "image": "effect_art/shield_%s.png" % nature}],
            "movements": {"defense": {"duration": 0.7, "bones": {"shield": shield_keys, "ring": ring_keys}}}}


def enemy_effect(kind, nature):
    name = "enemy_%s_%s" % (kind, nature)
    if kind == "defense":
        bones = {"ring": {"x": 0, "y": 0, "opacity": 0}}
        keys = [{"time": 0, "x": 0, "y": 0, "scaleX": 0.4, "scaleY": 0.4, "opacity": 255},
                {"time": 0.15, "x": 0, "y": 0, "scaleX": 1.0, "scaleY": 1.0, "opacity": 255},
                {"time": 0.5, "x": 0, "y": 0, "scaleX": 1.2, "scaleY": 1.2, "opacity": 0}]
        return {"name": name, "fps": 30, "boundingBox": {"x": -80, "y": -80, "w": 160, "h": 160}, "bones": bones,
                "displays": [{"bone": "ring", "image": "art/ring_%s.png" % nature}],
                "movements": {"defense": {"duration": 0.5, "bones": {"ring": keys}}}}
    bones = {"spark": {"x": 0, "y": 0, "opacity": 0}}
    return {"name": name, "fps": 30, "boundingBox": {"x": -80, "y": -80, "w": 160, "h": 160}, "bones": bones,
            "displays": [{"bone": "spark", "image": "art/burst_%s.png" % nature}],
            "movements": {"hurt": {"duration": 0.4, "bones": flash_movement("spark", 0.4, 0.3, 0.8)}}}


def critical():
    burst_keys = [{"time": 0, "x": 40, "y": 130, "scaleX": 0.2, "scaleY": 0.2, "opacity": 230, "rotation": 0},
                  {"time": 0.1, "x": 40, "y": 130, "scaleX": 0.9, "scaleY": 0.9, "opacity": 200, "rotation": 20},
                  {"time": 0.35, "x": 40, "y": 130, "scaleX": 1.1, "scaleY": 1.1, "opacity": 90, "rotation": 35},
                  {"time": 0.8, "x": 40, "y": 130, "scaleX": 1.3, "scaleY": 1.3, "opacity": 0, "rotation": 50}]
    word_keys = [{"time": 0, "x": 20, "y": 250, "scaleX": 2.0, "scaleY": 2.0, "opacity": 0},
                 {"time": 0.12, "x": 20, "y": 250, "scaleX": 0.9, "scaleY": 0.9, "opacity": 255},
                 {"time": 0.2, "x": 20, "y": 250, "scaleX": 1.0, "scaleY": 1.0, "opacity": 255},
                 {"time": 0.65, "x": 20, "y": 270, "scaleX": 1.0, "scaleY": 1.0, "opacity": 255},
                 {"time": 0.8, "x": 20, "y": 280, "scaleX": 1.0, "scaleY": 1.0, "opacity": 0}]
    return {"name": "effect_critical", "fps": 30, "boundingBox": {"x": -110, "y": 0, "w": 260, "h": 300},
            "bones": {"burst": {"x": 40, "y": 130, "opacity": 0}, "word": {"x": 20, "y": 250, "opacity": 0}},
            "displays": [{"bone": "burst", "image": "effect_critical_art/burst.png"},
                         {"bone": "word", "image": "effect_critical_art/word.png"}],
            "movements": {"effect_critical": {"duration": 0.8, "bones": {"burst": burst_keys, "word": word_keys}}}}


def change_weapon():
    pillar_keys = [{"time": 0, "x": 0, "y": 0, "scaleX": 0.2, "scaleY": 1.0, "opacity": 0},
                   {"time": 0.25, "x": 0, "y": 0, "scaleX": 1.0, "scaleY": 1.0, "opacity": 255},
                   {"time": 0.7, "x": 0, "y": 0, "scaleX": 0.8, "scaleY": 1.0, "opacity": 220},
                   {"time": 1.0, "x": 0, "y": 0, "scaleX": 0.1, "scaleY": 1.0, "opacity": 0}]
    ring_keys = [{"time": 0, "x": 0, "y": 6, "scaleX": 0.2, "scaleY": 0.2, "opacity": 255},
                 {"time": 0.5, "x": 0, "y": 6, "scaleX": 1.1, "scaleY": 1.1, "opacity": 230},
                 {"time": 1.0, "x": 0, "y": 6, "scaleX": 1.4, "scaleY": 1.4, "opacity": 0}]
    return {"name": "change_weapon", "fps": 30, "boundingBox": {"x": -120, "y": 0, "w": 240, "h": 420},
            "bones": {"ring": {"x": 0, "y": 6, "opacity": 0}, "pillar": {"x": 0, "y": 0, "opacity": 0}},
            "displays": [{"bone": "ring", "image": "change_weapon_art/ring.png"},
                         {"bone": "pillar", "image": "change_weapon_art/pillar.png", "anchorY": 0}],
            "movements": {"change_weapons": {"duration": 1.0, "frameEvents": [{"name": "flash", "time": 0.25}],
                                             "bones": {"pillar": pillar_keys, "ring": ring_keys}}}}


def point_attack():
    keys = [{"time": 0, "x": 0, "y": 330, "scaleX": 0.5, "scaleY": 0.5, "opacity": 0},
            {"time": 0.12, "x": 0, "y": 330, "scaleX": 1.15, "scaleY": 1.15, "opacity": 255},
            {"time": 0.3, "x": 0, "y": 330, "scaleX": 0.95, "scaleY": 0.95, "opacity": 255},
            {"time": 0.6, "x": 0, "y": 336, "scaleX": 1.0, "scaleY": 1.0, "opacity": 0}]
    return {"name": "point_attack", "fps": 30, "boundingBox": {"x": -80, "y": -80, "w": 160, "h": 160},
            "bones": {"mark": {"x": 0, "y": 330, "opacity": 0}},
            "displays": [{"bone": "mark", "image": "point_attack_art/mark.png"}],
            "movements": {"Animation1": {"duration": 0.6, "bones": {"mark": keys}}}}


def pictures():
    """(path under res/, Svg) of every effect picture."""
    out = []
    for n in ELEMENTS:
        out.append(("armature/effect/effect_art/slash_%s.png" % n, slash(n)))
        out.append(("armature/effect/effect_art/burst_%s.png" % n, burst(n)))
        out.append(("armature/effect/effect_art/ring_%s.png" % n, ring(n)))
        out.append(("armature/effect/effect_art/shield_%s.png" % n, shield(n)))
        out.append(("hurt_eft/art/burst_%s.png" % n, burst(n, 6, 120)))
        out.append(("defense_eft/art/ring_%s.png" % n, ring(n, 150)))
    out.append(("effect/battle/effect_critical_art/burst.png", starburst_gold()))
    out.append(("effect/battle/effect_critical_art/word.png", critical_text()))
    out.append(("armature/skill/battleScene/change_weapon_art/pillar.png", pillar()))
    out.append(("armature/skill/battleScene/change_weapon_art/ring.png", halo_ring()))
    out.append(("effect/monster_attack_prompt/point_attack_art/mark.png", warning()))
    return out


def descriptors():
    """(path under res/, descriptor) of every effect descriptor."""
    out = []
    for n in ELEMENTS:
        out.append(("armature/effect/attack_%s.json" % n, attack_effect(n)))
        out.append(("armature/effect/hurt_%s.json" % n, hero_hurt(n)))
        out.append(("armature/effect/defense_%s.json" % n, hero_defense(n)))
        out.append(("defense_eft/enemy_defense_%s.ExportJson" % n, enemy_effect("defense", n)))
        out.append(("hurt_eft/enemy_hurt_%s.ExportJson" % n, enemy_effect("hurt", n)))
    out.append(("effect/battle/effect_critical.ExportJson", critical()))
    out.append(("armature/skill/battleScene/change_weapon.csb", change_weapon()))
    out.append(("effect/monster_attack_prompt/point_attack.csb", point_attack()))
    return out
