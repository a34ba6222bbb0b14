#!/usr/bin/env python3
"""Lays out the question boards and writes assets/questions.xml.

Reads assets/sentences.txt (number | animation kind | sentence [| pair=a,b]),
sizes each word tile from the font's advance widths, puts the slots in one or
two rows under the scene in sentence order, and scatters the tiles over the
scene at home points that keep clear of each other, of every slot and of what
the picture is about (the subject boxes each scene names in assets/art/scenes.py,
written into the file as <subject> elements). Each
question also gets the spot of its speaker button (hear the sentence again):
the first of a few candidates that covers no tile's home, no slot and no path
a tile can take (home to any slot, any slot to its own).
The result is deterministic: the scatter of question N is seeded with N.

    layout.py [--sentences FILE] [--font TTF] [--out FILE] [--check]

--check writes nothing and fails when the file differs from a fresh layout.
"""
import argparse
import os
import random
import sys

sys.dont_write_bytecode = True  # keep the source tree free of caches
from xml.sax.saxutils import quoteattr

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "assets", "art"))
import fontmetrics  # noqa: E402
import scenes  # noqa: E402

DEFAULT_FONT = "/usr/share/fonts/truetype/andika/Andika-Regular.ttf"

STAGE_W, STAGE_H = 1024, 768
FONT_SIZE = 34          # word size on a tile, in stage units
TILE_H = 64             # a comfortable target for a small finger
TILE_PAD = 22           # space left and right of the word
TILE_MIN_W = 76
HOME_X = (160, 780)     # band of a tile's top-left point at home
HOME_Y = (50, 370)
HOME_RIGHT = 796        # tiles stay left of the clock and score column
TILE_CLEARANCE = 14     # free space kept between tiles at home
SLOT_REGION = (24, 796) # slots are centred in this span
SLOT_GAP = 14
SLOT_ROWS_Y = {1: [500], 2: [466, 552]}
SCATTER_TRIES = 2000
SUBJECT_CLEARANCE = 4   # free space kept between a tile at home and the picture's subject
SCENE_X, SCENE_Y = 168, 56  # top-left of the 620 x 300 picture on the stage
SPEAKER = 96            # the speaker button is a square this wide
# Candidates in order of preference: right of the slot tray, under the clock; then under it.
SPEAKER_SPOTS = [(866, 470), (866, 580), (900, 420)]


def parse_sentences(path):
    entries = []
    with open(path, encoding="utf-8") as f:
        for line_no, raw in enumerate(f, 1):
            line = raw.strip()
            if not line or line.startswith("#"):
                continue
            fields = [p.strip() for p in line.split("|")]
            if len(fields) < 3:
                sys.exit(f"{path}:{line_no}: expected 'number | kind | sentence'")
            entry = {"number": int(fields[0]), "kind": int(fields[1]),
                     "sentence": fields[2], "pair": None}
            for extra in fields[3:]:
                if extra.startswith("pair="):
                    a, b = (int(v) for v in extra[5:].split(","))
                    entry["pair"] = (a, b)
                else:
                    sys.exit(f"{path}:{line_no}: unknown field {extra!r}")
            entry["subjects"] = subject_boxes(entry["number"])
            entry["words"] = entry["sentence"].split()
            entries.append(entry)
    return entries


def subject_boxes(number):
    """The boxes of what picture N is about, on the stage."""
    boxes = scenes.SUBJECTS.get(f"scene{number}")
    if not boxes:
        sys.exit(f"assets/art/scenes.py: scene{number} names no subject")
    return [(x + SCENE_X, y + SCENE_Y, w, h) for x, y, w, h in boxes]


def tile_sizes(words, font):
    sizes = []
    for word in words:
        width = font.text_width(word, FONT_SIZE) + 2 * TILE_PAD
        sizes.append((max(TILE_MIN_W, int(round(width / 2.0)) * 2), TILE_H))
    return sizes


def row_width(sizes):
    return sum(w for w, _ in sizes) + SLOT_GAP * (len(sizes) - 1)


def split_rows(sizes):
    """One row when it fits, else the split into two that balances them best."""
    span = SLOT_REGION[1] - SLOT_REGION[0]
    if row_width(sizes) <= span:
        return [sizes]
    best = None
    for cut in range(1, len(sizes)):
        rows = [sizes[:cut], sizes[cut:]]
        widest = max(row_width(r) for r in rows)
        if widest <= span and (best is None or widest < best[0]):
            best = (widest, rows)
    if best is None:
        raise ValueError("sentence too long for two rows of slots")
    return best[1]


def place_slots(sizes):
    rows = split_rows(sizes)
    centre = (SLOT_REGION[0] + SLOT_REGION[1]) // 2
    slots = []
    for row, y in zip(rows, SLOT_ROWS_Y[len(rows)]):
        x = centre - row_width(row) // 2
        for w, h in row:
            slots.append((x, y, w, h))
            x += w + SLOT_GAP
    return slots


def overlaps(a, b):
    ax, ay, aw, ah = a
    bx, by, bw, bh = b
    return ax < bx + bw and bx < ax + aw and ay < by + bh and by < ay + ah


def clearance(rect, others):
    """Distance from rect to the nearest other rect (0 when touching or overlapping)."""
    x, y, w, h = rect
    best = float("inf")
    for ox, oy, ow, oh in others:
        dx = max(ox - (x + w), x - (ox + ow), 0)
        dy = max(oy - (y + h), y - (oy + oh), 0)
        best = min(best, (dx * dx + dy * dy) ** 0.5)
    return best


def grown(rect, by):
    x, y, w, h = rect
    return (x - by, y - by, w + 2 * by, h + 2 * by)


def scatter_tiles(number, sizes, slots, subjects):
    """Best-candidate sampling: each tile takes the free spot farthest from the rest.

    A free spot covers no slot and no part of the picture's subject."""
    rng = random.Random(number)
    order = list(range(len(sizes)))
    rng.shuffle(order)
    keep_off = slots + [grown(box, SUBJECT_CLEARANCE) for box in subjects]
    homes = [None] * len(sizes)
    placed = []
    for index in order:
        w, h = sizes[index]
        best = None
        for _ in range(SCATTER_TRIES):
            x = rng.randint(HOME_X[0], min(HOME_X[1], HOME_RIGHT - w))
            y = rng.randint(HOME_Y[0], HOME_Y[1])
            rect = (x, y, w, h)
            if any(overlaps(rect, box) for box in keep_off):
                continue
            room = clearance(rect, placed) if placed else 1000.0
            if room < TILE_CLEARANCE:
                continue
            if best is None or room > best[0]:
                best = (room, rect)
        if best is None:
            raise ValueError(f"question {number}: no room for tile {index + 1} off the slots and the picture's subject")
        homes[index] = best[1]
        placed.append(best[1])
    return homes


def sweep_overlaps(rect, to_x, to_y, other):
    """Whether rect, moved in a straight line until its top-left is at (to_x, to_y), ever
    overlaps other (touching does not count). Exact: on each axis the moving box overlaps
    during an open interval of the way, and the two intervals must meet within [0, 1]."""
    x, y, w, h = rect
    lo, hi = 0.0, 1.0
    for start, delta, size, o_start, o_size in ((x, to_x - x, w, other[0], other[2]),
                                                (y, to_y - y, h, other[1], other[3])):
        # overlap while o_start - size < start + t * delta < o_start + o_size
        a, b = o_start - size - start, o_start + o_size - start
        if delta == 0:
            if not a < 0 < b:
                return False
            continue
        t1, t2 = sorted((a / delta, b / delta))
        lo, hi = max(lo, t1), min(hi, t2)
    return lo < hi


def tile_paths(homes, slots):
    """Every straight path of a tile: from home to each slot, and from each slot to its own."""
    for k, home in enumerate(homes):
        w, h = home[2], home[3]
        for sx, sy, _, _ in slots:
            yield home, sx, sy
            yield (sx, sy, w, h), slots[k][0], slots[k][1]


def speaker_clear(spot, homes, slots):
    return (not any(overlaps(spot, r) for r in homes + slots) and
            not any(sweep_overlaps(r, x, y, spot) for r, x, y in tile_paths(homes, slots)))


def place_speaker(number, homes, slots):
    for x, y in SPEAKER_SPOTS:
        spot = (x, y, SPEAKER, SPEAKER)
        if speaker_clear(spot, homes, slots):
            return spot
    raise ValueError(f"question {number}: no clear spot for the speaker")


def lay_out(entry, font):
    sizes = tile_sizes(entry["words"], font)
    if entry["pair"]:
        a, b = entry["pair"]
        if entry["words"][a - 1] != entry["words"][b - 1]:
            raise ValueError(f"question {entry['number']}: pair tiles carry different words")
        # Either tile of the pair must fit either slot of the pair.
        wide = max(sizes[a - 1][0], sizes[b - 1][0])
        sizes[a - 1] = sizes[b - 1] = (wide, TILE_H)
    slots = place_slots(sizes)
    homes = scatter_tiles(entry["number"], sizes, slots, entry["subjects"])
    return homes, slots


def element(tag, entry, homes, slots, speaker):
    n = entry["number"]
    attrs = (f'number="{n}" sentence={quoteattr(entry["sentence"])} scene="scene{n}"'
             f' animation="{entry["kind"]}"')
    if entry["pair"]:
        attrs += f' pair="{entry["pair"][0]} {entry["pair"][1]}"'
    lines = [f"  <{tag} {attrs}>"]
    for k, (word, (x, y, w, h)) in enumerate(zip(entry["words"], homes), 1):
        lines.append(f'    <tile k="{k}" name="Qus{n}{k}" word={quoteattr(word)}'
                     f' x="{x}" y="{y}" width="{w}" height="{h}"/>')
    for k, (x, y, w, h) in enumerate(slots, 1):
        lines.append(f'    <slot k="{k}" name="Ans{n}{k}" x="{x}" y="{y}" width="{w}" height="{h}"/>')
    for x, y, w, h in entry["subjects"]:
        lines.append(f'    <subject x="{x}" y="{y}" width="{w}" height="{h}"/>')
    if speaker:
        x, y, w, h = speaker
        lines.append(f'    <speaker x="{x}" y="{y}" width="{w}" height="{h}"/>')
    lines.append(f"  </{tag}>")
    return lines


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--sentences", default=os.path.join(ROOT, "assets", "sentences.txt"))
    parser.add_argument("--font", default=DEFAULT_FONT)
    parser.add_argument("--out", default=os.path.join(ROOT, "assets", "questions.xml"))
    parser.add_argument("--check", action="store_true")
    args = parser.parse_args()

    font = fontmetrics.Font(args.font)
    out = ['<?xml version="1.0" encoding="UTF-8"?>',
           "<!-- Made by tools/assets/layout.py from assets/sentences.txt: edit that, then run the script. -->",
           f'<questions stageWidth="{STAGE_W}" stageHeight="{STAGE_H}" font="Andika"'
           f' fontSize="{FONT_SIZE}">']
    for entry in parse_sentences(args.sentences):
        homes, slots = lay_out(entry, font)
        tag = "question" if entry["kind"] > 0 else "demo"
        speaker = place_speaker(entry["number"], homes, slots) if tag == "question" else None
        out.extend(element(tag, entry, homes, slots, speaker))
    out.append("</questions>")
    text = "\n".join(out) + "\n"
    if args.check:
        with open(args.out, encoding="utf-8") as f:
            if f.read() != text:
                sys.exit(f"{args.out} is out of date: run tools/assets/layout.py")
        return
    with open(args.out, "w", encoding="utf-8") as f:
        f.write(text)


if __name__ == "__main__":
    main()
