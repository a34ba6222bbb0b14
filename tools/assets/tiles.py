#!/usr/bin/env python3
"""Writes the SVGs of the word tiles (Qus<N><k>) and slots (Ans<N><k>) from questions.xml.

    tiles.py --questions assets/questions.xml --out DIR
    tiles.py --questions assets/questions.xml --list
"""
import argparse
import os
import sys
import xml.etree.ElementTree as ET
from xml.sax.saxutils import escape

INK = "#3b2f4a"


def tile_svg(word, w, h, font_size):
    # A cream card standing on a darker edge, the word centred on its face.
    face_h = h - 5
    baseline = face_h / 2 + font_size * 0.36
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">'
            f'<rect x="1.5" y="4" width="{w - 3}" height="{h - 5.5}" rx="14" fill="#e9b96e" stroke="#b07a3c" stroke-width="2"/>'
            f'<rect x="1.5" y="1.5" width="{w - 3}" height="{face_h - 1.5}" rx="14" fill="#fffaf0" stroke="#c98f45" stroke-width="2.5"/>'
            f'<rect x="8" y="5" width="{w - 16}" height="{face_h * 0.28:.1f}" rx="8" fill="#ffffff" opacity="0.8"/>'
            f'<text x="{w / 2}" y="{baseline:.1f}" font-family="Andika" font-size="{font_size}" fill="{INK}" '
            f'text-anchor="middle">{escape(word)}</text></svg>\n')


def slot_svg(w, h):
    # A soft recess with a dashed rim, the size of the tile that fills it.
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">'
            f'<rect x="2" y="2" width="{w - 4}" height="{h - 4}" rx="14" fill="#efe6d6"/>'
            f'<rect x="2" y="2" width="{w - 4}" height="10" rx="5" fill="#000000" opacity="0.06"/>'
            f'<rect x="2" y="2" width="{w - 4}" height="{h - 4}" rx="14" fill="none" stroke="#a99bc4" '
            f'stroke-width="3" stroke-dasharray="10 7" stroke-linecap="round"/></svg>\n')


def boards(path):
    root = ET.parse(path).getroot()
    font_size = int(root.get("fontSize", "34"))
    for board in list(root.iter("question")) + list(root.iter("demo")):
        n = board.get("number")
        for tile in board.iter("tile"):
            yield f"Qus{n}{tile.get('k')}", tile_svg(tile.get("word"), int(tile.get("width")),
                                                     int(tile.get("height")), font_size)
        for slot in board.iter("slot"):
            yield f"Ans{n}{slot.get('k')}", slot_svg(int(slot.get("width")), int(slot.get("height")))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--questions", required=True)
    parser.add_argument("--out")
    parser.add_argument("--list", action="store_true")
    args = parser.parse_args()
    if args.list:
        for name, _ in boards(args.questions):
            print(name)
        return
    if not args.out:
        sys.exit("--out is needed")
    os.makedirs(args.out, exist_ok=True)
    for name, svg in boards(args.questions):
        with open(os.path.join(args.out, name + ".svg"), "w", encoding="utf-8") as f:
            f.write(svg)


if __name__ == "__main__":
    main()
