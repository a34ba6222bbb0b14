#!/usr/bin/env python3
"""Renders one effect or reward jingle of assets/sound/effects.py to OGG.

    make_effects.py --name Ani_s3 --out snd/Ani_s3.ogg
    make_effects.py --list
"""
import argparse
import os
import sys

sys.dont_write_bytecode = True  # keep the source tree free of caches

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.abspath(os.path.join(HERE, "..", "..", "assets", "sound")))

import effects  # noqa: E402
import soxsynth  # noqa: E402


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--name")
    parser.add_argument("--out")
    parser.add_argument("--list", action="store_true")
    args = parser.parse_args()
    if args.list:
        print("\n".join(effects.EFFECTS))
        return
    if args.name not in effects.EFFECTS or not args.out:
        parser.error("--name (one of --list) and --out are needed")
    os.makedirs(os.path.dirname(os.path.abspath(args.out)), exist_ok=True)
    events, finish, length = effects.EFFECTS[args.name]()
    soxsynth.render(events, args.out, finish, length)


if __name__ == "__main__":
    main()
