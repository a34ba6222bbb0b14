/*
 * Turns each play request into a Sound event and a channel that ends at a clock time fixed when it
 * starts. A named sound gets its length from the duration cache or its file, and recorded speech
 * gets it from its own bytes; both then go through playFor. The Sound event and a later Stop carry
 * the channel's address as handle, so the two can be paired.
 */
#include "platform/headless/RecordingAudio.h"

#include <algorithm>

#include "platform/headless/OggDuration.h"
#include "platform/media/VorbisCodec.h"

namespace tv {

class RecordingAudio::RecordedChannel : public Channel {
  public:
    RecordedChannel(Clock& clock, Recorder* recorder, std::string sound, Millis ends)
        : clock_(clock), recorder_(recorder), sound_(std::move(sound)), ends_(ends) {}

    void stop() override {
        // Stop does not look at the clock, so a stop after the natural end is still recorded, but
        // a second one is not.
        if (!recorder_ || stopped_) return;
        stopped_ = true;
        Event e(Event::Kind::Stop);
        e.name = sound_;
        e.handle = this;
        recorder_->record(e);
    }
    // The end is exclusive: a 1000 ms sound started at 500 plays at 1499 and no longer at 1500.
    bool playing() const override { return recorder_ && !stopped_ && clock_.nowMs() < ends_; }
    const std::string& sound() const override { return sound_; }

  private:
    Clock& clock_;
    Recorder* recorder_;  // null for a silent channel
    std::string sound_;
    Millis ends_;
    bool stopped_ = false;
};

RecordingAudio::RecordingAudio(Clock& clock, Recorder& recorder,
                               std::function<std::string(const std::string&)> soundFile)
    : clock_(clock), recorder_(recorder), soundFile_(std::move(soundFile)) {}

Millis RecordingAudio::durationOf(const std::string& sound) {
    auto it = durations_.find(sound);
    if (it != durations_.end()) return it->second;
    std::string file = soundFile_ ? soundFile_(sound) : std::string();
    Millis ms =
        file.empty() ? kDefaultDurationMs : oggFileDurationMs(file).value_or(kDefaultDurationMs);
    // The default is cached too, so soundFile_ is asked once per sound; setDuration writes to this
    // same map and therefore wins.
    durations_[sound] = ms;
    return ms;
}

ChannelPtr RecordingAudio::play(const std::string& sound) {
    if (sound.empty()) return silent();
    return playFor(sound, durationOf(sound));
}

ChannelPtr RecordingAudio::playRecorded(const std::string& name, const Bytes& ogg) {
    auto duration = vorbisDurationMs(ogg);
    if (!duration) return std::make_shared<QuietChannel>(name);
    return playFor(name, *duration);
}

ChannelPtr RecordingAudio::playFor(const std::string& sound, Millis duration) {
    auto channel =
        std::make_shared<RecordedChannel>(clock_, &recorder_, sound, clock_.nowMs() + duration);
    Event e(Event::Kind::Sound);
    e.name = sound;
    e.duration = duration;
    e.handle = channel.get();
    recorder_.record(e);
    return channel;
}

ChannelPtr RecordingAudio::silent() {
    return std::make_shared<RecordedChannel>(clock_, nullptr, "", 0);
}

void RecordingAudio::setVolume(double volume) {
    volume_ = std::clamp(volume, 0.0, 1.0);
    Event e(Event::Kind::Volume);
    e.value = volume_;
    recorder_.record(e);
}

}  // namespace tv
