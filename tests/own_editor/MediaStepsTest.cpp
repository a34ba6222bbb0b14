// The picture and voice steps with the device's media: a photo dropped on the window, placed and
// boxed; a recording, or a microphone that says no; a file that is no picture.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "OwnScreens.h"
#include "platform/core/Input.h"
#include "platform/core/Runtime.h"
#include "platform/headless/ScriptedVoice.h"
#include "session/PanelParts.h"

namespace tavora::testing {
namespace {

// Binary mode keeps every byte as it is on disk. A file that cannot be opened gives an empty
// string, not an error, so the first test checks photo_ before relying on it.
std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A PNG's signature and IHDR chunk only: enough for its size to be read, nothing to decode.
std::string pngHeader(std::uint32_t width, std::uint32_t height) {
    // The length is passed because the literal holds zero bytes, and a plain C string would end at
    // the first one. Eight bytes of signature, four of chunk length and four of chunk type make
    // the 16.
    std::string b("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    // PNG numbers are big-endian, so the highest byte goes first: 8000 is 0x1F40 and is written as
    // 00 00 1F 40.
    for (std::uint32_t v : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8) b += char((v >> shift) & 0xff);
    // Again the zeros call for an explicit length. Five bytes complete the thirteen that IHDR
    // announces after width and height, and four take the place of its checksum.
    return b + std::string("\x08\x06\0\0\0\0\0\0\0", 9);
}

// Each test starts on the picture step of a new sentence whose text is already typed; the voice
// step is one Next further and the reward one more.
class MediaSteps : public OwnScreens {
  protected:
    // The base SetUp has to run first: it opens the settings panel, which holds the button that
    // openList taps.
    void SetUp() override {
        OwnScreens::SetUp();
        openList();
        ASSERT_TRUE(ok(g.h.tap("ownAddBtn")));
        ASSERT_TRUE(ok(g.h.type("Our cat is fat.")));
        ASSERT_TRUE(ok(g.h.tap("ownNextBtn")));
    }
    // Posting only queues the file; the first advance delivers it and the second brings the
    // answer. The name is photo.png for whatever bytes are given, so the tests differ by content
    // alone.
    void drop(const std::string& bytes) {
        g.h.runtime().post(tv::FileInput{"photo.png", {bytes.begin(), bytes.end()}});
        g.h.advance(50);  // the file arrives, then the picture service answers
        g.h.advance(50);
    }
    // A point of the photo's frame, in the picture's own units, on the stage.
    tv::Point inFrame(double x, double y) {
        // Call this only while the placer is on the screen, since the result of find is used
        // without a check. Going through localToStage keeps the tests free of where the frame sits
        // on the stage.
        return g.h.find("ownPhotoPlacer")->localToStage({x, y});
    }
    // Both corners are in picture units. Time passes while the pointer is still down, so the drag
    // gets a step of its own before the release ends it.
    void boxOver(tv::Point from, tv::Point to) {
        g.h.press(inFrame(from.x, from.y));
        g.h.move(inFrame(to.x, to.y));
        g.h.advance(50);
        g.h.release(inFrame(to.x, to.y));
    }
    // Needs the voice step to be open. The scripted voice is set before Record is tapped, and the
    // take then runs 800 ms past its end: 2000 gives 2800 ms of recording. Keep voiceMs well under
    // ten seconds, because a take ends by itself there and the Stop button tapped below would be
    // gone.
    void record(tv::Millis voiceMs) {
        g.h.headless().voice().hearVoice(voiceMs);
        ASSERT_TRUE(ok(g.h.tap("ownVoiceRecord")));
        ASSERT_TRUE(ok(g.h.tap("ownRecordBtn")));
        g.h.advance(100);  // the microphone's answer
        ASSERT_TRUE(g.h.find("ownStopBtn"));
        g.h.advance(voiceMs + 800);
        ASSERT_TRUE(ok(g.h.tap("ownStopBtn")));
        g.h.advance(100);  // the finished take
    }
    // A library picture is chosen on the way because the picture step lets nobody past without
    // one.
    void toVoiceStep() {
        showPictureCard("pic_cat");
        ASSERT_TRUE(ok(g.h.tap("ownPicture_pic_cat")));
        ASSERT_TRUE(ok(g.h.tap("ownNextBtn")));
    }
    // The speech argument is only what to expect; a test that passes false has to switch the
    // engine off itself beforehand. The microphone's answer is set before Record is tapped, as
    // that tap is what asks for it.
    void refusedBy(tv::MicrophoneAccess answer, const std::string& said, bool speech = true) {
        toVoiceStep();
        g.h.headless().voice().answerWith(answer);
        ASSERT_TRUE(ok(g.h.tap("ownVoiceRecord")));
        ASSERT_TRUE(ok(g.h.tap("ownRecordBtn")));
        g.h.advance(100);
        EXPECT_EQ(g.h.text("ownStepProblem"), said);
        EXPECT_FALSE(g.h.find("ownStopBtn"));
        // The tap must land with or without an engine. With one, the choice becomes ticked and
        // Next reaches step 4; without one it stays unticked and Next leaves the editor on step 3.
        ASSERT_TRUE(ok(g.h.tap("ownVoiceSpeech")));
        EXPECT_EQ(isTicked(g.h.find("ownVoiceSpeech")), speech);
        ASSERT_TRUE(ok(g.h.tap("ownNextBtn")));
        EXPECT_EQ(stepLine(), speech ? "Step 4 of 4: the reward" : "Step 3 of 4: the voice");
    }
    // An absent label gives "?", so a comparison fails with a readable message instead of reading
    // an empty optional.
    std::string stepLine() { return g.h.text("ownStepLine").value_or("?"); }
    const std::string photo_ = fileBytes(std::string(TAVORA_TEST_ASSET_DIR) + "/img/pic_cat.png");
};

TEST_F(MediaSteps, APhotoPlacedAndBoxedWithARecordedVoiceIsSavedWhole) {
    ASSERT_FALSE(photo_.empty());
    ASSERT_TRUE(ok(g.h.tap("ownPhotoChoice")));
    EXPECT_EQ(g.h.text("ownPhotoHint"), "Drop a picture file on this window.");
    drop(photo_);
    ASSERT_TRUE(g.h.find("ownPhotoPlacer"));
    ASSERT_TRUE(ok(g.h.tap("ownZoomIn")));
    // No box has been drawn yet, so this first attempt is turned down and the placer stays open.
    // The same button works further down, once boxOver has drawn one.
    ASSERT_TRUE(ok(g.h.tap("ownUsePhotoBtn")));
    EXPECT_EQ(g.h.text("ownStepProblem"), "Drag a box over what the picture is about.");
    EXPECT_TRUE(isTicked(g.h.find("ownMarkSubject")));  // it turns to boxing by itself
    // Dragging from (150, 40) to (470, 260) makes a box 470 - 150 = 320 wide and 260 - 40 = 220
    // high, which is what the stored subject is compared with.
    boxOver({150, 40}, {470, 260});
    ASSERT_TRUE(ok(g.h.tap("ownUsePhotoBtn")));
    g.h.advance(50);
    EXPECT_FALSE(g.h.find("ownPhotoPlacer"));
    ASSERT_TRUE(ok(g.h.tap("ownNextBtn")));

    record(2000);
    EXPECT_TRUE(g.h.find("ownListenBtn"));
    EXPECT_TRUE(g.h.find("ownAgainBtn"));
    // Earlier sounds are forgotten here, so the list checked below holds just what the Listen
    // button started.
    g.h.clearEvents();
    ASSERT_TRUE(ok(g.h.tap("ownListenBtn")));
    EXPECT_EQ(g.soundsOn("Snd"), std::vector<std::string>{"ownVoice"});
    ASSERT_TRUE(ok(g.h.tap("ownNextBtn")));
    ASSERT_TRUE(ok(g.h.tap("ownSaveBtn")));

    // Read back through a newly opened store, so the checks see what was saved and not what the
    // editor still holds.
    const auto all = stored();
    ASSERT_EQ(all.size(), 1u);
    const OwnSentence& s = all[0];
    EXPECT_TRUE(s.picture.isPhoto());
    EXPECT_FALSE(s.picture.photo.empty());
    const Rect box = s.picture.subject;
    // The drag passes through stage coordinates and back, so the box is compared within a few
    // units rather than exactly.
    EXPECT_NEAR(box.x, 150, 2);
    EXPECT_NEAR(box.y, 40, 2);
    EXPECT_NEAR(box.width, 320, 3);
    EXPECT_NEAR(box.height, 220, 3);
    EXPECT_EQ(s.voice.kind, VoiceKind::Recording);
    // Every Ogg page begins with these four letters, so this tells an Ogg stream from raw samples
    // without decoding it.
    EXPECT_EQ(s.voice.recording.substr(0, 4), "OggS");
    EXPECT_TRUE(s.playable());
    EXPECT_TRUE(g.h.find("ownRow1/markRecorded"));
}

TEST_F(MediaSteps, APinchOrTheWheelOverThePhotoZoomsIt) {
    ASSERT_TRUE(ok(g.h.tap("ownPhotoChoice")));
    drop(photo_);
    // The same pointer is read after every zoom, so the checks count on the bitmap being resized
    // in place and not replaced.
    auto* photo = g.item<tv::Bitmap>("ownPhoto");
    ASSERT_TRUE(photo);
    // A photo arrives at its smallest allowed size, and the later checks are all multiples of this
    // width.
    const double least = photo->size.w;
    // Advancing by zero is enough to deliver the queued zoom without letting any time pass.
    auto zoom = [&](tv::Point at, double factor) {
        g.h.runtime().post(tv::ZoomInput{at, factor});
        g.h.advance(0);
    };
    const tv::Point middle = inFrame(310, 150);
    zoom(middle, 1.5);
    EXPECT_NEAR(photo->size.w, least * 1.5, 0.5);
    zoom({middle.x, 700}, 1.5);  // not over the photo
    EXPECT_NEAR(photo->size.w, least * 1.5, 0.5);
    // From 1.5 times the least width, a factor of 0.1 would give 0.15 times; the size is held at 1
    // instead.
    zoom(middle, 0.1);  // never smaller than the frame
    EXPECT_NEAR(photo->size.w, least, 0.5);
    ASSERT_TRUE(ok(g.h.tap("ownMarkSubject")));
    zoom(middle, 1.5);  // boxing: the photo stays as placed
    EXPECT_NEAR(photo->size.w, least, 0.5);
}

TEST_F(MediaSteps, AFileThatIsNoUsablePictureIsRefusedAndNothingKept) {
    showPictureCard("pic_cat");
    // A valid choice is made first, so that a refused file has something it could wrongly replace.
    ASSERT_TRUE(ok(g.h.tap("ownPicture_pic_cat")));
    // Three ways to fail: bytes with no picture signature; the first 20 bytes of a real PNG, which
    // end after the width and before the height; and a header announcing 8000 x 7000, which is 56
    // million pixels.
    const struct {
        const char* what;
        std::string bytes;
    } files[] = {
        {"not a picture", "Dear diary, today we went to the zoo."},
        {"cut short", photo_.substr(0, 20)},
        {"over 50 megapixels", pngHeader(8000, 7000)},
    };
    for (const auto& f : files) {
        SCOPED_TRACE(f.what);
        drop(f.bytes);
        EXPECT_EQ(g.h.text("ownStepProblem"), "That picture could not be used.");
        EXPECT_FALSE(g.h.find("ownPhotoPlacer"));
    }
    // The picture chosen before stays the sentence's.
    ASSERT_TRUE(ok(g.h.tap("ownNextBtn")));
    // The voice step is passed without a tap on any voice, so a voice the step accepts is already
    // chosen when it opens.
    ASSERT_TRUE(ok(g.h.tap("ownNextBtn")));
    ASSERT_TRUE(ok(g.h.tap("ownSaveBtn")));
    ASSERT_EQ(stored().size(), 1u);
    EXPECT_EQ(stored()[0].picture.libraryId, "pic_cat");
}

TEST_F(MediaSteps, ARefusedMicrophoneIsToldAndTheSpeechEngineStaysOnOffer) {
    refusedBy(tv::MicrophoneAccess::Refused,
              "The microphone may not be used, so the game can read the sentence instead.");
}

TEST_F(MediaSteps, NoMicrophoneIsToldAndTheSpeechEngineStaysOnOffer) {
    refusedBy(tv::MicrophoneAccess::Absent,
              "This device has no microphone to record with, so the game can read the sentence "
              "instead.");
}

TEST_F(MediaSteps, WithNeitherMicrophoneNorSpeechEngineTheStepSaysSo) {
    // The engine is switched off before refusedBy opens the voice step. The expected message then
    // asks for a recording, as the game has no reading aloud to offer in its place.
    g.h.headless().speech().setAvailable(false);
    refusedBy(tv::MicrophoneAccess::Refused,
              "This device cannot read aloud, so please record the sentence.", false);
}

TEST_F(MediaSteps, ATakeWithNoVoiceInItSaysSoAndKeepsNothing) {
    toVoiceStep();
    // Samples that are all zero give the take a length but no sound, which is a different case
    // from a refused microphone: recording starts and stops normally here.
    g.h.headless().voice().hear(std::vector<float>(16000, 0.0f));
    ASSERT_TRUE(ok(g.h.tap("ownVoiceRecord")));
    ASSERT_TRUE(ok(g.h.tap("ownRecordBtn")));
    g.h.advance(1200);
    ASSERT_TRUE(ok(g.h.tap("ownStopBtn")));
    g.h.advance(100);
    EXPECT_EQ(g.h.text("ownStepProblem"), "We heard nothing. Try again a little closer.");
    EXPECT_FALSE(g.h.find("ownListenBtn"));
    // Recording is still the chosen voice, but with no take behind it, so Next stays on the step
    // and asks for one or the other.
    ASSERT_TRUE(ok(g.h.tap("ownNextBtn")));
    EXPECT_EQ(g.h.text("ownStepProblem"), "Record the sentence, or let the game read it.");
}

TEST_F(MediaSteps, ATakeStopsByItselfAfterTenSeconds) {
    toVoiceStep();
    // The voice lasts longer than the limit, so it is the limit that ends the take and not the
    // voice running out.
    g.h.headless().voice().hearVoice(12000);
    ASSERT_TRUE(ok(g.h.tap("ownVoiceRecord")));
    ASSERT_TRUE(ok(g.h.tap("ownRecordBtn")));
    g.h.advance(3000);
    EXPECT_EQ(g.h.text("ownMeterTime"), "7 s left");
    EXPECT_GT(g.item<tv::RectShape>("ownMeter")->size.w, 0);  // the meter moves with the voice
    // Together 3000 + 7500 = 10500 ms, half a second past the limit, which leaves room for the
    // microphone's answer and the finished take. Stop is never tapped, yet the take is kept and
    // can be listened to.
    g.h.advance(7500);
    EXPECT_FALSE(g.h.find("ownStopBtn"));
    EXPECT_TRUE(g.h.find("ownListenBtn"));
}

}  // namespace
}  // namespace tavora::testing
