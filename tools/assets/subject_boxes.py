#!/usr/bin/env python3
"""Measures the single-subject pictures' drawings and holds their boxes to them.

    subject_boxes.py            prints each subject's measured box, as assets/art/subjects.py writes it
    subject_boxes.py --check    fails when a box misses part of its drawing or is far larger

A drawing is rendered alone on a clear canvas (rsvg-convert); its box is the extent of the pixels
at least a quarter opaque, so a soft ground shadow is not part of what the picture is about.
"""
import argparse
import os
import subprocess
import sys
import tempfile
import zlib

sys.dont_write_bytecode = True  # keep the source tree free of caches

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.abspath(os.path.join(HERE, "..", "..", "assets", "art")))
import subjects  # noqa: E402
from svg import document  # noqa: E402

OPAQUE = 64   # alpha of a pixel that counts as drawn
SLACK = 6     # a box may reach this far past its drawing on each side, and no further
MISS = 2      # and may leave at most this much of it outside


def rgba_rows(png):
    """The rows of an 8-bit RGBA, non-interlaced PNG as rsvg-convert writes it."""
    assert png[:8] == b"\x89PNG\r\n\x1a\n"
    pos, data, width, height = 8, b"", 0, 0
    while pos < len(png):
        length = int.from_bytes(png[pos:pos + 4], "big")
        kind, body = png[pos + 4:pos + 8], png[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height = int.from_bytes(body[:4], "big"), int.from_bytes(body[4:8], "big")
            assert body[8] == 8 and body[9] == 6 and body[12] == 0, "8-bit RGBA only"
        elif kind == b"IDAT":
            data += body
        pos += 12 + length
    raw, stride, prev, rows = zlib.decompress(data), width * 4, bytearray(width * 4), []
    for y in range(height):
        line = raw[y * (stride + 1):(y + 1) * (stride + 1)]
        kind, cur = line[0], bytearray(line[1:])
        for i in range(stride):
            a = cur[i - 4] if i >= 4 else 0
            b = prev[i]
            c = prev[i - 4] if i >= 4 else 0
            if kind == 1:
                cur[i] = (cur[i] + a) & 255
            elif kind == 2:
                cur[i] = (cur[i] + b) & 255
            elif kind == 3:
                cur[i] = (cur[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                cur[i] = (cur[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(cur)
        prev = cur
    return width, rows


def measured_box(body, rsvg):
    with tempfile.TemporaryDirectory() as tmp:
        svg, png = os.path.join(tmp, "s.svg"), os.path.join(tmp, "s.png")
        with open(svg, "w", encoding="utf-8") as f:
            f.write(document(subjects.W, subjects.H, body))
        subprocess.run([rsvg, "-o", png, svg], check=True)
        with open(png, "rb") as f:
            width, rows = rgba_rows(f.read())
    xs, ys = [], []
    for y, row in enumerate(rows):
        drawn = [x for x in range(width) if row[4 * x + 3] >= OPAQUE]
        if drawn:
            xs += [drawn[0], drawn[-1]]
            ys.append(y)
    return min(xs), min(ys), max(xs) + 1 - min(xs), max(ys) + 1 - min(ys)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true")
    parser.add_argument("--rsvg", default="rsvg-convert")
    args = parser.parse_args()
    wrong = []
    for name, _, _, body, box in subjects.SUBJECTS:
        got = measured_box(body, args.rsvg)
        if not args.check:
            print(f'    ("{name}", ... {got}),')
            continue
        (x, y, w, h), (mx, my, mw, mh) = box, got
        misses = max(x - mx, y - my, (mx + mw) - (x + w), (my + mh) - (y + h))
        slack = max(mx - x, my - y, (x + w) - (mx + mw), (y + h) - (my + mh))
        if misses > MISS or slack > SLACK:
            wrong.append(f"{name}: box {box}, drawing {got}")
    if wrong:
        sys.exit("subject boxes that do not fit their drawing:\n  " + "\n  ".join(wrong))


if __name__ == "__main__":
    main()
