// The tutorial before a round: three narrated demonstrations, then the round's first question;
// the skip button leaves at any moment.
#include <gtest/gtest.h>

#include <algorithm>

#include "HomeGame.h"
#include "session/Training.h"

namespace tavora::testing {
namespace {

constexpr int kPart1 = 580, kPart2 = 513, kPart3 = 380;

class TrainingTest : public ::testing::Test {
  protected:
    void SetUp() override { g.toHome(); }

    tv::Clip* container() { return g.item<tv::Clip>("mainTrainingMc"); }
    int frameOf(const std::string& name) { return g.h.frame(name).value_or(-1); }
    std::string nextfrm() { return g.h.text("mainTrainingMc/nextfrm").value_or("?"); }
    // The tutorial's own narration, in the order started (question screens narrate too).
    std::vector<std::string> narration() {
        std::vector<std::string> out;
        for (auto& sound : g.soundsOn("Snd"))
            if (sound == "SntS31" || sound == "SntS32" || sound == "SntS33") out.push_back(sound);
        return out;
    }

    HomeGame g;
};

TEST_F(TrainingTest, RestsHiddenOnTheHomeScreen) {
    ASSERT_TRUE(container());
    EXPECT_FALSE(g.shown("mainTrainingMc"));
    EXPECT_EQ(frameOf("mainTrainingMc"), 1);
    for (const char* part : {"training1", "training2", "training3"}) {
        EXPECT_EQ(frameOf(part), 1) << part;
        EXPECT_FALSE(g.item<tv::Clip>(part)->isPlaying()) << part;
    }
    EXPECT_EQ(g.item<tv::Clip>("training1")->totalFrames(), kPart1);
    EXPECT_EQ(g.item<tv::Clip>("training2")->totalFrames(), kPart2);
    EXPECT_EQ(g.item<tv::Clip>("training3")->totalFrames(), kPart3);
    EXPECT_EQ(container()->frameOf("t2"), 3);
    EXPECT_EQ(container()->frameOf("t3"), 4);
}

TEST_F(TrainingTest, PlayShowsTheFirstPartWithItsNarration) {
    ASSERT_TRUE(ok(g.h.tap("playBtn")));
    EXPECT_TRUE(g.shown("mainTrainingMc"));
    EXPECT_EQ(frameOf("mainTrainingMc"), 2);
    EXPECT_EQ(nextfrm(), g.root().firstQuestionLabel());
    EXPECT_TRUE(g.shown("training1"));
    EXPECT_FALSE(g.shown("training2"));
    EXPECT_EQ(narration(), std::vector<std::string>{"SntS31"});
    EXPECT_TRUE(g.enteredLabels().empty());  // still the home screen, under the tutorial
    // The board of the first part, its tiles at home.
    for (int k = 1; k <= 9; ++k) {
        EXPECT_TRUE(g.h.find("Qus31" + std::to_string(k))) << k;
        EXPECT_TRUE(g.h.find("Ans31" + std::to_string(k))) << k;
    }
    EXPECT_TRUE(g.shown("skipBtn"));
    // The tutorial covers the home screen: Play cannot be pressed twice.
    EXPECT_FALSE(g.h.tap("playBtn"));
}

TEST_F(TrainingTest, ThreePartsFollowEachOtherAndOpenTheFirstQuestion) {
    ASSERT_TRUE(ok(g.h.tap("playBtn")));
    std::string first = nextfrm();

    g.advanceFrames(kPart1 - 10);
    EXPECT_EQ(frameOf("mainTrainingMc"), 2);
    g.advanceFrames(12);
    std::string label;
    EXPECT_EQ(g.h.frame("mainTrainingMc", &label), 3);
    EXPECT_EQ(label, "t2");
    EXPECT_TRUE(g.shown("training2"));
    EXPECT_FALSE(g.shown("training1"));

    g.advanceFrames(kPart2 - 12);
    EXPECT_EQ(frameOf("mainTrainingMc"), 3);
    g.advanceFrames(12);
    EXPECT_EQ(g.h.frame("mainTrainingMc", &label), 4);
    EXPECT_EQ(label, "t3");
    EXPECT_EQ(g.item<TrainingClip>("training3")->nextfrm, first);

    g.advanceFrames(kPart3 - 12);
    EXPECT_TRUE(g.enteredLabels().empty());
    g.advanceFrames(12);
    EXPECT_EQ(g.enteredLabels(), std::vector<std::string>{first});
    EXPECT_EQ(narration(), (std::vector<std::string>{"SntS31", "SntS32", "SntS33"}));
    // The home screen, and the tutorial on it, are left behind.
    EXPECT_FALSE(g.h.find("mainTrainingMc"));
}

TEST_F(TrainingTest, ShuffledRoundOpensItsOwnFirstQuestion) {
    ASSERT_TRUE(ok(g.h.tap("SettingsBtn")));
    ASSERT_TRUE(ok(g.h.tap("rendomRadioBtn1")));
    ASSERT_TRUE(ok(g.h.tap("settingSaveBtn")));
    ASSERT_TRUE(ok(g.h.tap("playBtn")));
    std::string first = nextfrm();
    if (!g.root().shuffledLetters.empty()) {
        EXPECT_EQ(first, "qus" + g.root().shuffledLetters[0]);
    }
    g.advanceFrames(kPart1 + kPart2 + kPart3 + 24);
    EXPECT_EQ(g.enteredLabels(), std::vector<std::string>{first});
}

TEST_F(TrainingTest, SkipDuringPartTwoOpensTheSameQuestionInSilence) {
    ASSERT_TRUE(ok(g.h.tap("playBtn")));
    std::string first = nextfrm();
    g.advanceFrames(kPart1 + 100);
    ASSERT_EQ(frameOf("mainTrainingMc"), 3);
    ASSERT_EQ(narration(), (std::vector<std::string>{"SntS31", "SntS32"}));
    int stopsBefore = g.stopsOf("Snd");

    ASSERT_TRUE(ok(g.h.tap("skipBtn")));
    EXPECT_GT(g.stopsOf("Snd"), stopsBefore);
    EXPECT_EQ(g.enteredLabels(), std::vector<std::string>{first});

    // Nothing of the tutorial plays on: no narration but the question's own sentence, and no
    // other screen (the question's clock is far from running out).
    g.h.clearEvents();
    g.advanceFrames(kPart2 + kPart3 + 100);
    EXPECT_TRUE(narration().empty());
    EXPECT_EQ(g.soundsOn("Snd"), std::vector<std::string>{"SntS" + first.substr(3)});
    EXPECT_TRUE(g.enteredLabels().empty());
}

TEST_F(TrainingTest, RewindingTheContainerStopsEveryPart) {
    ASSERT_TRUE(ok(g.h.tap("playBtn")));
    g.advanceFrames(kPart1 + kPart2 / 2);
    ASSERT_EQ(frameOf("mainTrainingMc"), 3);
    // Hidden and back on frame 1, while the home screen stays: no part goes on.
    container()->visible = false;
    container()->haltAt(1);
    for (const char* part : {"training1", "training2", "training3"}) {
        EXPECT_EQ(frameOf(part), 1) << part;
        EXPECT_FALSE(g.item<tv::Clip>(part)->isPlaying()) << part;
    }
    g.h.clearEvents();
    g.advanceFrames(kPart1 + kPart2 + kPart3);
    EXPECT_TRUE(g.enteredLabels().empty());
    EXPECT_TRUE(narration().empty());
    EXPECT_EQ(frameOf("mainTrainingMc"), 1);
}

TEST_F(TrainingTest, AHiddenThirdPartDoesNotMoveTheScreens) {
    ASSERT_TRUE(ok(g.h.tap("playBtn")));
    g.advanceFrames(kPart1 + kPart2 + 20);
    ASSERT_EQ(frameOf("mainTrainingMc"), 4);
    container()->visible = false;  // as a skip leaves it, before it rewinds
    g.h.clearEvents();
    g.advanceFrames(kPart3);
    EXPECT_TRUE(g.enteredLabels().empty());
}

TEST_F(TrainingTest, EachPlayStartsAgainFromPartOne) {
    ASSERT_TRUE(ok(g.h.tap("playBtn")));
    g.advanceFrames(kPart1 + 50);
    ASSERT_TRUE(ok(g.h.tap("skipBtn")));
    g.backHome();
    g.h.clearEvents();
    ASSERT_TRUE(ok(g.h.tap("playBtn")));
    EXPECT_EQ(frameOf("mainTrainingMc"), 2);
    EXPECT_EQ(narration(), std::vector<std::string>{"SntS31"});
}

TEST_F(TrainingTest, TutorialOffGoesStraightToTheFirstQuestion) {
    g.root().trainingFlag = true;
    std::string first = g.root().firstQuestionLabel();
    ASSERT_TRUE(ok(g.h.tap("playBtn")));
    EXPECT_EQ(g.enteredLabels(), std::vector<std::string>{first});
    EXPECT_TRUE(narration().empty());
    EXPECT_FALSE(g.shown("mainTrainingMc"));
}

// The hand really moves tiles: half way through part one some tiles lie on their slots, others
// still at home, and the hand is on screen.
TEST_F(TrainingTest, DemonstrationMovesTilesOntoTheirSlots) {
    ASSERT_TRUE(ok(g.h.tap("playBtn")));
    g.advanceFrames(kPart1 / 2);
    int onSlot = 0, atHomeCount = 0;
    for (int k = 1; k <= 9; ++k) {
        auto* tile = g.h.find("Qus31" + std::to_string(k));
        auto* slot = g.h.find("Ans31" + std::to_string(k));
        ASSERT_TRUE(tile && slot);
        if (tile->x == slot->x && tile->y == slot->y)
            ++onSlot;
        else
            ++atHomeCount;
    }
    EXPECT_GT(onSlot, 0);
    EXPECT_GT(atHomeCount, 0);
    EXPECT_TRUE(g.shown("hand_pointer"));
    g.advanceFrames(kPart1 / 2 - 5);
    for (int k = 1; k <= 9; ++k) {
        auto* tile = g.h.find("Qus31" + std::to_string(k));
        auto* slot = g.h.find("Ans31" + std::to_string(k));
        EXPECT_EQ(tile->y, slot->y) << k;
    }
}

}  // namespace
}  // namespace tavora::testing
