"""Sprites of the 15 answer animations, the result screen's win and lose scenes and the intro.

Each sprite is its own image; the clip classes move, turn and scale them. The
motion each kind is drawn for is described in docs/assets.md.
"""
import math

from svg import INK, P, circle, document, ellipse, g, line, path, place, polygon, rect, star_points
import parts as pt
import characters as ch
import ui


def sprite(w, h, body, defs=""):
    return document(w, h, body, defs)


def confetti_field(w, h, count, seed, size=1.0):
    rng = pt._rng(seed)
    colors = [P["red"], P["yellow"], P["blue"], P["green"], P["purple"], P["pink"], P["orange"]]
    out = []
    for i in range(count):
        x, y = rng() * w, rng() * h
        c = colors[i % len(colors)]
        kind = i % 3
        rot = rng() * 180
        if kind == 0:
            out.append(rect(-6 * size, -3 * size, 12 * size, 6 * size, c, rx=1.5, stroke=None,
                            transform=f"translate({x:.0f},{y:.0f}) rotate({rot:.0f})"))
        elif kind == 1:
            out.append(circle(x, y, 4.5 * size, c, stroke=None))
        else:
            out.append(path(f"M{x:.0f},{y:.0f} q6,-8 12,0 t12,0", "none", stroke=c, sw=4 * size,
                            transform=f"rotate({rot:.0f} {x:.0f} {y:.0f})"))
    return "".join(out)


def burst(r, color, rays=12, dots=True):
    out = []
    for i in range(rays):
        a = math.radians(i * 360 / rays)
        out.append(line(r * 0.25 * math.cos(a), r * 0.25 * math.sin(a), r * 0.85 * math.cos(a), r * 0.85 * math.sin(a),
                        stroke=color, sw=7))
        if dots:
            out.append(circle(r * 0.97 * math.cos(a), r * 0.97 * math.sin(a), 6, "#ffffff", stroke=color, sw=3))
    for i in range(rays):
        a = math.radians(i * 360 / rays + 180 / rays)
        out.append(circle(r * 0.55 * math.cos(a), r * 0.55 * math.sin(a), 4, P["yellow"], stroke=None))
    return "".join(out)


def owl(mood="happy", wings="up", s=1.0):
    """The game's mascot, a round owl; origin at its feet. About 200 high."""
    body = "#9b72cf"
    belly = "#e3d5f7"
    out = [ellipse(-18, -4, 14, 7, P["orange"]), ellipse(18, -4, 14, 7, P["orange"])]
    if wings == "up":
        out += [path("M-52,-100 Q-100,-150 -84,-190 Q-60,-150 -44,-120 Z", "#7f57b8"),
                path("M52,-100 Q100,-150 84,-190 Q60,-150 44,-120 Z", "#7f57b8")]
    elif wings == "open":
        out += [path("M-56,-80 Q-104,-70 -110,-30 Q-74,-46 -52,-50 Z", "#7f57b8"),
                path("M56,-80 Q104,-70 110,-30 Q74,-46 52,-50 Z", "#7f57b8")]
    else:
        out += [ellipse(-54, -70, 16, 34, "#7f57b8"), ellipse(54, -70, 16, 34, "#7f57b8")]
    out += [ellipse(0, -80, 62, 78, body),
            ellipse(0, -60, 40, 48, belly, stroke=None),
            path("M-16,-52 q8,6 16,0 q8,6 16,0 M-20,-36 q10,6 20,0 q10,6 20,0", "none", stroke="#c7b3ea", sw=3),
            polygon([(-50, -140), (-40, -176), (-18, -150)], body), polygon([(50, -140), (40, -176), (18, -150)], body)]
    for side in (-1, 1):
        out.append(circle(side * 24, -118, 22, "#ffffff"))
        if mood == "wink" and side == 1:
            out.append(path(f"M{side * 24 - 10},-118 q10,-8 20,0", "none", sw=4))
        else:
            out.append(circle(side * 22, -116, 10, INK, stroke=None))
            out.append(circle(side * 22 + 3, -120, 3.5, "#ffffff", stroke=None))
        out.append(ellipse(side * 44, -96, 8, 5, P["cheek"], stroke=None, opacity=0.8))
    out.append(polygon([(-9, -102), (9, -102), (0, -88)], P["orange"], sw=2.5))
    if mood in ("happy", "wink"):
        out.append(path("M-14,-82 q14,12 28,0", "none", sw=3))
    return g("".join(out), transform=f"scale({s})" if s != 1 else None)


def sunglasses_sun(r=80, wink=False):
    out = [pt.sun(r, smile=False, rays=14)]
    s = r / 30
    if wink:
        out.append(circle(-10 * s, -4 * s, 4 * s, INK, stroke=None))
        out.append(path(f"M{6 * s:g},{-4 * s:g} q{5 * s:g},{-5 * s:g} {10 * s:g},0", "none", sw=3 * s))
    else:
        out.append(rect(-17 * s, -9 * s, 14 * s, 10 * s, INK, rx=4 * s, stroke=None))
        out.append(rect(3 * s, -9 * s, 14 * s, 10 * s, INK, rx=4 * s, stroke=None))
        out.append(line(-3 * s, -6 * s, 3 * s, -6 * s, sw=2 * s))
    out.append(path(f"M{-9 * s:g},{8 * s:g} Q0,{18 * s:g} {9 * s:g},{8 * s:g} Z", "#d9485f", sw=2 * s))
    out += [ellipse(side * 15 * s, 7 * s, 5 * s, 3 * s, P["cheek"], stroke=None, opacity=0.8) for side in (-1, 1)]
    return "".join(out)


def rocket():
    return "".join([path("M-30,40 L-56,80 L-24,70 Z", P["red"]), path("M30,40 L56,80 L24,70 Z", P["red"]),
                    path("M0,-110 Q44,-60 34,60 L-34,60 Q-44,-60 0,-110 Z", "#f4f1f8"),
                    path("M0,-110 Q24,-84 30,-60 L-30,-60 Q-24,-84 0,-110 Z", P["red"]),
                    circle(0, -10, 18, P["window"], sw=4), circle(-5, -15, 5, "#ffffff", stroke=None),
                    rect(-16, 60, 32, 14, "#9aa5c4", rx=4)])


def flame():
    return path("M0,0 Q-26,30 -12,64 Q-6,46 0,80 Q6,46 12,64 Q26,30 0,0 Z", "#ffb627", stroke="#ff7b1a") + \
        path("M0,6 Q-12,30 -4,48 Q0,40 4,48 Q12,30 0,6 Z", "#fff3a6", stroke=None)


def puff(r=30, color="#ffffff"):
    return circle(-r * 0.5, 0, r * 0.6, color, stroke="#d6dbe6") + circle(r * 0.4, -r * 0.2, r * 0.7, color, stroke="#d6dbe6") + \
        circle(0, r * 0.25, r * 0.55, color, stroke="#d6dbe6") + circle(0, 0, r * 0.5, color, stroke=None)


def shine(r):
    return "".join(path(f"M0,0 L{r * math.cos(math.radians(a)):.1f},{r * math.sin(math.radians(a)):.1f} "
                        f"L{r * math.cos(math.radians(a + 12)):.1f},{r * math.sin(math.radians(a + 12)):.1f} Z",
                        "#fff3a6", stroke=None, opacity=0.8) for a in range(0, 360, 30))


def bear_without_arm():
    """The bear of kind 12 with its right arm left off (it is a sprite of its own)."""
    color, belly = "#a8683d", "#e8c39a"
    out = [ellipse(-26, -8, 20, 12, color), ellipse(26, -8, 20, 12, color),
           ellipse(0, -52, 46, 50, color), ellipse(0, -46, 30, 34, belly, stroke=None),
           ch.limb(-38, -78, -56, -48, color, 18)]
    out += [circle(-28, -136, 14, color), circle(28, -136, 14, color),
            circle(-28, -136, 7, belly, stroke=None), circle(28, -136, 7, belly, stroke=None),
            circle(0, -114, 34, color), ellipse(0, -102, 16, 12, belly), ellipse(0, -106, 7, 5, INK, stroke=None)]
    for side in (-1, 1):
        out.append(circle(side * 13, -124, 4.5, INK, stroke=None))
        out.append(circle(side * 13 + 1.5, -125.5, 1.5, "#ffffff", stroke=None))
        out.append(ellipse(side * 24, -106, 6, 4, P["cheek"], stroke=None, opacity=0.7))
    out.append(path("M-9,-98 q9,9 18,0 z", "#d9485f", sw=2.5))
    return "".join(out)


def bear_arm():
    """Drawn hanging down from its shoulder at (12, 12)."""
    return ch.limb(12, 12, 12, 80, "#a8683d", 18) + circle(12, 86, 12, "#a8683d") + circle(12, 88, 6, "#e8c39a", stroke=None)


def splash(w=200):
    out = []
    for i, a in enumerate(range(200, 341, 20)):
        rad = math.radians(a)
        out.append(path(f"M0,0 Q{40 * math.cos(rad):.0f},{60 * math.sin(rad):.0f} {70 * math.cos(rad):.0f},{40 * math.sin(rad) - 10:.0f}",
                        "none", stroke="#7fd3f7", sw=8))
        out.append(circle(75 * math.cos(rad), 45 * math.sin(rad) - 14, 6, "#bfe9fb", stroke="#4fb3e8", sw=2))
    return "".join(out)


def render_all():
    out = {}

    def add(name, w, h, body, defs=""):
        out[name] = sprite(w, h, body, defs)

    # 1 balloons rising
    for color in ("red", "blue", "yellow"):
        add(f"ani1_balloon_{color}", 100, 200, place(pt.balloon(P[color], 90), 50, 198))
    # 2 confetti burst
    add("ani2_popper", 130, 130, place(polygon([(-24, 0), (24, 0), (0, -90)], P["purple"], sw=3) +
                                        path("M-18,-22 L18,-22 M-12,-44 L12,-44 M-6,-66 L6,-66", "none", stroke=P["yellow"], sw=5),
                                        40, 100, rot=45) + place(pt.star(10), 100, 30))
    add("ani2_confetti", 420, 320, confetti_field(420, 320, 90, 11, 1.2))
    # 3 rocket
    add("ani3_rocket", 120, 200, place(rocket(), 60, 115))
    add("ani3_flame", 60, 90, place(flame(), 30, 4))
    add("ani3_smoke", 90, 80, place(puff(34), 45, 42))
    # 4 rainbow
    add("ani4_rainbow", 500, 260, place(pt.rainbow(240, 18), 250, 256))
    add("ani4_cloud", 170, 100, place(pt.cloud(160), 85, 97))
    # 5 jumping frog
    add("ani5_frog", 140, 120, place(ch.frog(), 70, 116, 1.4))
    add("ani5_frog_jump", 170, 180, place(g(ch.frog(), transform="scale(1.2,1.5)"), 90, 166, rot=-12))
    # 6 spinning star
    add("ani6_star", 200, 200, polygon(star_points(100, 104, 92, 42), "#ffd23f", stroke="#c98a00", sw=5) +
        polygon(star_points(88, 86, 28, 12), "#ffffff", stroke=None, opacity=0.5) + pt.face(100, 110, 1.3))
    add("ani6_sparkle", 40, 40, polygon(star_points(20, 20, 18, 5, 4), "#ffffff", stroke="#ffd23f", sw=2))
    # 7 fireworks
    for name, color in (("red", P["red"]), ("blue", P["blue"]), ("gold", "#f2b632")):
        add(f"ani7_burst_{name}", 220, 220, place(burst(105, color), 110, 110))
    add("ani7_trail", 24, 120, line(12, 10, 12, 110, stroke="#ffd93d", sw=6, stroke_dasharray="2 12") +
        circle(12, 8, 7, "#ffffff", stroke="#ffd93d", sw=3))
    # 8 bubbles
    add("ani8_bubble", 80, 80, circle(40, 40, 36, "#bfe9fb", stroke="#4fb3e8", sw=3, fill_opacity=0.5) +
        ellipse(28, 26, 10, 6, "#ffffff", stroke=None, opacity=0.9, transform="rotate(-30 28 26)") +
        path("M56,52 a20,20 0 0 1 -10,10", "none", stroke="#ffffff", sw=3))
    add("ani8_bubble_small", 40, 40, circle(20, 20, 17, "#d6f2fd", stroke="#4fb3e8", sw=2.5, fill_opacity=0.5) +
        circle(14, 14, 4, "#ffffff", stroke=None, opacity=0.9))
    add("ani8_pop", 80, 80, "".join(line(40 + 18 * math.cos(math.radians(a)), 40 + 18 * math.sin(math.radians(a)),
                                         40 + 34 * math.cos(math.radians(a)), 40 + 34 * math.sin(math.radians(a)),
                                         stroke="#4fb3e8", sw=4) for a in range(0, 360, 45)))
    # 9 dancing sun
    add("ani9_sun", 240, 240, place(sunglasses_sun(80), 120, 120))
    add("ani9_sun_wink", 240, 240, place(sunglasses_sun(80, wink=True), 120, 120))
    # 10 hearts
    add("ani10_heart_red", 100, 90, place(pt.heart(34, P["red"]), 50, 48) + ellipse(32, 28, 8, 5, "#ffffff", stroke=None, opacity=0.6))
    add("ani10_heart_pink", 100, 90, place(pt.heart(34, P["pink"]), 50, 48) + ellipse(32, 28, 8, 5, "#ffffff", stroke=None, opacity=0.6))
    # 11 trophy
    add("ani11_trophy", 200, 240, place(pt.trophy(1.8), 100, 232))
    add("ani11_shine", 320, 320, place(shine(158), 160, 160))
    # 12 waving bear
    add("ani12_bear", 200, 220, place(bear_without_arm(), 100, 212, 1.3))
    add("ani12_arm", 40, 140, place(bear_arm(), 0, 0, 1.3))
    # 13 car zooming
    add("ani13_car", 260, 130, place(pt.car(P["blue"], 240), 130, 126))
    add("ani13_dust", 90, 70, place(puff(28, "#f1e6d2"), 45, 38))
    add("ani13_lines", 140, 70, pt.speed_lines(135, 14, 3, 110).replace("#ffffff", "#9aa5c4"))
    # 14 fish jumping
    add("ani14_fish", 170, 110, place(ch.fish(P["orange"], "#ff7b54"), 85, 55, 1.5))
    add("ani14_splash", 200, 110, place(splash(), 100, 100))
    # 15 butterfly
    add("ani15_butterfly_open", 140, 120, place(ch.butterfly(), 70, 62, 1.3))
    add("ani15_butterfly_closed", 140, 120, place(g(ch.butterfly(), transform="scale(0.35,1)"), 70, 62, 1.3))
    add("ani15_flower", 100, 140, place(pt.flower(P["yellow"], 110, P["orange"]), 50, 138, 1.0))

    # result screen
    add("win_character", 300, 400, place(pt.star(20), 40, 60) + place(pt.star(14), 262, 40) +
        place(ch.kid(P["skin1"], "brown", "short", P["orange"], arms="up", mood="laugh"), 150, 396, 2.2))
    add("win_confetti", 1024, 400, confetti_field(1024, 400, 160, 23, 1.4))
    add("lose_character", 300, 320, place(owl("happy", "open"), 150, 300, 1.1) +
        place(pt.heart(12, P["pink"]), 262, 70) + place(pt.star(10), 40, 60))
    # intro
    add("intro_mascot", 260, 260, place(owl("wink", "up"), 130, 250, 1.15))
    add("intro_sun", 240, 240, place(pt.sun(78), 120, 120))
    out["intro_title"] = ui.logo()
    return out
