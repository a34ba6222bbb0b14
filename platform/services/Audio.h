#pragma once
#include <memory>
#include <string>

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

class Audio {
  public:
    virtual ~Audio() = default;
    // Plays a library sound once from its start.
    virtual ChannelPtr play(const std::string& sound) = 0;
    virtual ChannelPtr silent() = 0;
    virtual void setVolume(double volume) = 0;  // global, 0..1
    virtual double volume() const = 0;
};

}  // namespace tv
