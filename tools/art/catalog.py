"""What gen-art makes, where it goes, and the manifest beside it.

Each picture is an SVG written under art/ (the same relative path as its
output, with .svg), rendered into res/. The manifest (res/art.manifest.json)
records for every output its sources (the SVG, the module that drew it and
the style module) with their hash, and the output's own hash; the data check
compares them (res/README-art.md).
"""
import hashlib
import json
import os
import shutil
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor

import battlehud
import battleicons
import battleset
import effects
import figures
import guide
import interface
import claims
import details
import home
import mall
import pictures
import result
import road
import skillcast
import skilleffects
import stages

TOOLS = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(TOOLS))
RES = os.path.join(ROOT, "res")
ART = os.path.join(ROOT, "art")
MANIFEST = os.path.join(RES, "art.manifest.json")
GENERATOR = "tools/gen-art"
# Pictures hung on bones: cut to what they show (the runtime fills every pixel of a picture).
TRIMMED = ("armature/generals/ossel/", "monster_art/", "armature/effect/effect_art/", "hurt_eft/art/",
           "defense_eft/art/", "effect/battle/", "armature/skill/battleScene/", "effect/monster_attack_prompt/")
STYLE = "tools/art/style.py"
CATALOG = "tools/art/catalog.py"


def rel(path):
    return os.path.relpath(path, ROOT).replace(os.sep, "/")


def load(path):
    with open(path, encoding="utf-8") as f:
        return json.load(f)


def write_json(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    text = json.dumps(data, ensure_ascii=False, indent=1) + "\n"
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def sha256(path):
    h = hashlib.sha256()
    with open(path, "rb") as f:
        for chunk in iter(lambda: f.read(1 << 16), b""):
            h.update(chunk)
    return h.hexdigest()


def source_hash(sources):
    """SHA-256 of what `sha256sum SOURCES` prints from the repository root."""
    listing = "".join("%s  %s\n" % (sha256(os.path.join(ROOT, s)), s) for s in sources)
    return hashlib.sha256(listing.encode("utf-8")).hexdigest()


# ---------------------------------------------------------------- the work list

class Job:
    def __init__(self, out, svg, module):
        self.out = out  # under res/
        self.svg = svg
        self.module = module  # the module that drew it, relative to the root
        self.trim = False  # a figure's part or an effect's picture: cut to what it shows
        self.cut = None  # (x, y, w, h) of the drawing kept, once trimmed

    @property
    def svg_path(self):
        return os.path.join(ART, os.path.splitext(self.out)[0] + ".svg")

    @property
    def sources(self):
        return [rel(self.svg_path), self.module, STYLE, CATALOG]


def hero_jobs(descriptors):
    heroes = load(os.path.join(RES, "json/AllHeros.json"))
    jobs = []
    for index, h in enumerate(sorted(heroes.values(), key=lambda r: r["id"])):
        skin, kind, nature = h["skin"], h["type"], h["nature"]
        folder = "armature/generals/ossel/%s" % skin
        for part, (svg, _) in figures.hero_parts(index, nature, kind).items():
            jobs.append(Job("%s/%s.png" % (folder, part), svg, "tools/art/figures.py"))
        path = os.path.join(RES, "armature/generals/ossel/%s.json" % skin)
        desc = figures.dress_hero(load(path), skin, kind)
        parts = figures.hero_parts(index, nature, kind)
        for a in desc["attachments"]:
            a.update(parts[a["bone"]][1])
        descriptors.append((path, desc))
        for out, svg in pictures.hero_pictures(index, h, parts):
            jobs.append(Job(out, svg, "tools/art/pictures.py"))
    return jobs


def monster_rows():
    monsters = load(os.path.join(RES, "json/AllMonsters.json"))
    dragons = load(os.path.join(RES, "json/AllBLMonsters.json"))
    rows, drawn = [], set()
    for r in sorted(monsters.values(), key=lambda r: r["id"]):
        # The tutorial's monsters wear their campaign model's figures: each figure is drawn once.
        if r["res"] not in drawn:
            drawn.add(r["res"])
            rows.append(r)
    dragon_nature = {"dragon_1": "fire", "dragon_2": "wind", "dragon_3": "dark"}
    for d in dragons:
        rows.append(dict(d, nature=dragon_nature.get(d["res"], "fire"), zoom=1.0))
    return rows


def monster_jobs(descriptors):
    jobs = []
    for index, m in enumerate(monster_rows()):
        res = m["res"]
        plan = figures.PLANS[figures.plan_of(res)]
        boss = res.startswith("boss") or res.startswith("dragon")
        c = figures.monster_colours(m["nature"], index)
        parts, _ = figures.plan_parts(plan, c, boss)
        for part, (svg, _) in parts.items():
            jobs.append(Job("monster_art/%s/%s.png" % (res, part), svg, "tools/art/figures.py"))
        build = figures.build_of(index, m, boss)
        kinds = {m["res_type"]}
        for kind in kinds:
            if kind == "pavo":
                path = os.path.join(RES, "enemyani/%s.csb" % res)
                image_folder = "../monster_art/%s" % res
            else:
                path = os.path.join(RES, "monster_ossel/%s.json" % res)
                image_folder = "../monster_art/%s" % res
            desc = figures.dress_monster(load(path), image_folder, plan, build, kind == "pavo")
            key = "displays" if kind == "pavo" else "attachments"
            for a in desc[key]:
                a.update(parts[a["bone"]][1])
            descriptors.append((path, desc))
        for out, svg in pictures.monster_pictures(m, parts):
            jobs.append(Job(out, svg, "tools/art/pictures.py"))
    return jobs


def all_jobs():
    descriptors = []
    jobs = hero_jobs(descriptors) + monster_jobs(descriptors)
    # Each module's pictures and animation descriptors, in the order they have always been made.
    drawn = [(effects, "pictures"), (battleset, "pictures"), (battleicons, "pictures"), (battlehud, "pictures"),
             (skilleffects, "pictures"), (skillcast, "pictures"), (pictures, "pictures"), (interface, "pictures"),
             (claims, "pictures_all"), (result, "pictures"), (details, "pictures"), (stages, "pictures"),
             (guide, "pictures"), (home, "pictures"), (road, "pictures"), (mall, "pictures")]
    described = [effects, battlehud, battleset, skilleffects, skillcast, result, details, guide, home, road, mall]
    for module, name in drawn:
        source = "tools/art/%s.py" % module.__name__
        for out, svg in getattr(module, name)():
            jobs.append(Job(out, svg, source))
    for module in described:
        for out, desc in module.descriptors():
            descriptors.append((os.path.join(RES, out), desc))
    for path, patch in pictures.descriptor_patches():
        full = os.path.join(RES, path)
        descriptors.append((full, patch(load(full))))
    seen = set()
    for j in jobs:
        if j.out in seen:
            raise SystemExit("gen-art: %s is drawn twice" % j.out)
        seen.add(j.out)
    return jobs, descriptors


# ---------------------------------------------------------------- rendering

def shown_box(svg_text):
    """The box of the picture's pixels that are not wholly transparent, (x, y, w, h), or None."""
    png = subprocess.run(["rsvg-convert"], input=svg_text.encode("utf-8"), check=True, capture_output=True).stdout
    pgm = subprocess.run(["pngtopnm", "-alpha"], input=png, check=True, capture_output=True).stdout
    # A binary PGM: "P5", width, height, maxval, one whitespace byte, then the samples.
    fields, at = [], 0
    while len(fields) < 4:
        while pgm[at:at + 1].isspace():
            at += 1
        start = at
        while not pgm[at:at + 1].isspace():
            at += 1
        fields.append(pgm[start:at])
    w, h = int(fields[1]), int(fields[2])
    data = pgm[at + 1:]
    top, bottom, left, right = None, None, w, 0
    for y in range(h):
        row = data[y * w:(y + 1) * w]
        stripped = row.lstrip(b"\0")
        if not stripped:
            continue
        top = y if top is None else top
        bottom = y
        left = min(left, w - len(stripped))
        right = max(right, len(row.rstrip(b"\0")))
    if top is None:
        return None
    return left, top, right - left, bottom - top + 1


def trim(job):
    """Cuts a part's picture to what it shows (with a pixel to spare), so that the runtime
    fills no transparent margin; the anchors are moved to match in place_anchors."""
    box = shown_box(job.svg.render())
    if not box:
        return
    x, y, w, h = box
    x0, y0 = max(0, x - 2), max(0, y - 2)
    x1, y1 = min(job.svg.w, x + w + 2), min(job.svg.h, y + h + 2)
    if (x1 - x0) * (y1 - y0) < job.svg.w * job.svg.h:
        job.cut = (x0, y0, x1 - x0, y1 - y0)
        job.svg.crop(*job.cut)


def place_anchors(jobs, descriptors):
    """Each picture a descriptor hangs on a bone keeps its anchor on the same point of the drawing."""
    by_out = {j.out: j for j in jobs}
    for path, desc in descriptors:
        folder = os.path.dirname(os.path.relpath(path, RES))
        for a in desc.get("attachments", []) + desc.get("displays", []):
            out = os.path.normpath(os.path.join(folder, a["image"])).replace(os.sep, "/")
            j = by_out.get(out)
            if not j or not j.cut:
                continue
            x0, y0, w, h = j.cut
            ax, ay = a.get("anchorX", 0.5), a.get("anchorY", 0.5)
            px, py = ax * j.svg.w, (1 - ay) * j.svg.h
            a["anchorX"] = round((px - x0) / w, 4)
            a["anchorY"] = round(1 - (py - y0) / h, 4)


def render(job):
    out = os.path.join(RES, job.out)
    os.makedirs(os.path.dirname(out), exist_ok=True)
    if out.endswith(".jpg"):
        png = subprocess.run(["rsvg-convert", job.svg_path], check=True, capture_output=True).stdout
        pnm = subprocess.run(["pngtopnm"], input=png, check=True, capture_output=True).stdout
        jpg = subprocess.run(["cjpeg", "-quality", "86", "-optimize"], input=pnm, check=True,
                             capture_output=True).stdout
        with open(out, "wb") as f:
            f.write(jpg)
    else:
        subprocess.run(["rsvg-convert", job.svg_path, "-o", out], check=True)


def need(tool, package):
    if shutil.which(tool) is None:
        raise SystemExit("gen-art: '%s' is missing; scripts/install-deps installs %s" % (tool, package))


def main(argv):
    check = "--check" in argv
    jobs, descriptors = all_jobs()
    if check:
        old = load(MANIFEST)["files"] if os.path.exists(MANIFEST) else {}
        stale = [j.out for j in jobs if j.out not in old or old[j.out]["sourceHash"] != source_hash(j.sources)]
        for s in stale:
            print("stale: %s" % s)
        return 1 if stale else 0
    need("rsvg-convert", "librsvg2-bin")
    need("pngtopnm", "netpbm")
    need("cjpeg", "libjpeg-turbo-progs")
    for j in jobs:
        j.trim = any(j.out.startswith(p) for p in TRIMMED)
    with ThreadPoolExecutor(max_workers=min(16, os.cpu_count() or 4)) as pool:
        list(pool.map(trim, [j for j in jobs if j.trim]))
    place_anchors(jobs, descriptors)
    for j in jobs:
        os.makedirs(os.path.dirname(j.svg_path), exist_ok=True)
        with open(j.svg_path, "w", encoding="utf-8") as f:
            f.write(j.svg.render())
    with ThreadPoolExecutor(max_workers=min(16, os.cpu_count() or 4)) as pool:
        list(pool.map(render, jobs))
    for path, desc in descriptors:
        write_json(path, desc)
    # Sources that no picture has any more go, so that art/ holds only what is used.
    wanted = {os.path.normpath(j.svg_path) for j in jobs}
    for folder, _, files in os.walk(ART):
        for name in files:
            p = os.path.normpath(os.path.join(folder, name))
            if p.endswith(".svg") and p not in wanted:
                os.remove(p)
    files = {}
    for j in sorted(jobs, key=lambda j: j.out):
        files[j.out] = {"sources": j.sources, "sourceHash": source_hash(j.sources),
                        "sha256": sha256(os.path.join(RES, j.out))}
    write_json(MANIFEST, {"generator": GENERATOR, "files": files})
    print("gen-art: %d pictures, %d descriptors" % (len(jobs), len(descriptors)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
