// Question 24's interchangeable pair on the real screen: both placements are right, each pair
// slot credits once, and the reveal fills both slots without moving a credited tile.
#include <gtest/gtest.h>

#include "tests/exercise/RoundHarness.h"

namespace tavora::testing {
namespace {

class Question24Test : public ::testing::Test {
  protected:
    RoundHarness r;
    QuestionScreen* s = nullptr;

    // A failed ASSERT here keeps the test body from running, so the tests can use s without
    // checking it. The pointer holds only while question 24 is on screen.
    void SetUp() override {
        r.root().gotoAndStop("qus24");
        r.h.advance(0);
        s = r.screen();
        ASSERT_NE(s, nullptr);
        ASSERT_EQ(s->pair.first, 1);
        ASSERT_EQ(s->pair.second, 4);
    }
    // With the pair already down, the last of these drops is the fifth and has the sentence
    // judged. The pair therefore has to be placed first.
    void placeOthers() {
        for (int k : {2, 3, 5}) r.place(k, k);
    }
    bool on(int tile, int slot) {
        return s->tile(tile)->x == s->slot(slot)->x && s->tile(tile)->y == s->slot(slot)->y;
    }
};

TEST_F(Question24Test, StraightPlacementIsRight) {
    r.place(1, 1);
    r.place(4, 4);
    placeOthers();
    EXPECT_EQ(r.root().countScore, 1);
}

TEST_F(Question24Test, SwappedPlacementIsRightToo) {
    r.place(4, 1);
    r.place(1, 4);
    EXPECT_EQ(s->pair.x1Q24, 4);
    EXPECT_EQ(s->pair.x4Q24, 1);
    placeOthers();
    EXPECT_EQ(s->counter, 5);
    EXPECT_EQ(r.root().countScore, 1);
    EXPECT_EQ(r.soundsNamed("WrongANS_Audio"), 0);
}

TEST_F(Question24Test, BothOfThePairOnTheFirstSlotCreditOnceAndTheRevealMovesOnlyTheSecond) {
    r.place(1, 1);
    r.place(4, 1);
    // Slot 1 was credited to tile 1, so tile 4 adds nothing. The other three bring the counter to
    // 4 of 5, and the full sentence is judged wrong.
    EXPECT_EQ(s->counter, 1);
    EXPECT_EQ(s->pair.x1Q24, 1);
    placeOthers();
    EXPECT_EQ(r.root().countScore, 0);
    EXPECT_EQ(r.soundsNamed("WrongANS_Audio"), 1);
    r.h.advance(2000);
    EXPECT_TRUE(on(1, 1));
    EXPECT_TRUE(on(4, 4));
}

TEST_F(Question24Test, AnotherTileOnAPairSlotEarnsNothing) {
    r.place(2, 1);
    EXPECT_EQ(s->counter, 0);
    EXPECT_EQ(s->pair.x1Q24, 0);
    EXPECT_FALSE(s->pair.flagPosition1Q24);
}

TEST_F(Question24Test, TimeOutWithThePairFreeSendsTheTileFurtherLeftToTheFirstSlot) {
    // Read before time runs out, because the reveal changes both x values. The <= gives a tie to
    // the first tile, as the pair's own rule does.
    const bool firstIsLeft = s->tile(1)->x <= s->tile(4)->x;
    // The whole answer time, then the two seconds of the glide.
    r.h.advance(60000 + 2000);
    EXPECT_TRUE(on(1, firstIsLeft ? 1 : 4));
    EXPECT_TRUE(on(4, firstIsLeft ? 4 : 1));
}

TEST_F(Question24Test, TimeOutWithTheFirstCreditedOnTheSecondSlotSendsTheOtherToTheFirst) {
    r.place(1, 4);
    // Tile 1 is right on the second slot, so it must stay there and tile 4 has to take slot 1.
    EXPECT_EQ(s->pair.x4Q24, 1);
    r.h.advance(60000 + 2000);
    EXPECT_TRUE(on(1, 4));
    EXPECT_TRUE(on(4, 1));
}

}  // namespace
}  // namespace tavora::testing
