/*
 * Runs one take at a time, from the question of access to the encoded result. start() opens the
 * microphone, and deliver(), called again and again, settles the access question, pulls in new
 * samples and ends the take; stop() only sets a flag that deliver() acts on. Answers go out from
 * deliver(), never from inside the call that asked.
 */
#include "platform/media/CapturedVoice.h"

#include <algorithm>

#include "platform/core/VoiceProcessing.h"
#include "platform/media/VorbisCodec.h"

namespace tv {

void CapturedVoiceRecorder::askForMicrophone(Owner owner,
                                             std::function<void(MicrophoneAccess)> answered) {
    // A question already under way is joined, not asked twice, while an earlier refusal is asked
    // again. Even when access is already granted, the answer waits for deliver().
    if (access_ != MicrophoneAccess::Granted && access_ != MicrophoneAccess::Asking) {
        access_ = MicrophoneAccess::Asking;
        requestAccess();
    }
    asked_.push_back(guarded(std::move(owner), std::move(answered)));
}

bool CapturedVoiceRecorder::start(Owner owner, std::function<void(VoiceTake)> finished) {
    if (access_ != MicrophoneAccess::Granted || recording_) return false;
    rate_ = openCapture();
    if (rate_ <= 0) return false;
    samples_.clear();
    samples_.reserve(std::size_t(rate_) * std::size_t(kLongestTakeMs / 1000));
    recording_ = true;
    stopAsked_ = false;
    finished_ = guarded(std::move(owner), std::move(finished));
    return true;
}

void CapturedVoiceRecorder::endTake() {
    if (recording_) closeCapture();
    recording_ = false;
    samples_ = {};
}

void CapturedVoiceRecorder::cancel() {
    endTake();
    finished_ = nullptr;
}

double CapturedVoiceRecorder::level() const {
    if (!recording_ || samples_.empty()) return 0;
    // The meter looks at the last tenth of a second, 1600 samples at 16000 Hz, or at what there is
    // when the take is younger.
    std::size_t n = std::min(samples_.size(), std::size_t(rate_ / 10));
    return meterLevel(samples_.data() + samples_.size() - n, n);
}

VoiceTake CapturedVoiceRecorder::finishedTake(bool failed) {
    VoiceTake take;
    if (failed) return take;
    auto voice = processVoice(samples_, rate_);
    if (!voice) {
        take.result = VoiceTake::Result::NoVoice;
        return take;
    }
    auto ogg = encodeVorbis(voice->samples, voice->sampleRate);
    if (!ogg) return take;
    take.result = VoiceTake::Result::Voice;
    take.ogg = std::move(*ogg);
    // Measured after processing: 24000 samples at 16000 Hz make 1500 ms.
    take.durationMs = Millis(voice->samples.size() * 1000 / std::size_t(voice->sampleRate));
    return take;
}

void CapturedVoiceRecorder::deliver() {
    if (access_ == MicrophoneAccess::Asking) {
        MicrophoneAccess now = accessNow();
        if (now != MicrophoneAccess::Asking) access_ = now;
    }
    if (!asked_.empty() && access_ != MicrophoneAccess::Asking) {
        auto asked = std::move(asked_);
        asked_.clear();
        for (auto& answer : asked) answer(access_);
    }
    if (!recording_) return;
    bool failed = !readCapture(samples_);
    std::size_t longest = std::size_t(rate_) * std::size_t(kLongestTakeMs) / 1000;
    if (samples_.size() > longest) samples_.resize(longest);
    if (!stopAsked_ && !failed && samples_.size() < longest) return;
    closeCapture();
    recording_ = false;
    VoiceTake take = finishedTake(failed);
    samples_ = {};
    // The recorder is idle again before the callback runs, so the callback may start the next take
    // without its state being wiped afterwards.
    auto finished = std::move(finished_);
    finished_ = nullptr;
    if (finished) finished(std::move(take));
}

}  // namespace tv
