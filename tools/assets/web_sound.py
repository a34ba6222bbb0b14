#!/usr/bin/env python3
"""Makes the MP3 copy of one OGG sound, for browsers that cannot decode Ogg Vorbis.

    web_sound.py --sox /usr/bin/sox IN.ogg OUT.mp3

Mono 44.1 kHz at 64 kbit/s (constant), like the OGG it comes from; written beside the target
and moved into place, so an interrupted build never leaves half a file.
"""
import argparse
import os
import subprocess
import sys
import tempfile


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--sox", default="sox")
    parser.add_argument("source")
    parser.add_argument("target")
    args = parser.parse_args()
    folder = os.path.dirname(os.path.abspath(args.target))
    os.makedirs(folder, exist_ok=True)
    fd, partial = tempfile.mkstemp(suffix=".mp3", dir=folder)
    os.close(fd)
    try:
        subprocess.run([args.sox, "-q", args.source, "-C", "64", "-r", "44100", "-c", "1", partial],
                       check=True)
        if os.path.getsize(partial) == 0:
            sys.exit("web_sound.py: sox wrote nothing for %s" % args.source)
        os.replace(partial, args.target)
    finally:
        if os.path.exists(partial):
            os.remove(partial)


if __name__ == "__main__":
    main()
