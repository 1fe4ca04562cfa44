"""The defence marks the battle set-up makes in its defence layer: the parry,
the guard and the perfect defence shown beside the hero, and the guard shown
over a monster that blocks. Each is a word on a badge, readable at a glance
over the battle field.
"""
from style import Svg


def badge(word, top, bottom, edge):
    s = Svg(160, 72)
    s.rect(4, 8, 152, 56, rx=28, fill=s.linear([(0, top), (1, bottom)]), stroke=edge, width=4)
    s.text(80, 50, word, 36, "#ffffff", stroke=edge, width=5)
    return s


def pictures():
    """(path under res/, Svg) of the three marks."""
    return [
        ("defense_eft/parry.png", badge("格挡", "#7fd0ff", "#2a70c0", "#143a6a")),
        ("defense_eft/guard.png", badge("防御", "#b8e68a", "#4a9a2a", "#1f4a12")),
        ("defense_eft/perfect.png", badge("完美", "#ffe27a", "#e09a1a", "#7a4a08")),
    ]
