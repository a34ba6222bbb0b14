#pragma once
#include <memory>
#include <string>
#include <utility>

#include "platform/core/Bytes.h"

namespace tv {

// The handle of one playing sound. A silent channel plays nothing and stops nothing.
class Channel {
  public:
    virtual ~Channel() = default;
    virtual void stop() = 0;
    virtual bool playing() const = 0;
    virtual const std::string& sound() const = 0;  // "" for a silent channel
};

using ChannelPtr = std::shared_ptr<Channel>;

// A sound that never plays: the silent channel, and any sound that could not start.
class QuietChannel : public Channel {
  public:
    explicit QuietChannel(std::string sound = {}) : sound_(std::move(sound)) {}
    void stop() override {}
    bool playing() const override { return false; }
    const std::string& sound() const override { return sound_; }

  private:
    std::string sound_;
};

class Audio {
  public:
    virtual ~Audio() = default;
    // Plays a library sound once from its start.
    virtual ChannelPtr play(const std::string& sound) = 0;
    // Plays a recorded voice (Ogg Vorbis bytes, as VoiceRecorder makes them) once, as a library
    // sound plays; `name` is what the channel reports as its sound. Bytes that cannot be decoded
    // give a quiet channel.
    virtual ChannelPtr playRecorded(const std::string& name, const Bytes& ogg) = 0;
    virtual ChannelPtr silent() = 0;
    virtual void setVolume(double volume) = 0;  // global, 0..1
    virtual double volume() const = 0;
};

}  // namespace tv
