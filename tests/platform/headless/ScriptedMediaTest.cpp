// The headless microphone, speech engine and photo import, as the game's tests script them.
#include <gtest/gtest.h>

#include "platform/core/PictureHeader.h"
#include "platform/headless/Headless.h"
#include "platform/media/VorbisCodec.h"

using namespace tv;

namespace {

// Collects finished takes in order of arrival. The callback from sink() holds a pointer to this
// object, so it must stay alive and in place until the last take has been delivered.
struct Takes {
    std::vector<VoiceTake> finished;
    std::function<void(VoiceTake)> sink() {
        return [this](VoiceTake t) { finished.push_back(std::move(t)); };
    }
};

}  // namespace

TEST(ScriptedVoice, AsksThenRecordsUntilStoppedAndKeepsATrimmedVorbisTake) {
    Headless h;
    auto& voice = h.voice();
    std::vector<MicrophoneAccess> answers;
    Takes takes;
    EXPECT_FALSE(voice.start({}, takes.sink())) << "no take before the microphone is granted";
    voice.askForMicrophone({}, [&](MicrophoneAccess a) { answers.push_back(a); });
    // The question is still open here: the answer comes in a step of the loop, so a take can't
    // start until time has been advanced.
    EXPECT_EQ(voice.access(), MicrophoneAccess::Asking);
    h.advance(10);
    ASSERT_EQ(answers, std::vector{MicrophoneAccess::Granted});

    // Half a second of silence, then voice from 500 to 2500 ms. The meter is read at 200 ms, in
    // the silence, and at 1200 ms, in the voice; stopping at 3200 ms leaves a quiet tail to trim.
    voice.hearVoice(2000, 500);
    ASSERT_TRUE(voice.start({}, takes.sink()));
    // The refused second start must not disturb the running take, which is the only one delivered
    // below.
    EXPECT_FALSE(voice.start({}, takes.sink())) << "one take at a time";
    h.advance(200);
    double inSilence = voice.level();
    h.advance(1000);
    EXPECT_LT(inSilence, 0.1);
    EXPECT_GT(voice.level(), 0.4) << "the meter moves with the voice";
    h.advance(2000);
    voice.stop();
    h.advance(10);
    ASSERT_EQ(takes.finished.size(), 1u);
    const VoiceTake& take = takes.finished[0];
    ASSERT_EQ(take.result, VoiceTake::Result::Voice);
    // The recording ran for 3200 ms, so the allowed 1600 to 2400 ms can be met only if the silence
    // was cut away.
    EXPECT_NEAR(double(take.durationMs), 2000, 400) << "the silence at both ends went";
    // The stated duration must match the encoded bytes exactly, so it has to describe the trimmed
    // take.
    EXPECT_EQ(vorbisDurationMs(take.ogg), take.durationMs);
    EXPECT_FALSE(voice.recording());
    EXPECT_EQ(voice.level(), 0);
}

TEST(ScriptedVoice, RefusalsSilenceTheLongestTakeAndCancel) {
    Headless h;
    auto& voice = h.voice();
    Takes takes;
    std::vector<MicrophoneAccess> answers;
    // The same recorder is asked again after each refusal, so a refusal isn't final: access()
    // follows the latest answer, and the grant further down still works.
    for (MicrophoneAccess answer : {MicrophoneAccess::Refused, MicrophoneAccess::Absent}) {
        voice.answerWith(answer);
        voice.askForMicrophone({}, [&](MicrophoneAccess a) { answers.push_back(a); });
        h.advance(10);
        EXPECT_EQ(voice.access(), answer);
        EXPECT_FALSE(voice.start({}, takes.sink()));
    }
    EXPECT_EQ(answers, (std::vector{MicrophoneAccess::Refused, MicrophoneAccess::Absent}));

    voice.answerWith(MicrophoneAccess::Granted);
    voice.askForMicrophone({}, [](MicrophoneAccess) {});
    h.advance(10);
    voice.hear(std::vector<float>(16000, 0.0f));  // a second of nothing
    ASSERT_TRUE(voice.start({}, takes.sink()));
    // Stops 100 ms short of the limit, then steps 100 ms past it, with no call to stop() in
    // between.
    h.advance(VoiceRecorder::kLongestTakeMs - 100);
    EXPECT_TRUE(takes.finished.empty());
    h.advance(200);
    ASSERT_EQ(takes.finished.size(), 1u) << "a take stops by itself at ten seconds";
    // A silent take is still handed out, marked NoVoice, so whoever waits for it learns that it
    // ended.
    EXPECT_EQ(takes.finished[0].result, VoiceTake::Result::NoVoice);

    voice.hearVoice(1000);
    ASSERT_TRUE(voice.start({}, takes.sink()));
    h.advance(500);
    voice.cancel();
    // Waiting out the full limit shows that cancelling also called off the automatic stop, which
    // would otherwise deliver the take now.
    h.advance(VoiceRecorder::kLongestTakeMs);
    EXPECT_EQ(takes.finished.size(), 1u) << "a cancelled take is never handed out";

    // The failure shows only in the result: start() still succeeds, and the take arrives marked
    // Failed.
    voice.failNextTake();
    ASSERT_TRUE(voice.start({}, takes.sink()));
    voice.stop();
    h.advance(10);
    ASSERT_EQ(takes.finished.size(), 2u);
    EXPECT_EQ(takes.finished[1].result, VoiceTake::Result::Failed);
}

// A take is tied to the life of the owner passed to start(), and the recorder must not keep that
// owner alive. The other tests pass an empty owner and still receive their takes, so empty means
// tied to nothing.
TEST(ScriptedVoice, ATakeWhoseOwnerWentIsDropped) {
    Headless h;
    auto& voice = h.voice();
    voice.askForMicrophone({}, [](MicrophoneAccess) {});
    h.advance(10);
    voice.hearVoice(1000);
    int handed = 0;
    auto owner = std::make_shared<int>(0);
    ASSERT_TRUE(voice.start(owner, [&](VoiceTake) { ++handed; }));
    // The owner goes while the take is still running, so the delivery after stop() is what has to
    // be dropped; the recording itself ends as usual.
    owner.reset();
    voice.stop();
    h.advance(10);
    EXPECT_EQ(handed, 0);
    EXPECT_FALSE(voice.recording());
}

TEST(ScriptedSpeech, SpeaksAtABeginnersPaceOnlyWhereAvailable) {
    Headless h;
    std::vector<std::pair<std::string, Millis>> heard;
    // Speech makes no audible output here, so the test follows it through recorded sound events.
    // The listener has to be in place before the first speak().
    h.recorder().listener = [&](const Event& e) {
        if (e.kind == Event::Kind::Sound) heard.emplace_back(e.name, e.duration);
    };
    auto& speech = h.speech();
    ASSERT_TRUE(speech.available());
    ChannelPtr sentence = speech.speak("Max can run fast.");
    EXPECT_TRUE(sentence->playing());
    h.advance(2000);
    EXPECT_TRUE(sentence->playing()) << "four words take more than two seconds";
    h.advance(1000);
    EXPECT_FALSE(sentence->playing()) << "the channel ending is the done signal";
    speech.speakWord("Max");
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0].first, "speech: Max can run fast.");
    EXPECT_EQ(heard[1].first, "speech: Max");
    // The lone word must last longer than the per-word time, so it can't be timed as a one-word
    // sentence at that bare rate.
    EXPECT_GT(heard[1].second, ScriptedSpeechEngine::kPerWordMs) << "a word alone is slower";

    speech.setAvailable(false);
    // Without an engine the caller still gets a channel, one that has already ended, so code
    // waiting for speech to finish moves on. No event is recorded either.
    EXPECT_FALSE(speech.speak("Max can run fast.")->playing());
    EXPECT_FALSE(speech.speakWord("Max")->playing());
    EXPECT_EQ(heard.size(), 2u);
}

// The headless backend decodes with the desktop's decoder where the build has it, and draws a
// picture by the name it was given.
TEST(ScriptedPictures, ADroppedPictureOpensIsMeasuredAndCanBeForgotten) {
    Headless h;
    auto& pictures = h.pictures();
    Graphics& graphics = *h.runtime().services().graphics;
    // The sizes are big-endian: 0x1F40 is 8000 and 0x1B58 is 7000, which makes 56 megapixels.
    Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0,    0,   13, 'I',
                 'H',  'D', 'R', 0,   0,    0x1F, 0x40, 0,    0, 0x1B, 0x58};  // claims 8000 x 7000
    png.resize(64, 0);
    std::vector<std::optional<OpenedPicture>> opened;
    pictures.open(png, {}, [&](std::optional<OpenedPicture> p) { opened.push_back(p); });
    pictures.open(Bytes(100, 'x'), {},
                  [&](std::optional<OpenedPicture> p) { opened.push_back(p); });
    EXPECT_TRUE(opened.empty()) << "answers come in the loop's step";
    h.advance(10);
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_FALSE(opened[0]) << "over 50 megapixels";
    EXPECT_FALSE(opened[1]) << "not a picture";

    EXPECT_FALSE(pictures.canChoose());
    // The flag stands for a platform that has a file chooser; choose() then only shows up in the
    // count.
    pictures.chooser = true;
    EXPECT_TRUE(pictures.canChoose());
    pictures.choose();
    EXPECT_EQ(pictures.choosersOpened, 1);
    // Both files were refused, so this picture name has to measure as zero wide.
    EXPECT_EQ(graphics.imageSize("picture:1").w, 0);
}
