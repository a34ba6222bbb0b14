// The speaker that says the sentence again, and the tiles that say their word.
#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

#include "exercise/AnswerAnimations.h"
#include "tests/exercise/RoundHarness.h"

namespace tavora::testing {
namespace {

class SpokenWordsTest : public ::testing::Test {
  protected:
    // The options not named here keep their defaults, so only the speaker and the tile words
    // differ from a plain round.
    RoundHarness r{{.speaker = true, .tileWords = true}};

    // Question n on screen, its sentence begun a while ago and still sounding.
    QuestionScreen& enterSpoken(int n) {
        QuestionScreen& s = r.enter(n);
        r.h.advance(1000);
        r.h.clearEvents();
        return s;
    }
    // Question n on screen, its sentence said to its end and no reward sounding.
    QuestionScreen& enterQuiet(int n) {
        QuestionScreen& s = enterSpoken(n);
        auto sounding = [](const tv::ChannelPtr& c) { return c && c->playing(); };
        for (int ms = 0; ms < 10000 && (sounding(r.root().Snd) || sounding(r.root().Sndnew));
             ms += 10)
            r.h.advance(10);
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

TEST_F(SpokenWordsTest, APickedUpTileWaitsForTheSentenceAndTheRewardThenSaysItsWord) {
    QuestionScreen& s = enterSpoken(1);
    // A reward still sounding from the question before, as one may.
    r.root().playOn(r.root().Sndnew, "Claps");
    r.h.clearEvents();
    const tv::ChannelPtr narration = r.root().Snd;
    const tv::ChannelPtr reward = r.root().Sndnew;
    ASSERT_TRUE(narration->playing());
    // Two tiles touched while they sound: neither is cut, and only the last tile's word waits.
    ASSERT_TRUE(r.place(4, 4));
    r.h.press({s.tile(2)->x + 10, s.tile(2)->y + 10});
    EXPECT_EQ(soundEvents(),
              (std::vector<std::string>{"sound Velcro VelcroSnd", "sound Velcro VelcroSnd"}));
    EXPECT_TRUE(narration->playing());
    EXPECT_TRUE(reward->playing());
    for (int ms = 0; ms < 10000 && (narration->playing() || reward->playing()); ms += 10)
        r.h.advance(10);
    r.h.advance(50);
    EXPECT_EQ(r.soundsNamed("Word_sun"), 1);
    EXPECT_EQ(r.soundsNamed("Word_hot"), 0);
    r.h.release({s.tile(2)->x + 10, s.tile(2)->y + 10});
    // Nothing else sounding: the word at once, and the next word cuts the one before it.
    r.h.clearEvents();
    ASSERT_TRUE(r.place(1, 1));
    EXPECT_EQ(soundEvents(), (std::vector<std::string>{"sound Velcro VelcroSnd", "stop WordSnd",
                                                       "sound Word_the WordSnd"}));
}

// The tile that ends the question loses its word, sounding or waiting: the jingle or the
// "uh-oh" starts alone. A locked tile tapped during the "uh-oh" speaks once it has ended.
TEST_F(SpokenWordsTest, TheLastTileLosesItsWordToTheJingleOrTheUhOh) {
    const std::tuple<const char*, int, bool> endings[] = {{"right", 1, true}, {"wrong", 3, false}};
    for (const auto& [how, question, right] : endings) {
        SCOPED_TRACE(how);
        QuestionScreen& s = enterQuiet(question);
        const int last = static_cast<int>(s.data().tiles.size());
        for (int k = 1; k < last; ++k) ASSERT_TRUE(r.place(k, right || k > 2 ? k : 3 - k));
        const tv::Point at{s.tile(last)->x + 10, s.tile(last)->y + 10};
        r.h.press(at);
        const tv::ChannelPtr word = r.root().WordSnd;
        ASSERT_TRUE(word->playing());
        r.h.clearEvents();
        r.h.release({s.slot(last)->x + 10, s.slot(last)->y + 10});
        r.h.advance(100);
        EXPECT_FALSE(word->playing());
        const std::string ending =
            right ? answerAnimationSound(s.data().animationKind) : kWrongAnswerSound;
        const std::vector<std::string> heard = soundEvents();
        const auto stop = std::ranges::find(heard, "stop WordSnd");
        const auto start = std::ranges::find_if(
            heard, [&](const std::string& e) { return e.find(ending) != std::string::npos; });
        ASSERT_NE(start, heard.end());
        EXPECT_LT(stop, start);
        if (right) continue;
        r.h.clearEvents();
        const std::string third = wordSound(s.data().tiles[2].word);
        ASSERT_TRUE(r.h.tap(s.tile(3)->name));
        EXPECT_EQ(r.soundsNamed(third), 0);
        r.h.advance(1500);
        EXPECT_EQ(r.soundsNamed(third), 1);
    }
}

TEST_F(SpokenWordsTest, ATileLockedOnASlotSaysItsWordWhenTappedAndStaysThere) {
    QuestionScreen& s = enterQuiet(1);
    ASSERT_TRUE(r.place(3, 3));
    tv::DisplayObject& tile = *s.tile(3);
    const double x = tile.x, y = tile.y;
    r.h.clearEvents();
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
