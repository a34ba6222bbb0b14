/*
 * Turns requests for sounds into numbered plays in the browser glue and returns a handle for each.
 * A play the glue accepts gets a PlayChannel, which forwards its calls under that number; an empty
 * name, a refusal or an undecodable recording gets a QuietChannel, so callers receive a handle in
 * these cases too. Library sounds go to the glue by name, recordings as decoded samples, and both
 * draw numbers from the same counter.
 */
#include "platform/browser/services/WebAudio.h"

#include <algorithm>
#include <cstdio>

#include "platform/media/VorbisCodec.h"

extern "C" {
void tavora_audio_init();
void tavora_audio_prepare(const char* sound);
int tavora_audio_play(unsigned play, const char* sound);  // 0: the sound is known to be missing
void tavora_audio_stop(unsigned play);
int tavora_audio_playing(unsigned play);
void tavora_audio_release(unsigned play);
void tavora_audio_set_volume(double volume);
int tavora_audio_plays_vorbis();
int tavora_audio_play_samples(unsigned play, const char* name, const float* samples, int count,
                              int rate);
}

namespace tv::browser {

namespace {

// One play. The glue keeps it until it has ended and its handle is gone.
class PlayChannel : public Channel {
  public:
    PlayChannel(unsigned play, std::string sound) : play_(play), sound_(std::move(sound)) {}
    // Gives up the handle's claim without calling stop. Copying is deleted below, so a number is
    // released by one handle only.
    ~PlayChannel() override { tavora_audio_release(play_); }
    PlayChannel(const PlayChannel&) = delete;
    PlayChannel& operator=(const PlayChannel&) = delete;
    void stop() override { tavora_audio_stop(play_); }
    bool playing() const override { return tavora_audio_playing(play_) != 0; }
    const std::string& sound() const override { return sound_; }

  private:
    unsigned play_;
    std::string sound_;
};

}  // namespace

const char* soundEncoding() { return tavora_audio_plays_vorbis() ? "ogg" : "mp3"; }

WebAudio::WebAudio() { tavora_audio_init(); }

ChannelPtr WebAudio::play(const std::string& sound) {
    if (sound.empty()) return std::make_shared<QuietChannel>(sound);
    // Used up even when the glue refuses the play, so the next request gets a fresh number.
    unsigned play = nextPlay_++;
    if (!tavora_audio_play(play, sound.c_str())) return std::make_shared<QuietChannel>(sound);
    return std::make_shared<PlayChannel>(play, sound);
}

ChannelPtr WebAudio::playRecorded(const std::string& name, const Bytes& ogg) {
    // Decoded here rather than by the browser: not every browser's Web Audio reads Ogg Vorbis.
    auto sound = decodeVorbis(ogg);
    if (!sound || sound->mono.empty()) {
        std::fprintf(stderr, "audio: cannot decode the recording \"%s\"\n", name.c_str());
        return std::make_shared<QuietChannel>(name);
    }
    unsigned play = nextPlay_++;
    // The samples belong to a local that ends with this function, so the glue has to take them
    // during the call.
    if (!tavora_audio_play_samples(play, name.c_str(), sound->mono.data(), int(sound->mono.size()),
                                   sound->sampleRate))
        return std::make_shared<QuietChannel>(name);
    return std::make_shared<PlayChannel>(play, name);
}

ChannelPtr WebAudio::silent() { return std::make_shared<QuietChannel>(); }

void WebAudio::setVolume(double volume) {
    // Values outside the range are pulled to its ends: 1.5 becomes 1, and volume() then reports 1
    // as well.
    volume_ = std::clamp(volume, 0.0, 1.0);
    tavora_audio_set_volume(volume_);
}

void WebAudio::prepare(const std::string& sound) {
    if (!sound.empty()) tavora_audio_prepare(sound.c_str());
}

}  // namespace tv::browser
