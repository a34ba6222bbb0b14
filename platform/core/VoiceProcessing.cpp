#include "platform/core/VoiceProcessing.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>

namespace tv {

namespace {

constexpr double kAbsoluteGateLufs = -70;  // the loudness measure's two gates
constexpr double kRelativeGateLu = 10;
constexpr double kVoiceOverFloorDb = 12;  // a voice stands this far above the room's noise
constexpr double kQuietestVoiceDb = -50;
constexpr double kShortestVoiceS = 0.12;        // anything shorter is a click or a knock
constexpr double kLeadS = 0.15, kTailS = 0.25;  // kept around the voice: breath and decay
constexpr double kFadeS = 0.01;                 // edges faded so a trim never clicks
constexpr double kPeakCeiling = 0.89;           // -1 dBFS
constexpr double kMostGainDb = 30;              // a whisper is lifted, never the room's hiss
constexpr double kLimiterReleaseS = 0.05;
constexpr int kLevellingPasses = 4;
constexpr double kCloseEnoughLu = 0.2;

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

namespace {

// One second-order section, run over the samples in place.
struct Biquad {
    double b0, b1, b2, a1, a2;
    void run(std::vector<double>& x) const {
        double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
        for (double& v : x) {
            double y = b0 * v + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
            x2 = x1, x1 = v, y2 = y1, y1 = y;
            v = y;
        }
    }
};

// The standard's two filters (a high shelf of about +4 dB above 1.7 kHz, a high-pass at about
// 38 Hz), made for the sample rate from their analogue prototypes.
std::vector<double> kWeighted(const std::vector<float>& mono, int rate) {
    std::vector<double> x(mono.begin(), mono.end());
    double k = std::tan(std::numbers::pi * 1681.974450955533 / rate), q = 0.7071752369554196;
    double vh = std::pow(10, 3.999843853973347 / 20), vb = std::pow(vh, 0.4996667741545416);
    double a0 = 1 + k / q + k * k;
    Biquad{(vh + vb * k / q + k * k) / a0, 2 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
           2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0}
        .run(x);
    k = std::tan(std::numbers::pi * 38.13547087602444 / rate), q = 0.5003270373238773;
    a0 = 1 + k / q + k * k;
    Biquad{1, -2, 1, 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0}.run(x);
    return x;
}

double lufs(double meanSquare) { return -0.691 + 10 * std::log10(std::max(meanSquare, 1e-15)); }

}  // namespace

std::optional<double> integratedLoudness(const std::vector<float>& mono, int sampleRate) {
    if (sampleRate <= 0 || mono.empty()) return std::nullopt;
    std::vector<double> x = kWeighted(mono, sampleRate);
    std::size_t block = std::min(x.size(), std::size_t(sampleRate) * 4 / 10);
    std::size_t step = std::max<std::size_t>(1, std::size_t(sampleRate) / 10);
    std::vector<double> blocks;
    for (std::size_t at = 0; at + block <= x.size(); at += step) {
        double sum = 0;
        for (std::size_t i = at; i < at + block; ++i) sum += x[i] * x[i];
        blocks.push_back(sum / double(block));
    }
    auto gatedMean = [&](double gate) -> std::optional<double> {
        double sum = 0;
        std::size_t n = 0;
        for (double m : blocks)
            if (lufs(m) > gate) sum += m, ++n;
        if (!n) return std::nullopt;
        return sum / double(n);
    };
    auto ungated = gatedMean(kAbsoluteGateLufs);
    if (!ungated) return std::nullopt;
    auto gated = gatedMean(std::max(kAbsoluteGateLufs, lufs(*ungated) - kRelativeGateLu));
    return lufs(gated.value_or(*ungated));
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

    // As the pipeline does: one gain, the limiter, and again while the limiter took too much.
    std::vector<float> trimmed = out.samples;
    double gainDb = 0;
    for (int pass = 0; pass < kLevellingPasses; ++pass) {
        auto loudness = integratedLoudness(pass ? out.samples : trimmed, sampleRate);
        if (!loudness) return std::nullopt;
        double missing = kNarrationLufs - *loudness;
        if (pass && std::fabs(missing) < kCloseEnoughLu) break;
        gainDb = std::min(gainDb + missing, kMostGainDb);
        out.samples = trimmed;
        applyGain(out.samples, std::pow(10, gainDb / 20), sampleRate);
    }
    return out;
}

}  // namespace tv
