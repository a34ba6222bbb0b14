#include "platform/core/VoiceProcessing.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace tv {

namespace {

constexpr double kAbsoluteGateDb = -60;   // frames quieter than this are not sound at all
constexpr double kRelativeGateDb = -20;   // nor are those this far under the mean
constexpr double kVoiceOverFloorDb = 12;  // a voice stands this far above the room's noise
constexpr double kQuietestVoiceDb = -50;
constexpr double kShortestVoiceS = 0.12;        // anything shorter is a click or a knock
constexpr double kLeadS = 0.15, kTailS = 0.25;  // kept around the voice: breath and decay
constexpr double kFadeS = 0.01;                 // edges faded so a trim never clicks
constexpr double kPeakCeiling = 0.89;           // -1 dBFS
constexpr double kMostGainDb = 30;              // a whisper is lifted, never the room's hiss
constexpr double kLimiterReleaseS = 0.05;

double toDb(double power) { return 10 * std::log10(std::max(power, 1e-12)); }

double meanPower(const float* s, std::size_t n) {
    double sum = 0;
    for (std::size_t i = 0; i < n; ++i) sum += double(s[i]) * double(s[i]);
    return n ? sum / double(n) : 0;
}

std::vector<double> framePowers(const std::vector<float>& mono, std::size_t frame) {
    std::vector<double> powers;
    for (std::size_t at = 0; at + frame <= mono.size(); at += frame)
        powers.push_back(meanPower(mono.data() + at, frame));
    if (mono.size() % frame)  // the last, shorter frame
        powers.push_back(meanPower(mono.data() + mono.size() / frame * frame, mono.size() % frame));
    return powers;
}

void fadeEdges(std::vector<float>& s, int rate) {
    std::size_t fade = std::min(s.size() / 2, std::size_t(kFadeS * rate));
    for (std::size_t i = 0; i < fade; ++i) {
        float g = float(i) / float(fade);
        s[i] *= g;
        s[s.size() - 1 - i] *= g;
    }
}

// Gain with a peak limiter of instant attack: the envelope is never under the sample it
// scales, so nothing passes the ceiling.
void applyGain(std::vector<float>& s, double gain, int rate) {
    double release = std::exp(-1.0 / (kLimiterReleaseS * rate));
    double envelope = 0;
    for (float& x : s) {
        double v = std::fabs(double(x) * gain);
        envelope = std::max(v, envelope * release);
        double limit = envelope > kPeakCeiling ? kPeakCeiling / envelope : 1;
        x = float(double(x) * gain * limit);
    }
}

}  // namespace

std::optional<double> gatedLoudnessDb(const std::vector<float>& mono, int sampleRate) {
    if (sampleRate <= 0 || mono.empty()) return std::nullopt;
    std::size_t frame = std::max<std::size_t>(1, std::size_t(sampleRate / 20));
    std::vector<double> powers = framePowers(mono, frame);
    double absoluteGate = std::pow(10, kAbsoluteGateDb / 10);
    double sum = 0;
    std::size_t count = 0;
    for (double p : powers)
        if (p > absoluteGate) sum += p, ++count;
    if (!count) return std::nullopt;
    double relativeGate = sum / double(count) * std::pow(10, kRelativeGateDb / 10);
    sum = 0, count = 0;
    for (double p : powers)
        if (p > absoluteGate && p > relativeGate) sum += p, ++count;
    return toDb(sum / double(count));
}

double meterLevel(const float* samples, std::size_t count) {
    if (!count) return 0;
    double db = toDb(meanPower(samples, count));
    return std::clamp((db + 60) / 60, 0.0, 1.0);
}

std::optional<ProcessedVoice> processVoice(const std::vector<float>& mono, int sampleRate) {
    if (sampleRate <= 0 || mono.empty()) return std::nullopt;
    std::size_t frame = std::max<std::size_t>(1, std::size_t(sampleRate / 50));  // 20 ms
    std::vector<double> levels = framePowers(mono, frame);
    for (double& l : levels) l = toDb(l);
    std::vector<double> sorted = levels;
    std::nth_element(sorted.begin(), sorted.begin() + long(sorted.size() / 10), sorted.end());
    double floor = sorted[sorted.size() / 10];
    double threshold = std::max(kQuietestVoiceDb, floor + kVoiceOverFloorDb);

    std::size_t first = levels.size(), last = 0, voiced = 0;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        if (levels[i] <= threshold) continue;
        first = std::min(first, i);
        last = i;
        ++voiced;
    }
    if (double(voiced * frame) < kShortestVoiceS * sampleRate) return std::nullopt;

    std::size_t lead = std::size_t(kLeadS * sampleRate), tail = std::size_t(kTailS * sampleRate);
    std::size_t from = first * frame > lead ? first * frame - lead : 0;
    std::size_t to = std::min(mono.size(), (last + 1) * frame + tail);
    ProcessedVoice out{std::vector<float>(mono.begin() + long(from), mono.begin() + long(to)),
                       sampleRate};
    fadeEdges(out.samples, sampleRate);

    auto loudness = gatedLoudnessDb(out.samples, sampleRate);
    if (!loudness) return std::nullopt;
    double gainDb = std::min(kNarrationLoudnessDb - *loudness, kMostGainDb);
    applyGain(out.samples, std::pow(10, gainDb / 20), sampleRate);
    return out;
}

}  // namespace tv
