/*
 * Answers each request with a refusal, so callers need no separate path for a missing device.
 * Questions that take a callback are not answered inside the call: the callback is stored with its
 * owner and runs at the next deliver(), so without deliver() no answer comes. Starting a
 * recording, speaking and showing a picture are refused at once through the return value.
 */
#pragma once
// The media services of a device that has none of them: no microphone, no speech engine, no way
// to take in a picture. A backend uses these where its own cannot start.
#include "platform/services/PictureImport.h"
#include "platform/services/Speech.h"
#include "platform/services/VoiceRecorder.h"

namespace tv {

class NoVoiceRecorder : public VoiceRecorder {
  public:
    MicrophoneAccess access() const override { return MicrophoneAccess::Absent; }
    void askForMicrophone(Owner owner, std::function<void(MicrophoneAccess)> answered) override {
        // One slot only: a second question before deliver() replaces the first, whose callback
        // then never runs.
        pending_ = guarded(std::move(owner), std::move(answered));
    }
    // The callback is dropped uncalled; false is the whole answer.
    bool start(Owner, std::function<void(VoiceTake)>) override { return false; }
    void stop() override {}
    void cancel() override {}
    bool recording() const override { return false; }
    double level() const override { return 0; }
    void deliver() override {
        if (!pending_) return;
        auto answer = std::move(pending_);
        // Emptied before the call, since a moved-from function has no certain state and the
        // callback may ask again; that question waits for the next deliver().
        pending_ = nullptr;
        answer(MicrophoneAccess::Absent);
    }

  private:
    std::function<void(MicrophoneAccess)> pending_;
};

class NoSpeechEngine : public SpeechEngine {
  public:
    bool available() const override { return false; }
    ChannelPtr speak(const std::string& sentence) override {
        return std::make_shared<QuietChannel>(sentence);
    }
    ChannelPtr speakWord(const std::string& word) override {
        return std::make_shared<QuietChannel>(word);
    }
};

class NoPictureImport : public PictureImport {
  public:
    bool canChoose() const override { return false; }
    void choose() override {}
    void open(const Bytes&, Owner owner,
              std::function<void(std::optional<OpenedPicture>)> done) override {
        refusals_.push_back(guarded(std::move(owner), std::move(done)));
    }
    void finish(const OpenedPicture&, Rect, int, int, Owner owner,
                std::function<void(std::optional<Bytes>)> done) override {
        failures_.push_back(guarded(std::move(owner), std::move(done)));
    }
    void close(const OpenedPicture&) override {}
    std::optional<ShownPicture> show(const Bytes&) override { return std::nullopt; }
    void forget(const std::string&) override {}
    void deliver() override {
        // Both lists are taken out first: a callback may call open() or finish() again, which
        // would otherwise grow the vector being walked.
        auto refusals = std::move(refusals_);
        auto failures = std::move(failures_);
        refusals_.clear();
        failures_.clear();
        for (auto& r : refusals) r(std::nullopt);
        for (auto& f : failures) f(std::nullopt);
    }

  private:
    std::vector<std::function<void(std::optional<OpenedPicture>)>> refusals_;
    std::vector<std::function<void(std::optional<Bytes>)>> failures_;
};

}  // namespace tv
