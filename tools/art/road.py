"""The armatures of the campaign road: the open-stage burst on the chapter map, the cloud
transition between the two campaigns, the highlight around a marked battle card and the boss
unveiling of the battle list. Frame events are the screens' cue: the map flips the campaign at
"qiehuan", while the clouds cover the whole screen; the sounds hang on "open_high_se01" and
"boss_open_se01"."""
from details import armature, glow, key, ring
from style import GOLD, OUTLINE, Svg


def cloud(w, h, tint="#ffffff", shade="#c8d4e8", mirror=False):
    # A bank: a solid body with a puffed edge towards the middle of the screen, where the two meet.
    s = Svg(w, h)
    fill = s.linear([(0, tint), (1, shade)])
    r = h / 10
    edge = w - r * 1.2
    body_x = 0 if not mirror else w - edge
    s.rect(body_x, 0, edge, h, fill=fill, stroke=None)
    for i in range(6):
        cy = r + i * (h - 2 * r) / 5
        cx = edge if not mirror else w - edge
        s.circle(cx, cy, r * (1.1 if i % 2 else 0.9), fill=fill, stroke=None)
    return s


def frame_glow(w, h):
    s = Svg(w, h)
    s.rect(6, 6, w - 12, h - 12, rx=18, fill=None, stroke="#ffe070", width=8, opacity="0.9")
    s.rect(14, 14, w - 28, h - 28, rx=14, fill=None, stroke="#fff8d0", width=3, opacity="0.7")
    return s


def boss_seal(n):
    s = Svg(n, n)
    c = n / 2
    s.circle(c, c, c - 6, fill=s.radial([(0, "#ff8a6a", 0.95), (0.6, "#c02a1a", 0.8), (1, "#5a0a0a", 0)]),
             stroke=GOLD[1], width=5)
    s.text(c, c + n * 0.14, "首领", n * 0.36, "#fff2c0", stroke=OUTLINE, width=5)
    return s


# (folder under res/, armature name): pictures by file name.
ARMATURES = {
    ("Animation/open_high_level", "open_high_level"): {
        "burst": glow(220, "#ffffff", "#ffd060", 12), "ring": ring(200, GOLD[0], 8)},
    ("armature/ui", "yundonghua"): {
        "left": cloud(900, 1400), "right": cloud(900, 1400, "#f4f8ff", "#b8c6de", mirror=True)},
    ("Animation/prompt_effect", "prompt_effect"): {"frame": frame_glow(660, 210)},
    ("Animation/official_residence", "official_residence"): {
        "flash": glow(520, "#fff0e0", "#ff7040", 16, "#ffd0a0"), "seal": boss_seal(260)},
}


def pictures():
    out = []
    for (folder, name), pics in ARMATURES.items():
        for pic, svg in pics.items():
            out.append(("%s/%s_art/%s.png" % (folder, name, pic), svg))
        # The armature loader opens a sheet of each name; the pictures hang on the bones.
        out.append(("%s/%s0.png" % (folder, name), Svg(1, 1)))
    return out


def open_stage():
    size = 220
    c = size / 2
    bones = {"burst": {"x": c, "y": c, "opacity": 0}, "ring": {"x": c, "y": c, "opacity": 0}}
    keys = {"burst": [key(0, c, c, opacity=0, scaleX=0.2, scaleY=0.2, rotation=0),
                      key(8, c, c, opacity=255, scaleX=1, scaleY=1, rotation=30),
                      key(30, c, c, opacity=0, scaleX=1.3, scaleY=1.3, rotation=60)],
            "ring": [key(0, c, c, opacity=0, scaleX=0.3, scaleY=0.3), key(10, c, c, opacity=255, scaleX=1, scaleY=1),
                     key(30, c, c, opacity=0, scaleX=1.6, scaleY=1.6)]}
    return armature("open_high_level", size, size, bones, keys, [("burst", "burst"), ("ring", "ring")], 30, False,
                    [{"name": "open_high_se01", "frame": 6, "bone": "burst"}])


def cloud_switch():
    # Placed at the centre of the design screen, so its bones are laid out around the origin: the
    # two banks meet in the middle by frame 16, where the map changes unseen, and part again.
    w, h = 720, 1280
    bones = {"left": {"x": -810, "y": 0}, "right": {"x": 810, "y": 0}}
    keys = {"left": [key(0, -810, 0), key(16, -110, 0), key(24, -110, 0), key(40, -810, 0)],
            "right": [key(0, 810, 0), key(16, 110, 0), key(24, 110, 0), key(40, 810, 0)]}
    desc = armature("yundonghua", w, h, bones, keys, [("left", "left"), ("right", "right")], 40, False,
                    [{"name": "qiehuan", "frame": 18, "bone": "left"}])
    desc["boundingBox"] = {"x": -w / 2, "y": -h / 2, "w": w, "h": h}
    return desc


def highlight():
    w, h = 660, 210
    bones = {"frame": {"x": w / 2, "y": h / 2, "opacity": 200}}
    keys = {"frame": [key(0, w / 2, h / 2, opacity=120), key(20, w / 2, h / 2, opacity=255),
                      key(40, w / 2, h / 2, opacity=120)]}
    return armature("prompt_effect", w, h, bones, keys, [("frame", "frame")], 40, True)


def boss_unveil():
    w, h = 720, 1280
    c = w / 2
    bones = {"flash": {"x": c, "y": 640, "opacity": 0}, "seal": {"x": c, "y": 640, "opacity": 0}}
    keys = {"flash": [key(0, c, 640, opacity=0, scaleX=0.2, scaleY=0.2), key(10, c, 640, opacity=255, scaleX=1.2,
                                                                         scaleY=1.2),
                      key(45, c, 640, opacity=0, scaleX=1.6, scaleY=1.6)],
            "seal": [key(0, c, 640, opacity=0, scaleX=2.5, scaleY=2.5), key(12, c, 640, opacity=255, scaleX=1, scaleY=1),
                     key(36, c, 640, opacity=255, scaleX=1, scaleY=1), key(45, c, 640, opacity=0, scaleX=1, scaleY=1)]}
    return armature("official_residence", w, h, bones, keys, [("flash", "flash"), ("seal", "seal")], 45, False,
                    [{"name": "boss_open_se01", "frame": 12, "bone": "seal"}])


def descriptors():
    """(path under res/, descriptor) of every armature of the campaign road."""
    return [
        ("Animation/open_high_level/open_high_level.ExportJson", open_stage()),
        ("armature/ui/yundonghua.ExportJson", cloud_switch()),
        ("Animation/prompt_effect/prompt_effect.ExportJson", highlight()),
        ("Animation/official_residence/official_residence.ExportJson", boss_unveil()),
    ]
