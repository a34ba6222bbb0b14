#!/usr/bin/env python3
"""Speaks one narration into an OGG Vorbis file.

    speak.py --name SntS7 --out snd/SntS7.ogg [--voice-dir DIR]
    speak.py --list

The texts are the question sentences (SntS1..SntS30, from assets/sentences.txt),
the lines of assets/sound/narration.txt, and every distinct word of the 30
sentences on its own (Word_the, Word_sun, ...: what a tile says when touched).
The voice is festival's HTS "slt"; espeak-ng stands in when festival fails.
The voice's lexicon is mended where it says a word as a child reading the
sentence aloud would not (LEXICON). Every file is brought to one loudness
(loudness.py: EBU R128, with a limiter for the peaks) and encoded by sox.

Sentences, the tutorial and the intro are spoken at a pace a beginning reader
can follow without slowing the voice: festival speaks the text at its own rate,
the utterance tells where each word starts and ends, and the words are cut out
there and laid end to end with silence between them, longer at a comma or a
full stop, until the whole file comes to TARGET_WPM. The words keep the crisp
length the voice gives them. --voice-dir keeps the voice's own rendering
(NAME.wav) beside, for the asset check to compare the words' length against.
"""
import argparse
import array
import os
import shutil
import subprocess
import sys
import tempfile
import wave

sys.dont_write_bytecode = True  # keep the source tree free of caches
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import loudness  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
SENTENCES = os.path.join(ROOT, "assets", "sentences.txt")
NARRATION = os.path.join(ROOT, "assets", "sound", "narration.txt")
SPEED = 0.87        # hts_engine's speech rate for the cheer: below 1 is slower
WORD_SPEED = 0.7    # the same for a tile's single word
CHEER_PITCH = 250   # cents up for the cheer, so it sounds excited
TARGET_WPM = 125    # the paced narrations aim here, inside PACE_WPM
PACE_WPM = (110, 140)
SENTENCE_PAUSE = 0.16  # seconds of silence at least between two words of a sentence (the check wants 0.12)
OTHER_PAUSE = 0.09     # the same in the intro and the tutorial, bound by their pace only
# How much longer than a pause between words the pause after a mark is.
PAUSE_WEIGHT = {",": 1.8, ";": 1.8, ":": 1.8, ".": 2.6, "!": 2.6, "?": 2.6}
EDGE_FADE = 0.006   # seconds of fade at each cut, so no cut clicks
PAD = (0.05, 0.15)  # seconds of silence before and after the speech
ESPEAK_WPM = 135
ESPEAK_PACED = (165, 25)  # espeak-ng's first words a minute and its gap between words (10 ms units)
ESPEAK_TRIES = 4    # syntheses at most while espeak-ng's rate is brought to TARGET_WPM
WORD_PREFIX = "Word_"
# Words the voice would say otherwise: word -> its phones. "I read a book in my bed." is read
# aloud in the present tense ("reed"); the voice's homograph rule took it for the past ("red").
# Each entry is added for the word's untagged form and for every homograph tag of the lexicon.
LEXICON = {"read": "r iy d"}
HOMOGRAPH_TAGS = ("red", "riid")


def lexicon_entries():
    """The festival calls that add LEXICON to the voice's lexicon (after the voice is chosen)."""
    calls = []
    for word, phones in LEXICON.items():
        for tag in ("nil",) + HOMOGRAPH_TAGS:
            calls.append(f"(lex.add.entry '({scheme_string(word)} {tag} ((({phones}) 1))))")
    return " ".join(calls)


def festival_setup(rate):
    return ('(begin (voice_cmu_us_slt_arctic_hts) '
            f'(set! hts_engine_params (append hts_engine_params (list (list "-r" {rate:.4f})))) '
            f'{lexicon_entries()})')


def scheme_string(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


def word_times_script(text, wav):
    """A festival script that speaks text at the voice's own rate, saves it to wav and prints,
    for every token (a word as written, "Let's" one of them: the top of the token tree), where its sound starts and ends."""
    return f"""(voice_cmu_us_slt_arctic_hts)
{lexicon_entries()}
(set! utt (utt.synth (Utterance Text {scheme_string(text)})))
(utt.save.wave utt {scheme_string(wav)} 'riff)
(mapcar
  (lambda (token)
    (if (not (item.parent token))
      (let ((start -1) (end -1))
        (mapcar (lambda (word)
                  (if (> (item.feat word "word_end") (item.feat word "word_start"))
                      (begin
                        (if (< start 0) (set! start (item.feat word "word_start")))
                        (set! end (item.feat word "word_end")))))
                (item.daughters token))
        (format t "span %s %s\\n" start end))))
  (utt.relation.items utt 'Token))
"""


def spoken_phones(text):
    """The phones the voice says for each word of text, with LEXICON in force: a list of
    (word, "p h o n e s"), or None when festival is missing or fails."""
    if not shutil.which("festival"):
        return None
    script = f"""(voice_cmu_us_slt_arctic_hts)
{lexicon_entries()}
(set! utt (utt.synth (Utterance Text {scheme_string(text)})))
(mapcar (lambda (word)
          (format t "word %s" (item.name word))
          (mapcar (lambda (syl) (mapcar (lambda (seg) (format t " %s" (item.name seg)))
                                        (item.daughters (item.relation syl 'SylStructure))))
                  (item.daughters (item.relation word 'SylStructure)))
          (format t "\n"))
        (utt.relation.items utt 'Word))
"""
    result = subprocess.run(["festival", "-b", "--pipe"], input=script, capture_output=True, text=True)
    if result.returncode != 0:
        return None
    out = []
    for line in result.stdout.splitlines():
        fields = line.split()
        if len(fields) >= 2 and fields[0] == "word":
            out.append((fields[1], " ".join(fields[2:])))
    return out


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


def espeak(text, wav, wpm=ESPEAK_WPM, gap=0):
    if not shutil.which("espeak-ng"):
        return False
    command = ["espeak-ng", "-v", "en-us+f3", "-s", str(int(wpm)), "-p", "55", "-g", str(gap), "-w", wav, text]
    result = subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    return result.returncode == 0 and os.path.exists(wav)


def festival_words(text, wav, workdir):
    """Speaks text at the voice's own rate into wav; returns each word's (start, end) in seconds,
    one pair for every word of text.split(), or None when festival fails."""
    if not shutil.which("festival"):
        return None
    script = os.path.join(workdir, "words.scm")
    with open(script, "w", encoding="utf-8") as f:
        f.write(word_times_script(text, wav))
    result = subprocess.run(["festival", "-b", script], capture_output=True, text=True)
    spans = []
    for line in result.stdout.splitlines():
        fields = line.split()
        if len(fields) == 3 and fields[0] == "span":
            spans.append((float(fields[1]), float(fields[2])))
    if result.returncode != 0 or not os.path.exists(wav) or len(spans) != word_count(text):
        return None
    if any(end <= start for start, end in spans):
        return None
    return spans


def read_wav(path):
    with wave.open(path, "rb") as f:
        if f.getsampwidth() != 2 or f.getnchannels() != 1:
            raise ValueError(f"{path}: expected 16-bit mono")
        samples = array.array("h", f.readframes(f.getnframes()))
        if sys.byteorder == "big":
            samples.byteswap()
        return samples, f.getframerate()


def write_wav(path, samples, rate):
    data = array.array("h", samples)
    if sys.byteorder == "big":
        data.byteswap()
    with wave.open(path, "wb") as f:
        f.setnchannels(1)
        f.setsampwidth(2)
        f.setframerate(rate)
        f.writeframes(data.tobytes())


def cut(samples, rate, start, end):
    """The samples of [start, end) seconds, faded in and out over EDGE_FADE."""
    piece = samples[int(start * rate):int(end * rate)]
    fade = min(int(EDGE_FADE * rate), len(piece) // 2)
    for i in range(fade):
        piece[i] = int(piece[i] * i / fade)
        piece[-1 - i] = int(piece[-1 - i] * i / fade)
    return piece


def pauses(words, speech_seconds, least):
    """The silence after every word but the last, so that the whole file comes to TARGET_WPM:
    least seconds at least, and what time is left shared out, more after a comma or a full stop."""
    weights = [PAUSE_WEIGHT.get(word[-1], 1.0) for word in words[:-1]]
    total = len(words) * 60 / TARGET_WPM
    room = total - speech_seconds - sum(PAD) - least * len(weights)
    share = max(room, 0) / sum(weights) if weights else 0
    return [least + share * w for w in weights]


def is_sentence(name):
    """Whether the narration is one of the 30 question sentences."""
    return name.startswith("SntS") and name[4:].isdigit() and int(name[4:]) <= 30


def speak_paced_festival(text, least_pause, wav, voice_wav, workdir):
    """The words of text at the voice's own rate with pauses laid between them; the voice's own
    rendering is left in voice_wav."""
    spans = festival_words(text, voice_wav, workdir)
    if spans is None:
        return False
    samples, rate = read_wav(voice_wav)
    speech = sum(end - start for start, end in spans)
    out = array.array("h")
    for (start, end), pause in zip(spans, pauses(text.split(), speech, least_pause) + [0]):
        out.extend(cut(samples, rate, start, end))
        out.extend([0] * int(pause * rate))
    write_wav(wav, out, rate)
    return True


def speak_paced(text, name, ogg, voice_dir, workdir):
    """Speaks a narration held to the beginning reader's pace. Returns False when no voice could."""
    wav = os.path.join(workdir, "paced.wav")
    voice_wav = os.path.join(workdir, "voice.wav")
    least_pause = SENTENCE_PAUSE if is_sentence(name) else OTHER_PAUSE
    if speak_paced_festival(text, least_pause, wav, voice_wav, workdir):
        finish(wav, ogg, name, trim=False)
        if voice_dir:
            os.makedirs(voice_dir, exist_ok=True)
            shutil.copyfile(voice_wav, os.path.join(voice_dir, name + ".wav"))
        return True
    print(f"speak.py: festival failed for {name}, using espeak-ng", file=sys.stderr)
    return espeak_paced(text, name, ogg, workdir)


def length_of(path):
    return float(subprocess.run(["soxi", "-D", path], capture_output=True, text=True, check=True).stdout)


def espeak_paced(text, name, ogg, workdir):
    """espeak-ng gives no word times, so its gap between words stays fixed and its rate is
    scaled until the finished file comes to TARGET_WPM; the closest try is kept."""
    wpm, gap = ESPEAK_PACED
    best = None
    for attempt in range(ESPEAK_TRIES):
        wav, out = (os.path.join(workdir, f"espeak{attempt}.{ext}") for ext in ("wav", "ogg"))
        if not espeak(text, wav, wpm, gap):
            return False
        finish(wav, out, name)
        pace = word_count(text) * 60 / length_of(out)
        if best is None or abs(pace - TARGET_WPM) < abs(best[0] - TARGET_WPM):
            best = (pace, out)
        if abs(pace - TARGET_WPM) <= 3:
            break
        wpm *= TARGET_WPM / pace
    shutil.copyfile(best[1], ogg)
    return True


def finish(wav, ogg, name, trim=True):
    """Shapes the voice's sound, brings it to the game's loudness and encodes it."""
    effects = ["gain", "-6", "highpass", "70"]  # headroom: the voice's peaks reach full scale
    if trim:
        effects += ["silence", "1", "0.02", "0.5%", "reverse", "silence", "1", "0.02", "0.5%", "reverse"]
    if name == "BoyWin":
        effects += ["pitch", str(CHEER_PITCH), "reverb", "20"]
    effects += ["rate", "44100"]
    shaped = wav + ".shaped.wav"
    subprocess.run(["sox", wav, "-e", "floating-point", "-b", "32", "-c", "1", shaped] + effects, check=True)
    loudness.normalise(shaped, ogg, sox_tail=["pad", str(PAD[0]), str(PAD[1])])
    os.remove(shaped)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--name")
    parser.add_argument("--out")
    parser.add_argument("--voice-dir", help="where the voice's own rendering of a paced narration goes")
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
            if not speak_paced(text, args.name, args.out, args.voice_dir, workdir):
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
