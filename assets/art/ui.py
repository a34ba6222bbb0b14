"""Screens' backdrops, buttons, panels, the clock, the score badge and other controls."""
import math

from svg import (INK, P, circle, document, el, ellipse, g, line, linear, path, place, polygon, rect,
                 star_points, text)
import parts as pt

STAGE_W, STAGE_H = 1024, 768
SCENE_X, SCENE_Y = 168, 56    # where the question screens put their scene picture


def label(x, y, word, size, fill="#ffffff", outline=INK):
    """A word in Andika with a soft outline, as on the buttons."""
    return text(x, y, word, size, fill=fill, stroke=outline, stroke_width=size * 0.16, paint_order="stroke",
                stroke_linejoin="round")


# --- backdrops --------------------------------------------------------------------

def dots(w, h, color, step=64, r=5, opacity=0.35, seed=0):
    out = []
    for row, y in enumerate(range(step // 2, h, step)):
        shift = step // 2 if row % 2 else 0
        for x in range(shift + step // 4, w, step):
            out.append(circle(x, y, r, color, stroke=None, opacity=opacity))
    return "".join(out)


def meadow(defs_id="sky", clouds=True, y=560):
    defs = linear(defs_id, [(0, P["sky"]), (1, P["sky_low"])])
    out = [rect(0, 0, STAGE_W, STAGE_H, f"url(#{defs_id})", stroke=None),
           ellipse(200, y + 40, 380, 130, P["hill"], stroke=None),
           ellipse(850, y + 60, 420, 150, "#b8e48e", stroke=None),
           path(f"M0,{y} Q256,{y - 30} 512,{y} T1024,{y} L1024,768 L0,768 Z", P["grass"], stroke=P["grass_dark"]),
           pt.grass_tufts(STAGE_W, 740, count=18)]
    if clouds:
        out += [place(pt.cloud(170), 180, 130), place(pt.cloud(130), 640, 90), place(pt.cloud(150), 900, 180)]
    return defs, "".join(out)


def bg_question():
    defs = linear("bgq", [(0, "#d6f0ff"), (1, "#fff4e0")])
    out = [rect(0, 0, STAGE_W, STAGE_H, "url(#bgq)", stroke=None), dots(STAGE_W, STAGE_H, "#ffffff", 72, 6, 0.6)]
    # a soft card behind the scene, the board for the slots, the column for clock and score
    out.append(rect(SCENE_X - 14, SCENE_Y - 12, 648, 324, "#ffffff", rx=36, stroke="#bfe0f5", sw=4, opacity=0.85))
    out.append(rect(16, 448, 792, 186, "#fffaf0", rx=32, stroke="#f1d7a6", sw=4, opacity=0.9))
    out.append(rect(820, 40, 188, 360, "#ffffff", rx=32, stroke="#bfe0f5", sw=4, opacity=0.7))
    out.append(path("M0,700 Q256,676 512,700 T1024,700 L1024,768 L0,768 Z", P["grass"], stroke=P["grass_dark"]))
    out.append(pt.grass_tufts(STAGE_W, 750, count=16))
    for x, c in ((60, P["pink"]), (120, P["yellow"]), (900, P["purple"]), (970, P["red"])):
        out.append(place(pt.flower(c, 40), x, 712, 0.9))
    return document(STAGE_W, STAGE_H, "".join(out), defs)


def bg_loading():
    defs, back = meadow("skyload")
    return document(STAGE_W, STAGE_H, back + place(pt.sun(50), 880, 110), defs)


def bg_intro():
    defs, back = meadow("skyintro", clouds=True, y=600)
    extra = place(pt.tree(260), 110, 640) + place(pt.tree(200), 930, 650) + \
        "".join(place(pt.flower(c, 46), x, 700) for x, c in ((260, P["pink"]), (330, P["yellow"]), (720, P["purple"]),
                                                              (800, P["red"])))
    return document(STAGE_W, STAGE_H, back + extra, defs)


def bg_home():
    defs, back = meadow("skyhome", y=580)
    # the corners stay plain: the game puts its round buttons there
    extra = place(pt.house(200), 850, 600) + place(pt.tree(280), 120, 640) + place(pt.fence(260, 60), 620, 620) + \
        "".join(place(pt.flower(c, 46), x, 720) for x, c in ((420, P["pink"]), (500, P["yellow"]), (720, P["purple"])))
    return document(STAGE_W, STAGE_H, back + extra, defs)


def bg_login():
    defs = linear("bglog", [(0, "#e4dcff"), (1, "#d6f0ff")])
    out = [rect(0, 0, STAGE_W, STAGE_H, "url(#bglog)", stroke=None), dots(STAGE_W, STAGE_H, "#ffffff", 80, 7, 0.6),
           place(pt.cloud(200), 150, 160), place(pt.cloud(160), 880, 120), place(pt.cloud(120), 900, 650),
           place(pt.star(16), 90, 600), place(pt.star(12), 960, 380), place(pt.star(10), 60, 330),
           rect(212, 150, 600, 520, "#ffffff", rx=40, stroke="#c9bdf2", sw=5, opacity=0.92)]
    return document(STAGE_W, STAGE_H, "".join(out), defs)


def bg_gate():
    defs, back = meadow("skygate", clouds=True, y=640)
    board = [rect(232, 150, 560, 400, "#3f6b5a", rx=30, stroke="#a0673a", sw=16),
             rect(232, 150, 560, 400, "none", rx=30, stroke=INK, sw=3),
             path("M300,500 q20,-6 40,0 M660,220 q20,-8 40,0", "none", stroke="#ffffff", sw=3, opacity=0.4),
             rect(470, 548, 84, 14, "#ffffff", rx=6), rect(560, 548, 30, 14, "#ffd93d", rx=5)]
    return document(STAGE_W, STAGE_H, back + "".join(board), defs)


def bg_result():
    defs = linear("bgres", [(0, "#ffe1ec"), (1, "#fff4d6")])
    out = [rect(0, 0, STAGE_W, STAGE_H, "url(#bgres)", stroke=None),
           el("g", "".join(path(f"M512,420 L{512 + 1400 * math.cos(math.radians(a)):.0f},{420 + 1400 * math.sin(math.radians(a)):.0f} "
                                f"L{512 + 1400 * math.cos(math.radians(a + 10)):.0f},{420 + 1400 * math.sin(math.radians(a + 10)):.0f} Z",
                                "#ffffff", stroke=None, opacity=0.35) for a in range(0, 360, 20))),
           path("M0,640 Q256,610 512,640 T1024,640 L1024,768 L0,768 Z", P["grass"], stroke=P["grass_dark"]),
           pt.grass_tufts(STAGE_W, 740, count=16)]
    return document(STAGE_W, STAGE_H, "".join(out), defs)


# --- buttons --------------------------------------------------------------------------

def pill(w, h, color, dark):
    """A raised rounded button body filling w x h."""
    r = min(h / 2, 34)
    return "".join([rect(3, 9, w - 6, h - 12, dark, rx=r, stroke=INK, sw=3),
                    rect(3, 3, w - 6, h - 14, color, rx=r, stroke=INK, sw=3),
                    rect(14, 9, w - 28, (h - 14) * 0.32, "#ffffff", rx=r * 0.5, stroke=None, opacity=0.3)])


def round_button(d, color, dark):
    r = d / 2 - 3
    return "".join([circle(d / 2, d / 2 + 3, r, dark), circle(d / 2, d / 2 - 1, r - 1, color),
                    ellipse(d / 2, d * 0.3, r * 0.55, r * 0.22, "#ffffff", stroke=None, opacity=0.3)])


def icon(kind, cx, cy, s=1.0, color="#ffffff"):
    """White pictograms drawn around (cx, cy), about 40 units wide at s = 1."""
    k = INK
    if kind == "play":
        body = polygon([(-14, -20), (22, 0), (-14, 20)], color, stroke=k, sw=3)
    elif kind == "gear":
        teeth = "".join(rect(-6, -24, 12, 12, color, rx=2, stroke=k, sw=2.5, transform=f"rotate({a})") for a in range(0, 360, 45))
        body = teeth + circle(0, 0, 17, color, stroke=k, sw=3) + circle(0, 0, 7, "#9aa5c4", stroke=k, sw=2.5)
    elif kind == "info":
        body = circle(0, -15, 5, color, stroke=k, sw=2.5) + rect(-5, -5, 10, 26, color, rx=4, stroke=k, sw=2.5)
    elif kind == "door":
        body = rect(-18, -22, 24, 44, color, rx=3, stroke=k, sw=3) + path("M2,0 h20 m-8,-8 l8,8 l-8,8", "none", stroke=k, sw=4) + \
            circle(0, 2, 2.5, k, stroke=None)
    elif kind == "replay":
        body = path("M14,-12 A18,18 0 1 0 18,6", "none", stroke=k, sw=9) + path("M14,-12 A18,18 0 1 0 18,6", "none", stroke=color, sw=5) + \
            polygon([(6, -22), (22, -20), (14, -6)], color, stroke=k, sw=2.5)
    elif kind == "star":
        body = polygon(star_points(0, 0, 22, 10), color, stroke=k, sw=3)
    elif kind == "share":
        body = line(-12, 0, 12, -14, stroke=k, sw=7) + line(-12, 0, 12, 14, stroke=k, sw=7) + \
            line(-12, 0, 12, -14, stroke=color, sw=3) + line(-12, 0, 12, 14, stroke=color, sw=3) + \
            circle(-12, 0, 8, color, stroke=k, sw=2.5) + circle(12, -14, 8, color, stroke=k, sw=2.5) + circle(12, 14, 8, color, stroke=k, sw=2.5)
    elif kind == "bubble":
        body = path("M-20,-16 h40 a6,6 0 0 1 6,6 v18 a6,6 0 0 1 -6,6 h-22 l-10,10 v-10 h-8 a6,6 0 0 1 -6,-6 v-18 a6,6 0 0 1 6,-6 z",
                    color, stroke=k, sw=3) + "".join(circle(x, -1, 3, k, stroke=None) for x in (-10, 0, 10))
    elif kind == "plane":
        body = polygon([(-22, -2), (22, -18), (6, 18), (0, 4)], color, stroke=k, sw=3) + line(0, 4, 22, -18, stroke=k, sw=2.5)
    elif kind == "check":
        body = path("M-16,0 l10,11 l22,-24", "none", stroke=k, sw=12) + path("M-16,0 l10,11 l22,-24", "none", stroke=color, sw=6)
    elif kind == "cross":
        body = path("M-12,-12 l24,24 M12,-12 l-24,24", "none", stroke=k, sw=12) + path("M-12,-12 l24,24 M12,-12 l-24,24", "none", stroke=color, sw=6)
    elif kind == "skip":
        body = polygon([(-18, -14), (2, 0), (-18, 14)], color, stroke=k, sw=2.5) + polygon([(0, -14), (20, 0), (0, 14)], color, stroke=k, sw=2.5)
    elif kind == "save":
        body = rect(-18, -18, 36, 36, color, rx=5, stroke=k, sw=3) + rect(-10, -18, 20, 12, "#9aa5c4", stroke=k, sw=2) + \
            rect(-11, 4, 22, 12, "#ffffff", rx=2, stroke=k, sw=2)
    elif kind == "key":
        body = circle(-10, 0, 10, color, stroke=k, sw=3) + rect(-1, -4, 26, 8, color, rx=3, stroke=k, sw=3) + \
            rect(16, 2, 6, 9, color, stroke=k, sw=2.5) + circle(-10, 0, 3.5, k, stroke=None)
    elif kind == "person":
        body = circle(0, -10, 10, color, stroke=k, sw=3) + path("M-17,20 q0,-18 17,-18 q17,0 17,18 z", color, stroke=k, sw=3)
    elif kind == "add_person":
        body = icon("person", -6, 0, 1, color) + rect(12, -8, 6, 20, color, stroke=k, sw=2) + rect(5, -1, 20, 6, color, stroke=k, sw=2)
        return g(body, transform=f"translate({cx:g},{cy:g}) scale({s:g})")
    elif kind == "arrow_right":
        body = path("M-16,0 h30 m-12,-12 l12,12 l-12,12", "none", stroke=k, sw=11) + path("M-16,0 h30 m-12,-12 l12,12 l-12,12", "none", stroke=color, sw=5)
    elif kind == "back":
        body = path("M16,0 h-30 m12,-12 l-12,12 l12,12", "none", stroke=k, sw=11) + path("M16,0 h-30 m12,-12 l-12,12 l12,12", "none", stroke=color, sw=5)
    elif kind == "mail":
        body = rect(-22, -15, 44, 30, color, rx=5, stroke=k, sw=3) + path("M-20,-12 L0,4 L20,-12", "none", stroke=k, sw=3)
    elif kind == "speaker":
        body = polygon([(-20, -8), (-10, -8), (2, -20), (2, 20), (-10, 8), (-20, 8)], color, stroke=k, sw=3) + \
            "".join(path(f"M{8 + 6 * i},-{8 + 6 * i} a{11 + 8 * i},{11 + 8 * i} 0 0 1 0,{16 + 12 * i}", "none", stroke=k, sw=8) +
                    path(f"M{8 + 6 * i},-{8 + 6 * i} a{11 + 8 * i},{11 + 8 * i} 0 0 1 0,{16 + 12 * i}", "none", stroke=color, sw=4)
                    for i in range(2))
    elif kind == "chart":
        body = rect(-22, 20, 44, 4, k, stroke=None) + "".join(
            rect(x, 20 - h, 10, h, color, rx=2, stroke=k, sw=2.5) for x, h in ((-19, 16), (-5, 30), (9, 22)))
    elif kind == "plus":
        body = path("M0,-16 v32 M-16,0 h32", "none", stroke=k, sw=13) + path("M0,-16 v32 M-16,0 h32", "none", stroke=color, sw=7)
    elif kind == "pencil":
        body = polygon([(-16, 20), (-20, 20), (-20, 16), (10, -14), (14, -10)], color, stroke=k, sw=3) + \
            polygon([(10, -14), (16, -20), (20, -16), (14, -10)], "#ff8fab", stroke=k, sw=3)
    elif kind == "trash":
        body = rect(-15, -10, 30, 30, color, rx=4, stroke=k, sw=3) + rect(-20, -18, 40, 8, color, rx=3, stroke=k, sw=3) + \
            rect(-6, -23, 12, 6, color, rx=2, stroke=k, sw=2.5) + path("M-6,-3 v16 M6,-3 v16", "none", stroke=k, sw=3)
    elif kind == "mic":
        body = rect(-9, -24, 18, 30, color, rx=9, stroke=k, sw=3) + path("M-16,-4 a16,16 0 0 0 32,0", "none", stroke=k, sw=7) + \
            path("M-16,-4 a16,16 0 0 0 32,0", "none", stroke=color, sw=3) + rect(-3, 12, 6, 10, color, stroke=k, sw=2.5) + \
            rect(-12, 20, 24, 5, color, rx=2, stroke=k, sw=2.5)
    elif kind == "minus":
        body = path("M-16,0 h32", "none", stroke=k, sw=13) + path("M-16,0 h32", "none", stroke=color, sw=7)
    elif kind == "stop":
        body = rect(-15, -15, 30, 30, color, rx=5, stroke=k, sw=3)
    elif kind == "camera":
        body = rect(-22, -12, 44, 30, color, rx=6, stroke=k, sw=3) + rect(-9, -19, 18, 8, color, rx=2, stroke=k, sw=2.5) + \
            circle(0, 3, 9, "#9aa5c4", stroke=k, sw=3)
    elif kind == "question":
        body = text(0, 14, "?", 44, fill=color, stroke=k, stroke_width=3, paint_order="stroke")
    else:
        raise KeyError(kind)
    return g(body, transform=f"translate({cx:g},{cy:g}) scale({s:g})")


BUTTON_COLORS = {
    "green": ("#6bcb77", "#3f9b4f"), "blue": ("#4d96ff", "#2f6fd0"), "orange": ("#ffa94d", "#e07b1f"),
    "purple": ("#9b72cf", "#6f4ca6"), "red": ("#ff7b7b", "#d94a4a"), "yellow": ("#ffd93d", "#e0b020"),
    "sky": ("#5ec8f2", "#2f9fcf"), "grey": ("#c3c7d6", "#9098b0"),
}


def word_button(w, h, color, kind, word, size=34):
    c, d = BUTTON_COLORS[color]
    ic = icon(kind, 44, h / 2 - 4, 0.9) if kind else ""
    tx = (w + 60) / 2 if kind else w / 2
    return document(w, h, pill(w, h, c, d) + ic + label(tx, h / 2 + size * 0.3, word, size))


def icon_button(d, color, kind, s=1.2):
    c, dk = BUTTON_COLORS[color]
    return document(d, d, round_button(d, c, dk) + icon(kind, d / 2, d / 2 - 2, s))


def btn_play():
    c, d = BUTTON_COLORS["green"]
    return document(260, 120, pill(260, 120, c, d) + icon("play", 62, 54, 1.3) + label(160, 72, "Play", 50))


def btn_forgot():
    return document(280, 56, rect(2, 2, 276, 52, "#ffffff", rx=26, stroke="#c9bdf2", sw=3) +
                    icon("key", 34, 28, 0.7, "#ffd93d") + text(160, 37, "Forgot password?", 24, fill="#6f4ca6"))


def radio(on):
    body = circle(24, 24, 19, "#ffffff", stroke=INK, sw=3)
    if on:
        body += circle(24, 24, 10, "#6bcb77", stroke=INK, sw=2)
    return document(48, 48, body)


def checkbox(on):
    body = rect(5, 5, 38, 38, "#ffffff", rx=9, stroke=INK, sw=3)
    if on:
        body += path("M13,24 l8,9 l15,-18", "none", stroke="#3f9b4f", sw=6)
    return document(48, 48, body)


# --- panels ------------------------------------------------------------------------------

def panel(w, h, header, icon_kind):
    hc, hd = BUTTON_COLORS[header]
    body = [rect(6, 14, w - 12, h - 20, "#000000", rx=36, stroke=None, opacity=0.15),
            rect(4, 4, w - 8, h - 16, "#fffaf0", rx=34, stroke=INK, sw=4),
            path(f"M4,{38 + 34} V38 a34,34 0 0 1 34,-34 H{w - 38} a34,34 0 0 1 34,34 V{38 + 34} Z", hc, stroke=INK, sw=4),
            rect(24, 12, w - 48, 14, "#ffffff", rx=7, stroke=None, opacity=0.3),
            rect(20, 90, w - 40, h - 126, "#ffffff", rx=22, stroke="#f1d7a6", sw=3)]
    if icon_kind:
        body.append(circle(54, 40, 26, hd, stroke=INK, sw=3))
        body.append(icon(icon_kind, 54, 40, 0.8))
    return document(w, h, "".join(body))


def ticker_bar():
    return document(STAGE_W, 44, rect(0, 0, STAGE_W, 44, "#4a3b5c", stroke=None, opacity=0.78) +
                    rect(0, 0, STAGE_W, 3, "#ffd93d", stroke=None))


def overlay_dim():
    return document(STAGE_W, STAGE_H, rect(0, 0, STAGE_W, STAGE_H, "#1f1a2e", stroke=None, opacity=0.6))


def overlay_border():
    # frames a 924 x 718 page placed 2 units inside it
    return document(928, 722, rect(1, 1, 926, 720, "none", rx=6, stroke="#ffffff", sw=2) +
                    rect(0, 0, 928, 722, "none", rx=7, stroke=INK, sw=1))


def busy_spinner():
    out = []
    for i in range(8):
        a = math.radians(i * 45 - 90)
        out.append(circle(48 + 32 * math.cos(a), 48 + 32 * math.sin(a), 6 + i * 0.7, P["purple"], stroke=None,
                          opacity=0.25 + i * 0.1))
    return document(96, 96, circle(48, 48, 46, "#ffffff", stroke="#c9bdf2", sw=3, opacity=0.9) + "".join(out))


def text_field():
    return document(360, 56, rect(2, 2, 356, 52, "#ffffff", rx=14, stroke="#9aa5c4", sw=2.5) +
                    rect(6, 6, 348, 6, "#000000", rx=3, stroke=None, opacity=0.05))


# --- loading ---------------------------------------------------------------------------------

def loader_bar(fill):
    w, h = 520, 36
    if not fill:
        return document(w, h, rect(2, 2, w - 4, h - 4, "#ffffff", rx=16, stroke=INK, sw=3) +
                        rect(8, 8, w - 16, h - 16, "#e9e4f7", rx=10, stroke=None))
    stripes = "".join(path(f"M{x},{h - 8} l14,-{h - 16} h12 l-14,{h - 16} z", "#ffffff", stroke=None, opacity=0.3)
                      for x in range(0, w, 30))
    clip = el("clipPath", rect(8, 8, w - 16, h - 16, "#fff", rx=10, stroke=None), id="barclip")
    return document(w, h, g(rect(8, 8, w - 16, h - 16, "#6bcb77", rx=10, stroke=None) + stripes +
                            rect(8, 8, w - 16, 7, "#ffffff", rx=3, stroke=None, opacity=0.35), clip_path="url(#barclip)"), clip)


def logo(w=520, h=180):
    colors = [P["red"], P["orange"], "#f2b632", P["green"], P["blue"], P["purple"]]
    letters = "Tavora"
    out = [place(pt.star(14, "#fff3a6", "#e8c84a", 2.5), 40, 40), place(pt.star(10, "#fff3a6", "#e8c84a", 2), 480, 36),
           place(pt.star(8, "#fff3a6", "#e8c84a", 2), 500, 150)]
    x = 122
    for i, ch_ in enumerate(letters):
        rot = (-8, 6, -4, 8, -6, 5)[i]
        dy = (0, 10, -4, 8, -2, 10)[i]
        size = 118 if i == 0 else 100
        out.append(text(0, 0, ch_, size, fill=colors[i], stroke="#ffffff", stroke_width=14, paint_order="stroke",
                        stroke_linejoin="round", transform=f"translate({x},{128 + dy}) rotate({rot})"))
        out.append(text(0, 0, ch_, size, fill="none", stroke=INK, stroke_width=3.5, stroke_linejoin="round",
                        transform=f"translate({x},{128 + dy}) rotate({rot})"))
        out.append(text(0, 0, ch_, size, fill=colors[i], transform=f"translate({x},{128 + dy}) rotate({rot})"))
        x += (64, 62, 58, 58, 58, 0)[i]
    return document(w, h, "".join(out))


# --- stars, clock, score ---------------------------------------------------------------------

def stars(full):
    w, h = 400, 80
    out = []
    for i in range(5):
        cx = 40 + i * 80
        pts = star_points(cx, 42, 36, 16)
        if full:
            out.append(polygon(pts, "#ffd23f", stroke="#c98a00", sw=3.5))
            out.append(polygon(star_points(cx - 6, 34, 12, 5), "#ffffff", stroke=None, opacity=0.5))
        else:
            out.append(polygon(pts, "#e6e1f2", stroke="#b3abc9", sw=3.5))
    return document(w, h, "".join(out))


CLOCK_W, CLOCK_H = 160, 212
CLOCK_CX, CLOCK_CY, CLOCK_R = 80, 96, 64
CLOCK_PLATE = (44, 174, 72, 34)    # x, y, w, h of the plate the seconds are written on
HAND_W, HAND_H, HAND_PIVOT = 16, 64, (8, 56)


def clock_face():
    cx, cy, r = CLOCK_CX, CLOCK_CY, CLOCK_R
    out = [circle(36, 32, 16, P["red"], stroke=INK, sw=3), circle(124, 32, 16, P["red"], stroke=INK, sw=3),
           line(80, 24, 80, 14, sw=6), circle(80, 12, 6, P["red"], sw=2.5),
           line(44, 150, 32, 172, sw=6), line(116, 150, 128, 172, sw=6),
           circle(cx, cy, r + 8, P["red"], stroke=INK, sw=3.5),
           circle(cx, cy, r, "#ffffff", stroke=INK, sw=3)]
    for i in range(60):
        a = math.radians(i * 6 - 90)
        r1 = r - (12 if i % 5 == 0 else 6)
        out.append(line(cx + r1 * math.cos(a), cy + r1 * math.sin(a),
                        cx + (r - 3) * math.cos(a), cy + (r - 3) * math.sin(a),
                        stroke="#9aa5c4" if i % 5 else INK, sw=3 if i % 5 == 0 else 1.5))
    out.append(circle(cx, cy, 7, INK, stroke=None))
    x, y, w, h = CLOCK_PLATE
    out.append(rect(x, y, w, h, "#fffaf0", rx=14, stroke=INK, sw=3))
    return document(CLOCK_W, CLOCK_H, "".join(out))


def clock_hand():
    px, py = HAND_PIVOT
    body = path(f"M{px - 4},{py} L{px - 2},6 Q{px},1 {px + 2},6 L{px + 4},{py} Z", "#f25f5c", stroke=INK, sw=2) + \
        circle(px, py, 6, "#f25f5c", stroke=INK, sw=2)
    return document(HAND_W, HAND_H, body)


def score_badge():
    return document(200, 72, rect(4, 6, 192, 62, "#000000", rx=31, stroke=None, opacity=0.12) +
                    rect(2, 2, 192, 62, "#fffaf0", rx=31, stroke=INK, sw=3) +
                    circle(34, 33, 25, "#ffd23f", stroke=INK, sw=3) +
                    polygon(star_points(34, 35, 17, 7.5), "#ffffff", stroke="#c98a00", sw=2))


# --- the pointing hand -----------------------------------------------------------------------

HAND_POINTER_TIP = (20, 6)


def hand_pointer():
    """A hand pointing up; the fingertip is at HAND_POINTER_TIP."""
    skin = "#ffd7b5"
    body = "".join([
        path("M10,30 Q10,4 20,4 Q30,4 30,30 L30,62 Q40,52 50,58 Q60,52 68,60 Q78,56 84,66 L84,100 "
             "Q84,124 60,126 L40,126 Q18,124 14,100 L10,78 Q4,66 10,60 Z", skin, stroke=INK, sw=3.5),
        path("M50,58 v18 M68,60 v18", "none", stroke="#d9a07a", sw=2.5),
        rect(28, 118, 48, 18, "#4d96ff", rx=6, stroke=INK, sw=3),
        ellipse(20, 14, 5, 4, "#ffffff", stroke=None, opacity=0.5)])
    return document(96, 140, body)


def render_all():
    out = {
        "bg_question": bg_question(), "bg_loading": bg_loading(), "bg_intro": bg_intro(), "bg_home": bg_home(),
        "bg_login": bg_login(), "bg_gate": bg_gate(), "bg_result": bg_result(),
        "btn_play": btn_play(),
        "btn_settings": icon_button(96, "purple", "gear", 1.2),
        "btn_info": icon_button(96, "sky", "info", 1.3),
        "btn_signout": icon_button(96, "orange", "door", 1.1),
        "btn_replay": word_button(240, 96, "green", "replay", "Again"),
        "btn_rate": word_button(240, 96, "yellow", "star", "Rate"),
        "btn_share_fb": icon_button(88, "blue", "share", 1.1),
        "btn_share_tw": icon_button(88, "sky", "bubble", 1.0),
        "btn_yes": word_button(190, 84, "green", "check", "Yes"),
        "btn_no": word_button(190, 84, "red", "cross", "No"),
        "btn_close": icon_button(72, "red", "cross", 0.9),
        "btn_skip": word_button(180, 76, "orange", "skip", "Skip", 32),
        "btn_save": word_button(200, 84, "green", "save", "Save"),
        "btn_ok": word_button(170, 80, "green", "check", "OK"),
        "btn_login": word_button(240, 84, "green", "person", "Log in"),
        "btn_register": word_button(240, 84, "purple", "add_person", "Sign up", 32),
        "btn_submit": word_button(220, 84, "blue", "arrow_right", "Go"),
        "btn_forgot": btn_forgot(),
        "btn_back": icon_button(80, "grey", "back", 1.0),
        "radio_on": radio(True), "radio_off": radio(False),
        "check_on": checkbox(True), "check_off": checkbox(False),
        "panel_settings": panel(940, 700, "purple", "gear"),
        "panel_progress": panel(900, 700, "green", "chart"),
        "panel_gate": panel(560, 400, "orange", "person"),
        "btn_speaker": icon_button(96, "yellow", "speaker", 1.3),
        "btn_progress": word_button(420, 72, "sky", "chart", "See progress", 30),
        "panel_info": panel(600, 420, "sky", "info"),
        "panel_quit": panel(520, 320, "orange", "door"),
        "panel_popup": panel(560, 320, "blue", "bubble"),
        "panel_signout": panel(520, 320, "orange", "door"),
        "btn_support": word_button(240, 84, "sky", "mail", "Help"),
        "btn_why": word_button(300, 70, "yellow", "question", "Why sign up?", 28),
        "panel_forgot": panel(600, 380, "yellow", "key"),
        "panel_whysignup": panel(640, 480, "yellow", "question"),
        "ticker_bar": ticker_bar(), "overlay_dim": overlay_dim(), "overlay_border": overlay_border(),
        "busy_spinner": busy_spinner(), "text_field": text_field(),
        "loader_bar_bg": loader_bar(False), "loader_bar_fill": loader_bar(True), "logo": logo(),
        "stars_empty": stars(False), "stars_full": stars(True),
        "clock_face": clock_face(), "clock_hand": clock_hand(), "score_badge": score_badge(),
        "hand_pointer": hand_pointer(),
        # The grown-ups' own sentences: the list, the editor's steps and their marks.
        "btn_own": word_button(420, 72, "purple", "pencil", "Our sentences", 30),
        "btn_add": word_button(200, 72, "green", "plus", "Add", 30),
        "btn_change": word_button(170, 64, "sky", "pencil", "Change", 24),
        "btn_delete": word_button(170, 64, "red", "trash", "Delete", 24),
        "btn_try": word_button(170, 64, "green", "play", "Try it", 24),
        "btn_next": word_button(200, 72, "blue", "arrow_right", "Next", 30),
        "btn_previous": word_button(200, 72, "grey", "back", "Back", 30),
        "btn_record": word_button(220, 80, "red", "mic", "Record", 30),
        "btn_stop": word_button(220, 80, "orange", "stop", "Stop", 30),
        "btn_listen": word_button(220, 80, "sky", "speaker", "Listen", 30),
        "btn_again": word_button(220, 80, "purple", "replay", "Again", 30),
        "btn_photo": word_button(340, 72, "blue", "camera", "Take or pick a photo", 26),
        "btn_use_photo": word_button(320, 72, "green", "check", "Use this photo", 28),
        "btn_zoom_in": icon_button(72, "purple", "plus", 1.0),
        "btn_zoom_out": icon_button(72, "purple", "minus", 1.0),
        "btn_page_back": icon_button(72, "grey", "back", 0.9),
        "btn_page_on": icon_button(72, "grey", "arrow_right", 0.9),
        "mark_mic": icon_button(56, "red", "mic", 0.75),
        "mark_speech": icon_button(56, "sky", "speaker", 0.7),
        "panel_own": panel(940, 700, "purple", "pencil"),
    }
    return out
