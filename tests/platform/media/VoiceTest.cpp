// A recorded take: trimmed to the voice, levelled to the narration, or found to hold no voice;
// and Ogg Vorbis in memory.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numbers>
#include <random>

#include "platform/core/VoiceProcessing.h"
#include "platform/headless/ScriptedVoice.h"
#include "platform/media/VorbisCodec.h"

using namespace tv;

namespace {

// The synthetic takes use this rate, so a millisecond is 16 samples and a vector of kRate zeros is
// one second of silence.
constexpr int kRate = 16000;

// Multiplying before dividing keeps part seconds: tone(100, ...) gives 100 * 16000 / 1000 = 1600
// samples. The phase starts at zero, so the first sample is 0.
std::vector<float> tone(Millis ms, double amplitude, double hz) {
    std::vector<float> s(std::size_t(ms * kRate / 1000));
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = float(amplitude * std::sin(2 * std::numbers::pi * hz * double(i) / kRate));
    return s;
}

// The amplitude is the standard deviation of the samples, not their peak, so single samples go
// well past it. The fixed default seed repeats the same noise on each run, which keeps the
// thresholds below from passing or failing by chance.
std::vector<float> noise(Millis ms, double amplitude, unsigned seed = 7) {
    std::mt19937 random(seed);
    std::normal_distribution<double> gauss(0, amplitude);
    std::vector<float> s(std::size_t(ms * kRate / 1000));
    for (float& x : s) x = float(gauss(random));
    return s;
}

// Mixes two takes from a common start. The shorter one is padded with silence, so neither is cut:
// 3000 ms of hiss plus a shorter voice is still 3000 ms long.
std::vector<float> plus(std::vector<float> a, const std::vector<float>& b) {
    a.resize(std::max(a.size(), b.size()), 0.0f);
    for (std::size_t i = 0; i < b.size(); ++i) a[i] += b[i];
    return a;
}

std::vector<float> then(std::vector<float> a, const std::vector<float>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

double peak(const std::vector<float>& s) {
    double p = 0;
    for (float x : s) p = std::max(p, double(std::fabs(x)));
    return p;
}

// Rounds down to whole milliseconds: 1599 samples count as 99 ms.
Millis lengthMs(const std::vector<float>& s) { return Millis(s.size() * 1000 / kRate); }

}  // namespace

TEST(VoiceProcessing, FindsNoVoiceInSilenceHumsClicksAndHiss) {
    // A 40 ms burst of loud noise with a second of silence on each side. It is far louder than the
    // quiet voice accepted in the next test, so loudness alone cannot be what tells a voice from a
    // click.
    std::vector<float> click = then(then(std::vector<float>(kRate, 0.0f), noise(40, 0.5)),
                                    std::vector<float>(kRate, 0.0f));
    const std::pair<const char*, std::vector<float>> cases[] = {
        {"nothing", {}},
        {"digital silence", std::vector<float>(3 * kRate, 0.0f)},
        {"a room's hiss", noise(3000, 0.003)},
        {"a steady hum", tone(3000, 0.2, 50)},
        {"a click", click},
        {"a whisper under the hiss",
         plus(noise(3000, 0.003), voiceLikeSound(2000, 500, 0.004, kRate))},
    };
    // The label is streamed so that a failure names its case, since the loop shares one line.
    for (const auto& [what, samples] : cases) EXPECT_FALSE(processVoice(samples, kRate)) << what;
}

TEST(VoiceProcessing, TrimsToTheVoiceAndBringsItToTheNarrationsLoudness) {
    struct Case {
        const char* what;
        std::vector<float> take;
        Millis voiceMs;
    } cases[] = {
        {"a quiet voice with long silences", voiceLikeSound(1500, 2000, 0.02, kRate), 1500},
        {"a normal voice", voiceLikeSound(2500, 600, 0.3, kRate), 2500},
        {"a voice that hits full scale", voiceLikeSound(2000, 800, 1.0, kRate), 2000},
        {"a voice over a hiss", plus(noise(4000, 0.002), voiceLikeSound(2000, 1000, 0.2, kRate)),
         2000},
        {"a voice from the first sample", voiceLikeSound(1000, 0, 0.3, kRate), 1000},
    };
    for (const auto& c : cases) {
        auto voice = processVoice(c.take, kRate);
        // An empty result here must stop the test, because the lines below dereference it.
        ASSERT_TRUE(voice) << c.what;
        // The voice is whole (its soft syllable edges may fall under the gate), with at most a
        // breath's lead and a decay's tail around it.
        Millis kept = lengthMs(voice->samples);
        // The bounds are lopsided on purpose: for the 1500 ms voice, 1350 to 1900 ms may be kept.
        // Less would mean lost speech, more would mean that the silences were not trimmed.
        EXPECT_GE(kept, c.voiceMs - 150) << c.what;
        EXPECT_LE(kept, c.voiceMs + 400) << c.what;
        auto loudness = integratedLoudness(voice->samples, kRate);
        ASSERT_TRUE(loudness) << c.what;
        EXPECT_NEAR(*loudness, kNarrationLufs, 3) << c.what;
        // Levelling may not push samples to full scale. The take recorded at 1.0 shows that a peak
        // already at the top is brought down too.
        EXPECT_LE(peak(voice->samples), 0.9) << c.what;
        // The exact zero matters most for the voice that starts at the first sample: there is no
        // silence before it to begin from, so an abrupt start would be heard as a click.
        EXPECT_EQ(voice->samples.front(), 0.0f) << c.what << ": the start fades in";
    }
}

// The standard's own check: a full-scale sine near 1 kHz measures -3.01 LUFS at any rate, and
// 20 dB quieter is 20 LU less; the weighting takes a deep hum down.
TEST(VoiceProcessing, LoudnessIsTheStandardsIntegratedLoudness) {
    // tone() is tied to kRate, so this one takes the rate as well. Three seconds at each rate give
    // the measure several gating blocks to average.
    auto sine = [](int rate, double hz, double amplitude) {
        std::vector<float> s(std::size_t(rate) * 3);
        for (std::size_t i = 0; i < s.size(); ++i)
            s[i] = float(amplitude * std::sin(2 * std::numbers::pi * hz * double(i) / rate));
        return s;
    };
    for (int rate : {16000, 44100, 48000}) {
        EXPECT_NEAR(*integratedLoudness(sine(rate, 997, 1.0), rate), -3.01, 0.1) << rate;
        // A tenth of the amplitude is 20 * log10(0.1) = -20 dB, hence -3.01 - 20 = -23.01.
        EXPECT_NEAR(*integratedLoudness(sine(rate, 997, 0.1), rate), -23.01, 0.1) << rate;
        // Without weighting, this full-scale sine would also read -3.01, so a value under -5 shows
        // that the low frequencies are filtered down.
        EXPECT_LT(*integratedLoudness(sine(rate, 30, 1.0), rate), -5) << rate;
    }
    // Silence has no finite loudness, so the result is empty and callers must test it before use.
    EXPECT_FALSE(integratedLoudness(std::vector<float>(48000, 0.0f), 48000)) << "silence";
}

TEST(VoiceProcessing, AMeterReadsQuietAsLowAndLoudAsHigh) {
    auto quiet = noise(100, 0.001), speech = noise(100, 0.1), loud = tone(100, 1.0, 440);
    // No samples at all read as exactly 0, with a null pointer allowed when the count is 0.
    EXPECT_EQ(meterLevel(nullptr, 0), 0);
    EXPECT_LT(meterLevel(quiet.data(), quiet.size()), 0.1);
    // Noise at 0.1 of full scale has to fill more than half the meter. A reading in proportion to
    // amplitude would stay near 0.1, so the scale has to lift quiet speech.
    EXPECT_GT(meterLevel(speech.data(), speech.size()), 0.5);
    EXPECT_GT(meterLevel(loud.data(), loud.size()), 0.9);
    EXPECT_LE(meterLevel(loud.data(), loud.size()), 1.0);
}

TEST(VorbisCodec, AVoiceComesBackAsLongAndAsLoud) {
    auto voice = processVoice(voiceLikeSound(2000, 500, 0.3, kRate), kRate);
    ASSERT_TRUE(voice);
    auto ogg = encodeVorbis(voice->samples, kRate);
    ASSERT_TRUE(ogg);
    EXPECT_EQ(vorbisDurationMs(*ogg), lengthMs(voice->samples));
    auto back = decodeVorbis(*ogg);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->sampleRate, kRate);
    // Vorbis codes whole blocks, so the exact count comes back only if the padding after the last
    // sample is trimmed. The codec is lossy, which is why the sound itself is compared by loudness
    // and not sample by sample.
    EXPECT_EQ(back->mono.size(), voice->samples.size());
    EXPECT_NEAR(*integratedLoudness(back->mono, kRate), *integratedLoudness(voice->samples, kRate),
                0.5);
}

TEST(VorbisCodec, RefusesBytesThatAreNotAWholeStream) {
    auto ogg = *encodeVorbis(voiceLikeSound(1000, 200, 0.3, kRate), kRate);
    // The first Ogg page holds a 27-byte header, one length byte and the 30-byte identification
    // packet, 58 bytes in all, so 40 bytes end inside it.
    Bytes headOnly(ogg.begin(), ogg.begin() + 40);
    Bytes holed = ogg;
    // The length and both ends stay as they were; only 64 bytes in the middle change. Ogg pages
    // carry checksums, so the damage can be noticed, and the decoder must then refuse the stream
    // rather than return a take with a gap.
    std::fill(holed.begin() + long(holed.size() / 2), holed.begin() + long(holed.size() / 2) + 64,
              std::uint8_t(0x55));
    Bytes text(200, 'x');
    for (const auto& [what, bytes] : {std::pair<const char*, Bytes>{"nothing", {}},
                                      {"the first page cut", headOnly},
                                      {"text", text}}) {
        EXPECT_FALSE(decodeVorbis(bytes)) << what;
        EXPECT_FALSE(vorbisDurationMs(bytes)) << what;
    }
    EXPECT_FALSE(decodeVorbis(holed)) << "a page overwritten in the middle";
}

// The level recordings are brought to is the narration's own, by the same measure.
TEST(VoiceProcessing, TheNarrationLevelIsTheNarrationFilesLoudness) {
    namespace fs = std::filesystem;
    fs::path dir = fs::path(TAVORA_TEST_ASSET_DIR) / "snd";
    double sum = 0;
    int files = 0;
    for (int n = 1; n <= 33; ++n) {
        std::ifstream in(dir / ("SntS" + std::to_string(n) + ".ogg"), std::ios::binary);
        // A missing number is passed over, so the set may have gaps; a file that is there but does
        // not decode fails the test.
        if (!in) continue;
        Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        auto sound = decodeVorbis(bytes);
        ASSERT_TRUE(sound) << "SntS" << n;
        auto loudness = integratedLoudness(sound->mono, sound->sampleRate);
        ASSERT_TRUE(loudness) << "SntS" << n;
        // Each file weighs the same whatever its length: this is the mean of the files' loudness,
        // not the loudness of them all joined.
        sum += *loudness;
        ++files;
    }
    // Without the assets there is nothing to measure, and the mean below would divide by zero.
    if (!files) GTEST_SKIP() << "no narration files in " << dir;
    EXPECT_NEAR(sum / files, kNarrationLufs, 1.0)
        << "the narration measures " << sum / files << " dB";
}
