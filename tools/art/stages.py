"""The campaign stages' map icons (res/icons/levelIcon/), which the drop sources show beside each battle:
for every stage of AllStages.json a 88 x 88 landscape in its chapter's colours, the hills, a path and
a banner that stand where the stage lies on the chapter's road (its sortid)."""
import json
import os

from style import GOLD, OUTLINE, Svg, mix

RES = os.path.join(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))), "res")

# Sky and ground of chapters 1, 2, 3: a green valley, an autumn pass, a dusk marsh.
CHAPTER = {1: ("#9fd6f0", "#5fa84a"), 2: ("#f2c98a", "#b0703a"), 3: ("#8b7bb8", "#3f6a5a")}


def stage_icon(chapter, sortid):
    sky, ground = CHAPTER.get(chapter, CHAPTER[1])
    s = Svg(88, 88)
    s.rect(2, 2, 84, 84, rx=12, fill=s.linear([(0, mix(sky, "#ffffff", 0.3)), (1, sky)]), stroke=OUTLINE, width=3)
    # Two ranges of hills, the far one paler; the stage's place shifts the near one.
    shift = (sortid - 4) * 4
    s.path("M4,58 Q22,%d 40,56 T84,52 L84,84 L4,84 Z" % (34 - sortid), fill=mix(ground, sky, 0.45), stroke=None)
    s.path("M4,66 Q%d,44 %d,64 T84,62 L84,84 L4,84 Z" % (28 + shift, 52 + shift), fill=ground, stroke=None)
    # The road winding up to the banner.
    s.path("M30,84 Q44,74 %d,64" % (50 + shift), fill=None, stroke="#f3e2b8", width=4)
    s.rect(49 + shift, 40, 3, 25, rx=1, fill=OUTLINE, stroke=None)
    s.poly([(52 + shift, 40), (68 + shift, 45), (52 + shift, 50)], fill=GOLD[0], stroke=OUTLINE, width=1.5)
    s.rect(2, 2, 84, 84, rx=12, fill=None, stroke=OUTLINE, width=3)
    return s


def pictures():
    with open(os.path.join(RES, "json/AllStages.json"), encoding="utf-8") as f:
        stages = json.load(f)
    out = []
    for row in sorted(stages.values(), key=lambda r: r["id"]):
        out.append(("icons/levelIcon/%s.png" % row["icon"], stage_icon(int(row["chapter"]), int(row["sortid"]))))
    return out
