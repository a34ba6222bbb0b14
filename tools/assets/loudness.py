#!/usr/bin/env python3
"""How loud a sound is to the ear, and bringing it to a loudness without clipping.

    loudness.py FILE...        prints each file's integrated loudness and peak

Loudness is the integrated loudness of EBU R128 (ITU-R BS.1770): the sound is
K-weighted (sox applies the two filters of the standard at 48 kHz), its mean
square taken over blocks of 400 ms every 100 ms, blocks under -70 LUFS dropped,
then blocks more than 10 LU under the mean of the rest; the result in LUFS. A
sound shorter than one block is measured as one block of its own length.

`normalise` brings a sound to a target loudness with one gain for the whole
file and a look-ahead limiter that holds every peak under a ceiling, so a single
loud word no longer sets the level of the whole sentence.
"""
import array
import math
import os
import subprocess
import sys
import tempfile
from collections import deque

RATE = 48000
# The K-weighting of BS.1770 at 48 kHz: a high shelf (+4 dB over about 1.7 kHz), then a
# high-pass at about 38 Hz.
K_WEIGHTING = [
    "biquad", "1.53512485958697", "-2.69169618940638", "1.19839281085285",
    "1", "-1.69065929318241", "0.73248077421585",
    "biquad", "1", "-2", "1", "1", "-1.99004745483398", "0.99007225036621",
]
BLOCK, HOP = 0.4, 0.1         # seconds
ABSOLUTE_GATE = -70.0         # LUFS
RELATIVE_GATE = -10.0         # LU under the ungated mean
TARGET_LUFS = -20.0          # every narration, word, effect and jingle
CEILING_DB = -2.0            # the limiter's ceiling: room for the encoder's overshoot
LOOKAHEAD = 0.005             # seconds the limiter sees a peak coming
RELEASE = 0.08                # seconds the limiter takes to let go


def _floats(path, rate, effects=()):
    raw = subprocess.run(["sox", path, "-t", "raw", "-e", "floating-point", "-b", "32", "-c", "1", "-",
                          "rate", str(rate)] + list(effects), capture_output=True, check=True).stdout
    samples = array.array("f")
    samples.frombytes(raw[:len(raw) // 4 * 4])
    if sys.byteorder == "big":
        samples.byteswap()
    return samples


def decode(path, rate=RATE):
    """The sound's samples as floats, mono, at `rate`."""
    return _floats(path, rate)


def _power_lufs(power):
    return -0.691 + 10 * math.log10(power) if power > 0 else float("-inf")


def integrated(path):
    """The integrated loudness of the sound file in LUFS (-inf for silence)."""
    weighted = _floats(path, RATE, K_WEIGHTING)
    hop = int(HOP * RATE)
    # Energy of every 100 ms stretch; a block is four stretches in a row.
    energies = []
    for start in range(0, len(weighted), hop):
        part = weighted[start:start + hop]
        energies.append(sum(x * x for x in part))
    per_block = int(BLOCK / HOP)
    if len(energies) < per_block:
        return _power_lufs(sum(energies) / max(len(weighted), 1))
    block_samples = per_block * hop
    blocks = [sum(energies[i:i + per_block]) / block_samples for i in range(len(energies) - per_block + 1)]
    gated = [b for b in blocks if _power_lufs(b) > ABSOLUTE_GATE]
    if not gated:
        return float("-inf")
    threshold = _power_lufs(sum(gated) / len(gated)) + RELATIVE_GATE
    kept = [b for b in gated if _power_lufs(b) > threshold]
    return _power_lufs(sum(kept) / len(kept))


def peak_db(path):
    samples = decode(path, rate=44100)
    peak = max((abs(x) for x in samples), default=0.0)
    return 20 * math.log10(peak) if peak > 0 else float("-inf")


def limit(samples, rate, ceiling):
    """Samples scaled down wherever they would pass `ceiling` (linear): the gain falls ahead of
    a peak, over LOOKAHEAD, and rises back over RELEASE, so no peak is cut square."""
    n = len(samples)
    ahead = max(1, int(LOOKAHEAD * rate))
    need = [min(1.0, ceiling / abs(x)) if x else 1.0 for x in samples]
    # The smallest gain needed anywhere in the next `ahead` samples (a sliding minimum).
    window, lowest = deque(), [1.0] * n
    for i in range(n + ahead - 1, -1, -1):
        if i < n:
            while window and need[window[-1]] >= need[i]:
                window.pop()
            window.append(i)
        while window and window[0] > i + ahead:
            window.popleft()
        if i < n and window:
            lowest[i] = need[window[0]]
    out = array.array("f", samples)
    gain, recover = 1.0, 1.0 / max(1, int(RELEASE * rate))
    for i in range(n):
        gain = lowest[i] if lowest[i] < gain else min(lowest[i], gain + recover)
        out[i] = samples[i] * gain
    return out


def _write(samples, rate, out, sox_tail):
    with tempfile.TemporaryDirectory() as work:
        raw = os.path.join(work, "limited.f32")
        data = array.array("f", samples)
        if sys.byteorder == "big":
            data.byteswap()
        with open(raw, "wb") as f:
            f.write(data.tobytes())
        subprocess.run(["sox", "-t", "raw", "-r", str(rate), "-e", "floating-point", "-b", "32", "-c", "1", raw,
                        "-C", "5", "-c", "1", out] + list(sox_tail), check=True)


def normalise(wav, out, target=TARGET_LUFS, ceiling_db=CEILING_DB, sox_tail=()):
    """Writes `out` (any format sox writes) from `wav` at `target` LUFS, peaks held under
    `ceiling_db` dBFS by the limiter; `sox_tail` are sox effects applied after it (padding).
    The limiter takes a little loudness off a sound with loud peaks, so the gain is measured
    again on the result and set once more. Returns the loudness written."""
    rate = 44100
    samples = decode(wav, rate=rate)
    ceiling = 10 ** (ceiling_db / 20)
    gain = target - integrated(wav)
    for _ in range(3):
        factor = 10 ** (gain / 20)
        _write(limit(array.array("f", (x * factor for x in samples)), rate, ceiling), rate, out, sox_tail)
        reached = integrated(out)
        if abs(reached - target) < 0.2:
            break
        gain += target - reached
    return reached


def main():
    for path in sys.argv[1:]:
        print(f"{os.path.basename(path)}: {integrated(path):.1f} LUFS, peak {peak_db(path):.1f} dBFS")


if __name__ == "__main__":
    main()
