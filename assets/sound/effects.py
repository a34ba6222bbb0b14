"""The scores of the game's effects and reward jingles, rendered by tools/assets/soxsynth.py.

Each function returns (events, finish effects, length or None). Rewards are bright
and short; the wrong-answer and time-up sounds are soft, never harsh.
"""
from soxsynth import bell, noise, pluck, tone

HALL = ("reverb", "25")
DRY = ()


def velcro():
    # a soft rip: pink noise chopped fast, high frequencies only
    return [noise(0, 0.26, "pinknoise", -4, ["tremolo", "55", "90", "highpass", "1500", "lowpass", "7000"], release=0.14)], DRY, None


def clock():
    # a wooden tick
    return [tone(0, 1400, 0.06, "sine", -6, attack=0.001, release=0.055),
            noise(0, 0.02, "whitenoise", -22, ["bandpass", "3000", "1q"], release=0.018)], DRY, 0.09


def wrong_answer():
    # a friendly "uh-oh": two soft notes stepping down, a little wobble
    return [tone(0, "E4", 0.22, "triangle", -8, attack=0.02, release=0.1, effects=["lowpass", "1800"]),
            tone(0.26, "C4", 0.45, "triangle", -8, attack=0.02, release=0.35, to="B3", effects=["tremolo", "6", "30", "lowpass", "1600"])], HALL, None


def time_over():
    # a gentle three-bell chime going down
    return [bell(0, "G5", 0.9), bell(0.3, "E5", 0.9), bell(0.6, "C5", 1.4)], HALL, None


def claps():
    # applause: many short noise bursts at uneven times, louder in the middle
    events = []
    state = 12345
    t = 0.0
    while t < 2.4:
        state = (state * 1103515245 + 12345) % 2147483648
        r = state / 2147483648
        swell = 1 - abs(t - 1.0) / 1.4
        gain = -16 + 8 * swell + 3 * r
        centre = 1200 + int(r * 1600)
        events.append(noise(round(t, 3), 0.03, "whitenoise", round(gain, 1),
                            ["bandpass", str(centre), "1.5q", "lowpass", "6000"], attack=0.001, release=0.028))
        t += 0.02 + r * 0.05
    return events, ("reverb", "15"), None


def arpeggio(start, notes, step, maker=pluck, **kw):
    return [maker(start + i * step, n, **kw) for i, n in enumerate(notes)]


def ani_s1():   # balloons rising: a climbing pluck arpeggio and a happy pop
    return arpeggio(0, ["C5", "E5", "G5", "C6", "E6", "G6"], 0.13, dur=0.6) + \
        [noise(1.0, 0.06, "whitenoise", -6, ["highpass", "800"]), bell(1.1, "C7", 0.6, -16)], HALL, None


def ani_s2():   # confetti: a party popper, then sparkles
    return [noise(0, 0.08, "pinknoise", -3, ["lowpass", "3000"]), tone(0, 180, 0.1, "sine", -6, to=80)] + \
        [bell(0.12 + i * 0.09, n, 0.5, -15) for i, n in enumerate(["E6", "G6", "C7", "A6", "D7", "G7", "E7"])], HALL, None


def ani_s3():   # rocket: a rising whoosh and a twinkle at the top
    return [tone(0, 150, 1.2, "sine", -8, attack=0.1, release=0.3, to=1400),
            noise(0, 1.2, "pinknoise", -14, ["lowpass", "2500"], attack=0.2, release=0.6)] + \
        arpeggio(1.2, ["G6", "C7", "E7"], 0.08, maker=bell, dur=0.6, gain=-14), HALL, None


def ani_s4():   # rainbow: a harp sweep up the major scale
    notes = ["C5", "D5", "E5", "F5", "G5", "A5", "B5", "C6", "D6", "E6", "F6", "G6", "A6", "B6", "C7"]
    return arpeggio(0, notes, 0.07, dur=0.9, gain=-10) + [bell(1.1, "C6", 1.0, -14), bell(1.1, "E6", 1.0, -16)], HALL, None


def ani_s5():   # jumping frog: three springy boings
    return [tone(i * 0.4, 220 + 40 * i, 0.3, "sine", -6, attack=0.005, release=0.15, to=660 + 80 * i,
                 effects=["tremolo", "18", "40"]) for i in range(3)], HALL, None


def ani_s6():   # spinning star: twinkling pentatonic chimes
    notes = ["E6", "G6", "A6", "C7", "D7", "E7", "D7", "C7", "A6", "C7"]
    return [bell(i * 0.11, n, 0.6, -14) for i, n in enumerate(notes)], ("reverb", "40"), None


def ani_s7():   # fireworks: two whistles up, each ending in a soft bang and sparkle
    out = []
    for i, start in enumerate((0, 0.9)):
        out += [tone(start, 600, 0.5, "sine", -12, attack=0.05, release=0.1, to=1800 + 300 * i),
                noise(start + 0.5, 0.35, "brownnoise", -2, ["lowpass", "900"], release=0.33),
                noise(start + 0.55, 0.5, "whitenoise", -20, ["highpass", "5000", "tremolo", "30", "80"])]
    return out, HALL, None


def ani_s8():   # bubbles: little bloops going up
    starts = [0, 0.15, 0.27, 0.45, 0.58, 0.74, 0.86, 1.05, 1.2]
    return [tone(t, 300 + 60 * i, 0.1, "sine", -6, attack=0.004, release=0.05, to=900 + 80 * i)
            for i, t in enumerate(starts)], HALL, None


def ani_s9():   # dancing sun: a bouncy little tune
    tune = [("C5", 0.16), ("E5", 0.16), ("G5", 0.16), ("E5", 0.16), ("F5", 0.16), ("A5", 0.16), ("G5", 0.32),
            ("C6", 0.48)]
    out, t = [], 0.0
    for note, d in tune:
        out.append(tone(t, note, d, "square", -20, attack=0.005, release=d * 0.5, effects=["lowpass", "2400"]))
        out.append(tone(t, note, d, "triangle", -12, attack=0.005, release=d * 0.6))
        t += d
    out += [tone(0, "C3", 0.3, "triangle", -10), tone(0.64, "F3", 0.3, "triangle", -10), tone(1.28, "G3", 0.3, "triangle", -10)]
    return out, HALL, None


def ani_s10():  # hearts: two warm bell dyads
    return [bell(0, "E5", 1.0, -12), bell(0, "G#5", 1.0, -13), bell(0.35, "A5", 1.2, -12), bell(0.35, "C#6", 1.2, -13)], \
        ("reverb", "45"), None


def ani_s11():  # trophy: a little fanfare
    tune = [("G4", 0.14), ("C5", 0.14), ("E5", 0.14), ("G5", 0.42), ("E5", 0.14), ("G5", 0.9)]
    out, t = [], 0.0
    for note, d in tune:
        out.append(tone(t, note, d, "sawtooth", -22, attack=0.01, release=d * 0.4, effects=["lowpass", "2000"]))
        out.append(tone(t, note, d, "triangle", -11, attack=0.01, release=d * 0.5))
        t += d
    out += [tone(1.12, "C4", 0.9, "triangle", -12), tone(1.12, "E4", 0.9, "triangle", -14)]
    return out, HALL, None


def ani_s12():  # waving bear: a friendly low "bum ba-dum" and a wink
    tune = [("C3", 0.25), ("G3", 0.18), ("C4", 0.35), ("G3", 0.2), ("C4", 0.45)]
    out, t = [], 0.0
    for note, d in tune:
        out.append(tone(t, note, d, "triangle", -6, attack=0.01, release=d * 0.6, effects=["lowpass", "900"]))
        t += d + 0.04
    out.append(bell(t, "G6", 0.6, -14))
    return out, HALL, None


def ani_s13():  # car: vroom past, then two short beeps
    return [tone(0, 90, 1.0, "sawtooth", -16, attack=0.15, release=0.5, to=220, effects=["lowpass", "700", "tremolo", "25", "40"]),
            noise(0, 1.0, "brownnoise", -14, ["lowpass", "600"], attack=0.2, release=0.6),
            tone(1.05, "A5", 0.12, "square", -22, effects=["lowpass", "2500"]), tone(1.05, "C#6", 0.12, "square", -24, effects=["lowpass", "2500"]),
            tone(1.25, "A5", 0.18, "square", -22, effects=["lowpass", "2500"]), tone(1.25, "C#6", 0.18, "square", -24, effects=["lowpass", "2500"])], HALL, None


def ani_s14():  # fish: a splash, a jump up, and a plop back
    return [noise(0, 0.35, "pinknoise", -6, ["lowpass", "2500", "highpass", "300"], release=0.3),
            tone(0.3, 400, 0.35, "sine", -8, to=1200),
            tone(0.9, 900, 0.12, "sine", -6, to=300),
            noise(0.95, 0.3, "pinknoise", -10, ["lowpass", "1800"], release=0.28)] + \
        arpeggio(1.2, ["C6", "E6", "G6"], 0.08, maker=bell, dur=0.5, gain=-14), HALL, None


def ani_s15():  # butterfly: a fluttering trill floating upwards
    out = []
    pairs = [("C6", "D6"), ("E6", "F6"), ("G6", "A6"), ("C7", "D7")]
    t = 0.0
    for low, high in pairs:
        for k in range(4):
            out.append(tone(t, low if k % 2 == 0 else high, 0.07, "sine", -12, attack=0.005, release=0.04))
            t += 0.06
    out.append(bell(t, "G6", 0.9, -12))
    return out, ("reverb", "40"), None


EFFECTS = {
    "Velcro": velcro, "Clock": clock, "WrongANS_Audio": wrong_answer, "TmOver": time_over, "Claps": claps,
    **{f"Ani_s{k}": globals()[f"ani_s{k}"] for k in range(1, 16)},
}
