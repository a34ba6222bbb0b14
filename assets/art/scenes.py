"""The pictures of the 30 questions and the three tutorial boards (620 x 300 each)."""
from svg import P, document, ellipse, g, linear, path, place, rect, el, line, shadow
import parts as pt
import characters as ch

W, H = 620, 300


def frame(body, defs=""):
    clip = el("clipPath", rect(0, 0, W, H, "#fff", rx=28, stroke=None), id="round")
    content = g(body, clip_path="url(#round)")
    border = rect(3, 3, W - 6, H - 6, "none", rx=26, stroke="#ffffff", sw=6)
    return document(W, H, content + border, defs + clip)


# --- backdrops -----------------------------------------------------------------

def sky(top=P["sky"], low=P["sky_low"], ident="sky"):
    return linear(ident, [(0, top), (1, low)]), rect(0, 0, W, H, f"url(#{ident})", stroke=None)


def ground(y=225, color=P["grass"], edge=P["grass_dark"], hills=True, tufts=True):
    out = []
    if hills:
        out.append(ellipse(120, y + 10, 220, 70, P["hill"], stroke=None))
        out.append(ellipse(520, y + 20, 240, 80, "#b8e48e", stroke=None))
    out.append(path(f"M0,{y} Q{W * 0.25},{y - 14} {W * 0.5},{y} T{W},{y} L{W},{H} L0,{H} Z", color, stroke=edge, sw=3))
    if tufts:
        out.append(pt.grass_tufts(W, H - 14, count=12))
    return "".join(out)


def outdoor(y=225, clouds=((470, 70, 110), (150, 55, 90)), sun_at=None, hills=True, ground_color=P["grass"]):
    defs, back = sky()
    out = [back]
    if sun_at:
        out.append(place(pt.sun(30, smile=True), *sun_at))
    for x, cy, w in clouds:
        out.append(place(pt.cloud(w), x, cy))
    out.append(ground(y, color=ground_color, hills=hills))
    return defs, "".join(out)


def beach(sea_y=165, sand_y=215):
    defs, back = sky()
    out = [back,
           rect(0, sea_y, W, sand_y - sea_y + 20, P["sea"], stroke=None),
           path(f"M0,{sea_y + 14} q30,-8 60,0 t60,0 t60,0 t60,0 t60,0 t60,0 t60,0 t60,0 t60,0 t60,0 t60,0",
                "none", stroke="#ffffff", sw=3, opacity=0.7),
           path(f"M0,{sand_y} Q{W * 0.3},{sand_y - 18} {W * 0.6},{sand_y - 2} T{W},{sand_y - 6} L{W},{H} L0,{H} Z",
                P["sand"], stroke=P["sand_dark"], sw=3)]
    return defs, "".join(out)


def night():
    defs = linear("night", [(0, P["night"]), (1, P["night_low"])])
    out = [rect(0, 0, W, H, "url(#night)", stroke=None)]
    for x, y, r in ((60, 40, 7), (140, 90, 5), (230, 30, 8), (330, 70, 6), (420, 25, 5), (500, 110, 7),
                    (580, 50, 6), (90, 150, 5), (280, 130, 4), (380, 150, 5), (560, 160, 4), (200, 180, 4)):
        out.append(place(pt.star(r), x, y))
    return defs, "".join(out)


def underwater():
    defs = linear("deep", [(0, "#7fd3f7"), (1, "#2f8fcf")])
    out = [rect(0, 0, W, H, "url(#deep)", stroke=None),
           path("M0,40 q40,-10 80,0 t80,0 t80,0 t80,0 t80,0 t80,0 t80,0 t80,0", "none", stroke="#ffffff", sw=3, opacity=0.5),
           path(f"M0,{H - 40} Q{W / 3},{H - 60} {W / 2},{H - 40} T{W},{H - 46} L{W},{H} L0,{H} Z", P["sand"], stroke=P["sand_dark"])]
    return defs, "".join(out)


def indoor(floor_y=210):
    return "", pt.room(W, H, floor_y=floor_y)


def snowy():
    defs, back = sky("#bfe3ff", "#f0f8ff", "wintersky")
    out = [back, ellipse(150, 240, 260, 80, "#e8f2fc", stroke=None),
           path(f"M0,225 Q{W * 0.3},205 {W * 0.6},222 T{W},215 L{W},{H} L0,{H} Z", P["snow"], stroke="#cddcee"),
           pt.snowflakes(W, 200, count=34)]
    return defs, "".join(out)


def rainy():
    defs, back = sky("#a9b8cc", "#dfe6ef", "greysky")
    return defs, back


# --- the scenes -----------------------------------------------------------------

SUBJECTS = {}


def subject(*boxes):
    """Names what the picture is about: boxes (x, y, w, h in the picture's own units) around
    the character and the object of the sentence. Word tiles at home never cover them
    (tools/boards places the tiles, tests/assets proves it)."""
    def mark(scene):
        SUBJECTS[scene.__name__] = list(boxes)
        return scene
    return mark


@subject((210, 15, 180, 180))
def scene1():  # The sun is hot.
    defs, back = beach()
    return defs, back + place(pt.sun(62), 300, 105) + place(pt.parasol(150), 520, 270) + \
        place(pt.bucket(P["green"]), 90, 268) + place(pt.spade(), 120, 272)


@subject((140, 130, 310, 160))
def scene2():  # I see a dog.
    defs, back = outdoor(sun_at=(560, 50))
    return defs, back + place(pt.tree(170), 90, 240) + place(pt.house(130), 480, 235) + \
        place(shadow(0, 0, 60), 320, 268) + place(ch.dog(), 310, 272, 1.25) + \
        place(ch.kid(P["skin2"], "dark", "short", P["green"], arms="hold"), 190, 285, 0.95)


@subject((215, 35, 195, 130))
def scene3():  # The cat can jump.
    defs, back = outdoor(clouds=((500, 60, 100),))
    return defs, back + place(pt.fence(300, 60), 310, 262) + place(shadow(0, 0, 50), 330, 280) + \
        place(ch.cat(pose="jump"), 320, 200, 1.1) + \
        path("M200,150 q-20,10 -40,0 M205,175 q-20,10 -40,0", "none", stroke="#ffffff", sw=4) + \
        place(pt.bush(80), 560, 262)


@subject((150, 150, 300, 135))
def scene4():  # The dog plays with a ball.
    defs, back = outdoor(sun_at=(80, 55))
    return defs, back + place(pt.tree(160), 540, 245) + place(shadow(0, 0, 60), 250, 276) + \
        place(ch.dog(run=True), 240, 278, 1.2) + place(pt.ball(24), 410, 250) + \
        path("M360,200 q14,-20 30,-24 M370,220 q14,-12 26,-12", "none", stroke="#ffffff", sw=4)


@subject((235, 150, 150, 130))
def scene5():  # A frog is green.
    defs, back = outdoor(y=180, clouds=((480, 55, 100),))
    return defs, back + place(pt.pond(520, 110), 310, 250) + place(pt.reeds(80), 80, 230) + \
        place(pt.reeds(70), 560, 225) + place(pt.lily_pad(140), 300, 262) + \
        place(ch.frog(), 310, 258, 1.3) + place(pt.lily_pad(60), 470, 245) + place(pt.flower(P["pink"], 30), 480, 240)


@subject((240, 55, 180, 175))
def scene6():  # A boat is on the sea.
    defs, back = beach(sea_y=150, sand_y=262)
    return defs, back + place(pt.sun(30), 80, 60) + place(pt.cloud(110), 430, 60) + \
        place(pt.sailboat(180), 320, 215, 1.05) + \
        path("M180,70 q10,-10 20,0 q10,-10 20,0 M500,110 q8,-8 16,0 q8,-8 16,0", "none", sw=3)


@subject((220, 60, 170, 135))
def scene7():  # The bird can fly.
    defs, back = outdoor(y=250, clouds=((130, 80, 120), (470, 110, 100), (360, 40, 70)))
    return defs, back + place(pt.tree(140), 560, 270) + place(ch.bird(pose="fly"), 300, 150, 1.8) + \
        path("M220,160 q-20,6 -40,0 M225,180 q-20,6 -40,0", "none", stroke="#ffffff", sw=4)


@subject((180, 140, 90, 150), (400, 40, 75, 170))
def scene8():  # The boy is flying a kite.
    defs, back = outdoor(clouds=((160, 60, 90),), sun_at=(560, 50))
    kx, ky = 430, 130
    hx, hy = ch.kid_hand("hold_up", 1)
    bx, by, s = 220, 285, 0.95
    string = path(f"M{bx + hx * s:g},{by + hy * s:g} Q{(bx + kx) / 2 + 40:g},{by - 60:g} {kx:g},{ky:g}", "none", sw=2)
    return defs, back + string + place(pt.kite(P["red"]), kx, ky, 0.8, rot=-15) + \
        place(ch.kid(P["skin1"], "brown", "short", P["orange"], arms="hold_up"), bx, by, s)


@subject((255, 125, 125, 165))
def scene9():  # The girl and her dad walk in the park.
    defs, back = outdoor(y=215, sun_at=(560, 45))
    return defs, back + pt.path_strip(W, 235, 22) + place(pt.tree(150), 70, 230) + place(pt.tree(120), 570, 225) + \
        place(pt.bench(100), 460, 240) + \
        place(ch.kid(P["skin2"], "dark", "short", "#4aa3a2", legs="#3b4a6b", arms="down", tall=1.35), 290, 288, 0.82) + \
        place(ch.kid(P["skin2"], "dark", "pigtails", P["pink"], arms="wave", skirt=P["purple"]), 342, 288, 0.7, flip=True)


@subject((240, 105, 160, 175), (205, 230, 255, 55))
def scene10():  # The cat sits on the red mat.
    defs, back = indoor()
    return defs, back + place(pt.window(120, 90), 140, 130) + place(pt.mat(240), 330, 255) + \
        place(ch.cat(color="#a7a9b8", stripe="#80839a"), 320, 258, 1.3) + place(pt.yarn(14, P["blue"]), 520, 262)


@subject((365, 45, 180, 130), (198, 0, 214, 168), (314, 160, 34, 132))
def scene11():  # A little bird sings in the tree.
    defs, back = outdoor(y=240, sun_at=(80, 55), clouds=((520, 60, 90),))
    return defs, back + place(pt.tree(300), 330, 290) + \
        path("M360,150 q40,-6 80,-2", "none", stroke=P["trunk"], sw=10) + \
        place(ch.bird(P["yellow"], "#fff0b0"), 420, 149, 1.1) + \
        place(pt.music_note(P["purple"]), 480, 110) + place(pt.music_note(P["red"]), 520, 80) + \
        place(pt.music_note(P["blue"]), 455, 70, 0.8)


@subject((140, 160, 345, 115))
def scene12():  # The ducks swim in the pond.
    defs, back = outdoor(y=160, clouds=((130, 50, 90), (470, 45, 80)))
    return defs, back + place(pt.pond(560, 140), 310, 235) + place(pt.reeds(80), 50, 220) + place(pt.reeds(70), 585, 200) + \
        place(ch.duck(), 200, 240, 1.1) + place(ch.duck(), 330, 220, 0.8) + place(ch.duck(), 430, 262, 0.95, flip=True)


@subject((290, 180, 70, 115), (80, 130, 100, 125), (110, 20, 400, 110), (440, 130, 100, 125))
def scene13():  # Look at the rainbow.
    defs, back = outdoor(y=240, clouds=())
    return defs, back + place(pt.rainbow(230, 16), 310, 250) + place(pt.cloud(110), 90, 250) + \
        place(pt.cloud(120), 540, 250) + \
        place(ch.kid(P["skin3"], "black", "long", P["yellow"], arms="wave", skirt=P["blue"]), 320, 292, 0.7)


@subject((195, 170, 210, 110))
def scene14():  # The kitten drinks its milk.
    defs, back = indoor()
    return defs, back + place(pt.window(110, 80), 480, 120) + \
        place(ch.cat(color="#ffffff", stripe="#d9d9e6", pose="drink"), 280, 265, 1.0) + \
        place(pt.bowl(80), 350, 268) + \
        place(pt.yarn(14, P["pink"]), 120, 264)


@subject((80, 150, 260, 125), (350, 25, 245, 200))
def scene15():  # We go to school on the bus.
    defs, back = outdoor(y=200, hills=False, clouds=((120, 50, 90),), sun_at=(560, 45))
    road = rect(0, 235, W, 65, "#8d8a99", stroke=None) + \
        "".join(rect(x, 264, 40, 6, "#ffffff", stroke=None) for x in range(10, W, 80))
    return defs, back + place(pt.school(220), 470, 215) + road + place(pt.bus(260), 210, 272)


@subject((105, 135, 370, 150))
def scene16():  # The big dog and the small cat play.
    defs, back = outdoor(sun_at=(560, 50))
    return defs, back + place(shadow(0, 0, 70), 230, 276) + place(ch.dog("#8a5a30", "#5e3b1e"), 210, 280, 1.5) + \
        place(ch.cat(pose="sit"), 430, 278, 0.8, flip=True) + place(pt.ball(16, (P["yellow"], "#ffffff", P["red"])), 340, 282)


@subject((205, 105, 175, 95))
def scene17():  # The fish can swim.
    defs, back = underwater()
    return defs, back + place(pt.seaweed(110), 80, 280) + place(pt.seaweed(80, "#58c27d"), 110, 285) + \
        place(pt.seaweed(120), 540, 282) + place(pt.rock(90), 480, 282) + \
        place(ch.fish(), 300, 150, 1.5) + place(pt.bubble(10), 400, 100) + place(pt.bubble(7), 420, 70) + \
        place(pt.bubble(5), 410, 45) + place(ch.fish(P["yellow"], P["orange"], False), 160, 80, 0.6)


@subject((120, 150, 100, 150), (240, 110, 140, 170), (420, 150, 100, 150))
def scene18():  # The boy and the girl build a sand castle.
    defs, back = beach(sea_y=130, sand_y=185)
    return defs, back + place(pt.sun(26), 560, 50) + place(pt.sandcastle(130), 310, 270) + \
        place(ch.kid(P["skin1"], "red", "short", P["green"], arms="hold"), 160, 292, 0.8) + \
        place(ch.kid(P["skin2"], "blond", "pigtails", P["pink"], arms="hold", skirt=P["yellow"]), 470, 292, 0.8, flip=True) + \
        place(pt.bucket(P["red"]), 400, 285) + place(pt.spade(), 215, 285)


@subject((262, 20, 120, 280))
def scene19():  # The girl has a balloon.
    defs, back = outdoor(sun_at=(80, 55))
    hx, hy = ch.kid_hand("hold_up", 1)
    bx, by = 300, 290
    return defs, back + place(pt.tree(130), 540, 240) + \
        place(pt.balloon(P["red"], 70), bx + hx, by + hy) + \
        place(ch.kid(P["skin1"], "brown", "long", P["purple"], arms="hold_up", skirt=P["pink"]), bx, by)


@subject((120, 40, 230, 170), (385, 195, 135, 95))
def scene20():  # I like red apples.
    defs, back = outdoor(sun_at=(560, 50))
    return defs, back + place(pt.tree(240, fruit=P["red"], seed=7), 230, 280) + place(pt.basket(100), 440, 278) + \
        place(pt.apple(13), 500, 268) + place(pt.apple(13), 380, 272)


@subject((210, 115, 125, 110), (160, 170, 330, 115))
def scene21():  # I read a book in my bed.
    defs, back = indoor(floor_y=230)
    return defs, back + place(pt.window(120, 90, night=True), 130, 140) + place(pt.lamp(), 540, 260) + \
        place(pt.bed(300), 320, 275) + \
        place(ch.kid(P["skin1"], "blond", "short", P["yellow"], arms="hug"), 260, 232, 0.7) + \
        place(pt.book(True, P["red"]), 260, 196, 0.8)


@subject((210, 95, 210, 185), (330, 178, 145, 50))
def scene22():  # The rabbit eats a long orange carrot.
    defs, back = outdoor(sun_at=(80, 55))
    return defs, back + place(pt.fence(220, 50), 500, 250) + place(ch.rabbit(), 280, 272, 1.4) + \
        place(pt.carrot(82, 95), 432, 200) + place(pt.flower(P["yellow"], 40), 120, 270) + \
        place(pt.flower(P["pink"], 34), 150, 276)


@subject((215, 60, 190, 190))
def scene23():  # It is raining on the house.
    defs, back = rainy()
    body = back + ground(230, hills=False) + place(pt.house(170), 310, 250) + \
        pt.rain_drops(W, 210, count=36) + place(pt.cloud(150, P["rain_cloud"], "#98a4ba"), 170, 70) + \
        place(pt.cloud(170, P["rain_cloud"], "#98a4ba"), 450, 60) + \
        ellipse(120, 270, 50, 8, "#8fc9f2", stroke="#5aa9e6", sw=2) + ellipse(520, 275, 40, 7, "#8fc9f2", stroke="#5aa9e6", sw=2)
    return defs, body


@subject((330, 130, 170, 165))
def scene24():  # Sam can run. Sam wins.
    defs, back = outdoor(y=200, hills=False, clouds=((140, 50, 90),), sun_at=(560, 45))
    track = rect(0, 220, W, 80, "#e8735a", stroke=None) + \
        "".join(line(0, y, W, y, stroke="#ffffff", sw=3) for y in (240, 270))
    return defs, back + track + place(pt.finish_line(130), 420, 290) + \
        place(ch.kid(P["skin2"], "dark", "short", P["blue"], arms="up", run=True, mood="laugh"), 380, 292, 0.95) + \
        path("M290,150 h-50 M295,180 h-60 M290,210 h-40", "none", stroke="#ffffff", sw=5)


@subject((180, 115, 90, 180), (365, 130, 130, 90))
def scene25():  # My mom bakes a cake for my birthday.
    defs, back = indoor(floor_y=220)
    bunting = path("M0,20 Q310,70 620,20", "none", sw=2)
    for i, x in enumerate(range(40, 620, 60)):
        t = x / W
        y = 20 + 100 * t * (1 - t)
        bunting += el("polygon", points=f"{x - 14},{y - 2:.0f} {x + 14},{y + 2:.0f} {x},{y + 30:.0f}",
                      fill=[P["red"], P["yellow"], P["blue"], P["green"]][i % 4], stroke="#4a3b5c", stroke_width=2)
    table = rect(300, 215, 260, 18, "#c98a4b", rx=6) + rect(320, 233, 14, 60, "#a0673a") + rect(526, 233, 14, 60, "#a0673a")
    return defs, back + bunting + table + place(pt.cake(130), 430, 215) + \
        place(ch.kid(P["skin1"], "red", "long", "#e85d75", legs="#4a5a8c", arms="both_out", skirt="#6a4c93", tall=1.3), 220, 292, 0.85) + \
        place(pt.balloon(P["blue"], 40), 70, 200) + place(pt.balloon(P["yellow"], 50), 110, 215, 0.9)


@subject((300, 175, 70, 120), (430, 30, 100, 100))
def scene26():  # At night I see the moon and stars.
    defs, back = night()
    hill = path(f"M0,240 Q{W * 0.3},200 {W * 0.6},232 T{W},225 L{W},{H} L0,{H} Z", "#3f7d4f", stroke="#2f5e3b")
    return defs, back + place(pt.moon(44), 480, 80) + hill + place(pt.house(120, lit=True), 130, 250) + \
        place(ch.kid(P["skin1"], "brown", "short", P["purple"], arms="wave"), 330, 292, 0.75)


@subject((220, 180, 220, 105))
def scene27():  # The red car is fast.
    defs, back = outdoor(y=200, clouds=((120, 50, 90), (470, 70, 80)))
    road = rect(0, 230, W, 70, "#8d8a99", stroke=None) + \
        "".join(rect(x, 262, 40, 6, "#ffffff", stroke=None) for x in range(10, W, 80))
    return defs, back + road + pt.speed_lines(220, 210, 3, 90) + place(pt.car(P["red"], 200), 330, 282)


@subject((235, 105, 130, 185))
def scene28():  # The bear has a jar of sweet honey.
    defs, back = outdoor(y=230, sun_at=(560, 45))
    return defs, back + place(pt.pine(160), 70, 250) + place(pt.pine(130), 560, 255) + place(pt.pine(110), 130, 240) + \
        place(ch.bear(), 300, 286, 1.2) + place(pt.honey_jar(54), 300, 250) + \
        place(pt.bee(), 400, 110) + place(pt.bee(), 440, 150, 0.8) + \
        path("M360,120 q10,-20 25,-10 M415,160 q6,-14 18,-8", "none", sw=2, stroke_dasharray="4 5")


@subject((150, 165, 360, 125))
def scene29():  # We plant a flower in the garden.
    defs, back = outdoor(y=210, sun_at=(80, 55))
    soil = ellipse(330, 270, 150, 26, P["soil"], stroke="#7d4f2c")
    return defs, back + soil + place(pt.flower(P["red"], 60), 330, 270) + \
        place(ch.kid(P["skin3"], "black", "short", P["orange"], arms="hold"), 180, 290, 0.8) + \
        place(pt.watering_can(), 230, 225, 0.7, rot=20) + \
        place(ch.kid(P["skin1"], "blond", "long", P["green"], arms="both_out", skirt=P["blue"]), 480, 290, 0.8, flip=True)


@subject((240, 30, 160, 260))
def scene30():  # The snowman has a red hat.
    defs, back = snowy()
    return defs, back + place(pt.pine(150), 90, 255) + place(pt.pine(120), 560, 250) + \
        place(ch.snowman(), 320, 285, 1.0)


@subject((140, 160, 330, 120))
def scene31():  # The happy dog runs to get the red ball.
    defs, back = outdoor(sun_at=(560, 50))
    return defs, back + place(ch.dog(run=True, collar=P["blue"]), 220, 276, 1.2) + place(pt.ball(24), 440, 262) + \
        path("M130,200 h-40 M135,225 h-50", "none", stroke="#ffffff", sw=5)


@subject((200, 140, 240, 150))
def scene32():  # The boy gives the girl a pretty flower.
    defs, back = outdoor(sun_at=(80, 55))
    hx, hy = ch.kid_hand("hold", 1)
    return defs, back + place(pt.tree(140), 560, 240) + \
        place(ch.kid(P["skin2"], "dark", "short", P["green"], arms="hold"), 240, 290, 0.95) + \
        place(pt.flower(P["pink"], 40), 240 + hx * 0.95, 290 + hy * 0.95 + 14) + \
        place(ch.kid(P["skin1"], "blond", "pigtails", P["yellow"], arms="down", skirt=P["red"]), 400, 290, 0.95, flip=True)


@subject((320, 130, 130, 80), (60, 20, 140, 140))
def scene33():  # The bird sings in the sun.
    defs, back = outdoor(y=240, clouds=((500, 70, 90),))
    return defs, back + place(pt.sun(46), 130, 90) + \
        path("M300,200 q90,-10 200,4", "none", stroke=P["trunk"], sw=12) + place(pt.tree(140), 560, 260) + \
        place(ch.bird(P["red"], "#ffd0c9"), 380, 198, 1.4) + place(pt.music_note(P["purple"]), 450, 130) + \
        place(pt.music_note(P["blue"]), 490, 100, 0.8)


SCENES = {f"scene{n}": globals()[f"scene{n}"] for n in range(1, 34)}


def render(name):
    defs, body = SCENES[name]()
    return frame(body, defs)
