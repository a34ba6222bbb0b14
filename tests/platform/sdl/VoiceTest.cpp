// The desktop's microphone on SDL's dummy driver, and the speech engine's voice.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <thread>

#include "platform/core/VoiceProcessing.h"
#include "platform/media/VorbisCodec.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/SdlVoice.h"

using namespace tv;

namespace {

// The samples of a 16-bit mono WAV file as wavFile writes it.
std::vector<float> wavSamples(const Bytes& wav, int& rate) {
    std::vector<float> out;
    if (wav.size() < 44 || std::memcmp(wav.data(), "RIFF", 4) != 0) return out;
    rate = int(wav[24] | wav[25] << 8 | wav[26] << 16 | wav[27] << 24);
    for (std::size_t i = 44; i + 1 < wav.size(); i += 2)
        out.push_back(float(std::int16_t(wav[i] | wav[i + 1] << 8)) / 32768.0f);
    return out;
}

}  // namespace

TEST(SdlVoiceRecorder, ATakeOfTheDummyMicrophonesSilenceHoldsNoVoice) {
    SdlVoiceRecorder voice;
    std::optional<MicrophoneAccess> answer;
    voice.askForMicrophone({}, [&](MicrophoneAccess a) { answer = a; });
    voice.deliver();
    ASSERT_TRUE(answer);
    if (*answer == MicrophoneAccess::Absent) GTEST_SKIP() << "this SDL has no capture device";
    ASSERT_EQ(*answer, MicrophoneAccess::Granted);

    std::optional<VoiceTake> take;
    ASSERT_TRUE(voice.start({}, [&](VoiceTake t) { take = std::move(t); }));
    EXPECT_TRUE(voice.recording());
    // The driver hands over what it captured (however much the machine's load allows: silence
    // is no voice at any length); the take comes at the delivery after the stop.
    for (int i = 0; i < 10; ++i) {
        voice.deliver();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_FALSE(take);
    voice.stop();
    voice.deliver();
    ASSERT_TRUE(take) << "a stopped take is handed out at the next delivery";
    EXPECT_EQ(take->result, VoiceTake::Result::NoVoice);
    EXPECT_FALSE(voice.recording());
    EXPECT_EQ(voice.level(), 0);
}

TEST(EspeakSpeechEngine, SpeaksSlowerThanItsOwnPaceAtTheNarrationsLoudness) {
    SdlAudio audio("");
    EspeakSpeechEngine speech(audio);
    if (!speech.available()) GTEST_SKIP() << "no English voice for espeak-ng here";
    int rate = 0;
    std::vector<float> sentence = wavSamples(
        speech.spoken("The dog can run fast.", EspeakSpeechEngine::kSentenceWordsPerMinute), rate);
    ASSERT_FALSE(sentence.empty());
    std::vector<float> hurried = wavSamples(speech.spoken("The dog can run fast.", 175), rate);
    EXPECT_GT(sentence.size(), hurried.size() * 5 / 4) << "a beginner's pace is slower";
    auto loudness = integratedLoudness(sentence, rate);
    ASSERT_TRUE(loudness);
    EXPECT_NEAR(*loudness, kNarrationLufs, 3);

    EXPECT_FALSE(
        wavSamples(speech.spoken("Max", EspeakSpeechEngine::kWordWordsPerMinute), rate).empty());
    EXPECT_TRUE(speech.spoken("", EspeakSpeechEngine::kWordWordsPerMinute).empty());
    EXPECT_FALSE(speech.speak("")->playing());
}

// A recorded voice plays from its bytes on the mixer like a library sound; bytes that are not a
// sound give a quiet channel.
TEST(SdlAudioRecorded, ARecordingPlaysFromItsBytesAndDamagedBytesStayQuiet) {
    SdlAudio audio("");
    if (!audio.hasDevice()) GTEST_SKIP() << "no audio device, not even the dummy one";
    std::vector<float> tone(24000);
    for (std::size_t i = 0; i < tone.size(); ++i)
        tone[i] = 0.3f * float(std::sin(double(i) * 0.06));
    auto take = encodeVorbis(tone, 16000);
    ASSERT_TRUE(take);
    ChannelPtr voice = audio.playRecorded("our voice", *take);
    EXPECT_TRUE(voice->playing());
    EXPECT_EQ(voice->sound(), "our voice");
    voice->stop();
    EXPECT_FALSE(voice->playing());
    Bytes cut(take->begin(), take->begin() + 100);
    for (const Bytes& bad : {Bytes{}, cut, Bytes(300, 0x41)}) {
        ChannelPtr quiet = audio.playRecorded("damaged", bad);
        EXPECT_FALSE(quiet->playing());
        EXPECT_EQ(quiet->sound(), "damaged");
    }
    // A later play lets go of the stopped one's decoded sound and still plays.
    EXPECT_TRUE(audio.playRecorded("again", *take)->playing());
}
