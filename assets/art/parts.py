"""Reusable picture parts: nature, things, vehicles.

Each function draws around its own origin, which is the point where the thing
stands on the ground (bottom centre) unless said otherwise; up is negative y.
Sizes are for a 620 x 300 scene: a child is about 150 units tall.
"""
import math

from svg import (INK, P, circle, ellipse, g, line, path, place, polygon, rect,
                 star_points)


# --- faces -----------------------------------------------------------------

def face(cx, cy, s=1.0, mood="happy", look=0):
    """Eyes, cheeks and mouth of a round face centred at (cx, cy)."""
    ex = 9 * s
    parts = []
    for side in (-1, 1):
        x = cx + side * ex + look * 3 * s
        parts.append(circle(x, cy - 2 * s, 4 * s, INK, stroke=None))
        parts.append(circle(x + 1.3 * s, cy - 3.4 * s, 1.4 * s, "#ffffff", stroke=None))
        parts.append(ellipse(cx + side * 15 * s, cy + 7 * s, 5 * s, 3.2 * s, P["cheek"],
                             stroke=None, opacity=0.7))
    if mood == "happy":
        parts.append(path(f"M{cx - 7 * s:g},{cy + 7 * s:g} Q{cx:g},{cy + 15 * s:g} {cx + 7 * s:g},{cy + 7 * s:g}",
                          "none", sw=2.5 * s))
    elif mood == "laugh":
        parts.append(path(f"M{cx - 8 * s:g},{cy + 6 * s:g} Q{cx:g},{cy + 20 * s:g} {cx + 8 * s:g},{cy + 6 * s:g} Z",
                          "#d9485f", sw=2.5 * s))
    elif mood == "oh":
        parts.append(ellipse(cx, cy + 10 * s, 3.5 * s, 4.5 * s, "#d9485f", sw=2 * s))
    elif mood == "sad":
        parts.append(path(f"M{cx - 6 * s:g},{cy + 12 * s:g} Q{cx:g},{cy + 7 * s:g} {cx + 6 * s:g},{cy + 12 * s:g}",
                          "none", sw=2.5 * s))
    return "".join(parts)


# --- sky and weather -------------------------------------------------------

def sun(r=40, smile=True, rays=12):
    """Origin at the sun's centre."""
    out = []
    for i in range(rays):
        a = math.radians(i * 360 / rays)
        x1, y1 = (r + 8) * math.cos(a), (r + 8) * math.sin(a)
        x2, y2 = (r + 24) * math.cos(a), (r + 24) * math.sin(a)
        out.append(line(x1, y1, x2, y2, stroke=P["sun_ray"], sw=8))
    out.append(circle(0, 0, r, P["sun"], stroke=P["sun_ray"], sw=4))
    if smile:
        out.append(face(0, 0, r / 30))
    return "".join(out)


def cloud(w=120, color=P["cloud"], stroke="#cfe3f2"):
    """Origin at the cloud's bottom centre."""
    h = w * 0.42
    bumps = [(-w * 0.28, -h * 0.45, h * 0.45), (0, -h * 0.72, h * 0.62), (w * 0.27, -h * 0.5, h * 0.48)]
    out = [rect(-w / 2, -h * 0.5, w, h * 0.5, color, rx=h * 0.25, stroke=stroke)]
    out += [circle(x, y, r, color, stroke=stroke) for x, y, r in bumps]
    out.append(rect(-w / 2 + 2, -h * 0.48, w - 4, h * 0.46, color, rx=h * 0.23, stroke=None))
    return "".join(out)


def rain_drops(w, h, seed=3, count=24):
    rng = _rng(seed)
    out = []
    for _ in range(count):
        x, y = rng() * w, rng() * h
        out.append(path(f"M{x:.1f},{y:.1f} q-5,9 0,11 q5,-2 0,-11 z", "#6fb7f2", stroke="#4d96ff", sw=1.5))
    return "".join(out)


def snowflakes(w, h, seed=5, count=30):
    rng = _rng(seed)
    return "".join(circle(rng() * w, rng() * h, 2.5 + rng() * 3, "#ffffff", stroke="#d6e6f5", sw=1)
                   for _ in range(count))


def moon(r=34):
    """A smiling crescent opening to the right; origin at its circle's centre."""
    tx, ty = r * 0.5, r * 0.866
    d = f"M{tx:g},{-ty:g} A{r:g},{r:g} 0 1 0 {tx:g},{ty:g} A{r:g},{r:g} 0 0 1 {tx:g},{-ty:g} Z"
    return g(path(d, "#fff3a6", stroke="#e8c84a", sw=3),
             circle(-r * 0.5, -r * 0.2, r * 0.08, INK, stroke=None),
             path(f"M{-r * 0.72:g},{r * 0.22:g} q{r * 0.16:g},{r * 0.14:g} {r * 0.34:g},{r * 0.02:g}", "none", sw=2.5),
             ellipse(-r * 0.66, r * 0.05, r * 0.1, r * 0.06, P["cheek"], stroke=None, opacity=0.7))


def star(r=10, fill="#fff3a6", stroke="#e8c84a", sw=2):
    return polygon(star_points(0, 0, r, r * 0.45), fill, stroke=stroke, sw=sw)


def rainbow(r=200, band=16):
    colors = ["#f25f5c", "#ff9f43", "#ffd93d", "#6bcb77", "#4d96ff", "#9b72cf"]
    out = []
    for i, c in enumerate(colors):
        rr = r - i * band
        out.append(path(f"M{-rr:g},0 A{rr:g},{rr:g} 0 0 1 {rr:g},0", "none", stroke=c, sw=band + 1,
                        stroke_linecap="butt"))
    return "".join(out)


# --- land and water ----------------------------------------------------------

def tree(h=150, crown=P["leaf"], fruit=None, seed=1):
    """A round tree; fruit is a colour for apples on it."""
    out = [path(f"M-10,0 L-8,{-h * 0.55:g} L8,{-h * 0.55:g} L12,0 Z", P["trunk"])]
    cy = -h * 0.68
    r = h * 0.3
    for dx, dy, rr in ((-r * 0.7, r * 0.15, r * 0.72), (r * 0.7, r * 0.15, r * 0.72), (0, -r * 0.35, r * 0.85)):
        out.append(circle(dx, cy + dy, rr, crown))
    out.append(ellipse(0, cy + r * 0.1, r * 1.2, r * 0.55, crown, stroke=None))
    out.append(circle(-r * 0.3, cy - r * 0.5, r * 0.22, "#ffffff", stroke=None, opacity=0.18))
    if fruit:
        rng = _rng(seed)
        for _ in range(7):
            a = rng() * math.pi * 2
            d = rng() * r * 0.95
            out.append(place(apple(r=8, color=fruit), d * math.cos(a), cy + d * math.sin(a) * 0.8 + 8))
    return "".join(out)


def pine(h=130):
    out = [rect(-7, -h * 0.2, 14, h * 0.2, P["trunk"])]
    for i, w in enumerate((0.5, 0.4, 0.3)):
        top = -h * (0.55 + i * 0.22)
        out.append(polygon([(-h * w, -h * 0.18 - i * h * 0.22), (h * w, -h * 0.18 - i * h * 0.22), (0, top - h * 0.2)],
                           P["leaf_dark"]))
    return "".join(out)


def bush(w=70, color=P["leaf"]):
    return "".join(circle(x, -w * 0.22, w * 0.26, color) for x in (-w * 0.28, 0, w * 0.28)) + \
        ellipse(0, -w * 0.12, w * 0.5, w * 0.14, color, stroke=None)


def flower(color=P["pink"], h=46, center=P["yellow"]):
    out = [path(f"M0,0 Q-3,{-h * 0.5:g} 0,{-h:g}", "none", stroke=P["leaf_dark"], sw=4),
           path(f"M0,{-h * 0.35:g} q12,-10 18,-2 q-8,8 -18,2 z", P["leaf"], sw=2)]
    for i in range(5):
        a = math.radians(i * 72 - 90)
        out.append(circle(9 * math.cos(a), -h + 9 * math.sin(a), 8, color, sw=2.5))
    out.append(circle(0, -h, 6, center, sw=2.5))
    return "".join(out)


def grass_tufts(w, y, seed=2, count=10, color=P["grass_dark"]):
    rng = _rng(seed)
    out = []
    for _ in range(count):
        x = rng() * w
        out.append(path(f"M{x - 6:.1f},{y} l3,-10 l3,7 l3,-12 l3,15", "none", stroke=color, sw=2.5))
    return "".join(out)


def fence(w=200, h=50, color="#ffffff"):
    out = [rect(-w / 2, -h * 0.7, w, 8, color), rect(-w / 2, -h * 0.35, w, 8, color)]
    x = -w / 2 + 6
    while x < w / 2 - 6:
        out.append(path(f"M{x - 7:g},0 L{x - 7:g},{-h + 8:g} L{x:g},{-h:g} L{x + 7:g},{-h + 8:g} L{x + 7:g},0 Z", color))
        x += 28
    return "".join(out)


def pond(w=260, h=50):
    return ellipse(0, 0, w / 2, h / 2, "#6ec6f0", stroke="#3f9fd4") + \
        path(f"M{-w * 0.3:g},-4 q{w * 0.1:g},-6 {w * 0.2:g},0 M{w * 0.05:g},6 q{w * 0.1:g},-6 {w * 0.2:g},0",
             "none", stroke="#ffffff", sw=3, opacity=0.7)


def lily_pad(w=60):
    """A round pad with its notch to the right; origin at its centre."""
    rx, ry = w / 2, w * 0.18
    a1, a2 = math.radians(-18), math.radians(18)
    d = (f"M0,0 L{rx * math.cos(a1):.1f},{ry * math.sin(a1):.1f} "
         f"A{rx:g},{ry:g} 0 1 0 {rx * math.cos(a2):.1f},{ry * math.sin(a2):.1f} Z")
    return path(d, "#58b368", stroke="#3d8f4c", sw=2.5)


def reeds(h=70):
    out = []
    for dx, hh in ((-10, h), (0, h * 1.15), (10, h * 0.9)):
        out.append(path(f"M{dx},0 Q{dx - 3},{-hh / 2} {dx + 2},{-hh}", "none", stroke="#4f9a3f", sw=4))
        out.append(ellipse(dx + 2, -hh + 10, 5, 12, "#8c5a36", sw=2))
    return "".join(out)


def seaweed(h=80, color="#3fae6b"):
    return path(f"M0,0 C-14,{-h * 0.3:g} 14,{-h * 0.5:g} 0,{-h * 0.75:g} C-8,{-h * 0.85:g} 4,{-h * 0.95:g} 2,{-h:g}",
                "none", stroke=color, sw=9)


def bubble(r=8):
    return circle(0, 0, r, "#ffffff", stroke="#ffffff", sw=2, fill_opacity=0.25) + \
        circle(-r * 0.35, -r * 0.35, r * 0.25, "#ffffff", stroke=None, opacity=0.9)


def rock(w=60, color="#b8b2c4"):
    return path(f"M{-w / 2:g},0 Q{-w / 2:g},{-w * 0.5:g} 0,{-w * 0.5:g} Q{w / 2:g},{-w * 0.45:g} {w / 2:g},0 Z", color)


def log(w=110):
    return rect(-w / 2, -26, w, 26, "#b07a48", rx=13) + ellipse(w / 2 - 6, -13, 8, 13, "#e8c08e", sw=2.5)


# --- buildings and rooms ---------------------------------------------------

def house(w=150, wall=P["wall"], roof=P["roof"], lit=False):
    h = w * 0.62
    win = "#ffe680" if lit else P["window"]
    out = [rect(-w / 2, -h, w, h, wall),
           polygon([(-w / 2 - 14, -h + 2), (0, -h - w * 0.48), (w / 2 + 14, -h + 2)], roof),
           rect(-w * 0.1, -h * 0.55, w * 0.2, h * 0.55, P["door"], rx=6),
           circle(w * 0.05, -h * 0.27, 2.5, P["yellow"], sw=1.5)]
    for x in (-w * 0.36, w * 0.18):
        out.append(rect(x, -h * 0.78, w * 0.18, w * 0.18, win, rx=4))
        out.append(line(x + w * 0.09, -h * 0.78, x + w * 0.09, -h * 0.78 + w * 0.18, sw=2))
        out.append(line(x, -h * 0.78 + w * 0.09, x + w * 0.18, -h * 0.78 + w * 0.09, sw=2))
    out.append(rect(w * 0.22, -h - w * 0.38, w * 0.12, w * 0.2, "#c9705a"))
    return "".join(out)


def school(w=220):
    h = w * 0.55
    out = [rect(-w / 2, -h, w, h, "#ffcf8a"),
           polygon([(-w / 2 - 10, -h), (0, -h - w * 0.22), (w / 2 + 10, -h)], "#d9534f"),
           rect(-w * 0.09, -h * 0.5, w * 0.18, h * 0.5, P["door"], rx=5)]
    for x in (-w * 0.4, -w * 0.25, w * 0.13, w * 0.28):
        out.append(rect(x, -h * 0.8, w * 0.12, w * 0.12, P["window"], rx=3))
    out.append(circle(0, -h * 0.8, w * 0.06, "#ffffff", sw=2.5))
    out.append(line(0, -h * 0.8, 0, -h * 0.8 - w * 0.035, sw=2))
    out.append(line(0, -h * 0.8, w * 0.03, -h * 0.8, sw=2))
    out.append(line(w * 0.38, -h, w * 0.38, -h - w * 0.3, sw=3))
    out.append(path(f"M{w * 0.38:g},{-h - w * 0.3:g} l34,8 l-34,10 z", P["red"], sw=2.5))
    return "".join(out)


def room(w, h, wall=P["indoor"], floor=P["floor"], floor_y=None):
    """A wall and a floor filling w x h from the top-left; the floor starts at floor_y."""
    fy = floor_y if floor_y is not None else h * 0.68
    out = [rect(0, 0, w, fy, wall, stroke=None),
           rect(0, fy, w, h - fy, floor, stroke=None),
           rect(0, fy - 6, w, 10, "#ffffff", stroke=None, opacity=0.8)]
    for i in range(0, int(w), 70):
        out.append(line(i, fy + 10, i - 30, h, stroke="#caa06f", sw=2))
    for x in range(30, int(w), 60):
        out.append(circle(x, fy * 0.25, 3, "#f7c7a3", stroke=None))
        out.append(circle(x + 30, fy * 0.55, 3, "#f7c7a3", stroke=None))
    return "".join(out)


def window(w=110, h=90, night=False):
    pane = "#2b2d6e" if night else P["window"]
    out = [rect(-w / 2, -h, w, h, pane, rx=6),
           line(0, -h, 0, 0), line(-w / 2, -h / 2, w / 2, -h / 2)]
    if night:
        out.append(place(moon(14), w * 0.22, -h * 0.75))
        out.append(place(star(5), -w * 0.25, -h * 0.8))
    out.append(path(f"M{-w / 2 - 8:g},{-h - 6:g} h{w + 16:g}", "none", stroke="#f2a0b5", sw=8))
    return "".join(out)


def bed(w=220):
    return "".join([rect(-w / 2, -60, w, 40, "#8fb8ff", rx=10),
                    rect(-w / 2 - 6, -100, 16, 100, "#b5773f", rx=6),
                    rect(w / 2 - 10, -74, 16, 74, "#b5773f", rx=6),
                    rect(-w / 2 + 12, -78, 60, 22, "#ffffff", rx=10),
                    path(f"M{-w / 2 + 60:g},-62 h{w - 66:g} v34 h-{w - 66:g} z", "#ffcf5c")])


def lamp():
    return "".join([rect(-25, -40, 50, 40, "#b5773f", rx=4),
                    line(0, -40, 0, -85, sw=4),
                    path("M-22,-80 L22,-80 L14,-110 L-14,-110 Z", "#ffe680"),
                    ellipse(0, -70, 40, 20, "#fff7b0", stroke=None, opacity=0.35)])


def mat(w=160, color=P["red"]):
    out = [ellipse(0, 0, w / 2, w * 0.1, color, sw=3)]
    out.append(ellipse(0, 0, w * 0.36, w * 0.065, "none", stroke="#ffffff", sw=2.5, stroke_dasharray="6 6"))
    return "".join(out)


def bench(w=120):
    return "".join([rect(-w / 2, -36, w, 10, "#c98a4b", rx=3), rect(-w / 2, -60, w, 10, "#c98a4b", rx=3),
                    rect(-w / 2 + 10, -26, 8, 26, "#8a5a30"), rect(w / 2 - 18, -26, 8, 26, "#8a5a30")])


def path_strip(w, y, h=40):
    return path(f"M0,{y + h:g} Q{w * 0.3:g},{y - 4:g} {w * 0.6:g},{y + h * 0.4:g} T{w:g},{y:g} L{w:g},{y + h * 0.7:g} "
                f"Q{w * 0.7:g},{y + h * 1.4:g} {w * 0.4:g},{y + h * 1.3:g} T0,{y + h * 2:g} Z",
                "#f1d7a6", stroke=None)


# --- things --------------------------------------------------------------------

def ball(r=22, colors=(P["red"], "#ffffff", P["blue"])):
    """Origin at the bottom of the ball."""
    out = [circle(0, -r, r, colors[0])]
    out.append(path(f"M{-r:g},{-r:g} Q0,{-r * 1.6:g} {r:g},{-r:g} Q0,{-r * 0.4:g} {-r:g},{-r:g}",
                    colors[1], sw=2))
    out.append(circle(0, -r, r, "none"))
    out.append(circle(-r * 0.4, -r * 1.45, r * 0.18, "#ffffff", stroke=None, opacity=0.7))
    return "".join(out)


def yarn(r=16, color=P["pink"]):
    return circle(0, -r, r, color) + "".join(
        path(f"M{-r * 0.8:g},{-r + d:g} Q0,{-r - 6 + d:g} {r * 0.8:g},{-r + d:g}", "none", stroke="#ffffff", sw=2, opacity=0.8)
        for d in (-8, 0, 8)) + path(f"M{r:g},{-r * 0.6:g} q20,10 40,0", "none", stroke=color, sw=3)


def kite(color=P["red"], tail=True):
    """Origin at the kite's bottom tip, where the string is tied."""
    out = [polygon([(0, 0), (-30, -50), (0, -110), (30, -50)], color),
           line(0, 0, 0, -110, stroke="#ffffff", sw=2.5), line(-30, -50, 30, -50, stroke="#ffffff", sw=2.5)]
    if tail:
        out.insert(0, path("M0,0 q-15,25 0,45 q15,20 -5,45", "none", stroke=INK, sw=2))
        for x, y, c in ((-6, 22, P["yellow"]), (4, 46, P["blue"]), (-4, 70, P["green"])):
            out.append(polygon([(x - 8, y - 6), (x + 8, y + 6), (x + 8, y - 6), (x - 8, y + 6)], c, sw=2))
    return "".join(out)


def balloon(color=P["red"], string=70):
    """Origin at the end of the string."""
    out = [path(f"M0,0 q-8,{-string * 0.3:g} 0,{-string * 0.6:g} q8,{-string * 0.25:g} 0,{-string:g}", "none", sw=2),
           path(f"M-5,{-string + 2:g} l5,-8 l5,8 z", color, sw=2),
           ellipse(0, -string - 38, 30, 36, color),
           ellipse(-10, -string - 52, 7, 11, "#ffffff", stroke=None, opacity=0.55)]
    return "".join(out)


def apple(r=12, color=P["red"]):
    """Origin at the apple's centre."""
    return "".join([circle(-r * 0.35, 0, r * 0.8, color, sw=2.5), circle(r * 0.35, 0, r * 0.8, color, sw=2.5),
                    ellipse(0, 0, r * 0.9, r * 0.72, color, stroke=None),
                    line(0, -r * 0.6, r * 0.15, -r * 1.15, sw=2.5),
                    path(f"M{r * 0.15:g},{-r:g} q{r * 0.5:g},{-r * 0.4:g} {r * 0.8:g},{-r * 0.05:g} "
                         f"q{-r * 0.4:g},{r * 0.35:g} {-r * 0.8:g},{r * 0.05:g}", P["green"], sw=1.5),
                    circle(-r * 0.45, -r * 0.25, r * 0.16, "#ffffff", stroke=None, opacity=0.7)])


def basket(w=90):
    out = [path(f"M{-w / 2:g},{-w * 0.45:g} L{w / 2:g},{-w * 0.45:g} L{w * 0.38:g},0 L{-w * 0.38:g},0 Z", "#d19a5b"),
           path(f"M{-w * 0.42:g},{-w * 0.45:g} Q0,{-w * 1.05:g} {w * 0.42:g},{-w * 0.45:g}", "none", stroke="#a8723e", sw=6)]
    for i, x in enumerate((-w * 0.25, 0, w * 0.25)):
        out.insert(1, place(apple(11), x, -w * 0.5 - (6 if i == 1 else 0)))
    out.append(line(-w * 0.44, -w * 0.25, w * 0.44, -w * 0.25, stroke="#a8723e", sw=3))
    return "".join(out)


def cake(w=120, candles=5, color="#ffb3c6"):
    out = [rect(-w / 2 - 10, -8, w + 20, 8, "#ffffff", rx=4),
           rect(-w / 2, -58, w, 50, color, rx=8),
           path(f"M{-w / 2:g},-50 q{w / 8:g},18 {w / 4:g},0 q{w / 8:g},18 {w / 4:g},0 q{w / 8:g},18 {w / 4:g},0 "
                f"q{w / 8:g},18 {w / 4:g},0 v-8 h-{w:g} z", "#ffffff", sw=2.5)]
    for i in range(candles):
        x = -w / 2 + w * (i + 0.5) / candles
        out.append(rect(x - 4, -82, 8, 24, [P["blue"], P["yellow"], P["green"], P["purple"], P["orange"]][i % 5], sw=2))
        out.append(path(f"M{x:g},-84 q-6,-8 0,-16 q6,8 0,16 z", "#ffb627", stroke="#ff8c1a", sw=1.5))
    out += [circle(-w / 4 + i * w / 4, -30, 4, P["red"], stroke=None) for i in range(3)]
    return "".join(out)


def book(open_=True, color=P["blue"]):
    if open_:
        return "".join([path("M0,0 Q-25,-8 -50,-2 L-50,-40 Q-25,-46 0,-38 Z", "#ffffff", sw=2.5),
                        path("M0,0 Q25,-8 50,-2 L50,-40 Q25,-46 0,-38 Z", "#ffffff", sw=2.5),
                        path("M-54,2 Q-25,-5 0,4 Q25,-5 54,2 L54,-2 Q25,-9 0,0 Q-25,-9 -54,-2 Z", color, sw=2.5)] +
                       [line(s * 10, -30 + i * 8, s * 40, -33 + i * 8, stroke="#b9c3d6", sw=2)
                        for i in range(4) for s in (-1, 1)])
    return rect(-30, -44, 60, 44, color, rx=4) + rect(-22, -40, 44, 8, "#ffffff", rx=3, stroke=None)


def bowl(w=60, milk=True):
    out = [path(f"M{-w / 2:g},-22 Q{-w / 2:g},0 0,0 Q{w / 2:g},0 {w / 2:g},-22 Z", P["blue"])]
    if milk:
        out.append(ellipse(0, -22, w / 2, 6, "#ffffff"))
    out.append(path(f"M{-w * 0.25:g},-10 h{w * 0.5:g}", "none", stroke="#ffffff", sw=3, opacity=0.7))
    return "".join(out)


def carrot(length=70, angle=0):
    """Origin at the carrot's leafy top."""
    body = path(f"M-10,0 Q-6,{length * 0.6:g} 0,{length:g} Q6,{length * 0.6:g} 10,0 Z", P["orange"])
    marks = "".join(line(-5, length * t, 2, length * t + 2, stroke="#d9731f", sw=2) for t in (0.25, 0.45, 0.65))
    leaves = "".join(path(f"M0,0 q{dx},-14 {dx * 1.4:g},-26", "none", stroke=P["leaf_dark"], sw=5) for dx in (-8, 0, 8))
    return g(leaves, body, marks, transform=f"rotate({angle})" if angle else None)


def honey_jar(w=54):
    return "".join([rect(-w / 2, -w * 0.95, w, w * 0.95, "#ffb020", rx=w * 0.25),
                    rect(-w * 0.42, -w * 1.12, w * 0.84, w * 0.2, "#c67b2b", rx=5),
                    rect(-w * 0.32, -w * 0.62, w * 0.64, w * 0.3, P["cream"], rx=6, sw=2),
                    path(f"M{-w * 0.5:g},{-w * 0.85:g} q6,12 0,22", "#ffb020", sw=2.5),
                    ellipse(-w * 0.22, -w * 0.78, 4, 8, "#ffffff", stroke=None, opacity=0.6)])


def bee():
    """Origin at the bee's centre."""
    return "".join([ellipse(-4, -12, 8, 10, "#ffffff", sw=2, fill_opacity=0.8),
                    ellipse(6, -12, 8, 10, "#ffffff", sw=2, fill_opacity=0.8),
                    ellipse(0, 0, 14, 10, P["yellow"], sw=2.5),
                    path("M-4,-9 v18 M4,-9 v18", "none", sw=3.5),
                    circle(10, -2, 2, INK, stroke=None)])


def sandcastle(w=120):
    s = P["sand_dark"]
    out = [rect(-w / 2, -w * 0.45, w, w * 0.45, s),
           rect(-w * 0.2, -w * 0.8, w * 0.4, w * 0.4, s)]
    for x in (-w / 2, -w / 2 + w * 0.17, w / 2 - w * 0.34, w / 2 - w * 0.17):
        out.append(rect(x, -w * 0.52, w * 0.17, w * 0.08, s, sw=2.5))
    for x in (-w * 0.2, -w * 0.07, w * 0.06):
        out.append(rect(x, -w * 0.88, w * 0.133, w * 0.08, s, sw=2.5))
    out.append(path(f"M{-w * 0.08:g},0 v{-w * 0.16:g} a{w * 0.08:g},{w * 0.08:g} 0 0 1 {w * 0.16:g},0 v{w * 0.16:g} z", "#c99a55"))
    out.append(line(0, -w * 0.88, 0, -w * 1.15, sw=2.5))
    out.append(path(f"M0,{-w * 1.15:g} l24,6 l-24,8 z", P["red"], sw=2))
    return "".join(out)


def bucket(color=P["blue"]):
    return path("M-20,-40 L20,-40 L15,0 L-15,0 Z", color) + \
        path("M-18,-38 Q0,-70 18,-38", "none", sw=3)


def spade():
    return line(0, 0, 22, -40, stroke="#c98a4b", sw=5) + path("M-10,-2 L8,-6 L6,12 Q-6,16 -10,-2 Z", P["red"], sw=2.5)


def parasol(h=150, colors=(P["red"], "#ffffff")):
    out = [line(0, 0, 0, -h, stroke="#8a5a30", sw=5)]
    w = h * 0.6
    segs = 6
    for i in range(segs):
        x0 = -w + i * 2 * w / segs
        x1 = x0 + 2 * w / segs
        out.append(path(f"M0,{-h - 10:g} L{x0:g},{-h + 30:g} Q{(x0 + x1) / 2:g},{-h + 18:g} {x1:g},{-h + 30:g} Z",
                        colors[i % 2], sw=2.5))
    return "".join(out)


def umbrella(color=P["purple"], h=100):
    w = h * 0.55
    return "".join([line(0, 0, 0, -h, sw=4), path("M0,0 q0,8 -8,8 q-8,0 -8,-8", "none", sw=4),
                    path(f"M{-w:g},{-h + 20:g} Q0,{-h - 45:g} {w:g},{-h + 20:g} q{-w / 3:g},-12 {-w * 2 / 3:g},0 "
                         f"q{-w / 3:g},-12 {-w * 2 / 3:g},0 q{-w / 3:g},-12 {-w * 2 / 3:g},0 Z", color)])


def watering_can(color=P["green"]):
    return "".join([path("M22,-30 L58,-52 L62,-46 L30,-18 Z", color, sw=2.5),
                    rect(-26, -46, 52, 46, color, rx=8),
                    path("M-26,-36 q-22,0 -22,18 q0,14 22,12", "none", sw=5),
                    ellipse(60, -50, 4, 8, color, sw=2)])


def finish_line(h=120):
    out = [line(-70, 0, -70, -h, stroke="#8a5a30", sw=6), line(70, 0, 70, -h, stroke="#8a5a30", sw=6)]
    out.append(path(f"M-70,{-h * 0.55:g} Q0,{-h * 0.45:g} 70,{-h * 0.55:g}", "none", stroke=P["red"], sw=6))
    out.append(rect(-72, -h - 28, 144, 28, "#ffffff", sw=3))
    for i in range(8):
        out.append(rect(-72 + i * 18, -h - 28 + (i % 2) * 14, 18, 14, INK, stroke=None))
    return "".join(out)


def trophy(s=1.0):
    """Origin at the base's bottom centre."""
    return g("".join([rect(-30, -16, 60, 16, "#a0673a", rx=4),
                      rect(-8, -40, 16, 26, "#f2b632"),
                      path("M-34,-100 h68 q0,56 -34,60 q-34,-4 -34,-60 z", "#ffd23f"),
                      path("M-34,-92 q-24,0 -20,18 q4,14 22,12", "none", stroke="#f2b632", sw=6),
                      path("M34,-92 q24,0 20,18 q-4,14 -22,12", "none", stroke="#f2b632", sw=6),
                      place(star(12, "#ffffff", "#f2b632"), 0, -76),
                      ellipse(-18, -84, 4, 10, "#ffffff", stroke=None, opacity=0.6)]),
             transform=f"scale({s})" if s != 1 else None)


def music_note(color=P["purple"]):
    return ellipse(0, 0, 8, 6, color) + line(7, -1, 7, -30, sw=3) + \
        path("M7,-30 q10,4 12,14", "none", sw=3)


def heart(s=20, color=P["red"]):
    return path(f"M0,{s * 0.9:g} C{-s * 1.4:g},{-s * 0.1:g} {-s * 0.6:g},{-s * 1.1:g} 0,{-s * 0.35:g} "
                f"C{s * 0.6:g},{-s * 1.1:g} {s * 1.4:g},{-s * 0.1:g} 0,{s * 0.9:g} Z", color)


def speed_lines(x, y, count=3, length=60):
    return "".join(line(x - length - i * 12, y + i * 16, x - i * 12, y + i * 16, stroke="#ffffff", sw=5, opacity=0.9)
                   for i in range(count))


# --- vehicles -------------------------------------------------------------------

def wheel(r=16):
    return circle(0, 0, r, "#4a4a5a") + circle(0, 0, r * 0.45, "#d6d6e0", sw=2)


def car(color=P["red"], w=170):
    out = [path(f"M{-w / 2:g},-22 Q{-w / 2:g},-52 {-w * 0.3:g},-54 L{-w * 0.18:g},-88 Q{-w * 0.12:g},-96 0,-96 "
                f"L{w * 0.16:g},-96 Q{w * 0.24:g},-96 {w * 0.3:g},-60 L{w * 0.44:g},-56 Q{w / 2:g},-52 {w / 2:g},-22 Z", color),
           path(f"M{-w * 0.14:g},-60 L{-w * 0.1:g},-86 L{-w * 0.01:g},-86 L{-w * 0.01:g},-60 Z", P["window"], sw=2.5),
           path(f"M{w * 0.04:g},-60 L{w * 0.04:g},-86 L{w * 0.15:g},-86 L{w * 0.23:g},-60 Z", P["window"], sw=2.5),
           ellipse(w * 0.47, -40, 6, 8, "#fff3a6", sw=2),
           place(wheel(18), -w * 0.28, -18), place(wheel(18), w * 0.28, -18)]
    return "".join(out)


def bus(w=260, color="#ffcb3d", faces=True):
    h = 110
    out = [rect(-w / 2, -h - 10, w, h, color, rx=16),
           rect(-w / 2, -42, w, 10, "#f2a93b", stroke=None),
           rect(w / 2 - 40, -h + 4, 30, 44, P["window"], rx=5, sw=2.5)]
    for i in range(4):
        x = -w / 2 + 16 + i * 50
        out.append(rect(x, -h + 4, 40, 40, P["window"], rx=5, sw=2.5))
        if faces and i in (0, 1, 3):
            skin = [P["skin1"], P["skin2"], P["skin3"]][i % 3]
            out.append(circle(x + 20, -h + 34, 13, skin, sw=2))
            out.append(face(x + 20, -h + 33, 0.5))
            out.append(path(f"M{x + 8:g},{-h + 30:g} q12,-18 24,0", ["#5b3a29", "#f2c14e", "#2d2d2d"][i % 3], sw=2))
    out.append(ellipse(w / 2 - 4, -30, 5, 8, "#fff3a6", sw=2))
    out += [place(wheel(20), -w * 0.3, -12), place(wheel(20), w * 0.3, -12)]
    return "".join(out)


def sailboat(w=160, hull=P["red"], sail="#ffffff"):
    return "".join([line(0, -20, 0, -150, sw=4),
                    path("M4,-148 L4,-28 L70,-28 Z", sail),
                    path("M-4,-130 L-4,-30 L-50,-30 Z", P["yellow"]),
                    path(f"M{-w / 2:g},-22 L{w / 2:g},-22 L{w * 0.35:g},8 L{-w * 0.35:g},8 Z", hull),
                    path("M0,-150 l22,6 l-22,6 z", P["blue"], sw=2)])


def _rng(seed):
    state = [seed * 2654435761 % 4294967296 or 1]

    def next_value():
        state[0] = (state[0] * 1103515245 + 12345) % 2147483648
        return state[0] / 2147483648
    return next_value
