"""Single subjects for the family's own sentences: one animal, person or thing on a plain
background, 620 x 300 like the scenes, so any of them can stand in a question's picture frame.

Each entry is (name, words a grown-up reads in the picture grid, background, drawing, box).
The drawing is placed by its own origin; the box (x, y, w, h in the picture's units) is what
the picture is about: word tiles at home keep off it. tests/assets checks every box against
the drawn pixels (tools/assets/subject_boxes.py).
"""
from svg import P, document, g, place, rect, el, shadow
import parts as pt
import characters as ch

W, H = 620, 300

# Plain, soft backgrounds, one a subject, so the thing itself is what a child sees.
BACKS = {
    "mint": "#e4f7e1", "sky": "#dff3ff", "cream": "#fff3d6", "rose": "#ffe3ea",
    "lilac": "#ece4fb", "sand": "#fbeed0", "night": "#3a3c7e",
}


def plain(color, body):
    clip = el("clipPath", rect(0, 0, W, H, "#fff", rx=28, stroke=None), id="round")
    content = g(rect(0, 0, W, H, BACKS[color], stroke=None) + body, clip_path="url(#round)")
    border = rect(3, 3, W - 6, H - 6, "none", rx=26, stroke="#ffffff", sw=6)
    return document(W, H, content + border, clip)


def ground_shadow(x, y, rx):
    return place(shadow(0, 0, rx), x, y)


def on_floor(fragment, s, rx=None, x=310, y=262):
    """A drawing whose origin is at its feet, standing on an unseen floor in the middle."""
    return (ground_shadow(x, y, rx) if rx else "") + place(fragment, x, y, s)


def centred(fragment, s, x=310, y=150, **a):
    return place(fragment, x, y, s, **a)


def kid(skin, hair, style, shirt, s=1.35, **a):
    return on_floor(ch.kid(skin, hair, style, shirt, **a), s, 50)


def grown_up(skin, hair, style, shirt, **a):
    return on_floor(ch.kid(skin, hair, style, shirt, tall=1.35, **a), 1.3, 56, y=280)


# name, words, background, drawing, box
SUBJECTS = [
    # animals
    ("dog", "a dog", "mint", on_floor(ch.dog(), 2.0, 100), (174, 63, 300, 211)),
    ("puppy", "a running dog", "sky", on_floor(ch.dog(color="#e8c39a", ear="#b5773f", run=True), 2.0, 100),
     (174, 63, 300, 211)),
    ("cat", "a cat", "cream", on_floor(ch.cat(), 1.9, 80), (192, 42, 180, 228)),
    ("grey_cat", "a grey cat", "rose", on_floor(ch.cat(color="#a7a9b8", stripe="#80839a"), 1.9, 80),
     (192, 42, 180, 228)),
    ("walking_cat", "a walking cat", "mint", on_floor(ch.cat(pose="walk"), 1.8, 90), (174, 68, 271, 204)),
    ("jumping_cat", "a jumping cat", "sky", centred(ch.cat(pose="jump"), 1.5, y=262), (171, 41, 251, 164)),
    ("rabbit", "a rabbit", "mint", on_floor(ch.rabbit(), 1.7, 70), (236, 53, 160, 213)),
    ("bear", "a bear", "cream", on_floor(ch.bear(), 1.4, 80), (240, 50, 140, 220)),
    ("waving_bear", "a bear waving", "lilac", on_floor(ch.bear(arms="wave"), 1.4, 80), (215, 50, 201, 220)),
    ("frog", "a frog", "sky", on_floor(ch.frog(), 2.2, 80), (196, 80, 228, 188)),
    ("duck", "a duck", "sky", centred(ch.duck(), 2.4, y=220), (191, 55, 252, 176)),
    ("bird", "a bird", "cream", on_floor(ch.bird(), 3.0, 50), (186, 104, 250, 162)),
    ("yellow_bird", "a yellow bird", "sky", centred(ch.bird(P["yellow"], "#fff0b0", pose="fly"), 2.6, y=175),
     (203, 46, 216, 183)),
    ("fish", "a fish", "sky", centred(ch.fish(), 2.6), (150, 66, 273, 156)),
    ("blue_fish", "a blue fish", "lilac", centred(ch.fish(P["blue"], "#7fb6ff"), 2.6), (150, 66, 273, 156)),
    ("butterfly", "a butterfly", "mint", centred(ch.butterfly(), 3.2), (164, 25, 292, 213)),
    ("bee", "a bee", "cream", centred(pt.bee(), 5.0), (234, 35, 152, 171)),
    ("snowman", "a snowman", "sky", on_floor(ch.snowman(), 0.95, 60, y=272), (235, 29, 150, 245)),
    # people
    ("boy", "a boy", "mint", kid(P["skin1"], "brown", "short", P["blue"]), (257, 50, 106, 217)),
    ("girl", "a girl", "rose", kid(P["skin2"], "dark", "pigtails", P["pink"], skirt=P["purple"]),
     (250, 50, 120, 217)),
    ("waving_girl", "a girl waving", "cream", kid(P["skin1"], "blond", "long", P["green"], arms="wave"),
     (257, 50, 120, 217)),
    ("happy_boy", "a happy boy", "sky", kid(P["skin3"], "black", "short", P["orange"], arms="up"),
     (245, 50, 130, 217)),
    ("red_haired_girl", "a girl", "lilac", kid(P["skin1"], "red", "pigtails", P["yellow"], skirt=P["blue"]),
     (250, 50, 120, 217)),
    ("dad", "a man", "mint", grown_up(P["skin2"], "dark", "short", "#4aa3a2", legs="#3b4a6b"),
     (253, 54, 114, 231)),
    ("mum", "a woman", "rose", grown_up(P["skin1"], "brown", "long", P["purple"], skirt=P["pink"]),
     (253, 54, 114, 231)),
    ("grandma", "a grandma", "cream", grown_up(P["skin1"], "grey", "long", P["green"], skirt=P["blue"]),
     (253, 54, 114, 231)),
    # things
    ("ball", "a ball", "mint", on_floor(pt.ball(22, (P["blue"], P["yellow"])), 4.4, 80), (206, 61, 208, 208)),
    ("kite", "a kite", "sky", centred(pt.kite(), 1.5, y=180), (263, 13, 94, 287)),
    ("balloon", "a balloon", "cream", centred(pt.balloon(), 1.7, y=270), (256, 22, 108, 250)),
    ("apple", "an apple", "rose", centred(pt.apple(60), 1.6), (197, 32, 226, 197)),
    ("basket", "a basket", "mint", on_floor(pt.basket(160), 1.3, 110), (204, 102, 212, 162)),
    ("cake", "a cake", "lilac", on_floor(pt.cake(180), 1.2, 120), (188, 141, 244, 123)),
    ("book", "a book", "cream", centred(pt.book(), 3.0), (144, 18, 332, 148)),
    ("carrot", "a carrot", "mint", centred(pt.carrot(110, angle=-30), 1.9, x=250, y=60), (202, 2, 156, 242)),
    ("honey", "a jar of honey", "cream", on_floor(pt.honey_jar(80), 2.0, 90), (227, 80, 166, 185)),
    ("sandcastle", "a sand castle", "sky", on_floor(pt.sandcastle(180), 1.2, 120), (200, 12, 220, 252)),
    ("bucket", "a bucket and spade", "sand", on_floor(pt.bucket(), 2.4, 80, x=280) + on_floor(pt.spade(), 2.2, x=380),
     (228, 129, 206, 164)),
    ("umbrella", "an umbrella", "lilac", on_floor(pt.umbrella(h=140), 1.6, 80), (184, 15, 252, 263)),
    ("car", "a car", "sky", on_floor(pt.car(w=200), 1.4, 140), (168, 125, 284, 139)),
    ("bus", "a bus", "cream", on_floor(pt.bus(w=260), 1.2, 160), (152, 116, 317, 158)),
    ("boat", "a boat", "sky", centred(pt.sailboat(160), 1.4, y=240), (196, 27, 228, 227)),
    ("house", "a house", "mint", on_floor(pt.house(170), 1.3, None), (179, 17, 262, 247)),
    ("tree", "a tree", "sky", on_floor(pt.tree(200), 1.15, None), (210, 21, 200, 243)),
    ("flower", "a flower", "cream", on_floor(pt.flower(P["pink"], 80), 2.6, 70), (263, 6, 97, 262)),
    ("sun", "the sun", "sky", centred(pt.sun(60), 1.4), (187, 27, 246, 246)),
    ("moon", "the moon", "night", centred(pt.moon(60), 1.8) + place(pt.star(12), 450, 80) + place(pt.star(9), 170, 210),
     (160, 39, 303, 222)),
    ("star", "a star", "night", centred(pt.star(60), 1.8), (205, 40, 210, 199)),
    ("heart", "a heart", "rose", centred(pt.heart(60), 2.0, y=120), (213, 43, 194, 188)),
    ("trophy", "a cup", "cream", on_floor(pt.trophy(2.0), 1.0, 90), (195, 59, 230, 206)),
    ("bed", "a bed", "lilac", on_floor(pt.bed(260), 1.1, None), (158, 150, 304, 114)),
    ("rainbow", "a rainbow", "sky", centred(pt.rainbow(200, 20), 1.1, y=270), (78, 38, 464, 232)),
]


def render_all():
    return {f"pic_{name}": plain(back, body) for name, _, back, body, _ in SUBJECTS}


def subject_lines():
    """One line a subject for the game's picture grid: image, box and words."""
    for name, words, _, _, (x, y, w, h) in SUBJECTS:
        yield f"pic_{name} {x} {y} {w} {h} {words}"
