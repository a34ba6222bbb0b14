#pragma once
// What happens to a recorded voice before it is kept: silence trimmed at both ends, and its
// loudness brought to that of the game's own narration. Platform-free, so that every backend's
// recording comes out alike.
#include <optional>
#include <vector>

namespace tv {

// Loudness in dB below full scale: the mean power of the 50 ms frames that carry sound (those
// above -60 dBFS and no more than 20 dB under the frames' mean), so pauses do not count. The
// same measure serves the recordings and the narration files they are matched to. nullopt
// for silence.
std::optional<double> gatedLoudnessDb(const std::vector<float>& mono, int sampleRate);

// The loudness of the game's narration files by that measure (a test holds it to them).
inline constexpr double kNarrationLoudnessDb = -17.2;

// Where a recording's level sits on a meter, 0 to 1, from the samples of its last moment.
double meterLevel(const float* samples, std::size_t count);

struct ProcessedVoice {
    std::vector<float> samples;  // trimmed and brought to the narration's loudness
    int sampleRate = 0;
};

// Trims and levels a take; nullopt when no voice is in it (silence, a hum, a click).
std::optional<ProcessedVoice> processVoice(const std::vector<float>& mono, int sampleRate);

}  // namespace tv
