#!/usr/bin/env python3
"""Writes the SVG sources of the game's pictures, one file per image name.

    make_art.py --list                 every group and name, one "group name" a line
    make_art.py --group G --out DIR    the SVGs of group G into DIR
    make_art.py --subjects             what each scene is about: "scene x y w h" a box a line,
                                       in the picture's own units (the board tool reads it)
    make_art.py --library              the grown-ups' picture grid: "image x y w h words" a line,
                                       the scenes (words empty) and the single subjects

The pictures are composed by the modules in assets/art/; the word tiles come
from tiles.py, which reads questions.xml.
"""
import argparse
import os
import sys

sys.dont_write_bytecode = True  # keep the source tree free of caches

HERE = os.path.dirname(os.path.abspath(__file__))
ART = os.path.join(HERE, "..", "..", "assets", "art")
sys.path.insert(0, os.path.abspath(ART))

import scenes  # noqa: E402
import ui  # noqa: E402
import animations  # noqa: E402
import subjects  # noqa: E402


def group_renderers():
    return {
        "scenes": lambda: {name: scenes.render(name) for name in scenes.SCENES},
        "ui": ui.render_all,
        "animations": animations.render_all,
        "subjects": subjects.render_all,
    }


def library_lines():
    """The pictures a grown-up may give an own sentence, each with the box of what it is about
    (a scene with two boxes gets the box around both)."""
    for number in range(1, 31):
        boxes = scenes.SUBJECTS[f"scene{number}"]
        left, top = min(b[0] for b in boxes), min(b[1] for b in boxes)
        right, bottom = max(b[0] + b[2] for b in boxes), max(b[1] + b[3] for b in boxes)
        yield f"scene{number} {left} {top} {right - left} {bottom - top}"
    yield from subjects.subject_lines()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--list", action="store_true")
    parser.add_argument("--library", action="store_true")
    parser.add_argument("--group")
    parser.add_argument("--out")
    parser.add_argument("--subjects", action="store_true")
    args = parser.parse_args()
    if args.subjects:
        for name, boxes in scenes.SUBJECTS.items():
            for box in boxes:
                print(name, *box)
        return
    groups = group_renderers()
    if args.library:
        for line in library_lines():
            print(line)
        return
    if args.list:
        for group, render in groups.items():
            for name in render():
                print(group, name)
        return
    if args.group not in groups or not args.out:
        parser.error("--group and --out are needed")
    os.makedirs(args.out, exist_ok=True)
    for name, svg in groups[args.group]().items():
        with open(os.path.join(args.out, name + ".svg"), "w", encoding="utf-8") as f:
            f.write(svg)


if __name__ == "__main__":
    main()
