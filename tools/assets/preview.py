#!/usr/bin/env python3
"""Draws how a question screen looks with its tiles at home, for checking the art.

    preview.py --assets build/default/assets --question 9 --out /tmp/q9.png [--solved] [--subjects]

Composes the backdrop, the scene, slots, tiles, the clock and the score badge
as an SVG of <image> elements and renders it with rsvg-convert.
"""
import argparse
import os
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

SCENE_X, SCENE_Y = 168, 56
CLOCK_X, CLOCK_Y = 834, 70
BADGE_X, BADGE_Y = 814, 310


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    return int.from_bytes(head[16:20], "big"), int.from_bytes(head[20:24], "big")


def image(img_dir, name, x, y):
    # librsvg loads images only from beside the SVG, so the hrefs are relative.
    w, h = png_size(os.path.join(img_dir, name + ".png"))
    return f'<image href="{name}.png" x="{x}" y="{y}" width="{w}" height="{h}"/>'


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--assets", required=True)
    parser.add_argument("--question", type=int, required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--solved", action="store_true", help="tiles on their slots")
    parser.add_argument("--subjects", action="store_true", help="outline what the picture is about")
    args = parser.parse_args()
    img = os.path.abspath(os.path.join(args.assets, "img"))
    root = ET.parse(os.path.join(args.assets, "questions.xml")).getroot()
    board = next((b for b in root if b.get("number") == str(args.question)), None)
    if board is None:
        sys.exit(f"no board {args.question}")
    n = board.get("number")
    parts = [image(img, "bg_question", 0, 0), image(img, board.get("scene"), SCENE_X, SCENE_Y)]
    slots = {s.get("k"): s for s in board.iter("slot")}
    for k, s in slots.items():
        parts.append(image(img, f"Ans{n}{k}", s.get("x"), s.get("y")))
    if args.subjects:
        for b in board.iter("subject"):
            parts.append(f'<rect x="{b.get("x")}" y="{b.get("y")}" width="{b.get("width")}" height="{b.get("height")}"'
                         ' fill="none" stroke="#e0115f" stroke-width="3" stroke-dasharray="8 5"/>')
    for t in board.iter("tile"):
        where = slots[t.get("k")] if args.solved else t
        parts.append(image(img, f"Qus{n}{t.get('k')}", where.get("x"), where.get("y")))
    parts.append(image(img, "clock_face", CLOCK_X, CLOCK_Y))
    parts.append(image(img, "clock_hand", CLOCK_X + 80 - 8, CLOCK_Y + 96 - 56))
    parts.append(image(img, "score_badge", BADGE_X, BADGE_Y))
    svg = ('<svg xmlns="http://www.w3.org/2000/svg" width="1024" height="768">' + "".join(parts) +
           '<text x="914" y="275" font-family="Andika" font-weight="bold" font-size="26" fill="#4a3b5c" '
           'text-anchor="middle">12</text>'
           '<text x="930" y="354" font-family="Andika" font-weight="bold" font-size="30" fill="#4a3b5c" '
           'text-anchor="middle">7 / 30</text></svg>')
    with tempfile.NamedTemporaryFile("w", suffix=".svg", dir=img, delete=False) as f:
        f.write(svg)
    try:
        subprocess.run(["rsvg-convert", "-o", os.path.abspath(args.out), f.name], check=True)
    finally:
        os.unlink(f.name)


if __name__ == "__main__":
    main()
