// The choreography of the three demonstrations, on the real tutorial boards.
#include <gtest/gtest.h>

#include <cmath>

#include "exercise/QuestionData.h"
#include "session/DemoPlan.h"
#include "session/Training.h"

namespace tavora {
namespace {

// One demonstration: its board number, clip length in frames, expected word count and the lead-in
// handed to DemoPlan.
struct Part {
    int board;
    int frames;
    std::size_t words;
    int leadIn;
};

// GoogleTest finds this overload by argument type and uses it to print the parameter in its
// messages.
void PrintTo(const Part& p, std::ostream* os) {
    *os << "board " << p.board << ", " << p.frames << " frames";
}

const std::vector<QuestionData>& demos() {
    // Loaded once and kept for the whole run, so the references board() hands out stay valid.
    static const auto boards = loadDemos(TAVORA_QUESTIONS_XML);
    return *boards;
}

const QuestionData& board(int number) {
    for (auto& b : demos())
        if (b.number == number) return b;
    throw std::logic_error("no board " + std::to_string(number));
}

class Demonstration : public ::testing::TestWithParam<Part> {
  protected:
    const QuestionData& data() const { return board(GetParam().board); }
    DemoPlan plan() const { return DemoPlan(data(), GetParam().frames, GetParam().leadIn); }
};

// Equality is exact on purpose of the check: a tile at rest must have the board's own coordinates,
// not merely close ones.
bool atHome(const DemoTilePose& p, const TileData& t) {
    return p.x == t.x && p.y == t.y && !p.placed;
}
bool onSlot(const DemoTilePose& p, const SlotData& s) {
    return p.x == s.x && p.y == s.y && p.placed;
}

// For board 31 with 9 words, the first tile must be "Qus311" and the last slot "Ans319".
TEST_P(Demonstration, BoardHasTheWordsOfItsPart) {
    EXPECT_EQ(data().tiles.size(), GetParam().words);
    EXPECT_EQ(data().tiles.front().name, "Qus" + std::to_string(GetParam().board) + "1");
    EXPECT_EQ(data().slots.back().name,
              "Ans" + std::to_string(GetParam().board) + std::to_string(GetParam().words));
}

TEST_P(Demonstration, RestsWithTheTilesAtHomeAndNoHand) {
    DemoPose rest = plan().poseAt(1);
    EXPECT_EQ(rest.handAlpha, 0);
    for (std::size_t i = 0; i < data().tiles.size(); ++i)
        EXPECT_TRUE(atHome(rest.tiles[i], data().tiles[i])) << i;
}

// Tile i belongs on slot i. For board 31 the last check wants the sentence complete before frame
// 580 - 8 * 9 = 508.
TEST_P(Demonstration, EndsWithTheSentenceBuiltReadAndCheered) {
    DemoPlan p = plan();
    DemoPose last = p.poseAt(GetParam().frames);
    for (std::size_t i = 0; i < data().slots.size(); ++i)
        EXPECT_TRUE(onSlot(last.tiles[i], data().slots[i])) << i;
    EXPECT_EQ(last.cheer, 1);
    EXPECT_EQ(last.handAlpha, 0);
    // The sentence is complete with time to spare for reading it along.
    EXPECT_LT(p.completeFrame(), GetParam().frames - 8 * int(GetParam().words));
}

// Frame by frame: tiles are fetched in sentence order, one at a time, and only ever travel in
// the hand; a placed tile never moves again.
TEST_P(Demonstration, HandCarriesEachTileInSentenceOrder) {
    DemoPlan p = plan();
    const auto& tiles = data().tiles;
    const auto& slots = data().slots;
    // Carries over from frame to frame: once a tile is marked, every later frame must show it
    // exactly on its slot.
    std::vector<bool> placed(tiles.size(), false);
    for (int f = 1; f <= GetParam().frames; ++f) {
        DemoPose pose = p.poseAt(f);
        int lifted = 0;
        for (std::size_t i = 0; i < tiles.size(); ++i) {
            const DemoTilePose& t = pose.tiles[i];
            if (placed[i]) {
                ASSERT_TRUE(onSlot(t, slots[i]))
                    << "tile " << i << " moved after placing, frame " << f;
            }
            if (t.placed) {
                // Each earlier tile must be down by this frame, so tile 2 landing while tile 1 is
                // still at home or in the hand fails.
                for (std::size_t j = 0; j < i; ++j)
                    ASSERT_TRUE(placed[j] || pose.tiles[j].placed) << f;
                placed[i] = true;
            } else if (t.lifted) {
                ++lifted;
                ASSERT_GT(pose.handAlpha, 0) << f;
                ASSERT_TRUE(pose.handPressed) << f;
                // The fingertip lies on the tile it carries.
                ASSERT_GE(pose.hand.x, t.x) << f;
                ASSERT_LE(pose.hand.x, t.x + tiles[i].width) << f;
                ASSERT_GE(pose.hand.y, t.y) << f;
                ASSERT_LE(pose.hand.y, t.y + tiles[i].height) << f;
            } else {
                // Neither placed nor lifted leaves only one legal state, so a tile cannot drift or
                // jump by itself.
                ASSERT_TRUE(atHome(t, tiles[i]))
                    << "tile " << i << " left home without the hand, frame " << f;
            }
        }
        ASSERT_LE(lifted, 1) << f;
    }
}

// While the narration reads the sentence, its words light up where they lie, in order, and the
// hand only comes in after that.
TEST_P(Demonstration, WordsLightUpInOrderBeforeTheHandStarts) {
    DemoPlan p = plan();
    std::vector<int> lit;
    // Declared outside the loop because the last check needs the frame where the loop stopped.
    int f = DemoPlan::kStartFrame;
    for (; f < DemoPlan::kStartFrame + GetParam().leadIn; ++f) {
        DemoPose pose = p.poseAt(f);
        for (std::size_t i = 0; i < pose.tiles.size(); ++i)
            ASSERT_TRUE(atHome(pose.tiles[i], data().tiles[i])) << f;
        // A negative readingWord means no word is lit. A word lit over many frames is recorded
        // once: 0, 0, -1, 0, 1, 1 gives 0, 1. Going back to an earlier word would add it again and
        // fail the comparison below.
        if (pose.readingWord >= 0 && (lit.empty() || lit.back() != pose.readingWord))
            lit.push_back(pose.readingWord);
    }
    std::vector<int> inOrder(data().tiles.size());
    for (std::size_t i = 0; i < inOrder.size(); ++i) inOrder[i] = int(i);
    EXPECT_EQ(lit, inOrder);
    // Halfway through the lead-in the hand is still invisible; on its last frame, f - 1, it must
    // be more than half faded in.
    EXPECT_EQ(p.poseAt(DemoPlan::kStartFrame + GetParam().leadIn / 2).handAlpha, 0);
    EXPECT_GT(p.poseAt(f - 1).handAlpha, 0.5);
}

TEST_P(Demonstration, EveryTileSpendsTimeInTheHand) {
    DemoPlan p = plan();
    std::vector<int> carried(data().tiles.size(), 0);
    for (int f = 1; f <= GetParam().frames; ++f) {
        DemoPose pose = p.poseAt(f);
        // lifted adds 0 or 1, so each entry counts the frames its tile is carried; at least 12 are
        // required.
        for (std::size_t i = 0; i < carried.size(); ++i) carried[i] += pose.tiles[i].lifted;
    }
    for (std::size_t i = 0; i < carried.size(); ++i) EXPECT_GE(carried[i], 12) << "tile " << i;
}

// Frames and word counts are fixed here and must match the boards, while the lead-ins come from
// TrainingClip and follow changes there.
INSTANTIATE_TEST_SUITE_P(ThreeParts, Demonstration,
                         ::testing::Values(Part{31, 580, 9, TrainingClip::kLeadIn[0]},
                                           Part{32, 513, 8, TrainingClip::kLeadIn[1]},
                                           Part{33, 380, 6, TrainingClip::kLeadIn[2]}),
                         [](const auto& info) {
                             // Becomes the end of the test's name, such as board31; GoogleTest
                             // needs these to be unique and without spaces.
                             return "board" + std::to_string(info.param.board);
                         });

// Board 31 normally gets 580 frames; squeezed into 40, with the default lead-in, every tile must
// still be placed by frame 40.
TEST(DemoPlan, ShortClipStillFinishesOnItsLastFrame) {
    DemoPlan p(board(31), 40);
    DemoPose last = p.poseAt(40);
    for (std::size_t i = 0; i < last.tiles.size(); ++i) EXPECT_TRUE(last.tiles[i].placed) << i;
}

// The order matters: index 0 is board 31, and index 2 has the six words that the suite above
// expects of board 33.
TEST(TrainingBoards, ComeWithTheGame) {
    auto boards = loadTrainingBoards();
    ASSERT_EQ(boards.size(), 3u);
    EXPECT_EQ(boards[0].number, 31);
    EXPECT_EQ(boards[2].tiles.size(), 6u);
}

}  // namespace
}  // namespace tavora
