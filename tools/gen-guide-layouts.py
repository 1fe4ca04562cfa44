#!/usr/bin/env python3
"""Writes the tutorial's two layouts: the full-screen guide dialog (res/ui/newbie_guide_dialog_box_1.json)
and the text box that hangs under the guide arrow (res/ui/newbie_1.json).

Run from the repository root. The names are the ones the tutorial looks up; positions are design
units (720 x 1280, y up). The dialog's backdrop takes every touch, so while it shows nothing under it
can be pressed; the text box is made untouchable by the code that adds it.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from layoutkit import node, panel, write_json  # noqa: E402

CREAM = [250, 238, 210]
INK = [60, 40, 24]
DIALOG = "res/ui/common/dialog_box.png"
TIP = "res/ui/common/tip_box.png"
SURE = "res/ui/common/btn_sure.png"
FACES = {"laugh": "res/ui/guide/face_laugh.png", "smile": "res/ui/guide/face_smile.png",
         "experience": "res/ui/guide/face_experience.png", "angry": "res/ui/guide/face_angry.png"}


def text(name, pos, s="", font=26, colour=CREAM, anchor=None, **kw):
    return node("Text", name, pos, text=s, fontSize=font, textColor=colour, anchor=anchor, **kw)


def image(name, pos, file, size=None, anchor=None, scale9=False, **kw):
    i = node("ImageView", name, pos, image=file, size=size, anchor=anchor, **kw)
    if scale9:
        i["scale9"] = True
        i["capInsets"] = [16, 16, 16, 16]
    return i


def dialog():
    # The portrait stands on the box's left; the expression sits over its face, one shown at a time.
    faces = [image(name, [150, 520], file, size=[96, 96], visible=False) for name, file in FACES.items()]
    box = panel("newbie_guide_dialog_box", [0, 0], [720, 1280], children=[
        image("player", [150, 420], "res/portrait/fan_003.png", size=[240, 240]),
        *faces,
        image("dialog_plate", [420, 300], DIALOG, size=[560, 220], scale9=True),
        # "zi_0" is the shadow under "zi": the same text one pixel lower and darker.
        text("zi_0", [182, 378], "", colour=INK, anchor=[0, 1], size=[480, 150]),
        text("zi", [180, 380], "", anchor=[0, 1], size=[480, 150]),
        node("Button", "newbie_guide_next", [600, 222], image=SURE, scale9=True, capInsets=[16, 16, 16, 16],
             size=[140, 60], text="继续", fontSize=26, textColor=CREAM),
    ])
    return panel("newbie_guide_dialog_box_1", None, [720, 1280], children=[
        panel("newbie_guide_dialog_box_bj", [0, 0], [720, 1280], backgroundColor=[0, 0, 0, 110],
              touchEnabled=True),
        box,
    ])


def text_box():
    return panel("newbie_1", None, [0, 0], children=[
        panel("Panel_14", [0, 0], [0, 0], children=[
            image("Image_1", [0, 0], TIP, size=[120, 80], anchor=[0.5, 1], scale9=True, children=[
                text("Label_2", [25, 60], "", font=24, anchor=[0, 1]),
            ]),
        ]),
    ])


def main():
    write_json("res/ui/newbie_guide_dialog_box_1.json", dialog())
    write_json("res/ui/newbie_1.json", text_box())


if __name__ == "__main__":
    main()
