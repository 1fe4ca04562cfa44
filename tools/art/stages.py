"""The stage selection's pictures. The campaign stages' map icons (res/icons/levelIcon/), which the drop
sources show beside each battle: for every stage of AllStages.json a 88 x 88 landscape in its chapter's
colours, the hills, a path and a banner that stand where the stage lies on the chapter's road (its
sortid); the two activity icons beside them (a tomb's door, a lava pit). The activity screens' tiles,
600 x 160: the sand battles' (res/goods/Sand/sand_1..3: tomb hunt, devil trial, the developers' test)
and the biographies' (res/goods/liezhuan/liezhuan_1..4: one camp each, in its colour with its weapon),
each a scene on the left and the activity's name; the entries line is the screen's own label. The battle
lists' card pictures (res/icons/battleScene/): a 200 x 150 view of each battle ground, and the cover laid
over a battle not open yet (drawn white: the card tints it dark and half clear)."""
import json
import os

from style import GOLD, OUTLINE, STEEL, WOOD, Svg, mix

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


def activity_icon(kind):
    """The map icon of an activity: "indoor" a tomb's stone door, "lava" a glowing pit under a dark sky."""
    s = Svg(88, 88)
    if kind == "indoor":
        s.rect(2, 2, 84, 84, rx=12, fill=s.linear([(0, "#6a5a4a"), (1, "#3a2e26")]), stroke=OUTLINE, width=3)
        s.path("M20,84 L20,40 Q44,14 68,40 L68,84 Z", fill="#8f7a62", stroke=OUTLINE, width=3)
        s.path("M30,84 L30,46 Q44,30 58,46 L58,84 Z", fill="#1d1610", stroke=OUTLINE, width=2)
        s.circle(44, 60, 6, fill=GOLD[0], stroke=OUTLINE, width=1.5)
    else:
        s.rect(2, 2, 84, 84, rx=12, fill=s.linear([(0, "#3a1e2e"), (1, "#7a2a1a")]), stroke=OUTLINE, width=3)
        s.path("M4,60 Q24,48 44,58 T84,54 L84,84 L4,84 Z", fill="#3a2a26", stroke=None)
        s.ellipse(44, 70, 26, 8, fill=s.radial([(0, "#fff0a0"), (0.5, "#ff8a2a"), (1, "#c8321a")]), stroke=OUTLINE,
                  width=2)
        for x, h in ((30, 16), (44, 24), (58, 14)):
            s.path("M%d,68 Q%d,%d %d,%d Q%d,%d %d,68 Z" % (x - 5, x - 6, 68 - h // 2, x, 68 - h, x + 6,
                                                            68 - h // 2, x + 5), fill="#ffb040", stroke=None)
    s.rect(2, 2, 84, 84, rx=12, fill=None, stroke=OUTLINE, width=3)
    return s


def tile_frame(s, top, bottom, name, mark):
    """The tile's ground, its scene's box on the left (drawn by `mark`), the name and the gilt edge."""
    s.rect(3, 3, 594, 154, rx=20, fill=s.linear([(0, top), (1, bottom)], x2=1, y2=0), stroke=OUTLINE, width=4)
    s.rect(18, 16, 180, 128, rx=14, fill=mix(top, "#ffffff", 0.25), stroke=OUTLINE, width=3)
    s.group("translate(108,80)")
    mark(s)
    s.end()
    s.text(228, 92, name, 44, "#fff6dc", anchor="start", stroke="#3a1a0a", width=7)
    s.rect(3, 3, 594, 154, rx=20, fill=None, stroke=OUTLINE, width=4)
    s.rect(8, 8, 584, 144, rx=16, fill=None, stroke=GOLD[0], width=3)
    return s


def chest(s):
    s.rect(-44, -10, 88, 46, rx=6, fill=WOOD[0], width=3)
    s.path("M-44,-10 Q0,-50 44,-10 Z", fill=WOOD[1], width=3)
    s.rect(-8, -4, 16, 20, rx=3, fill=GOLD[0], width=2)
    for x in (-30, -14, 4, 22):
        s.circle(x, -30 + abs(x) // 4, 6, fill=GOLD[0], stroke=OUTLINE, width=1.5)


def devil(s):
    s.circle(0, 4, 36, fill="#8a2a3a", width=3)
    s.poly([(-28, -20), (-40, -52), (-12, -32)], fill="#e8dcc0", width=2.5)
    s.poly([(28, -20), (40, -52), (12, -32)], fill="#e8dcc0", width=2.5)
    s.poly([(-20, -4), (-6, 2), (-20, 8)], fill="#ffd040", width=2)
    s.poly([(20, -4), (6, 2), (20, 8)], fill="#ffd040", width=2)
    s.path("M-16,22 Q0,32 16,22", stroke=OUTLINE, width=3)


def gear(s):
    s.circle(0, 0, 34, fill=STEEL[1], width=3)
    for k in range(8):
        s.group("rotate(%d)" % (k * 45))
        s.rect(-7, -46, 14, 16, rx=3, fill=STEEL[1], width=2.5)
        s.end()
    s.circle(0, 0, 14, fill="#2a2a3a", width=2.5)


def weapon(kind, colour):
    def draw(s):
        s.circle(0, 0, 50, fill=mix(colour, "#ffffff", 0.35), stroke=None, opacity="0.6")
        s.group("rotate(-35)")
        if kind == "spear":
            s.rect(-3, -56, 6, 100, rx=2, fill=WOOD[0], width=2)
            s.poly([(-9, -50), (0, -72), (9, -50)], fill=STEEL[0], width=2.5)
            s.path("M-10,-46 Q0,-36 10,-46", stroke="#c8321a", width=5)
        elif kind == "blade":
            s.rect(-3, 14, 6, 34, rx=2, fill=WOOD[1], width=2)
            s.path("M-6,14 L-6,-50 Q12,-58 10,-30 L6,14 Z", fill=STEEL[0], width=2.5)
            s.rect(-14, 10, 28, 6, rx=2, fill=GOLD[0], width=2)
        elif kind == "bow":
            s.path("M-6,-56 Q40,0 -6,56", stroke=WOOD[0], width=7)
            s.line([(-6, -56), (-6, 56)], stroke="#f3e2b8", width=2)
            s.line([(-30, 0), (36, 0)], stroke=OUTLINE, width=3)
            s.poly([(36, -6), (48, 0), (36, 6)], fill=STEEL[0], width=2)
        else:
            s.path("M0,40 L-44,-30 Q0,-58 44,-30 Z", fill="#f3e2b8", width=3)
            for x in (-30, -15, 0, 15, 30):
                s.line([(0, 40), (x, -40 + abs(x) // 3)], stroke=OUTLINE, width=1.5)
        s.end()
    return draw


# Sand tiles by tag: the tomb hunt, the devil trial, the developers' test.
SAND = [("古墓寻宝", "#d8a24a", "#8a5a22", chest), ("恶魔试炼", "#c8482a", "#5a1a1a", devil),
        ("测试", "#7a8aa8", "#3a4258", gear)]
# Biography tiles by tag: 蜀 green and the spear, 魏 blue and the blade, 吴 red and the bow, 群雄 purple and the fan.
BIOGRAPHIES = [("蜀国列传", "#4f9a4a", "spear"), ("魏国列传", "#3a6ac8", "blade"), ("吴国列传", "#c83a32", "bow"),
               ("群雄列传", "#8a4ac2", "fan")]


# The battle grounds' sky and ground, as far as a card's small view shows them.
GROUNDS = {"battle_bg_1": ("#9fd6f0", "#5fa84a"), "battle_bg_2": ("#f2c98a", "#b0703a"),
           "battle_bg_3": ("#8b7bb8", "#3f6a5a")}


def ground_view(sky, ground):
    s = Svg(200, 150)
    s.rect(2, 2, 196, 146, rx=10, fill=s.linear([(0, mix(sky, "#ffffff", 0.3)), (1, sky)]), stroke=None)
    s.path("M2,96 Q50,62 100,90 T198,80 L198,148 L2,148 Z", fill=mix(ground, sky, 0.45), stroke=None)
    s.path("M2,112 Q70,84 130,108 T198,104 L198,148 L2,148 Z", fill=ground, stroke=None)
    s.path("M60,148 Q90,126 120,112", fill=None, stroke="#f3e2b8", width=5)
    s.rect(2, 2, 196, 146, rx=10, fill=None, stroke=OUTLINE, width=3)
    return s


def cover():
    s = Svg(200, 150)
    s.rect(0, 0, 200, 150, rx=10, fill="#ffffff", stroke=None)
    s.path("M86,70 L86,58 Q86,44 100,44 Q114,44 114,58 L114,70", fill=None, stroke="#9a9a9a", width=7)
    s.rect(78, 68, 44, 36, rx=6, fill="#9a9a9a", stroke=None)
    s.circle(100, 84, 5, fill="#ffffff", stroke=None)
    return s


def activity_pictures():
    out = [("icons/levelIcon/stage_icon_indoor01.png", activity_icon("indoor")),
           ("icons/levelIcon/stage_icon_lava01.png", activity_icon("lava")),
           ("icons/battleScene/scene_cover.png", cover())]
    for name, (sky, ground) in sorted(GROUNDS.items()):
        out.append(("icons/battleScene/scene_bg_%s.png" % name, ground_view(sky, ground)))
    for tag, (name, top, bottom, mark) in enumerate(SAND, start=1):
        out.append(("goods/Sand/sand_%d.png" % tag, tile_frame(Svg(600, 160), top, bottom, name, mark)))
    for tag, (name, colour, kind) in enumerate(BIOGRAPHIES, start=1):
        out.append(("goods/liezhuan/liezhuan_%d.png" % tag,
                    tile_frame(Svg(600, 160), colour, mix(colour, "#101018", 0.55), name, weapon(kind, colour))))
    return out


def pictures():
    with open(os.path.join(RES, "json/AllStages.json"), encoding="utf-8") as f:
        stages = json.load(f)
    out = []
    for row in sorted(stages.values(), key=lambda r: r["id"]):
        out.append(("icons/levelIcon/%s.png" % row["icon"], stage_icon(int(row["chapter"]), int(row["sortid"]))))
    return out + activity_pictures()
