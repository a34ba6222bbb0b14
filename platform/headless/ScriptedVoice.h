#pragma once
// The headless microphone and speech engine. A test says what the microphone hears (samples,
// or a refusal, or no microphone at all); the take is then trimmed, levelled and encoded as a
// real one is. The speech engine logs what it says as a sound lasting a beginner's pace.
#include <functional>
#include <vector>

#include "platform/headless/RecordingAudio.h"
#include "platform/media/CapturedVoice.h"
#include "platform/services/Clock.h"
#include "platform/services/Speech.h"

namespace tv {

// A sound like a voice (a 140 Hz hum with overtones, in syllables of a quarter second), `ms`
// long between `quietMs` of silence each side, its peaks at `amplitude`.
std::vector<float> voiceLikeSound(Millis ms, Millis quietMs, double amplitude, int sampleRate);

class ScriptedVoiceRecorder : public CapturedVoiceRecorder {
  public:
    static constexpr int kSampleRate = 16000;

    explicit ScriptedVoiceRecorder(Clock& clock) : clock_(clock) {}
    ~ScriptedVoiceRecorder() override { endTake(); }

    // How the next question is answered: Granted (the default), Refused or Absent.
    void answerWith(MicrophoneAccess answer) { answer_ = answer; }
    // What the microphone hears from the start of each take, at kSampleRate (silence after).
    void hear(std::vector<float> samples) { heard_ = std::move(samples); }
    // A voice-like sound (a hum with syllables) of `ms` between `quietMs` of silence each side.
    void hearVoice(Millis ms, Millis quietMs = 400) {
        heard_ = voiceLikeSound(ms, quietMs, 0.3, kSampleRate);
    }
    // The microphone fails in the middle of the next take.
    void failNextTake() { failNext_ = true; }

  protected:
    void requestAccess() override {}
    MicrophoneAccess accessNow() override { return answer_; }
    int openCapture() override;
    bool readCapture(std::vector<float>& samples) override;
    void closeCapture() override {}

  private:
    Clock& clock_;
    MicrophoneAccess answer_ = MicrophoneAccess::Granted;
    std::vector<float> heard_;
    bool failNext_ = false;
    Millis startedAt_ = 0;
};

// Speaks through the logging mixer: "speech: <text>", lasting the time a beginner's pace takes.
class ScriptedSpeechEngine : public SpeechEngine {
  public:
    static constexpr Millis kPerWordMs = 600, kSingleWordMs = 900, kLeadMs = 200;

    explicit ScriptedSpeechEngine(RecordingAudio& audio) : audio_(audio) {}
    void setAvailable(bool available) { available_ = available; }

    bool available() const override { return available_; }
    ChannelPtr speak(const std::string& sentence) override;
    ChannelPtr speakWord(const std::string& word) override;

  private:
    RecordingAudio& audio_;
    bool available_ = true;
};

}  // namespace tv
