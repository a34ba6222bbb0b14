#!/usr/bin/env python3
"""Speaks one narration into an OGG Vorbis file.

    speak.py --name SntS7 --out snd/SntS7.ogg
    speak.py --list

The texts are the question sentences (SntS1..SntS30, from assets/sentences.txt)
and the lines of assets/sound/narration.txt. The voice is festival's HTS "slt",
a little slower than its default; espeak-ng stands in when festival fails.
sox trims the silence around the speech and evens out the level.
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
SENTENCES = os.path.join(ROOT, "assets", "sentences.txt")
NARRATION = os.path.join(ROOT, "assets", "sound", "narration.txt")
SPEED = 0.87        # hts_engine's speech rate: below 1 is slower
CHEER_PITCH = 250   # cents up for the cheer, so it sounds excited

FESTIVAL_SETUP = ('(begin (voice_cmu_us_slt_arctic_hts) '
                  f'(set! hts_engine_params (append hts_engine_params (list (list "-r" {SPEED})))))')


def texts():
    out = {}
    with open(SENTENCES, encoding="utf-8") as f:
        for line in f:
            fields = [p.strip() for p in line.split("|")]
            if line[:1].isdigit() and len(fields) >= 3 and int(fields[0]) <= 30:
                out[f"SntS{int(fields[0])}"] = fields[2]
    with open(NARRATION, encoding="utf-8") as f:
        for line in f:
            if line.strip() and not line.startswith("#"):
                name, text = (p.strip() for p in line.split("|", 1))
                out[name] = text
    return out


def festival(text, wav, workdir):
    if not shutil.which("text2wave"):
        return False
    text_file = os.path.join(workdir, "text.txt")
    with open(text_file, "w", encoding="utf-8") as f:
        f.write(text + "\n")
    result = subprocess.run(["text2wave", "-eval", FESTIVAL_SETUP, text_file, "-o", wav],
                            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    return result.returncode == 0 and os.path.exists(wav) and os.path.getsize(wav) > 1000


def espeak(text, wav):
    if not shutil.which("espeak-ng"):
        return False
    result = subprocess.run(["espeak-ng", "-v", "en-us+f3", "-s", "135", "-p", "55", "-w", wav, text],
                            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    return result.returncode == 0 and os.path.exists(wav)


def finish(wav, ogg, name):
    effects = ["highpass", "70", "silence", "1", "0.02", "0.5%", "reverse", "silence", "1", "0.02", "0.5%", "reverse"]
    if name == "BoyWin":
        effects += ["pitch", str(CHEER_PITCH), "reverb", "20"]
    effects += ["norm", "-3", "pad", "0.05", "0.15", "rate", "44100"]
    subprocess.run(["sox", wav, "-C", "5", "-c", "1", ogg] + effects, check=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--name")
    parser.add_argument("--out")
    parser.add_argument("--list", action="store_true")
    args = parser.parse_args()
    all_texts = texts()
    if args.list:
        print("\n".join(all_texts))
        return
    if args.name not in all_texts or not args.out:
        parser.error("--name (one of --list) and --out are needed")
    os.makedirs(os.path.dirname(os.path.abspath(args.out)), exist_ok=True)
    with tempfile.TemporaryDirectory() as workdir:
        wav = os.path.join(workdir, "voice.wav")
        if not festival(all_texts[args.name], wav, workdir):
            print(f"speak.py: festival failed for {args.name}, using espeak-ng", file=sys.stderr)
            if not espeak(all_texts[args.name], wav):
                sys.exit(f"speak.py: no voice could speak {args.name}")
        finish(wav, args.out, args.name)


if __name__ == "__main__":
    main()
