#!/usr/bin/env python3
"""Writes the layouts of the two activity screens under res/ui/: the screen's frame with its tile
column (ditu_jinqu.json, the list "ListView_24") and the tile template (Sand.json, the button
"Button" with the entries label "Label_5"). Both screens load the same two files.

Run it from the repository root to change them. Positions are design units (720 x 1280, y up): the
top bar takes the top 120 units, the game-mode strip 124 .. 394 and the bottom menu the lowest 124,
so the column stands between 400 and 1150.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from layoutkit import node, panel, write_json  # noqa: E402

CREAM = [250, 238, 210]
DARK = [40, 20, 8]
TILE = [600, 160]


def frame():
    column = node("ListView", "ListView_24", [60, 400], size=[600, 750], direction="vertical")
    return panel("ditu_jinqu", [0, 0], [720, 1280], children=[column])


def tile():
    label = node("Text", "Label_5", [580, 22], text="", fontSize=24, textColor=CREAM, anchor=[1, 0.5])
    label["outline"] = {"color": DARK, "size": 2}
    button = node("Button", "Button", [0, 0], size=TILE, anchor=[0, 0], touchEnabled=True, children=[label])
    return panel("Sand", [0, 0], TILE, children=[button])


if __name__ == "__main__":
    write_json("res/ui/ditu_jinqu.json", frame())
    write_json("res/ui/Sand.json", tile())
