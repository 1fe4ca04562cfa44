"""The battle HUD's pictures (res/pavoui/zhandouzhong/): the monster panel, the HP and charge
bars, the hero slots, the attack, defence and pause buttons, the clock, gold and chest
counters, the combo counter and its boosts; and its four animations: the attack and defence
charge glows ("gongji", "fangyu") and the victory and defeat words ("zhandoushengli",
"zhandoushibai", under res/armature/ui/).
"""
from style import Svg

HUD = "pavoui/zhandouzhong/"
# The result words are found under res/armature/ui/ by their file name.
RESULT = "armature/ui/"
INK = "#2a1406"


def panel(w, h, top="#5a3a22", bottom="#2a180c", edge="#d8b070"):
    s = Svg(w, h)
    s.rect(3, 3, w - 6, h - 6, rx=16, fill=s.linear([(0, top, 0.92), (1, bottom, 0.92)]), stroke=edge, width=4)
    s.rect(10, 10, w - 20, h - 20, rx=11, fill=None, stroke="#ffffff", width=1, opacity="0.25")
    return s


def bar(w, h, top, bottom):
    s = Svg(w, h)
    s.rect(1, 1, w - 2, h - 2, rx=h / 2 - 1, fill=s.linear([(0, top), (0.5, bottom), (1, top)]), stroke=INK,
           width=2)
    s.rect(h / 2, 3, w - h, h / 3, rx=h / 6, fill="#ffffff", stroke=None, opacity="0.35")
    return s


def round_button(word, top, bottom, edge):
    s = Svg(180, 180)
    s.circle(90, 90, 84, fill=s.radial([(0, top), (1, bottom)]), stroke=edge, width=8)
    s.circle(90, 90, 70, fill=None, stroke="#ffffff", width=3, opacity="0.4")
    s.text(90, 106, word, 50, "#ffffff", stroke=INK, width=6)
    return s


def pause_button():
    s = Svg(72, 72)
    s.circle(36, 36, 32, fill=s.linear([(0, "#6a4a2a"), (1, "#2a180c")]), stroke="#d8b070", width=4)
    s.rect(23, 20, 9, 32, rx=3, fill="#ffeecc", stroke=None)
    s.rect(40, 20, 9, 32, rx=3, fill="#ffeecc", stroke=None)
    return s


def slot_bg():
    s = Svg(112, 112)
    s.rect(4, 4, 104, 104, rx=14, fill=s.linear([(0, "#3c4a5a"), (1, "#161c26")]), stroke="#8a9ab0", width=4)
    return s


def slot_marker():
    s = Svg(124, 124)
    s.rect(4, 4, 116, 116, rx=18, fill=None, stroke="#ffe27a", width=7)
    s.poly([(62, 0), (74, 14), (50, 14)], fill="#ffe27a", stroke=INK, width=2)
    return s


def weapon_kind_bg():
    s = Svg(34, 34)
    s.circle(17, 17, 15, fill="#2a180c", stroke="#d8b070", width=3)
    return s


def star_bg():
    s = Svg(84, 18)
    s.rect(1, 1, 82, 16, rx=8, fill="#000000", stroke=None, opacity="0.5")
    return s


def hourglass():
    s = Svg(36, 36)
    s.rect(7, 3, 22, 4, rx=2, fill="#d8b070", stroke=INK, width=1.5)
    s.rect(7, 29, 22, 4, rx=2, fill="#d8b070", stroke=INK, width=1.5)
    s.poly([(10, 7), (26, 7), (18, 18), (26, 29), (10, 29), (18, 18)], fill="#bfe6ff", stroke=INK, width=2)
    s.poly([(13, 26), (23, 26), (18, 20)], fill="#ffd060", stroke=None)
    return s


def chest():
    s = Svg(34, 34)
    s.rect(4, 13, 26, 17, rx=3, fill="#b0641e", stroke=INK, width=2)
    s.path("M4 15 Q17 2 30 15 Z", fill="#d88a2a", stroke=INK, width=2)
    s.rect(14, 15, 6, 7, rx=1, fill="#ffe27a", stroke=INK, width=1.5)
    return s


def digits(chars, cell_w, cell_h, size, fill, edge):
    """An atlas of equal cells, one character each, read left to right."""
    s = Svg(cell_w * len(chars), cell_h)
    for i, c in enumerate(chars):
        s.text(cell_w * i + cell_w / 2, cell_h * 0.82, c, size, fill, stroke=edge, width=size / 8)
    return s


def word(text_, w, h, size, top, bottom, edge):
    s = Svg(w, h)
    s.text(w / 2, h * 0.78, text_, size, s.linear([(0, top), (1, bottom)]), stroke=edge, width=size / 7)
    return s


def boost(percent):
    s = Svg(160, 40)
    s.rect(2, 2, 156, 36, rx=18, fill="#7a1a0a", stroke="#ffd060", width=3, opacity="0.9")
    s.text(80, 29, "伤害+%d%%" % percent, 24, "#ffe27a", stroke=INK, width=3)
    return s


def buff_tip():
    s = Svg(240, 44)
    s.rect(2, 2, 236, 40, rx=20, fill="#000000", stroke="#d8b070", width=2, opacity="0.65")
    return s


def glow(top, edge):
    s = Svg(220, 220)
    s.circle(110, 110, 104, fill=s.radial([(0, top, 0), (0.7, top, 0.15), (0.88, edge, 0.9), (1, edge, 0)]),
             stroke=None)
    return s


def result_banner(top, bottom):
    s = Svg(560, 180)
    s.poly([(0, 90), (60, 20), (500, 20), (560, 90), (500, 160), (60, 160)],
           fill=s.linear([(0, top, 0.9), (1, bottom, 0.9)]), stroke="#ffe8b0", width=5)
    return s


def pictures():
    """(path under res/, Svg) of every HUD picture."""
    return [
        (HUD + "monster_panel.png", panel(200, 112)),
        (HUD + "hp_bar_monster.png", bar(440, 22, "#ff7a5a", "#c01a0a")),
        (HUD + "hp_bar_hero.png", bar(600, 24, "#9cf07a", "#2a9a2a")),
        (HUD + "hp_bar_trail.png", bar(440, 22, "#fff0b0", "#e0a040")),
        (HUD + "slot_hp.png", bar(104, 8, "#9cf07a", "#2a9a2a")),
        (HUD + "slot_energy.png", bar(104, 6, "#8ad8ff", "#1a6ad0")),
        (HUD + "charge_attack.png", bar(200, 14, "#ffb070", "#e0501a")),
        (HUD + "charge_defense.png", bar(200, 14, "#8ad8ff", "#1a6ad0")),
        (HUD + "attack_bt.png", round_button("攻", "#ff9a5a", "#a02a0a", "#ffd8a0")),
        (HUD + "defense_bt.png", round_button("防", "#7ac8ff", "#1a4aa0", "#c8e8ff")),
        (HUD + "pause_bt.png", pause_button()),
        (HUD + "slot_bg.png", slot_bg()),
        (HUD + "slot_marker.png", slot_marker()),
        (HUD + "weapon_kind_bg.png", weapon_kind_bg()),
        (HUD + "star_bg.png", star_bg()),
        (HUD + "hourglass.png", hourglass()),
        (HUD + "chest.png", chest()),
        (HUD + "num_clock.png", digits("0123456789:", 18, 26, 24, "#fff4d0", INK)),
        (HUD + "num_combo.png", digits("0123456789", 30, 44, 42, "#ffd040", "#7a1a0a")),
        (HUD + "combo_word.png", word("连击", 56, 28, 22, "#fff4a0", "#ff8a1a", "#5a1a0a")),
        (HUD + "combo_boost_10.png", boost(10)),
        (HUD + "combo_boost_20.png", boost(20)),
        (HUD + "buff_tip.png", buff_tip()),
        (HUD + "gongji_art/glow.png", glow("#ffb060", "#ff6a1a")),
        (HUD + "fangyu_art/glow.png", glow("#a0e0ff", "#2a8aff")),
        (RESULT + "zhandoushengli_art/banner.png", result_banner("#ffd060", "#c0600a")),
        (RESULT + "zhandoushengli_art/word.png", word("战斗胜利", 420, 120, 96, "#fff6c0", "#ffb020", "#5a2a00")),
        (RESULT + "zhandoushibai_art/banner.png", result_banner("#7a7a8a", "#2a2a3a")),
        (RESULT + "zhandoushibai_art/word.png", word("战斗失败", 420, 120, 96, "#e0e0f0", "#8a8aa0", "#1a1a2a")),
    ]


def pulse(duration, low, high):
    return [{"time": 0, "scaleX": low, "scaleY": low, "opacity": 150},
            {"time": duration / 2, "scaleX": high, "scaleY": high, "opacity": 255},
            {"time": duration, "scaleX": low, "scaleY": low, "opacity": 150}]


def charge_glow(name, movement):
    """A full charge's glow round its button, pulsing until the button is pressed."""
    return {"name": name, "fps": 30, "boundingBox": {"x": -110, "y": -110, "w": 220, "h": 220},
            "bones": {"glow": {"x": 0, "y": 0}},
            "displays": [{"bone": "glow", "image": name + "_art/glow.png"}],
            "movements": {movement: {"duration": 0.8, "loop": True, "bones": {"glow": pulse(0.8, 0.92, 1.06)}}}}


def result(name, movement):
    """The battle's end: a banner opens and the word lands on it; the end leads on."""
    banner = [{"time": 0, "scaleX": 0.1, "scaleY": 1.0, "opacity": 0},
              {"time": 0.3, "scaleX": 1.05, "scaleY": 1.0, "opacity": 255},
              {"time": 0.4, "scaleX": 1.0, "scaleY": 1.0, "opacity": 255},
              {"time": 1.6, "scaleX": 1.0, "scaleY": 1.0, "opacity": 255}]
    words = [{"time": 0, "scaleX": 2.4, "scaleY": 2.4, "opacity": 0},
             {"time": 0.3, "scaleX": 2.4, "scaleY": 2.4, "opacity": 0},
             {"time": 0.5, "scaleX": 0.92, "scaleY": 0.92, "opacity": 255},
             {"time": 0.6, "scaleX": 1.0, "scaleY": 1.0, "opacity": 255},
             {"time": 1.6, "scaleX": 1.0, "scaleY": 1.0, "opacity": 255}]
    return {"name": name, "fps": 30, "boundingBox": {"x": -280, "y": -90, "w": 560, "h": 180},
            "bones": {"banner": {"x": 0, "y": 0, "opacity": 0}, "word": {"x": 0, "y": 0, "opacity": 0}},
            "displays": [{"bone": "banner", "image": name + "_art/banner.png"},
                         {"bone": "word", "image": name + "_art/word.png"}],
            "movements": {movement: {"duration": 1.6, "bones": {"banner": banner, "word": words}}}}


def descriptors():
    """(path under res/, descriptor) of the HUD's animations."""
    return [
        (HUD + "gongji.ExportJson", charge_glow("gongji", "Animation1")),
        (HUD + "fangyu.ExportJson", charge_glow("fangyu", "fangyuani")),
        (RESULT + "zhandoushengli.ExportJson", result("zhandoushengli", "game_win")),
        (RESULT + "zhandoushibai.ExportJson", result("zhandoushibai", "game_fail")),
    ]
