#!/usr/bin/env python3
"""Checks a built asset folder against what the game relies on.

    check_assets.py --assets build/default/assets [--voice build/default/assets-voice]

Every promised image and sound is there; pictures have their sizes (tiles and
slots those of questions.xml); sounds are neither clipped nor silent and last
as long as their use allows. The pace of every spoken file is printed, in words
a minute over the file's length; the sentences, the tutorial and the intro must
lie in speak.PACE_WPM. A tile's word is one word, so its pace is printed only.

The words of a sentence must keep the voice's own length, with the pace made of
pauses: its voiced time (the 10 ms frames louder than QUIET_DB under the file's
loudest) lies within VOICED_RATIO of the voiced time of the voice's own rendering
(speak.py --voice-dir, by default assets-voice beside the asset folder), and it
has a quiet stretch of MIN_PAUSE or more between every two of its words.

Every sound's loudness (EBU R128 integrated, loudness.py) is printed: the 34
narrations (the sentences, the tutorial and the intro) lie within
NARRATION_SPREAD of each other, and every other sound (a tile's word, the
effects, the jingles, the cheer) within OTHERS_SPREAD of the narrations' mean.

Every word of speak.LEXICON is said as the entry has it, in every narration
that holds it and on its tile (the voice is asked for its phones; skipped,
with a note, where festival is missing).
"""
import argparse
import array
import math
import os
import re
import subprocess
import sys
import xml.etree.ElementTree as ET

sys.dont_write_bytecode = True  # keep the source tree free of caches
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import loudness  # noqa: E402
import speak  # noqa: E402

SIZES = {
    **{f"scene{n}": (620, 300) for n in range(1, 34)},
    **{name: (1024, 768) for name in ("bg_question", "bg_loading", "bg_intro", "bg_home", "bg_login", "bg_gate", "bg_result")},
    "clock_face": (160, 212), "clock_hand": (16, 64), "score_badge": (200, 72), "hand_pointer": (96, 140),
    "stars_empty": (400, 80), "stars_full": (400, 80), "loader_bar_bg": (520, 36), "loader_bar_fill": (520, 36),
    "logo": (520, 180), "text_field": (360, 56), "ticker_bar": (1024, 44), "overlay_dim": (1024, 768),
    "overlay_border": (928, 722), "busy_spinner": (96, 96),
    "panel_settings": (940, 700), "panel_progress": (900, 700), "panel_gate": (560, 400),
    "btn_speaker": (96, 96), "btn_progress": (420, 72),
    "radio_on": (48, 48), "radio_off": (48, 48), "check_on": (48, 48), "check_off": (48, 48),
}
NAMES = [
    "btn_play", "btn_settings", "btn_info", "btn_signout", "btn_replay", "btn_rate", "btn_share_fb", "btn_share_tw",
    "btn_yes", "btn_no", "btn_close", "btn_skip", "btn_save", "btn_ok", "btn_login", "btn_register", "btn_submit",
    "btn_forgot", "btn_back", "btn_support", "btn_why", "panel_forgot", "panel_whysignup", "panel_info", "panel_quit", "panel_popup", "panel_signout",
    "win_character", "win_confetti", "lose_character", "intro_mascot", "intro_sun", "intro_title",
]
ANIMATION_PARTS = {
    1: ["balloon_red", "balloon_blue", "balloon_yellow"], 2: ["popper", "confetti"], 3: ["rocket", "flame", "smoke"],
    4: ["rainbow", "cloud"], 5: ["frog", "frog_jump"], 6: ["star", "sparkle"],
    7: ["burst_red", "burst_blue", "burst_gold", "trail"], 8: ["bubble", "bubble_small", "pop"],
    9: ["sun", "sun_wink"], 10: ["heart_red", "heart_pink"], 11: ["trophy", "shine"], 12: ["bear", "arm"],
    13: ["car", "dust", "lines"], 14: ["fish", "splash"], 15: ["butterfly_open", "butterfly_closed", "flower"],
}
# seconds: (shortest, longest)
SOUNDS = {
    "intro": (1.0, 4.2), **{f"SntS{n}": (0.8, 8.0) for n in range(1, 31)},
    "SntS31": (5.0, 24.0), "SntS32": (5.0, 21.0), "SntS33": (5.0, 15.5),
    **{f"Ani_s{k}": (1.0, 3.0) for k in range(1, 16)},
    "BoyWin": (0.6, 2.5), "Claps": (1.0, 3.0), "Velcro": (0.1, 0.6), "WrongANS_Audio": (0.3, 1.5),
    "Clock": (0.02, 0.2), "TmOver": (0.5, 3.0),
}
WORD_LENGTH = (0.2, 1.6)  # seconds a tile's word may last
QUIET_DB = 40       # a frame this far under the loudest frame is quiet
FRAME_MS = 10
VOICED_RATIO = 1.15  # a sentence's voiced time against the voice's own, either way
MIN_PAUSE = 0.12    # seconds of quiet at least between two words of a sentence
NARRATION_SPREAD = 1.5  # dB between the quietest and the loudest narration
OTHERS_SPREAD = 2.0     # dB any other sound may lie from the narrations' mean


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n":
        return None
    return int.from_bytes(head[16:20], "big"), int.from_bytes(head[20:24], "big")


def sound_stats(path):
    result = subprocess.run(["sox", path, "-n", "stat"], stderr=subprocess.PIPE, text=True)
    stats = {}
    for line in result.stderr.splitlines():
        m = re.match(r"^(.+?):\s+(-?[0-9.]+)$", line.strip())
        if m:
            stats[m.group(1).strip()] = float(m.group(2))
    return stats


def loud_frames(path, rate=16000):
    """Whether each FRAME_MS frame of the sound is louder than the quiet between words."""
    raw = subprocess.run(["sox", path, "-t", "raw", "-r", str(rate), "-e", "signed", "-b", "16", "-c", "1", "-"],
                         capture_output=True, check=True).stdout
    samples = array.array("h")
    samples.frombytes(raw[:len(raw) // 2 * 2])
    if sys.byteorder == "big":
        samples.byteswap()
    n = rate * FRAME_MS // 1000
    levels = [math.sqrt(sum(x * x for x in samples[i:i + n]) / n) for i in range(0, len(samples) - n + 1, n)]
    threshold = max(levels, default=0) * 10 ** (-QUIET_DB / 20)
    return [level > threshold for level in levels]


def voiced_and_pauses(path):
    """The voiced seconds of a sound and the lengths of its quiet stretches inside the speech."""
    loud = loud_frames(path)
    if True not in loud:
        return 0.0, []
    first, last = loud.index(True), len(loud) - 1 - loud[::-1].index(True)
    quiet_runs, run = [], 0
    for frame in loud[first:last + 1]:
        if frame:
            if run:
                quiet_runs.append(run * FRAME_MS / 1000)
            run = 0
        else:
            run += 1
    return sum(loud) * FRAME_MS / 1000, quiet_runs


def check_words(name, text, path, voice_dir, problems, bounded=True):
    """A sentence's words keep the voice's length and stand apart; prints the figures (of the
    intro and the tutorial too, which are bound by their pace only)."""
    voiced, quiet = voiced_and_pauses(path)
    pauses = sorted((q for q in quiet if q >= MIN_PAUSE), reverse=True)
    gaps = speak.word_count(text) - 1
    shortest = pauses[gaps - 1] if 0 < gaps <= len(pauses) else 0.0
    reference = os.path.join(voice_dir, name + ".wav")
    if not os.path.exists(reference):
        problems.append(f"missing the voice's own rendering {reference}")
        return
    own, _ = voiced_and_pauses(reference)
    ratio = voiced / own if own else float("inf")
    print(f"words {name}: voiced {voiced:.2f} s against {own:.2f} s at the voice's own rate ({ratio:.2f}x);"
          f" {len(pauses)} pauses of {MIN_PAUSE * 1000:.0f} ms or more for {gaps} gaps between words,"
          f" the shortest of them {shortest * 1000:.0f} ms" + ("" if bounded else " (not bounded)"))
    if not bounded:
        return
    if not 1 / VOICED_RATIO <= ratio <= VOICED_RATIO:
        problems.append(f"{name}.ogg's words last {ratio:.2f}x the voice's own, expected within {VOICED_RATIO}x")
    if len(pauses) < gaps:
        problems.append(f"{name}.ogg has {len(pauses)} pauses of {MIN_PAUSE * 1000:.0f} ms or more"
                        f" between its {gaps + 1} words, expected {gaps}")


def check_images(img, questions, problems):
    expected = dict(SIZES)
    for name in NAMES:
        expected.setdefault(name, None)
    for k, parts in ANIMATION_PARTS.items():
        for part in parts:
            expected[f"ani{k}_{part}"] = None
    for board in list(questions.iter("question")) + list(questions.iter("demo")):
        n = board.get("number")
        for tile in board.iter("tile"):
            expected[f"Qus{n}{tile.get('k')}"] = (int(tile.get("width")), int(tile.get("height")))
        for slot in board.iter("slot"):
            expected[f"Ans{n}{slot.get('k')}"] = (int(slot.get("width")), int(slot.get("height")))
    for name, size in sorted(expected.items()):
        path = os.path.join(img, name + ".png")
        if not os.path.exists(path):
            problems.append(f"missing image {name}.png")
            continue
        actual = png_size(path)
        if actual is None:
            problems.append(f"{name}.png is not a PNG")
        elif size and actual != size:
            problems.append(f"{name}.png is {actual[0]}x{actual[1]}, expected {size[0]}x{size[1]}")
    return len(expected)


def word_sounds(questions):
    """The sound of every distinct word on the 30 questions' tiles, as the game names them."""
    names = set()
    for question in questions.iter("question"):
        for tile in question.iter("tile"):
            names.add(speak.WORD_PREFIX + speak.spoken_word(tile.get("word")).lower())
    return {name: WORD_LENGTH for name in names}


def check_pace(name, text, length, problems):
    pace = speak.word_count(text) * 60 / length if length > 0 else 0
    bounded = speak.paced(name)
    print(f"pace {name}: {speak.word_count(text)} words in {length:.2f} s, {pace:.0f} words a minute"
          + ("" if bounded else " (not bounded)"))
    low, high = speak.PACE_WPM
    if bounded and not low <= pace <= high:
        problems.append(f"{name}.ogg is spoken at {pace:.0f} words a minute, expected {low}..{high}")
    return pace


def check_loudness(levels, problems):
    """levels: name -> LUFS of every sound. Prints them and holds them to the bounds."""
    narrations = {name: lufs for name, lufs in levels.items() if speak.paced(name)}
    if not narrations:
        problems.append("no narration to measure loudness against")
        return
    mean = sum(narrations.values()) / len(narrations)
    for name, lufs in sorted(levels.items(), key=lambda item: item[1]):
        kind = "narration" if name in narrations else "other"
        print(f"loudness {name}: {lufs:.1f} LUFS ({kind}, {lufs - mean:+.1f} dB from the narrations' mean)")
    low, high = min(narrations.values()), max(narrations.values())
    print(f"loudness of the {len(narrations)} narrations: {low:.1f} to {high:.1f} LUFS, spread {high - low:.1f} dB,"
          f" mean {mean:.1f} LUFS")
    if high - low > NARRATION_SPREAD:
        quiet, loud = min(narrations, key=narrations.get), max(narrations, key=narrations.get)
        problems.append(f"narrations spread {high - low:.1f} dB ({quiet} {low:.1f} to {loud} {high:.1f} LUFS),"
                        f" expected {NARRATION_SPREAD} at most")
    for name, lufs in sorted(levels.items()):
        if name not in narrations and abs(lufs - mean) > OTHERS_SPREAD:
            problems.append(f"{name}.ogg is {lufs - mean:+.1f} dB from the narrations, expected within"
                            f" {OTHERS_SPREAD}")


def check_lexicon(problems):
    texts = speak.texts()
    for word, phones in speak.LEXICON.items():
        names = [name for name, text in texts.items()
                 if word in (speak.spoken_word(w).lower() for w in text.split())]
        for name in names:
            said = speak.spoken_phones(texts[name])
            if said is None:
                print(f"lexicon: festival is missing, {word!r} in {name} not checked")
                return
            heard = [p for w, p in said if w.lower() == word]
            print(f"lexicon {name}: {word!r} said as {', '.join(heard) or 'nothing'}")
            if not heard or any(p != phones for p in heard):
                problems.append(f"{name} says {word!r} as {heard}, expected {phones!r}")


def check_sounds(snd, voice_dir, questions, problems):
    sounds = {**SOUNDS, **word_sounds(questions)}
    texts = speak.texts()
    levels = {}
    sentence_words = sentence_seconds = 0
    for name, (shortest, longest) in sorted(sounds.items()):
        path = os.path.join(snd, name + ".ogg")
        if not os.path.exists(path):
            problems.append(f"missing sound {name}.ogg")
            continue
        stats = sound_stats(path)
        length = stats.get("Length (seconds)", 0)
        peak = max(stats.get("Maximum amplitude", 0), -stats.get("Minimum amplitude", 0))
        rms = stats.get("RMS     amplitude", 0)
        if not shortest <= length <= longest:
            problems.append(f"{name}.ogg lasts {length:.2f} s, expected {shortest}..{longest}")
        if peak >= 0.99:
            problems.append(f"{name}.ogg clips (peak {peak:.3f})")
        if rms < 0.01:
            problems.append(f"{name}.ogg is nearly silent (RMS {rms:.4f})")
        levels[name] = loudness.integrated(path)
        if name in texts:
            check_pace(name, texts[name], length, problems)
            if speak.paced(name):
                check_words(name, texts[name], path, voice_dir, problems, bounded=speak.is_sentence(name))
            if speak.is_sentence(name):
                sentence_words += speak.word_count(texts[name])
                sentence_seconds += length
    if sentence_seconds:
        print(f"pace of the 30 sentences together: {sentence_words * 60 / sentence_seconds:.0f} words a minute")
    check_loudness(levels, problems)
    return len(sounds)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--assets", required=True)
    parser.add_argument("--voice", help="the voice's own renderings (default: assets-voice beside --assets)")
    args = parser.parse_args()
    voice_dir = args.voice or os.path.join(os.path.dirname(os.path.abspath(args.assets)), "assets-voice")
    problems = []
    questions = ET.parse(os.path.join(args.assets, "questions.xml")).getroot()
    images = check_images(os.path.join(args.assets, "img"), questions, problems)
    sounds = check_sounds(os.path.join(args.assets, "snd"), voice_dir, questions, problems)
    check_lexicon(problems)
    for font in ("Andika-Regular.ttf", "Andika-Bold.ttf"):
        if not os.path.exists(os.path.join(args.assets, "fonts", font)):
            problems.append(f"missing font {font}")
    for p in problems:
        print(p)
    print(f"checked {images} images and {sounds} sounds: {len(problems)} problems")
    sys.exit(1 if problems else 0)


if __name__ == "__main__":
    main()
