#pragma once
// The browser's microphone (getUserMedia, its samples handed to the module and made into a take
// as on the desktop), its speech engine (speechSynthesis with an English voice) and its photo
// import (the page's file chooser; the browser decodes, turns, scales and encodes the picture).
// The glue is in voice.lib.js, speech.lib.js and pictures.lib.js.
#include <map>
#include <vector>

#include "platform/core/Input.h"
#include "platform/media/CapturedVoice.h"
#include "platform/services/PictureImport.h"
#include "platform/services/Speech.h"

namespace tv::browser {

class BrowserVoiceRecorder : public CapturedVoiceRecorder {
  public:
    ~BrowserVoiceRecorder() override { endTake(); }

  protected:
    void requestAccess() override;
    MicrophoneAccess accessNow() override;
    int openCapture() override;
    bool readCapture(std::vector<float>& samples) override;
    void closeCapture() override;
};

class BrowserSpeechEngine : public SpeechEngine {
  public:
    // Rates against the voice's own pace.
    static constexpr double kSentenceRate = 0.8, kWordRate = 0.7;

    bool available() const override;
    ChannelPtr speak(const std::string& sentence) override { return say(sentence, kSentenceRate); }
    ChannelPtr speakWord(const std::string& word) override { return say(word, kWordRate); }

  private:
    ChannelPtr say(const std::string& text, double rate);
    unsigned next_ = 1;
};

class BrowserPictureImport : public PictureImport {
  public:
    BrowserPictureImport();
    bool canChoose() const override { return true; }
    void choose() override;
    void open(const Bytes& file, Owner owner,
              std::function<void(std::optional<OpenedPicture>)> done) override;
    void finish(const OpenedPicture& picture, Rect crop, int width, int height, Owner owner,
                std::function<void(std::optional<Bytes>)> done) override;
    void close(const OpenedPicture& picture) override;
    std::optional<ShownPicture> show(const Bytes& stored) override;
    void forget(const std::string& image) override;
    void deliver() override;

    // The size of a picture made at run time, for the canvas's measurements ({0, 0}: none).
    Size sizeOf(const std::string& image) const;
    // The files picked in the chooser since the last call.
    std::vector<FileInput> takeChosenFiles();

  private:
    struct Job {
        std::function<void(std::optional<OpenedPicture>)> opened;
        std::function<void(std::optional<Bytes>)> finished;
        OpenedPicture picture;
    };
    std::string newName() { return "picture:" + std::to_string(nextName_++); }
    std::map<unsigned, Job> jobs_;
    std::map<std::string, Size> sizes_;
    unsigned nextJob_ = 1, nextName_ = 1;
};

}  // namespace tv::browser
