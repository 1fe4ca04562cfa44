"""The house style: the palette, the outline, and small helpers that write SVG.

Every picture of the game is flat shapes with one dark outline, two tones per
surface (light above, darker below) and light from the upper left. Element
colours come from ELEMENT; a hero or a monster varies them with its own hue
shift so that two of one element still differ.
"""
import colorsys

OUTLINE = "#1d1a2b"
STROKE = 3

# Element: (main, light, dark, glow)
ELEMENT = {
    "earth": ("#c8913a", "#e8bf6a", "#8a5a22", "#ffd98a"),
    "fire": ("#e0462f", "#ff8a4c", "#9c2418", "#ffc36b"),
    "water": ("#2f7fd8", "#6fb6ff", "#1b4c96", "#aee3ff"),
    "wind": ("#3fbf7a", "#8ae6a8", "#20784a", "#c9ffd9"),
    "light": ("#f2d45c", "#fff3a8", "#b88f24", "#fffbe0"),
    "dark": ("#7a4bc2", "#b084ee", "#46267a", "#e0b8ff"),
}
ELEMENTS = ["earth", "fire", "water", "wind", "light", "dark"]

SKIN = ("#f3c9a0", "#d9a27a")
STEEL = ("#e9eef5", "#9aa6b8")
WOOD = ("#9a6532", "#6b421c")
GOLD = ("#ffd45a", "#c8901e")


def hexrgb(h):
    h = h.lstrip("#")
    return tuple(int(h[i:i + 2], 16) for i in (0, 2, 4))


def rgbhex(rgb):
    return "#%02x%02x%02x" % tuple(max(0, min(255, int(round(c)))) for c in rgb)


def shift(color, hue=0.0, light=0.0, sat=0.0):
    """The colour turned round the hue circle and made lighter or darker (-1 .. 1)."""
    r, g, b = (c / 255 for c in hexrgb(color))
    h, l, s = colorsys.rgb_to_hls(r, g, b)
    h = (h + hue) % 1.0
    l = max(0.0, min(1.0, l + light))
    s = max(0.0, min(1.0, s + sat))
    return rgbhex(tuple(c * 255 for c in colorsys.hls_to_rgb(h, l, s)))


def mix(a, b, t):
    ca, cb = hexrgb(a), hexrgb(b)
    return rgbhex(tuple(x + (y - x) * t for x, y in zip(ca, cb)))


def fmt(v):
    s = ("%.2f" % v).rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


def pts(points):
    return " ".join("%s,%s" % (fmt(x), fmt(y)) for x, y in points)


class Svg:
    """One picture: width x height pixels, shapes appended in drawing order."""

    def __init__(self, width, height, background=None):
        self.w, self.h = width, height
        self.defs = []
        self.body = []
        self._ids = 0
        if background:
            self.rect(0, 0, width, height, fill=background, stroke=None)

    def uid(self, prefix):
        self._ids += 1
        return "%s%d" % (prefix, self._ids)

    def attrs(self, fill, stroke, width, extra):
        a = ' fill="%s"' % (fill or "none")
        if stroke:
            a += ' stroke="%s" stroke-width="%s" stroke-linejoin="round" stroke-linecap="round"' % (stroke, fmt(width))
        for k, v in extra.items():
            a += ' %s="%s"' % (k.replace("_", "-"), v)
        return a

    def add(self, text):
        self.body.append(text)

    def rect(self, x, y, w, h, rx=0, fill=None, stroke=OUTLINE, width=STROKE, **extra):
        self.add('<rect x="%s" y="%s" width="%s" height="%s" rx="%s"%s/>' % (
            fmt(x), fmt(y), fmt(w), fmt(h), fmt(rx), self.attrs(fill, stroke, width, extra)))

    def circle(self, cx, cy, r, fill=None, stroke=OUTLINE, width=STROKE, **extra):
        self.add('<circle cx="%s" cy="%s" r="%s"%s/>' % (fmt(cx), fmt(cy), fmt(r),
                                                         self.attrs(fill, stroke, width, extra)))

    def ellipse(self, cx, cy, rx, ry, fill=None, stroke=OUTLINE, width=STROKE, **extra):
        self.add('<ellipse cx="%s" cy="%s" rx="%s" ry="%s"%s/>' % (
            fmt(cx), fmt(cy), fmt(rx), fmt(ry), self.attrs(fill, stroke, width, extra)))

    def poly(self, points, fill=None, stroke=OUTLINE, width=STROKE, **extra):
        self.add('<polygon points="%s"%s/>' % (pts(points), self.attrs(fill, stroke, width, extra)))

    def line(self, points, stroke=OUTLINE, width=STROKE, **extra):
        self.add('<polyline points="%s"%s/>' % (pts(points), self.attrs(None, stroke, width, extra)))

    def path(self, d, fill=None, stroke=OUTLINE, width=STROKE, **extra):
        self.add('<path d="%s"%s/>' % (d, self.attrs(fill, stroke, width, extra)))

    def text(self, x, y, s, size, fill, anchor="middle", weight="bold", family="WenQuanYi Micro Hei",
             stroke=None, width=0, **extra):
        a = ' font-family="%s" font-size="%s" font-weight="%s" text-anchor="%s" fill="%s"' % (
            family, fmt(size), weight, anchor, fill)
        if stroke:
            a += ' stroke="%s" stroke-width="%s" stroke-linejoin="round" paint-order="stroke"' % (stroke, fmt(width))
        for k, v in extra.items():
            a += ' %s="%s"' % (k.replace("_", "-"), v)
        self.add('<text x="%s" y="%s"%s>%s</text>' % (fmt(x), fmt(y), a, s))

    def linear(self, stops, x1=0, y1=0, x2=0, y2=1):
        """A vertical (by default) gradient; returns its url()."""
        gid = self.uid("g")
        st = "".join('<stop offset="%s" stop-color="%s"%s/>' % (
            fmt(o), c, (' stop-opacity="%s"' % fmt(a)) if a is not None else "") for o, c, a in
            [(s + (None,)) if len(s) == 2 else s for s in stops])
        self.defs.append('<linearGradient id="%s" x1="%s" y1="%s" x2="%s" y2="%s">%s</linearGradient>' % (
            gid, fmt(x1), fmt(y1), fmt(x2), fmt(y2), st))
        return "url(#%s)" % gid

    def radial(self, stops, cx=0.5, cy=0.5, r=0.5):
        gid = self.uid("r")
        st = "".join('<stop offset="%s" stop-color="%s"%s/>' % (
            fmt(o), c, (' stop-opacity="%s"' % fmt(a)) if a is not None else "") for o, c, a in
            [(s + (None,)) if len(s) == 2 else s for s in stops])
        self.defs.append('<radialGradient id="%s" cx="%s" cy="%s" r="%s">%s</radialGradient>' % (
            gid, fmt(cx), fmt(cy), fmt(r), st))
        return "url(#%s)" % gid

    def blur(self, amount):
        fid = self.uid("f")
        self.defs.append('<filter id="%s" x="-50%%" y="-50%%" width="200%%" height="200%%">'
                         '<feGaussianBlur stdDeviation="%s"/></filter>' % (fid, fmt(amount)))
        return "url(#%s)" % fid

    def group(self, transform=None, **extra):
        a = ' transform="%s"' % transform if transform else ""
        for k, v in extra.items():
            a += ' %s="%s"' % (k.replace("_", "-"), v)
        self.add("<g%s>" % a)

    def end(self):
        self.add("</g>")

    def crop(self, x, y, w, h):
        """Shows only (x, y, w, h) of the drawing: the picture becomes w x h."""
        self.view = (x, y, w, h)

    def render(self):
        x, y, w, h = getattr(self, "view", (0, 0, self.w, self.h))
        return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="%d %d %d %d">\n'
                '<defs>%s</defs>\n%s\n</svg>\n' % (w, h, x, y, w, h, "".join(self.defs), "\n".join(self.body)))
