#!/usr/bin/env python3
"""Speaks one narration into an OGG Vorbis file.

    speak.py --name SntS7 --out snd/SntS7.ogg
    speak.py --list

The texts are the question sentences (SntS1..SntS30, from assets/sentences.txt),
the lines of assets/sound/narration.txt, and every distinct word of the 30
sentences on its own (Word_the, Word_sun, ...: what a tile says when touched).
The voice is festival's HTS "slt"; espeak-ng stands in when festival fails.
sox trims the silence around the speech and evens out the level.

Sentences, the tutorial and the intro are spoken at a pace a beginning reader
can follow: the speech engine itself is slowed (hts_engine's rate, espeak-ng's
words a minute) until the finished file comes to TARGET_WPM, so the words stay
as crisp as at the voice's own speed. Nothing is stretched afterwards.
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
SPEED = 0.87        # hts_engine's speech rate for the cheer: below 1 is slower
WORD_SPEED = 0.7    # the same for a tile's single word
CHEER_PITCH = 250   # cents up for the cheer, so it sounds excited
TARGET_WPM = 125    # the paced narrations aim here, inside PACE_WPM
PACE_WPM = (110, 140)
PACE_TRIES = 4      # syntheses at most before the closest one is kept
ESPEAK_WPM = 135
WORD_PREFIX = "Word_"


def festival_setup(rate):
    return ('(begin (voice_cmu_us_slt_arctic_hts) '
            f'(set! hts_engine_params (append hts_engine_params (list (list "-r" {rate:.4f})))))')


def paced(name):
    """Whether the narration is held to the beginning reader's pace."""
    return name == "intro" or name.startswith("SntS")


def word_count(text):
    return len(text.split())


def spoken_word(word):
    """The letters of a tile's word; its sound name is WORD_PREFIX and them in lower case."""
    return "".join(c for c in word if c.isalpha())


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
    words = {}
    for n in range(1, 31):
        for word in out[f"SntS{n}"].split():
            letters = spoken_word(word)
            words.setdefault(WORD_PREFIX + letters.lower(), letters)
    out.update(sorted(words.items()))
    return out


def festival(text, wav, workdir, rate=SPEED):
    if not shutil.which("text2wave"):
        return False
    text_file = os.path.join(workdir, "text.txt")
    with open(text_file, "w", encoding="utf-8") as f:
        f.write(text + "\n")
    result = subprocess.run(["text2wave", "-eval", festival_setup(rate), text_file, "-o", wav],
                            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    return result.returncode == 0 and os.path.exists(wav) and os.path.getsize(wav) > 1000


def espeak(text, wav, wpm=ESPEAK_WPM):
    if not shutil.which("espeak-ng"):
        return False
    result = subprocess.run(["espeak-ng", "-v", "en-us+f3", "-s", str(int(wpm)), "-p", "55", "-w", wav, text],
                            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    return result.returncode == 0 and os.path.exists(wav)


def length_of(path):
    return float(subprocess.run(["soxi", "-D", path], capture_output=True, text=True, check=True).stdout)


def speak_at_pace(text, name, ogg, workdir):
    """Speaks and finishes the narration, slowing or speeding the engine until the finished
    file's pace is TARGET_WPM; keeps the closest try. The pace is words over the whole file's
    length, as soxi gives it. Returns False when no voice could speak."""
    use_festival = shutil.which("text2wave") is not None
    rate = SPEED if use_festival else ESPEAK_WPM
    best = None
    for attempt in range(PACE_TRIES):
        wav = os.path.join(workdir, f"try{attempt}.wav")
        out = os.path.join(workdir, f"try{attempt}.ogg")
        spoke = festival(text, wav, workdir, rate) if use_festival else espeak(text, wav, rate)
        if not spoke:
            if not use_festival:
                return False
            print(f"speak.py: festival failed for {name}, using espeak-ng", file=sys.stderr)
            use_festival, rate = False, ESPEAK_WPM
            continue
        finish(wav, out, name)
        pace = word_count(text) * 60 / length_of(out)
        if best is None or abs(pace - TARGET_WPM) < abs(best[0] - TARGET_WPM):
            best = (pace, out)
        if abs(pace - TARGET_WPM) <= 2:
            break
        # The speech part scales with the rate; the pauses and padding scale less, hence a few tries.
        rate *= TARGET_WPM / pace
    if best is None:
        return False
    shutil.copyfile(best[1], ogg)
    return True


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
        text = all_texts[args.name]
        if paced(args.name):
            if not speak_at_pace(text, args.name, args.out, workdir):
                sys.exit(f"speak.py: no voice could speak {args.name}")
            return
        wav = os.path.join(workdir, "voice.wav")
        rate = WORD_SPEED if args.name.startswith(WORD_PREFIX) else SPEED
        if not festival(text, wav, workdir, rate):
            print(f"speak.py: festival failed for {args.name}, using espeak-ng", file=sys.stderr)
            if not espeak(text, wav):
                sys.exit(f"speak.py: no voice could speak {args.name}")
        finish(wav, args.out, args.name)


if __name__ == "__main__":
    main()
