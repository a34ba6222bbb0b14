#include "platform/headless/ScriptedVoice.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <sstream>

#include "platform/core/VoiceProcessing.h"
#include "platform/media/VorbisCodec.h"

namespace tv {

std::vector<float> voiceLikeSound(Millis ms, Millis quietMs, double amplitude, int sampleRate) {
    auto count = [sampleRate](Millis t) { return std::size_t(t * sampleRate / 1000); };
    std::vector<float> s(count(quietMs), 0.0f);
    for (std::size_t i = 0, n = count(ms); i < n; ++i) {
        double t = double(i) / sampleRate;
        double syllable = 0.5 * (1 - std::cos(2 * std::numbers::pi * t * 4));
        double voice = std::sin(2 * std::numbers::pi * 140 * t) +
                       0.5 * std::sin(2 * std::numbers::pi * 280 * t) +
                       0.25 * std::sin(2 * std::numbers::pi * 420 * t);
        s.push_back(float(amplitude / 1.75 * syllable * voice));
    }
    s.resize(s.size() + count(quietMs), 0.0f);
    return s;
}

void ScriptedVoiceRecorder::askForMicrophone(Owner owner,
                                             std::function<void(MicrophoneAccess)> answered) {
    if (access_ != MicrophoneAccess::Granted) access_ = MicrophoneAccess::Asking;
    asked_.push_back(guarded(std::move(owner), std::move(answered)));
}

bool ScriptedVoiceRecorder::start(Owner owner, std::function<void(VoiceTake)> finished) {
    if (access_ != MicrophoneAccess::Granted || recording_) return false;
    recording_ = true;
    stopAsked_ = false;
    startedAt_ = clock_.nowMs();
    finished_ = guarded(std::move(owner), std::move(finished));
    return true;
}

void ScriptedVoiceRecorder::stop() {
    if (recording_) stopAsked_ = true;
}

void ScriptedVoiceRecorder::cancel() {
    recording_ = false;
    finished_ = nullptr;
}

std::size_t ScriptedVoiceRecorder::heardSoFar() const {
    Millis elapsed = std::min(clock_.nowMs() - startedAt_, kLongestTakeMs);
    return std::size_t(std::max<Millis>(elapsed, 0) * kSampleRate / 1000);
}

double ScriptedVoiceRecorder::level() const {
    if (!recording_) return 0;
    std::size_t end = std::min(heardSoFar(), heard_.size());
    std::size_t window = kSampleRate / 10;
    std::size_t from = end > window ? end - window : 0;
    return meterLevel(heard_.data() + from, end - from);
}

VoiceTake ScriptedVoiceRecorder::finishTake() {
    VoiceTake take;
    if (failNext_) {
        failNext_ = false;
        return take;
    }
    std::vector<float> samples(heardSoFar(), 0.0f);
    std::copy_n(heard_.begin(), std::min(heard_.size(), samples.size()), samples.begin());
    auto voice = processVoice(samples, kSampleRate);
    if (!voice) {
        take.result = VoiceTake::Result::NoVoice;
        return take;
    }
    auto ogg = encodeVorbis(voice->samples, voice->sampleRate);
    if (!ogg) return take;
    take.result = VoiceTake::Result::Voice;
    take.ogg = std::move(*ogg);
    take.durationMs = Millis(voice->samples.size() * 1000 / std::size_t(voice->sampleRate));
    return take;
}

void ScriptedVoiceRecorder::deliver() {
    if (!asked_.empty()) {
        if (access_ != MicrophoneAccess::Granted) access_ = answer_;
        auto asked = std::move(asked_);
        asked_.clear();
        for (auto& answer : asked) answer(access_);
    }
    if (!recording_) return;
    if (!stopAsked_ && clock_.nowMs() - startedAt_ < kLongestTakeMs) return;
    VoiceTake take = finishTake();
    recording_ = false;
    auto finished = std::move(finished_);
    finished_ = nullptr;
    if (finished) finished(std::move(take));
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
    return audio_.playFor("speech: " + sentence, kLeadMs + Millis(words) * kPerWordMs);
}

ChannelPtr ScriptedSpeechEngine::speakWord(const std::string& word) {
    if (!available_ || !wordCount(word)) return std::make_shared<QuietChannel>(word);
    return audio_.playFor("speech: " + word, kLeadMs + kSingleWordMs);
}

}  // namespace tv
