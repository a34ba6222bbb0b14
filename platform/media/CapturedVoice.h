#pragma once
// A voice recorder over a platform's microphone: the platform says whether it may record and
// hands over what it captured; this keeps the take to ten seconds, reads the meter, and trims,
// levels and encodes the take when it ends. Every backend's recorder is one of these.
#include <vector>

#include "platform/services/VoiceRecorder.h"

namespace tv {

class CapturedVoiceRecorder : public VoiceRecorder {
  public:
    MicrophoneAccess access() const override { return access_; }
    void askForMicrophone(Owner owner, std::function<void(MicrophoneAccess)> answered) override;
    bool start(Owner owner, std::function<void(VoiceTake)> finished) override;
    void stop() override { stopAsked_ = recording_; }
    void cancel() override;
    bool recording() const override { return recording_; }
    double level() const override;
    void deliver() override;

  protected:
    // The platform's microphone. Asking may take a while (a browser's prompt): accessNow()
    // says Asking until the answer is in.
    virtual void requestAccess() = 0;
    virtual MicrophoneAccess accessNow() = 0;
    // Starts capturing; its sample rate, or 0 when it cannot.
    virtual int openCapture() = 0;
    // Appends what was captured since the last call; false when the microphone has failed.
    virtual bool readCapture(std::vector<float>& samples) = 0;
    virtual void closeCapture() = 0;
    void endTake();  // for a subclass's destructor: the microphone is let go while it can be

  private:
    VoiceTake finishedTake(bool failed);

    MicrophoneAccess access_ = MicrophoneAccess::NotAsked;
    std::vector<std::function<void(MicrophoneAccess)>> asked_;
    bool recording_ = false, stopAsked_ = false;
    int rate_ = 0;
    std::vector<float> samples_;
    std::function<void(VoiceTake)> finished_;
};

}  // namespace tv
