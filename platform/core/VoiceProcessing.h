#pragma once
// What happens to a recorded voice before it is kept: silence trimmed at both ends, and its
// loudness brought to that of the game's own narration. Platform-free, so that every backend's
// recording comes out alike.
#include <optional>
#include <vector>

namespace tv {

// Integrated loudness in LUFS, as the asset pipeline measures every narration it makes
// (tools/assets/loudness.py, ITU-R BS.1770): K-weighted, the mean square over blocks of 400 ms
// every 100 ms, blocks under -70 LUFS dropped, then those more than 10 LU under the mean of the
// rest; a sound shorter than a block is one block. nullopt for silence.
std::optional<double> integratedLoudness(const std::vector<float>& mono, int sampleRate);

// The loudness the pipeline gives every narration (a test holds the built files to it).
inline constexpr double kNarrationLufs = -20.0;

// Where a recording's level sits on a meter, 0 to 1, from the samples of its last moment.
double meterLevel(const float* samples, std::size_t count);

struct ProcessedVoice {
    std::vector<float> samples;  // trimmed and brought to the narration's loudness
    int sampleRate = 0;
};

// Trims and levels a take; nullopt when no voice is in it (silence, a hum, a click).
std::optional<ProcessedVoice> processVoice(const std::vector<float>& mono, int sampleRate);

}  // namespace tv
