// The speaker that says the sentence again, and the tiles that say their word.
#include <gtest/gtest.h>

#include "tests/exercise/RoundHarness.h"

namespace tavora::testing {
namespace {

class SpokenWordsTest : public ::testing::Test {
  protected:
    // The options not named here keep their defaults, so only the speaker and the tile words
    // differ from a plain round.
    RoundHarness r{{.speaker = true, .tileWords = true}};

    // Question n on screen, its sentence already spoken once.
    QuestionScreen& enterSpoken(int n) {
        QuestionScreen& s = r.enter(n);
        // The sentence begins within this second. The log is emptied after it, so a test counts
        // only what it causes itself.
        r.h.advance(1000);
        r.h.clearEvents();
        return s;
    }
    // "sound NAME CHANNEL" and "stop CHANNEL" since the last clearEvents().
    std::vector<std::string> soundEvents() {
        std::vector<std::string> out;
        for (const tv::Event& e : r.h.events()) {
            if (e.kind == tv::Event::Kind::Sound)
                out.push_back("sound " + e.name + " " + e.channel.value_or("-"));
            if (e.kind == tv::Event::Kind::Stop) out.push_back("stop " + e.channel.value_or("-"));
        }
        return out;
    }
};

TEST(WordSound, OneSoundPerWordWhateverItsCaseOrFullStop) {
    // Capitals and the full stop are dropped, so "The" and "the" share the sound "Word_the".
    EXPECT_EQ(wordSound("The"), "Word_the");
    EXPECT_EQ(wordSound("the"), "Word_the");
    EXPECT_EQ(wordSound("hot."), "Word_hot");
    EXPECT_EQ(wordSound("I"), "Word_i");
}

TEST_F(SpokenWordsTest, SpeakerSaysTheSentenceAgainFromItsStartOnTheNarrationChannel) {
    enterSpoken(7);
    // Kept from before the tap, because the root's Snd then refers to a new channel; only through
    // this copy can the old one be seen to have stopped.
    const tv::ChannelPtr first = r.root().Snd;
    ASSERT_TRUE(first && first->playing());
    ASSERT_TRUE(r.h.tap("speakerBtn"));
    // The stop has to come first: both events are on the same channel, and the sentence must not
    // overlap itself.
    EXPECT_EQ(soundEvents(), (std::vector<std::string>{"stop Snd", "sound SntS7 Snd"}));
    EXPECT_FALSE(first->playing());
    EXPECT_TRUE(r.root().Snd->playing());
    // Pressed again while it speaks: once more from the start.
    ASSERT_TRUE(r.h.tap("speakerBtn"));
    // Two taps, two sentences: the one spoken on entering was cleared from the log.
    EXPECT_EQ(r.soundsNamed("SntS7"), 2);
}

TEST_F(SpokenWordsTest, SpeakerWaitsForTheSentenceToBegin) {
    // Uses enter() and not enterSpoken(), so no time has passed and the sentence has not begun.
    // The early tap is neither played nor saved up: one second later the sentence is heard once.
    r.enter(3);
    r.h.clearEvents();
    ASSERT_TRUE(r.h.tap("speakerBtn"));
    EXPECT_TRUE(soundEvents().empty());
    r.h.advance(1000);
    EXPECT_EQ(r.soundsNamed("SntS3"), 1);
}

// However the question ended, the speaker does nothing more.
TEST_F(SpokenWordsTest, SpeakerIsInertOnceTheQuestionHasEnded) {
    const std::pair<const char*, std::function<void()>> endings[] = {
        {"right", [&] { r.answerRight(); }},
        {"wrong", [&] { r.answerWrong(); }},
        {"out of time", [&] { r.h.advance(60000); }},
    };
    for (const auto& [how, end] : endings) {
        SCOPED_TRACE(how);
        // Each ending leaves question 2 finished, so it is entered afresh for the next one.
        enterSpoken(2);
        end();
        r.h.clearEvents();
        // The result of the tap is left unchecked, since only the silence that follows matters.
        r.h.tap("speakerBtn");
        EXPECT_EQ(r.soundsNamed("SntS2"), 0);
    }
}

TEST_F(SpokenWordsTest, APickedUpTileSaysItsWordAndLeavesNarrationAndRewardAlone) {
    QuestionScreen& s = enterSpoken(1);
    // A reward still sounding from the question before, as one may.
    r.root().playOn(r.root().Sndnew, "Claps");
    r.h.clearEvents();
    const tv::ChannelPtr narration = r.root().Snd;
    const tv::ChannelPtr reward = r.root().Sndnew;
    r.h.press({s.tile(2)->x + 10, s.tile(2)->y + 10});
    EXPECT_EQ(soundEvents(),
              (std::vector<std::string>{"sound Velcro VelcroSnd", "sound Word_sun WordSnd"}));
    // Compares the channel objects themselves: the same one, still playing, means it was neither
    // stopped nor started again.
    EXPECT_EQ(r.root().Snd, narration);
    EXPECT_TRUE(narration->playing());
    EXPECT_EQ(r.root().Sndnew, reward);
    EXPECT_TRUE(reward->playing());
    r.h.release({s.tile(2)->x + 10, s.tile(2)->y + 10});
    // The next word cuts the one before it, never the sentence.
    r.h.clearEvents();
    // The word of tile 2 is still on its channel, hence the stop between the two sounds.
    ASSERT_TRUE(r.place(4, 4));
    EXPECT_EQ(soundEvents(), (std::vector<std::string>{"sound Velcro VelcroSnd", "stop WordSnd",
                                                       "sound Word_hot WordSnd"}));
    EXPECT_TRUE(narration->playing());
}

TEST_F(SpokenWordsTest, ATileLockedOnASlotSaysItsWordWhenTappedAndStaysThere) {
    QuestionScreen& s = enterSpoken(1);
    ASSERT_TRUE(r.place(3, 3));
    tv::DisplayObject& tile = *s.tile(3);
    const double x = tile.x, y = tile.y;
    r.h.clearEvents();
    // The lock stops a tile from being dragged, not from being pressed, so the word is heard
    // without the pick-up sound and dropCount stays at 1.
    ASSERT_TRUE(r.h.tap("Qus13"));
    EXPECT_EQ(r.soundsNamed("Word_is"), 1);
    EXPECT_EQ(r.soundsNamed("Velcro"), 0);
    EXPECT_FALSE(s.isFree(tile));
    EXPECT_EQ(tile.x, x);
    EXPECT_EQ(tile.y, y);
    EXPECT_EQ(s.dropCount, 1);
}

TEST(SpokenWordsOff, NoSpeakerAndNoWordsWhenTurnedOff) {
    RoundHarness r;
    QuestionScreen& s = r.enter(1);
    EXPECT_EQ(s.getChildByName("speakerBtn"), nullptr);
    r.h.advance(1000);
    r.answerWrong();
    r.h.advance(100);
    // rfind with position 0 can match only at the very start, so this asks whether the name begins
    // with "Word_".
    for (const tv::Event& e : r.h.events()) EXPECT_NE(e.name.rfind("Word_", 0), 0u) << e.name;
    // With tile words off, a placed tile gives up its press listener altogether.
    EXPECT_FALSE(r.root().item("Qus11")->listensTo(tv::PointerEventType::Press));
}

}  // namespace
}  // namespace tavora::testing
