"""Small SVG writing helpers shared by the art modules.

Every part is a function returning an SVG fragment (a string) drawn around its
own origin; `place` puts a fragment on the picture. Attribute names use
underscores for dashes (stroke_width -> stroke-width).
"""

INK = "#4a3b5c"        # the soft dark outline of everything drawn in the game
INK_W = 3
FONT = "Andika"

PALETTE = {
    "sky": "#9ad8ff", "sky_low": "#dff3ff", "night": "#2b2d6e", "night_low": "#4c4a9a",
    "grass": "#86cf5f", "grass_dark": "#62b043", "hill": "#a6dc7c", "soil": "#a66b3f",
    "sea": "#4fb3e8", "sea_dark": "#3193d0", "sand": "#f6dc9c", "sand_dark": "#e7c27a",
    "sun": "#ffd23f", "sun_ray": "#ffb627", "cloud": "#ffffff", "rain_cloud": "#b9c3d6",
    "trunk": "#a0673a", "leaf": "#5cbf5c", "leaf_dark": "#44a24a",
    "wall": "#ffe7bd", "roof": "#ee6352", "door": "#9a6234", "window": "#c5ecff",
    "red": "#f25f5c", "orange": "#ff9f43", "yellow": "#ffd93d", "green": "#6bcb77",
    "blue": "#4d96ff", "purple": "#9b72cf", "pink": "#ff8fab", "white": "#ffffff",
    "brown": "#b5773f", "grey": "#a7a9b8", "cream": "#fff6e6", "paper": "#fffaf0",
    "skin1": "#ffd7b5", "skin2": "#e8b08a", "skin3": "#a86b4a", "cheek": "#ff9aa2",
    "indoor": "#fde7d4", "floor": "#e0b483", "snow": "#f4f9ff",
}
P = PALETTE


def _attrs(attrs):
    parts = []
    for key, value in attrs.items():
        if value is None:
            continue
        name = key.rstrip("_").replace("_", "-")
        if isinstance(value, float):
            value = f"{value:.2f}".rstrip("0").rstrip(".")
        parts.append(f'{name}="{value}"')
    return " ".join(parts)


def el(tag, content=None, **attrs):
    a = _attrs(attrs)
    head = f"<{tag} {a}" if a else f"<{tag}"
    if content is None:
        return head + "/>"
    return f"{head}>{content}</{tag}>"


def outlined(attrs, stroke, sw):
    if stroke and "stroke" not in attrs:
        attrs["stroke"] = stroke
        attrs.setdefault("stroke_width", sw)
        attrs.setdefault("stroke_linejoin", "round")
        attrs.setdefault("stroke_linecap", "round")
    return attrs


def circle(cx, cy, r, fill, stroke=INK, sw=INK_W, **a):
    return el("circle", cx=cx, cy=cy, r=r, fill=fill, **outlined(a, stroke, sw))


def ellipse(cx, cy, rx, ry, fill, stroke=INK, sw=INK_W, **a):
    return el("ellipse", cx=cx, cy=cy, rx=rx, ry=ry, fill=fill, **outlined(a, stroke, sw))


def rect(x, y, w, h, fill, rx=0, stroke=INK, sw=INK_W, **a):
    return el("rect", x=x, y=y, width=w, height=h, rx=rx or None, fill=fill, **outlined(a, stroke, sw))


def path(d, fill, stroke=INK, sw=INK_W, **a):
    return el("path", d=d, fill=fill, **outlined(a, stroke, sw))


def line(x1, y1, x2, y2, stroke=INK, sw=INK_W, **a):
    a.setdefault("stroke_linecap", "round")
    return el("line", x1=x1, y1=y1, x2=x2, y2=y2, stroke=stroke, stroke_width=sw, **a)


def polygon(points, fill, stroke=INK, sw=INK_W, **a):
    pts = " ".join(f"{x:g},{y:g}" for x, y in points)
    return el("polygon", points=pts, fill=fill, **outlined(a, stroke, sw))


def text(x, y, content, size, fill=INK, weight="bold", anchor="middle", family=FONT, **a):
    return el("text", content, x=x, y=y, font_family=family, font_size=size, font_weight=weight,
              text_anchor=anchor, fill=fill, **a)


def g(*children, transform=None, **a):
    return el("g", "".join(children), transform=transform, **a)


def place(fragment, x=0, y=0, s=1.0, flip=False, rot=0, sy=None):
    """Puts a fragment drawn around its origin at (x, y), scaled, mirrored, turned."""
    t = f"translate({x:g},{y:g})"
    if rot:
        t += f" rotate({rot:g})"
    sx = -s if flip else s
    sy = s if sy is None else sy
    if sx != 1 or sy != 1:
        t += f" scale({sx:g},{sy:g})"
    return g(fragment, transform=t)


def linear(ident, stops, vertical=True):
    coords = dict(x1=0, y1=0, x2=0, y2=1) if vertical else dict(x1=0, y1=0, x2=1, y2=0)
    body = "".join(el("stop", offset=o, stop_color=c) for o, c in stops)
    return el("linearGradient", body, id=ident, **coords)


def radial(ident, stops):
    body = "".join(el("stop", offset=o, stop_color=c, stop_opacity=op) for o, c, op in stops)
    return el("radialGradient", body, id=ident)


def document(width, height, body, defs=""):
    d = el("defs", defs) if defs else ""
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
            f'viewBox="0 0 {width} {height}">{d}{body}</svg>\n')


def shadow(cx, cy, rx, ry=None):
    return ellipse(cx, cy, rx, ry or rx * 0.22, "#000000", stroke=None, opacity=0.12)


def star_points(cx, cy, outer, inner, points=5, turn=-90):
    import math
    pts = []
    for i in range(points * 2):
        r = outer if i % 2 == 0 else inner
        ang = math.radians(turn + i * 180 / points)
        pts.append((round(cx + r * math.cos(ang), 2), round(cy + r * math.sin(ang), 2)))
    return pts
