"""The tutorial's pictures: the bobbing arrow that points at the guided button
(armature "newbie_guide"), the advisor's portrait in the guide dialog
(portrait/fan_003.png) and the four expressions laid over his face."""
from style import GOLD, OUTLINE, SKIN, Svg

ARROW_W, ARROW_H = 70, 92


def arrow():
    """A fat golden arrow pointing down, 70 x 92, lit from the upper left."""
    s = Svg(ARROW_W, ARROW_H)
    body = [(22, 4), (48, 4), (48, 46), (66, 46), (35, 88), (4, 46), (22, 46)]
    s.poly(body, fill=s.linear([(0, "#fff2a0"), (0.5, GOLD[0]), (1, GOLD[1])]), stroke=OUTLINE, width=3)
    s.poly([(26, 9), (33, 9), (33, 50), (26, 50)], fill="#ffffff", stroke=None, opacity="0.45")
    return s


def portrait():
    """The advisor: a bearded scholar in a blue cap, head and shoulders, 240 x 240."""
    s = Svg(240, 240)
    s.circle(120, 120, 114, fill=s.radial([(0, "#3a4a7a"), (1, "#1e2544")]), stroke=OUTLINE, width=3)
    s.path("M40 236 Q52 170 120 164 Q188 170 200 236 Z", fill="#4a6fb8", stroke=OUTLINE, width=3)
    s.path("M96 168 L120 206 L144 168 Z", fill="#e9eef5", stroke=OUTLINE, width=2)
    s.ellipse(120, 112, 52, 58, fill=s.linear([(0, SKIN[0]), (1, SKIN[1])]), stroke=OUTLINE, width=3)
    s.path("M78 128 Q120 214 162 128 Q150 150 120 152 Q90 150 78 128 Z", fill="#3b3030", stroke=OUTLINE, width=2)
    s.path("M66 84 Q70 34 120 30 Q170 34 174 84 Z", fill=s.linear([(0, "#5a86d8"), (1, "#2c4f9a")]),
           stroke=OUTLINE, width=3)
    s.rect(112, 20, 16, 16, rx=4, fill=GOLD[0], stroke=OUTLINE, width=2)
    s.line([(90, 98), (106, 96)], width=4)
    s.line([(134, 96), (150, 98)], width=4)
    s.circle(98, 112, 4, fill=OUTLINE, stroke=None)
    s.circle(142, 112, 4, fill=OUTLINE, stroke=None)
    return s


def face(kind):
    """An expression bubble shown over the portrait, 96 x 96."""
    s = Svg(96, 96)
    colour = {"laugh": "#ffd45a", "smile": "#8ae06a", "experience": "#6fb6ff", "angry": "#ff6a4c"}[kind]
    s.circle(48, 48, 42, fill=s.linear([(0, "#ffffff"), (1, colour)]), stroke=OUTLINE, width=3)
    if kind == "laugh":
        s.path("M30 40 Q36 30 42 40", fill=None, width=4)
        s.path("M54 40 Q60 30 66 40", fill=None, width=4)
        s.path("M26 54 Q48 86 70 54 Z", fill="#9c2418", stroke=OUTLINE, width=3)
    elif kind == "smile":
        s.circle(36, 40, 4, fill=OUTLINE, stroke=None)
        s.circle(60, 40, 4, fill=OUTLINE, stroke=None)
        s.path("M30 58 Q48 74 66 58", fill=None, width=4)
    elif kind == "experience":
        s.circle(36, 38, 6, fill="#ffffff", stroke=OUTLINE, width=3)
        s.circle(60, 38, 6, fill="#ffffff", stroke=OUTLINE, width=3)
        s.ellipse(48, 64, 9, 12, fill="#9c2418", stroke=OUTLINE, width=3)
    else:
        s.line([(26, 30), (42, 38)], width=5)
        s.line([(70, 30), (54, 38)], width=5)
        s.circle(36, 44, 4, fill=OUTLINE, stroke=None)
        s.circle(60, 44, 4, fill=OUTLINE, stroke=None)
        s.path("M32 68 Q48 56 64 68", fill=None, width=4)
    return s


def pictures():
    out = [
        ("armature/ui/newbie_guide_art/arrow.png", arrow()),
        # The armature loader opens a sheet of the name; the picture hangs on the bone.
        ("armature/ui/newbie_guide0.png", Svg(1, 1)),
        ("portrait/fan_003.png", portrait()),
    ]
    for kind in ("laugh", "smile", "experience", "angry"):
        out.append(("ui/guide/face_%s.png" % kind, face(kind)))
    return out


def arrow_descriptor():
    """The arrow bobs down onto its target and back, for ever; its tip is 4 px above the origin at
    the lowest point, so a step places the arrow's origin just above the guided button."""
    low, high = ARROW_H / 2 + 4, ARROW_H / 2 + 24
    keys = [{"frame": 0, "x": 0, "y": high}, {"frame": 15, "x": 0, "y": low}, {"frame": 30, "x": 0, "y": high}]
    return {"name": "newbie_guide", "fps": 30,
            "boundingBox": {"x": -ARROW_W / 2, "y": 0, "w": ARROW_W, "h": ARROW_H + 24},
            "bones": {"root": {}, "arrow": {"parent": "root", "x": 0, "y": high}},
            "movements": {"Animation1": {"frames": 30, "loop": True, "bones": {"arrow": keys}}},
            "displays": [{"bone": "arrow", "image": "newbie_guide_art/arrow.png"}]}


def descriptors():
    return [("armature/ui/newbie_guide.ExportJson", arrow_descriptor())]
