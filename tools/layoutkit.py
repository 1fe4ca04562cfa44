"""What the layout generators (tools/gen-*-layouts.py) share: a widget node of the layout schema
(res/ui/README.md), plain panels, a full-screen backdrop that takes the touches under a pop-up, and
the writer that keeps the files byte for byte stable from one run to the next."""
import json


def node(kind, name, pos=None, **kw):
    """A widget of `kind`; keyword values that are None are left out, so callers can pass optional ones."""
    n = {"type": kind, "name": name}
    if pos is not None:
        n["position"] = list(pos)
    for k, v in kw.items():
        if v is not None:
            n[k] = v
    return n


def panel(name, pos=None, size=None, **kw):
    return node("Layout", name, pos, size=list(size) if size else None, **kw)


def backdrop(name, alpha):
    return panel(name, [0, 0], [720, 1280], backgroundColor=[0, 0, 0, alpha], touchEnabled=True)


def write_json(path, tree, indent=1):
    with open(path, "w", encoding="utf-8") as f:
        json.dump(tree, f, ensure_ascii=False, indent=indent)
        f.write("\n")
