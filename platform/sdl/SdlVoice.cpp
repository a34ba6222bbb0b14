#include "platform/sdl/SdlVoice.h"

#include <espeak-ng/speak_lib.h>

#include <algorithm>
#include <cmath>

#include "platform/core/VoiceProcessing.h"
#include "platform/media/VorbisCodec.h"
#include "platform/services/Audio.h"

namespace tv {

namespace {

constexpr int kMeterWindow = SdlVoiceRecorder::kSampleRate / 10;
constexpr std::size_t kMostSpokenKept = 64;
constexpr int kWordGapTensOfMs = 2;  // a little air between words for a beginner

}  // namespace

SdlVoiceRecorder::SdlVoiceRecorder() { audioStarted_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0; }

SdlVoiceRecorder::~SdlVoiceRecorder() {
    close();
    if (audioStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlVoiceRecorder::askForMicrophone(Owner owner,
                                        std::function<void(MicrophoneAccess)> answered) {
    // The desktop asks nobody: there is a capture device or there is not.
    if (access_ != MicrophoneAccess::Granted)
        access_ = audioStarted_ && SDL_GetNumAudioDevices(1) > 0 ? MicrophoneAccess::Granted
                                                                 : MicrophoneAccess::Absent;
    asked_.push_back(guarded(std::move(owner), std::move(answered)));
}

bool SdlVoiceRecorder::start(Owner owner, std::function<void(VoiceTake)> finished) {
    if (access_ != MicrophoneAccess::Granted || recording()) return false;
    SDL_AudioSpec want{}, have{};
    want.freq = kSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = 1024;
    device_ = SDL_OpenAudioDevice(nullptr, 1, &want, &have, 0);
    if (!device_) {
        SDL_Log("voice: cannot open the microphone (%s)", SDL_GetError());
        return false;
    }
    rate_ = have.freq;
    samples_.clear();
    samples_.reserve(std::size_t(rate_) * std::size_t(kLongestTakeMs / 1000));
    stopAsked_ = failed_ = false;
    finished_ = guarded(std::move(owner), std::move(finished));
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void SdlVoiceRecorder::close() {
    if (device_) SDL_CloseAudioDevice(device_);
    device_ = 0;
}

void SdlVoiceRecorder::cancel() {
    close();
    finished_ = nullptr;
}

void SdlVoiceRecorder::takeQueued() {
    float buffer[4096];
    std::size_t longest = std::size_t(rate_) * std::size_t(kLongestTakeMs) / 1000;
    while (Uint32 got = SDL_DequeueAudio(device_, buffer, sizeof buffer)) {
        std::size_t n = std::min<std::size_t>(got / sizeof(float), longest - samples_.size());
        samples_.insert(samples_.end(), buffer, buffer + n);
        if (samples_.size() >= longest) break;
    }
    if (SDL_GetAudioDeviceStatus(device_) == SDL_AUDIO_STOPPED) failed_ = true;  // unplugged
}

double SdlVoiceRecorder::level() const {
    if (!recording() || samples_.empty()) return 0;
    std::size_t n = std::min<std::size_t>(samples_.size(), kMeterWindow);
    return meterLevel(samples_.data() + samples_.size() - n, n);
}

void SdlVoiceRecorder::deliver() {
    if (!asked_.empty()) {
        auto asked = std::move(asked_);
        asked_.clear();
        for (auto& answer : asked) answer(access_);
    }
    if (!recording()) return;
    takeQueued();
    bool full = samples_.size() >= std::size_t(rate_) * std::size_t(kLongestTakeMs) / 1000;
    if (!stopAsked_ && !full && !failed_) return;
    close();
    VoiceTake take;
    if (!failed_) {
        auto voice = processVoice(samples_, rate_);
        auto ogg = voice ? encodeVorbis(voice->samples, voice->sampleRate) : std::nullopt;
        if (!voice) {
            take.result = VoiceTake::Result::NoVoice;
        } else if (ogg) {
            take.result = VoiceTake::Result::Voice;
            take.ogg = std::move(*ogg);
            take.durationMs = Millis(voice->samples.size() * 1000 / std::size_t(voice->sampleRate));
        }
    }
    samples_ = {};
    auto finished = std::move(finished_);
    finished_ = nullptr;
    if (finished) finished(std::move(take));
}

Bytes wavFile(const std::vector<float>& mono, int sampleRate) {
    Bytes out;
    auto put = [&out](std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) out.push_back(std::uint8_t(v >> (8 * i)));
    };
    auto tag = [&out](const char* t) { out.insert(out.end(), t, t + 4); };
    std::uint32_t data = std::uint32_t(mono.size() * 2);
    tag("RIFF");
    put(36 + data, 4);
    tag("WAVE");
    tag("fmt ");
    put(16, 4);
    put(1, 2);  // PCM
    put(1, 2);  // mono
    put(std::uint32_t(sampleRate), 4);
    put(std::uint32_t(sampleRate) * 2, 4);
    put(2, 2);
    put(16, 2);
    tag("data");
    put(data, 4);
    for (float x : mono)
        put(std::uint32_t(
                std::uint16_t(std::int16_t(std::lround(std::clamp(x, -1.0f, 1.0f) * 32767)))),
            2);
    return out;
}

namespace {

int collect(short* samples, int count, espeak_EVENT* events) {
    if (!events->user_data) return 0;
    auto* out = static_cast<std::vector<float>*>(events->user_data);
    for (int i = 0; samples && i < count; ++i) out->push_back(float(samples[i]) / 32768.0f);
    return 0;  // go on
}

}  // namespace

namespace {

// The engine is one per process by its own design; it is started once and never ended, as its
// ending waits for a thread that the synchronous mode never starts.
int espeakSampleRate() {
    static const int rate = [] {
        int r = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, espeakINITIALIZE_DONT_EXIT);
        if (r > 0) espeak_SetSynthCallback(collect);
        return r;
    }();
    return rate;
}

}  // namespace

EspeakSpeechEngine::EspeakSpeechEngine(Audio& audio) : audio_(audio), rate_(espeakSampleRate()) {
    if (rate_ <= 0) {
        SDL_Log("speech: no speech engine (espeak-ng did not start)");
        return;
    }
    available_ = espeak_SetVoiceByName("en-us") == EE_OK || espeak_SetVoiceByName("en") == EE_OK;
    if (!available_) SDL_Log("speech: the speech engine has no English voice");
    espeak_SetParameter(espeakWORDGAP, kWordGapTensOfMs, 0);
}

const Bytes& EspeakSpeechEngine::spoken(const std::string& text, int wordsPerMinute) {
    auto key = std::make_pair(text, wordsPerMinute);
    auto it = spoken_.find(key);
    if (it != spoken_.end()) return it->second;
    if (spoken_.size() >= kMostSpokenKept) spoken_.clear();
    Bytes& wav = spoken_[key];
    if (!available_ || text.empty()) return wav;
    std::vector<float> samples;
    espeak_SetParameter(espeakRATE, wordsPerMinute, 0);
    espeak_ERROR said = espeak_Synth(text.c_str(), text.size() + 1, 0, POS_CHARACTER, 0,
                                     espeakCHARS_UTF8, nullptr, &samples);
    if (said != EE_OK) return wav;
    auto levelled = processVoice(samples, rate_);
    if (levelled) wav = wavFile(levelled->samples, rate_);
    return wav;
}

ChannelPtr EspeakSpeechEngine::say(const std::string& text, int wordsPerMinute) {
    const Bytes& wav = spoken(text, wordsPerMinute);
    if (wav.empty()) return std::make_shared<QuietChannel>(text);
    return audio_.playRecorded("speech: " + text, wav);
}

ChannelPtr EspeakSpeechEngine::speak(const std::string& sentence) {
    return say(sentence, kSentenceWordsPerMinute);
}

ChannelPtr EspeakSpeechEngine::speakWord(const std::string& word) {
    return say(word, kWordWordsPerMinute);
}

}  // namespace tv
