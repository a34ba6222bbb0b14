#pragma once
// The desktop's microphone (SDL2's audio capture, read from its queue on the loop's thread) and
// its speech engine (espeak-ng, spoken into memory and played like a recording, levelled to the
// narration so that one voice never sounds louder than the other).
#include <SDL.h>

#include <map>
#include <vector>

#include "platform/media/CapturedVoice.h"
#include "platform/services/Speech.h"

namespace tv {

class Audio;

class SdlVoiceRecorder : public CapturedVoiceRecorder {
  public:
    static constexpr int kSampleRate = 44100;

    SdlVoiceRecorder();
    ~SdlVoiceRecorder() override;
    SdlVoiceRecorder(const SdlVoiceRecorder&) = delete;
    SdlVoiceRecorder& operator=(const SdlVoiceRecorder&) = delete;

  protected:
    // The desktop asks nobody: there is a capture device or there is not.
    void requestAccess() override {}
    MicrophoneAccess accessNow() override;
    int openCapture() override;
    bool readCapture(std::vector<float>& samples) override;
    void closeCapture() override;

  private:
    bool audioStarted_ = false;
    SDL_AudioDeviceID device_ = 0;
};

class EspeakSpeechEngine : public SpeechEngine {
  public:
    static constexpr int kSentenceWordsPerMinute = 130;  // the engine's own pace is 175
    static constexpr int kWordWordsPerMinute = 110;

    explicit EspeakSpeechEngine(Audio& audio);
    EspeakSpeechEngine(const EspeakSpeechEngine&) = delete;
    EspeakSpeechEngine& operator=(const EspeakSpeechEngine&) = delete;

    bool available() const override { return available_; }
    ChannelPtr speak(const std::string& sentence) override;
    ChannelPtr speakWord(const std::string& word) override;

    // The spoken text as a WAV file in memory, levelled; empty when it cannot be spoken.
    const Bytes& spoken(const std::string& text, int wordsPerMinute);

  private:
    ChannelPtr say(const std::string& text, int wordsPerMinute);

    Audio& audio_;
    bool available_ = false;
    int rate_;
    std::map<std::pair<std::string, int>, Bytes> spoken_;  // what was said, kept for saying again
};

// Mono samples as a 16-bit WAV file, which SDL_mixer plays like any sound file.
Bytes wavFile(const std::vector<float>& mono, int sampleRate);

}  // namespace tv
