#pragma once
// A mixer that plays nothing: it records each start and stop, and a channel counts as playing
// until the sound's own duration has passed on the virtual clock.
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "platform/headless/Events.h"
#include "platform/services/Audio.h"
#include "platform/services/Clock.h"

namespace tv {

class RecordingAudio : public Audio {
  public:
    static constexpr Millis kDefaultDurationMs = 1000;

    // `soundFile` names the file of a sound ("" when there is none); its OGG header gives the
    // duration, else a sound lasts kDefaultDurationMs.
    RecordingAudio(Clock& clock, Recorder& recorder,
                   std::function<std::string(const std::string&)> soundFile);

    ChannelPtr play(const std::string& sound) override;
    // Logged as a play of `name`, lasting as long as the recording does.
    ChannelPtr playRecorded(const std::string& name, const Bytes& ogg) override;
    ChannelPtr silent() override;
    // A play of `name` that lasts `duration` (the scripted speech engine's voice).
    ChannelPtr playFor(const std::string& name, Millis duration);
    void setVolume(double volume) override;
    double volume() const override { return volume_; }

    Millis durationOf(const std::string& sound);
    // Fixes a sound's duration whatever its file says (tests).
    void setDuration(const std::string& sound, Millis ms) { durations_[sound] = ms; }

  private:
    class RecordedChannel;
    Clock& clock_;
    Recorder& recorder_;
    std::function<std::string(const std::string&)> soundFile_;
    std::map<std::string, Millis> durations_;
    double volume_ = 1;
};

}  // namespace tv
