/*
 * Plays named sounds and in-memory recordings through SDL_mixer. A named sound is decoded once
 * into chunks_ and reused, while a recording gets a chunk of its own that is freed after it ends.
 * Both go through start(), which stamps the mixer channel with a new play number; the returned
 * handle acts on the channel only while that number still stands. When no device opens, or a sound
 * cannot be played, callers get a QuietChannel instead of null.
 */
#include "platform/sdl/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "platform/sdl/render/AssetPaths.h"

namespace tv {

namespace {

constexpr int kInitialChannels = 16;

// One play on one mixer channel. Once the mixer gives the channel to a later play, this handle
// neither reports it as playing nor stops it.
class MixerChannel : public Channel {
  public:
    MixerChannel(std::weak_ptr<SdlAudio::Mixer> mixer, int channel, unsigned long play,
                 std::string sound)
        : mixer_(std::move(mixer)), channel_(channel), play_(play), sound_(std::move(sound)) {}
    void stop() override {
        if (owns()) Mix_HaltChannel(channel_);
    }
    bool playing() const override { return owns() && Mix_Playing(channel_); }
    const std::string& sound() const override { return sound_; }

  private:
    // The weak pointer lets a handle outlive the mixer: it then answers false and no SDL_mixer
    // call is made. If play 7 had channel 3 and play 9 takes it over, owner[3] is 9 and the handle
    // of play 7 no longer matches.
    bool owns() const {
        auto mixer = mixer_.lock();
        return mixer && std::size_t(channel_) < mixer->owner.size() &&
               mixer->owner[channel_] == play_;
    }
    std::weak_ptr<SdlAudio::Mixer> mixer_;
    int channel_;
    unsigned long play_;
    std::string sound_;
};

}  // namespace

SdlAudio::SdlAudio(std::string assetDir) : assetDir_(std::move(assetDir)) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        SDL_Log("audio: no sound device (%s); playing silently", SDL_GetError());
        return;
    }
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        SDL_Log("audio: cannot open the mixer (%s); playing silently", Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    open_ = true;
    mixer_->owner.assign(std::size_t(Mix_AllocateChannels(kInitialChannels)), 0);
}

SdlAudio::~SdlAudio() {
    if (!open_) return;
    // Playback stops first, since the mixer must not read chunks while they are freed, and the
    // chunks go before the mixer closes.
    Mix_HaltChannel(-1);
    for (auto& play : recorded_) Mix_FreeChunk(play.chunk);
    for (auto& [name, chunk] : chunks_)
        if (chunk) Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlAudio::chunk(const std::string& sound) {
    auto it = chunks_.find(sound);
    if (it != chunks_.end()) return it->second;
    std::string path = soundPath(assetDir_, sound);
    Mix_Chunk* loaded = Mix_LoadWAV(path.c_str());
    if (!loaded) SDL_Log("audio: no sound \"%s\" (%s)", sound.c_str(), Mix_GetError());
    chunks_[sound] = loaded;  // a missing sound is reported once
    return loaded;
}

// Returns how many chunks were freed; `left` tells the caller to try again later because an
// unwanted sound is still playing. Null entries stay, as they remember which sounds failed to
// load.
std::size_t SdlAudio::releaseExcept(const std::set<std::string>& keep, bool& left) {
    std::size_t released = 0;
    left = false;
    for (auto it = chunks_.begin(); it != chunks_.end();) {
        if (!it->second || keep.count(it->first)) {
            ++it;
            continue;
        }
        if (playing(it->second)) {
            left = true;  // freeing it would cut it off
            ++it;
            continue;
        }
        Mix_FreeChunk(it->second);
        it = chunks_.erase(it);
        ++released;
    }
    return released;
}

// Mix_GetChunk still names the last chunk after a channel has finished, so Mix_Playing must be
// asked as well.
bool SdlAudio::playing(Mix_Chunk* chunk) const {
    for (int channel = 0; channel < int(mixer_->owner.size()); ++channel)
        if (Mix_Playing(channel) && Mix_GetChunk(channel) == chunk) return true;
    return false;
}

// MIX_MAX_VOLUME is 128, so a volume of 0.3 gives 38.4, rounded to 38.
int SdlAudio::mixerVolume() const { return int(std::lround(volume_ * MIX_MAX_VOLUME)); }

ChannelPtr SdlAudio::play(const std::string& sound) {
    if (!open_ || sound.empty()) return std::make_shared<QuietChannel>(sound);
    Mix_Chunk* c = chunk(sound);
    if (!c) return std::make_shared<QuietChannel>(sound);
    return start(sound, c);
}

ChannelPtr SdlAudio::playRecorded(const std::string& name, const Bytes& ogg) {
    if (!open_ || ogg.empty()) return std::make_shared<QuietChannel>(name);
    releaseEndedRecordings();
    SDL_RWops* source = SDL_RWFromConstMem(ogg.data(), int(ogg.size()));
    // The 1 makes SDL_mixer close the source. The recording is fully decoded here, so the caller's
    // bytes are not needed after this call.
    Mix_Chunk* c = source ? Mix_LoadWAV_RW(source, 1) : nullptr;
    if (!c) {
        SDL_Log("audio: cannot decode the recording \"%s\" (%s)", name.c_str(), Mix_GetError());
        return std::make_shared<QuietChannel>(name);
    }
    ChannelPtr channel = start(name, c);
    recorded_.push_back({c, channel});
    return channel;
}

// Runs at the start of the next recording, so the latest one stays in memory until then or until
// the destructor.
void SdlAudio::releaseEndedRecordings() {
    std::erase_if(recorded_, [this](const RecordedPlay& play) {
        auto channel = play.channel.lock();
        if ((channel && channel->playing()) || this->playing(play.chunk)) return false;
        Mix_FreeChunk(play.chunk);
        return true;
    });
}

ChannelPtr SdlAudio::start(const std::string& sound, Mix_Chunk* c) {
    int channel = Mix_PlayChannel(-1, c, 0);
    if (channel < 0) {
        // Every channel busy: make room rather than drop the sound.
        int grown = Mix_AllocateChannels(int(mixer_->owner.size()) * 2);
        mixer_->owner.resize(std::size_t(grown), 0);
        Mix_Volume(-1, mixerVolume());
        channel = Mix_PlayChannel(-1, c, 0);
    }
    if (channel < 0 || std::size_t(channel) >= mixer_->owner.size())
        return std::make_shared<QuietChannel>(sound);
    Mix_Volume(channel, mixerVolume());
    unsigned long play = mixer_->nextPlay++;
    // From here on, handles of earlier plays on this channel are out of date.
    mixer_->owner[std::size_t(channel)] = play;
    return std::make_shared<MixerChannel>(mixer_, channel, play, sound);
}

ChannelPtr SdlAudio::silent() { return std::make_shared<QuietChannel>(); }

// Out-of-range values are clamped, so 1.7 counts as 1. The value is kept even without a device,
// and start() applies it to each new play.
void SdlAudio::setVolume(double volume) {
    volume_ = std::clamp(volume, 0.0, 1.0);
    if (open_) Mix_Volume(-1, mixerVolume());
}

}  // namespace tv
