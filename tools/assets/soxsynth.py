"""A tiny score-to-sound renderer on top of sox.

A sound is a list of events (start time in seconds, sox synth arguments and
effects); each event is rendered to a 32-bit float WAV (so mixing never clips),
padded to its start, mixed, then finished (reverb, fade), brought to the game's
loudness (loudness.py) and encoded as OGG Vorbis.
"""
import os
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True  # keep the source tree free of caches
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import loudness  # noqa: E402

RATE = 44100
TAIL = 0.35  # seconds of reverb tail kept after the last note
NOTE_INDEX = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}


def hz(note):
    """'A4' -> 440.0; accepts sharps ('F#5') and flats ('Bb4')."""
    name, octave = note[:-1], int(note[-1])
    semis = NOTE_INDEX[name[0]] + (1 if name[1:] == "#" else -1 if name[1:] == "b" else 0)
    return 440.0 * 2 ** ((semis + 12 * (octave - 4)) / 12)


class Event:
    def __init__(self, start, synth, effects=()):
        self.start, self.synth, self.effects = start, list(synth), list(effects)


def tone(start, note, dur, wave="sine", gain=-10, attack=0.005, release=None, to=None, effects=()):
    """One note; `to` slides the pitch to another note or frequency."""
    f1 = hz(note) if isinstance(note, str) else note
    freq = f"{f1:.2f}"
    if to is not None:
        f2 = hz(to) if isinstance(to, str) else to
        freq = f"{f1:.2f}-{f2:.2f}"
    release = dur * 0.8 if release is None else release
    return Event(start, ["synth", f"{dur}", wave, freq],
                 ["fade", "q", f"{attack}", f"{dur}", f"{release}", "gain", f"{gain}"] + list(effects))


def bell(start, note, dur=0.8, gain=-12):
    """A soft bell: a sine with a quiet octave above, dying away."""
    f = hz(note) if isinstance(note, str) else note
    return [Event(start, ["synth", f"{dur}", "sine", f"{f:.2f}"], ["fade", "q", "0.003", f"{dur}", f"{dur * 0.95}", "gain", f"{gain}"]),
            Event(start, ["synth", f"{dur * 0.6}", "sine", f"{f * 2.01:.2f}"],
                  ["fade", "q", "0.003", f"{dur * 0.6}", f"{dur * 0.58}", "gain", f"{gain - 9}"])]


def pluck(start, note, dur=0.5, gain=-8):
    f = hz(note) if isinstance(note, str) else note
    return Event(start, ["synth", f"{dur}", "pluck", f"{f:.2f}"], ["fade", "q", "0.002", f"{dur}", f"{dur * 0.5}", "gain", f"{gain}"])


def noise(start, dur, color="whitenoise", gain=-10, effects=(), attack=0.002, release=None):
    release = dur * 0.9 if release is None else release
    return Event(start, ["synth", f"{dur}", color],
                 list(effects) + ["fade", "q", f"{attack}", f"{dur}", f"{release}", "gain", f"{gain}"])


def flatten(events):
    out = []
    for e in events:
        if isinstance(e, (list, tuple)):
            out.extend(flatten(e))
        else:
            out.append(e)
    return out


def _sox(args):
    result = subprocess.run(["sox"] + args, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    if result.returncode != 0:
        raise RuntimeError("sox " + " ".join(args) + "\n" + result.stderr)


def render(events, out, finish=("reverb", "20"), length=None):
    """Mixes the events and writes `out` (.ogg) at the game's loudness (loudness.TARGET_LUFS)."""
    events = flatten(events)
    float_wav = ["-r", str(RATE), "-c", "1", "-e", "floating-point", "-b", "32"]
    with tempfile.TemporaryDirectory() as work:
        parts = []
        for i, e in enumerate(events):
            part = os.path.join(work, f"e{i}.wav")
            _sox(["-n"] + float_wav + [part] + e.synth + e.effects + ["pad", f"{e.start}", "0"])
            parts.append(part)
        mixed = os.path.join(work, "mix.wav")
        if len(parts) == 1:
            os.replace(parts[0], mixed)
        else:
            inputs = []
            for p in parts:
                inputs += ["-v", "1", p]
            _sox(["-m"] + inputs + float_wav + [mixed])
        # Room for the reverb's tail, then a short fade so nothing ends in a click.
        # The fade gets its end as a number: after reverb sox misjudges "the end".
        total = length or duration(mixed) + (TAIL if finish else 0)
        effects = ["pad", "0", f"{TAIL}"] + list(finish) + ["trim", "0", f"{total:.3f}"]
        effects += ["fade", "t", "0", f"{total:.3f}", "0.04"]
        shaped = os.path.join(work, "shaped.wav")
        _sox([mixed, "-c", "1", "-r", str(RATE), shaped] + effects)
        loudness.normalise(shaped, out)


def duration(wav):
    result = subprocess.run(["soxi", "-D", wav], stdout=subprocess.PIPE, text=True, check=True)
    return float(result.stdout.strip())
