#pragma once
// Sound through Web Audio (audio.lib.js). Library sounds are `snd/<name>.ogg` in the asset
// folder, or `snd/<name>.mp3` where the browser cannot decode Ogg Vorbis; each is fetched and
// decoded once. Browsers start sound only after a touch or a key: until then a play runs
// silently for its duration, so a narration started before the first touch is never heard late.
// A play asked for before its sound has arrived starts when it has. As on the desktop, a
// handle reports its own play only, a sound that cannot load plays silently, and the global
// volume applies to every play.
#include <memory>
#include <string>

#include "platform/services/Audio.h"

namespace tv::browser {

// "ogg", or "mp3" where the browser cannot decode Ogg Vorbis.
const char* soundEncoding();

class WebAudio : public Audio {
  public:
    WebAudio();
    ChannelPtr play(const std::string& sound) override;
    ChannelPtr playRecorded(const std::string& name, const Bytes& ogg) override;
    ChannelPtr silent() override;
    void setVolume(double volume) override;
    double volume() const override { return volume_; }
    // Fetches and decodes a library sound ahead of its first play.
    void prepare(const std::string& sound);

  private:
    double volume_ = 1;
    unsigned nextPlay_ = 1;
};

}  // namespace tv::browser
