/*
 * Feeds a recorder and a speech engine from a script and a clock in place of hardware.
 * openCapture() notes when the take began, and readCapture() then tops the take up to what that
 * much time is worth, drawing on heard_. The speech engine turns a count of words into the length
 * of a logged sound.
 */
#include "platform/headless/ScriptedVoice.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <sstream>

namespace tv {

std::vector<float> voiceLikeSound(Millis ms, Millis quietMs, double amplitude, int sampleRate) {
    auto count = [sampleRate](Millis t) { return std::size_t(t * sampleRate / 1000); };
    std::vector<float> s(count(quietMs), 0.0f);
    for (std::size_t i = 0, n = count(ms); i < n; ++i) {
        double t = double(i) / sampleRate;
        // Swells from 0 to 1 and back four times a second, so a syllable starts and ends in
        // silence.
        double syllable = 0.5 * (1 - std::cos(2 * std::numbers::pi * t * 4));
        double voice = std::sin(2 * std::numbers::pi * 140 * t) +
                       0.5 * std::sin(2 * std::numbers::pi * 280 * t) +
                       0.25 * std::sin(2 * std::numbers::pi * 420 * t);
        // 1.75 is 1 + 0.5 + 0.25, more than the three tones can sum to, so a sample stays within
        // the amplitude.
        s.push_back(float(amplitude / 1.75 * syllable * voice));
    }
    s.resize(s.size() + count(quietMs), 0.0f);
    return s;
}

int ScriptedVoiceRecorder::openCapture() {
    startedAt_ = clock_.nowMs();
    return kSampleRate;
}

bool ScriptedVoiceRecorder::readCapture(std::vector<float>& samples) {
    if (failNext_) {
        failNext_ = false;
        return false;
    }
    // What was heard up to this moment of virtual time, silence once the script runs out.
    std::size_t due =
        std::size_t(std::max<Millis>(clock_.nowMs() - startedAt_, 0) * kSampleRate / 1000);
    // Counted from the take's start, not from the last call: 250 ms in, 4000 samples are due, and
    // a take holding 3200 gains 800.
    for (std::size_t i = samples.size(); i < due; ++i)
        samples.push_back(i < heard_.size() ? heard_[i] : 0.0f);
    return true;
}

namespace {
std::size_t wordCount(const std::string& text) {
    std::istringstream in(text);
    std::size_t n = 0;
    for (std::string w; in >> w;) ++n;
    return n;
}
}  // namespace

ChannelPtr ScriptedSpeechEngine::speak(const std::string& sentence) {
    std::size_t words = wordCount(sentence);
    if (!available_ || !words) return std::make_shared<QuietChannel>(sentence);
    // Three words last 200 + 3 * 600 = 2000 ms.
    return audio_.playFor("speech: " + sentence, kLeadMs + Millis(words) * kPerWordMs);
}

ChannelPtr ScriptedSpeechEngine::speakWord(const std::string& word) {
    if (!available_ || !wordCount(word)) return std::make_shared<QuietChannel>(word);
    return audio_.playFor("speech: " + word, kLeadMs + kSingleWordMs);
}

}  // namespace tv
