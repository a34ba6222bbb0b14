/*
 * Records the microphone through an SDL capture queue and turns text into sound with espeak-ng.
 * The recorder opens a device, empties its queue whenever it is read and reports a device that has
 * stopped. For speech, say() asks spoken() for a WAV: the engine's callback gathers samples,
 * processVoice() levels them, and wavFile() packs them for the Audio service. Finished WAVs stay
 * in a cache keyed by text and pace.
 */
#include "platform/sdl/SdlVoice.h"

#include <espeak-ng/speak_lib.h>

#include <algorithm>
#include <cmath>

#include "platform/core/VoiceProcessing.h"
#include "platform/services/Audio.h"

namespace tv {

namespace {

// At this many entries the whole cache is emptied before the next new text goes in.
constexpr std::size_t kMostSpokenKept = 64;
constexpr int kWordGapTensOfMs = 2;  // a little air between words for a beginner

}  // namespace

SdlVoiceRecorder::SdlVoiceRecorder() { audioStarted_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0; }

// endTake() runs here because closeCapture() is virtual: once the base destructor runs, calls no
// longer reach this class.
SdlVoiceRecorder::~SdlVoiceRecorder() {
    endTake();
    if (audioStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

MicrophoneAccess SdlVoiceRecorder::accessNow() {
    return audioStarted_ && SDL_GetNumAudioDevices(1) > 0 ? MicrophoneAccess::Granted
                                                          : MicrophoneAccess::Absent;
}

int SdlVoiceRecorder::openCapture() {
    SDL_AudioSpec want{}, have{};
    want.freq = kSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = 1024;
    // No callback is set, so SDL queues the samples for readCapture(). The final 0 allows no
    // change of format: SDL converts to mono floats at the wanted rate.
    device_ = SDL_OpenAudioDevice(nullptr, 1, &want, &have, 0);
    if (!device_) {
        SDL_Log("voice: cannot open the microphone (%s)", SDL_GetError());
        return 0;
    }
    // SDL opens devices paused; nothing is captured before this call.
    SDL_PauseAudioDevice(device_, 0);
    return have.freq;
}

bool SdlVoiceRecorder::readCapture(std::vector<float>& samples) {
    float buffer[4096];
    // SDL counts in bytes: a full buffer of 16384 bytes gives 4096 samples. The loop ends when the
    // queue is empty.
    while (Uint32 got = SDL_DequeueAudio(device_, buffer, sizeof buffer))
        samples.insert(samples.end(), buffer, buffer + got / sizeof(float));
    return SDL_GetAudioDeviceStatus(device_) != SDL_AUDIO_STOPPED;  // stopped: unplugged
}

void SdlVoiceRecorder::closeCapture() {
    if (device_) SDL_CloseAudioDevice(device_);
    device_ = 0;
}

// Writes a 44-byte header, then two bytes a sample. For 100 samples, data is 200, the RIFF size
// 236 (all after its first 8 bytes) and the file 244 bytes.
Bytes wavFile(const std::vector<float>& mono, int sampleRate) {
    Bytes out;
    auto put = [&out](std::uint32_t v, int bytes) {
        // Lowest byte first, as WAV demands on any machine.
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
    // Values past full scale are clamped, as they would wrap around in 16 bits. 0.5 becomes 16384,
    // written as 00 40 in hexadecimal.
    for (float x : mono)
        put(std::uint32_t(
                std::uint16_t(std::int16_t(std::lround(std::clamp(x, -1.0f, 1.0f) * 32767)))),
            2);
    return out;
}

namespace {

// espeak-ng calls this with one block of samples after another; user_data is the vector that
// spoken() passed to espeak_Synth. The last call has null samples and adds nothing.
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

// The returned reference lives until the cache is emptied, which a later call with new text can
// do, so use it at once. The entry is made before speaking: a text that fails stays cached as
// empty and is not tried again meanwhile.
const Bytes& EspeakSpeechEngine::spoken(const std::string& text, int wordsPerMinute) {
    auto key = std::make_pair(text, wordsPerMinute);
    auto it = spoken_.find(key);
    if (it != spoken_.end()) return it->second;
    if (spoken_.size() >= kMostSpokenKept) spoken_.clear();
    Bytes& wav = spoken_[key];
    if (!available_ || text.empty()) return wav;
    std::vector<float> samples;
    espeak_SetParameter(espeakRATE, wordsPerMinute, 0);
    // The size counts the closing zero byte. In synchronous mode the call returns only when all
    // samples are in, so a local vector will do.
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
