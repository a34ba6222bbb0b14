"""People and animals. Origins at the feet (bottom centre), facing the viewer or right."""
from svg import INK, P, circle, ellipse, g, line, path, polygon, rect
from parts import face

HAIR = {"brown": "#6b4226", "dark": "#2e2530", "blond": "#f2c14e", "red": "#d9622b", "black": "#1f1b24",
        "grey": "#c9c6d1"}

# Hand positions of a child (tall = 1) for each arm pose: (left, right).
ARM_POSES = {
    "down": ((-31, -52), (31, -52)),
    "up": ((-40, -142), (40, -142)),
    "wave": ((-31, -52), (42, -138)),
    "hold": ((-31, -52), (44, -84)),
    "hold_up": ((-31, -52), (36, -124)),
    "both_out": ((-46, -88), (46, -88)),
    "hug": ((-14, -74), (14, -74)),
}


def limb(x1, y1, x2, y2, color, width=11):
    return line(x1, y1, x2, y2, stroke=INK, sw=width + 5) + line(x1, y1, x2, y2, stroke=color, sw=width)


def kid(skin=P["skin1"], hair="brown", style="short", shirt=P["blue"], legs="#4a5a8c",
        arms="down", skirt=None, mood="happy", tall=1.0, run=False, shoes="#e8574a"):
    """A child (tall 1.0, about 150 high) or, with tall about 1.3, a grown-up."""
    leg_len = 44 * tall
    body_top = -leg_len - 56 * (0.9 + 0.1 * tall)
    hip = -leg_len
    head_y = body_top - 26
    out = []
    # legs
    if run:
        out.append(limb(-6, hip, -24, -6, legs, 11))
        out.append(limb(6, hip, 22, hip + 20, legs, 11))
        out.append(limb(22, hip + 20, 30, -8, legs, 11))
        out.append(ellipse(-28, -4, 11, 6, shoes, sw=2.5))
        out.append(ellipse(34, -8, 11, 6, shoes, sw=2.5))
    else:
        for x in (-9, 9):
            out.append(limb(x, hip, x, -6, legs if not skirt else skin, 11))
            out.append(ellipse(x + (4 if x > 0 else -4), -4, 11, 6, shoes, sw=2.5))
    # arms behind the body are drawn after it for simplicity: all in front, shoulders hidden
    (lx, ly), (rx, ry) = ARM_POSES[arms]
    sy = body_top + 12
    scale_arm = tall ** 0.5
    lx, ly, rx, ry = lx * scale_arm, sy + (ly + 90) * scale_arm, rx * scale_arm, sy + (ry + 90) * scale_arm
    body = [rect(-22, body_top, 44, -body_top + hip + 6, shirt, rx=15)]
    if skirt:
        body.append(path(f"M-22,{hip - 16:g} L22,{hip - 16:g} L32,{hip + 8:g} L-32,{hip + 8:g} Z", skirt))
    out += body
    for sx, hx, hy in ((-18, lx, ly), (18, rx, ry)):
        out.append(limb(sx, sy, hx, hy, shirt, 10))
        out.append(circle(hx, hy, 6.5, skin, sw=2.5))
    # head
    hc = HAIR.get(hair, hair)
    if style == "long":
        out.append(path(f"M-30,{head_y:g} Q-34,{head_y + 44:g} -20,{head_y + 40:g} L20,{head_y + 40:g} "
                        f"Q34,{head_y + 44:g} 30,{head_y:g} Z", hc))
    if style == "pigtails":
        for side in (-1, 1):
            out.append(circle(side * 32, head_y + 4, 11, hc))
            out.append(circle(side * 27, head_y - 6, 4, P["pink"], sw=2))
    out.append(circle(0, head_y, 27, skin))
    cap = (f"M-27,{head_y - 2:g} Q-28,{head_y - 30:g} 0,{head_y - 29:g} Q28,{head_y - 30:g} 27,{head_y - 2:g} "
           f"Q18,{head_y - 16:g} 4,{head_y - 14:g} Q-2,{head_y - 20:g} -8,{head_y - 13:g} Q-20,{head_y - 12:g} -27,{head_y - 2:g} Z")
    if style == "bald":
        cap = f"M-27,{head_y - 4:g} Q-30,{head_y - 16:g} -22,{head_y - 14:g} Z M27,{head_y - 4:g} Q30,{head_y - 16:g} 22,{head_y - 14:g} Z"
    out.append(path(cap, hc))
    out.append(face(0, head_y + 4, 0.9, mood))
    return "".join(out)


def kid_hand(arms, side, tall=1.0):
    """Where a kid's hand is, for hanging things on it (side 0 left, 1 right)."""
    leg_len = 44 * tall
    body_top = -leg_len - 56 * (0.9 + 0.1 * tall)
    sy = body_top + 12
    x, y = ARM_POSES[arms][side]
    k = tall ** 0.5
    return x * k, sy + (y + 90) * k


def dog(color="#c98a4b", ear="#8a5a30", run=False, collar=P["red"]):
    """Facing right; about 110 long and 90 high."""
    out = [path("M-44,-52 q-22,-10 -18,-34", "none", stroke=INK, sw=11),
           path("M-44,-52 q-22,-10 -18,-34", "none", stroke=color, sw=7)]
    legs = [(-30, -26, -44, -4), (-16, -26, -20, -2), (18, -26, 28, -4), (30, -26, 44, -6)] if run else \
        [(-30, -30, -30, -2), (-16, -30, -16, -2), (18, -30, 18, -2), (30, -30, 30, -2)]
    for x1, y1, x2, y2 in legs:
        out.append(limb(x1, y1, x2, y2, color, 11))
    out.append(ellipse(0, -44, 46, 24, color))
    out.append(ellipse(-4, -34, 26, 10, "#f2d2a9", stroke=None))
    out.append(circle(44, -74, 24, color))
    out.append(ellipse(64, -66, 15, 11, "#f2d2a9"))
    out.append(ellipse(76, -70, 6, 5, INK, stroke=None))
    out.append(path("M66,-58 q6,6 12,0", "none", sw=2.5))
    out.append(circle(48, -80, 4, INK, stroke=None))
    out.append(circle(49.5, -81.5, 1.4, "#ffffff", stroke=None))
    out.append(path("M30,-92 q-18,6 -14,34 q10,2 16,-16 z", ear))
    out.append(path("M28,-56 q16,8 30,-2", "none", stroke=collar, sw=6))
    out.append(circle(44, -52, 4, P["yellow"], sw=2))
    return "".join(out)


def cat(color="#ff9f43", stripe="#e07b1f", pose="sit"):
    """Facing right. pose: sit (about 100 high), walk, jump."""
    out = []
    if pose == "sit":
        out.append(path("M-26,-8 q-34,4 -30,-40", "none", stroke=INK, sw=11))
        out.append(path("M-26,-8 q-34,4 -30,-40", "none", stroke=color, sw=7))
        out.append(path("M-30,0 Q-34,-56 0,-62 Q30,-56 26,0 Z", color))
        out.append(ellipse(4, -24, 12, 20, "#ffe3c4", stroke=None))
        out += [ellipse(x, -3, 9, 6, color, sw=2.5) for x in (-10, 12)]
        head = (4, -78)
    else:
        lift = -40 if pose == "jump" else 0
        drink = pose == "drink"
        rot = -14 if pose == "jump" else 0
        body = [path("M-44,-44 q-26,-6 -26,-34", "none", stroke=INK, sw=11),
                path("M-44,-44 q-26,-6 -26,-34", "none", stroke=color, sw=7)]
        legs = [(-30, -34, -52, -20), (-18, -34, -34, -14), (22, -38, 46, -30), (32, -38, 58, -40)] if pose == "jump" else \
            [(-28, -34, -28, -2), (-16, -34, -16, -2), (18, -34, 18, -2), (30, -34, 30, -2)]
        body += [limb(*l, color, 10) for l in legs]
        body.append(ellipse(0, -46, 44, 20, color))
        for x in (-16, -2, 12):
            body.append(path(f"M{x},-64 q3,8 0,14", "none", stroke=stripe, sw=4))
        out.append(g("".join(body), transform=f"translate(0,{lift}) rotate({rot})"))
        head = (58, -30) if drink else (46, -70 + lift)
    hx, hy = head
    out.append(polygon([(hx - 22, hy - 8), (hx - 18, hy - 36), (hx - 4, hy - 20)], color))
    out.append(polygon([(hx + 22, hy - 8), (hx + 18, hy - 36), (hx + 4, hy - 20)], color))
    out.append(polygon([(hx - 17, hy - 14), (hx - 16, hy - 28), (hx - 9, hy - 20)], P["pink"], stroke=None))
    out.append(polygon([(hx + 17, hy - 14), (hx + 16, hy - 28), (hx + 9, hy - 20)], P["pink"], stroke=None))
    out.append(circle(hx, hy, 22, color))
    for side in (-1, 1):
        out.append(ellipse(hx + side * 8, hy - 2, 3.5, 5, INK, stroke=None))
        out.append(circle(hx + side * 8 + 1, hy - 4, 1.3, "#ffffff", stroke=None))
        for dy in (-2, 4):
            out.append(line(hx + side * 12, hy + 6, hx + side * 28, hy + 4 + dy, sw=1.5))
    out.append(polygon([(hx - 3, hy + 4), (hx + 3, hy + 4), (hx, hy + 8)], P["pink"], sw=1.5))
    out.append(path(f"M{hx - 6:g},{hy + 11:g} q3,3 6,0 q3,3 6,0", "none", sw=2))
    if pose == "drink":
        out.append(ellipse(hx + 2, hy + 17, 4, 6, P["pink"], sw=1.5))
    return "".join(out)


def rabbit(color="#f4f1f8", inner=P["pink"]):
    """Sitting, facing right, about 120 high."""
    return "".join([circle(-30, -24, 12, "#ffffff"),
                    ellipse(-4, -34, 32, 34, color),
                    ellipse(20, -6, 16, 7, color, sw=2.5),
                    ellipse(16, -92, 9, 30, color, transform="rotate(-12 16 -92)"),
                    ellipse(16, -92, 4, 20, inner, stroke=None, transform="rotate(-12 16 -92)"),
                    ellipse(34, -90, 9, 30, color, transform="rotate(14 34 -90)"),
                    ellipse(34, -90, 4, 20, inner, stroke=None, transform="rotate(14 34 -90)"),
                    circle(26, -62, 22, color),
                    circle(34, -66, 4, INK, stroke=None), circle(35, -67.5, 1.4, "#ffffff", stroke=None),
                    ellipse(46, -58, 4, 3, P["pink"], sw=1.5),
                    ellipse(30, -54, 5, 3, P["cheek"], stroke=None, opacity=0.7),
                    path("M40,-52 q3,3 6,0", "none", sw=2)])


def bear(color="#a8683d", belly="#e8c39a", arms="hold"):
    """Sitting bear, front view, about 150 high. arms: hold (paws together in front) or wave."""
    out = [ellipse(-26, -8, 20, 12, color), ellipse(26, -8, 20, 12, color),
           ellipse(0, -52, 46, 50, color), ellipse(0, -46, 30, 34, belly, stroke=None)]
    if arms == "wave":
        out.append(limb(-38, -78, -56, -48, color, 18))
        out.append(limb(38, -78, 64, -126, color, 18))
    else:
        out.append(limb(-38, -78, -18, -52, color, 18))
        out.append(limb(38, -78, 18, -52, color, 18))
    out += [circle(-28, -136, 14, color), circle(28, -136, 14, color),
            circle(-28, -136, 7, belly, stroke=None), circle(28, -136, 7, belly, stroke=None),
            circle(0, -114, 34, color), ellipse(0, -102, 16, 12, belly),
            ellipse(0, -106, 7, 5, INK, stroke=None)]
    for side in (-1, 1):
        out.append(circle(side * 13, -124, 4.5, INK, stroke=None))
        out.append(circle(side * 13 + 1.5, -125.5, 1.5, "#ffffff", stroke=None))
        out.append(ellipse(side * 24, -106, 6, 4, P["cheek"], stroke=None, opacity=0.7))
    out.append(path("M-7,-98 q7,6 14,0", "none", sw=2.5))
    return "".join(out)


def frog(color="#6bcb77", dark="#3f9b4f"):
    """Sitting frog, front view, about 80 high."""
    return "".join([ellipse(-30, -8, 20, 9, color), ellipse(30, -8, 20, 9, color),
                    ellipse(0, -34, 40, 32, color),
                    ellipse(0, -26, 24, 18, "#c9f0b0", stroke=None),
                    circle(-20, -66, 15, color), circle(20, -66, 15, color),
                    circle(-20, -67, 9, "#ffffff", sw=2), circle(20, -67, 9, "#ffffff", sw=2),
                    circle(-18, -67, 5, INK, stroke=None), circle(22, -67, 5, INK, stroke=None),
                    path("M-18,-44 Q0,-30 18,-44", "none", sw=3),
                    ellipse(-26, -44, 5, 3, P["cheek"], stroke=None, opacity=0.7),
                    ellipse(26, -44, 5, 3, P["cheek"], stroke=None, opacity=0.7),
                    circle(-16, -22, 3, dark, stroke=None), circle(12, -16, 4, dark, stroke=None)])


def duck(color=P["yellow"], beak=P["orange"]):
    """Swimming, facing right; the waterline is the origin. About 70 high."""
    return "".join([path("M-40,-18 Q-44,-44 -30,-34 Q-10,-40 20,-32 Q36,-26 30,-8 Q0,6 -34,-4 Z", color),
                    path("M-18,-26 q14,-4 22,8 q-14,4 -22,-8 z", "#ffc21a", sw=2.5),
                    circle(24, -50, 17, color),
                    path("M38,-52 q16,0 16,5 q0,5 -16,4 z", beak, sw=2.5),
                    circle(28, -54, 3.5, INK, stroke=None), circle(29, -55, 1.2, "#ffffff", stroke=None),
                    path("M-48,0 q12,-6 24,0 t24,0 t24,0 t24,0", "none", stroke="#ffffff", sw=3, opacity=0.8)])


def bird(color=P["blue"], belly="#bfe0ff", pose="perch"):
    """Facing right; origin at the feet (perch) or the body centre (fly). About 50 high."""
    base = -22 if pose == "perch" else 0
    out = []
    if pose == "perch":
        out += [line(-4, -6, -6, 0, sw=2.5), line(6, -6, 6, 0, sw=2.5)]
    out.append(path(f"M-24,{base - 4:g} l-16,-8 l4,14 z", color, sw=2.5))
    out.append(ellipse(0, base, 24, 19, color))
    out.append(ellipse(4, base + 6, 14, 10, belly, stroke=None))
    out.append(circle(18, base - 16, 13, color))
    out.append(polygon([(29, base - 19), (41, base - 14), (29, base - 11)], P["orange"], sw=2))
    out.append(circle(22, base - 19, 3, INK, stroke=None))
    out.append(circle(23, base - 20, 1, "#ffffff", stroke=None))
    if pose == "fly":
        out.append(path(f"M-8,{base - 8:g} Q-20,{base - 44:g} 10,{base - 48:g} Q4,{base - 24:g} 8,{base - 10:g} Z", color))
    else:
        out.append(path(f"M-14,{base - 6:g} Q2,{base - 4:g} 10,{base + 6:g} Q-8,{base + 10:g} -14,{base - 6:g} Z",
                        color, sw=2.5))
    return "".join(out)


def fish(color=P["orange"], fin="#ff7b54", stripes=True):
    """Facing right; origin at the body centre. About 90 long."""
    out = [polygon([(-36, 0), (-60, -22), (-56, 0), (-60, 22)], fin),
           path("M-10,-22 Q4,-40 20,-22 Z", fin, sw=2.5),
           ellipse(0, 0, 42, 26, color)]
    if stripes:
        out += [path(f"M{x},-24 q-6,24 0,48", "none", stroke="#ffffff", sw=5, opacity=0.75) for x in (-14, 2)]
    out += [circle(24, -6, 7, "#ffffff", sw=2), circle(26, -6, 3.5, INK, stroke=None),
            path("M30,10 q6,2 8,-4", "none", sw=2.5),
            path("M-4,8 q10,10 14,-2 z", fin, sw=2)]
    return "".join(out)


def snowman(hat=P["red"], scarf=P["blue"]):
    """About 200 high."""
    out = [circle(0, -50, 50, P["snow"], stroke="#b8c8dc"),
           circle(0, -128, 38, P["snow"], stroke="#b8c8dc"),
           circle(0, -186, 28, P["snow"], stroke="#b8c8dc")]
    out += [line(-34, -130, -76, -162, stroke="#8a5a30", sw=5), line(34, -130, 76, -160, stroke="#8a5a30", sw=5)]
    out += [circle(0, y, 5, INK, stroke=None) for y in (-140, -120, -60, -36)]
    out += [circle(-10, -192, 4, INK, stroke=None), circle(10, -192, 4, INK, stroke=None),
            path("M0,-184 L24,-180 L0,-176 Z", P["orange"], sw=2),
            path("M-9,-172 q9,7 18,0", "none", sw=2.5),
            path("M-30,-160 Q0,-148 30,-160 L30,-150 Q0,-138 -30,-150 Z", scarf, sw=2.5),
            rect(14, -156, 12, 30, scarf, rx=4, sw=2.5),
            rect(-34, -216, 68, 10, hat, rx=4),
            rect(-22, -254, 44, 40, hat, rx=6),
            rect(-22, -226, 44, 8, "#ffffff", stroke=None, opacity=0.9)]
    return "".join(out)


def butterfly(colors=(P["purple"], P["pink"])):
    """Origin at the body centre."""
    a, b = colors
    return "".join([ellipse(-22, -14, 22, 18, a), ellipse(22, -14, 22, 18, a),
                    ellipse(-16, 14, 14, 12, b), ellipse(16, 14, 14, 12, b),
                    circle(-22, -14, 6, "#ffffff", stroke=None, opacity=0.7),
                    circle(22, -14, 6, "#ffffff", stroke=None, opacity=0.7),
                    ellipse(0, 0, 5, 24, INK, stroke=None),
                    path("M-2,-22 q-8,-14 -14,-16 M2,-22 q8,-14 14,-16", "none", sw=2)])
