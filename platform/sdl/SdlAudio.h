#pragma once
// Sound through SDL2_mixer: library sounds are `snd/<name>.ogg` in the asset folder, loaded once.
// Without an audio device (a server, CI) every sound plays silently and nothing fails.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/services/Audio.h"

struct Mix_Chunk;

namespace tv {

class SdlAudio : public Audio {
  public:
    explicit SdlAudio(std::string assetDir);
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    ChannelPtr play(const std::string& sound) override;
    ChannelPtr playRecorded(const std::string& name, const Bytes& ogg) override;
    ChannelPtr silent() override;
    void setVolume(double volume) override;
    double volume() const override { return volume_; }

    bool hasDevice() const { return open_; }
    // Decodes a library sound now, so that its first play starts without a pause.
    void prepare(const std::string& sound) {
        if (open_) chunk(sound);
    }
    // Frees every decoded sound but those named and those still playing, and says how many went;
    // `left` tells whether one that is not named was still playing (a later call frees it once
    // it has ended).
    std::size_t releaseExcept(const std::set<std::string>& keep, bool& left);
    bool holds(const std::string& sound) const {
        auto it = chunks_.find(sound);
        return it != chunks_.end() && it->second;
    }

    // What every channel handle shares with the mixer: which play owns each mixer channel now.
    struct Mixer {
        std::vector<unsigned long> owner;  // by mixer channel, the play that holds it
        unsigned long nextPlay = 1;
    };

  private:
    Mix_Chunk* chunk(const std::string& sound);
    ChannelPtr start(const std::string& sound, Mix_Chunk* chunk);
    void releaseEndedRecordings();
    bool playing(Mix_Chunk* chunk) const;
    int mixerVolume() const;

    std::string assetDir_;
    bool open_ = false;
    double volume_ = 1;
    std::map<std::string, Mix_Chunk*> chunks_;
    // Recorded voices are decoded for one play each and freed once it has ended.
    struct RecordedPlay {
        Mix_Chunk* chunk;
        std::weak_ptr<Channel> channel;
    };
    std::vector<RecordedPlay> recorded_;
    std::shared_ptr<Mixer> mixer_ = std::make_shared<Mixer>();
};

}  // namespace tv
