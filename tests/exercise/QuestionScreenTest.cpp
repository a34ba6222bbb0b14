// Dragging and dropping tiles: snapping, going home, locking, several tiles on a slot,
// pointer-leave, and the check after every drop.
#include <gtest/gtest.h>

#include "exercise/QuestionCatalogue.h"
#include "platform/core/Runtime.h"
#include "tests/exercise/RoundHarness.h"

namespace tavora::testing {
namespace {

class QuestionScreenTest : public ::testing::Test {
  protected:
    RoundHarness r;

    QuestionScreen& enter(int n) { return r.enter(n); }
    tv::Point centre(const tv::DisplayObject& o) {
        return {o.x + o.width() / 2, o.y + o.height() / 2};
    }
};

TEST_F(QuestionScreenTest, EveryQuestionShowsItsSceneSlotsTilesSentenceAndAnimation) {
    for (int n = 1; n <= kQuestionCount; ++n) {
        QuestionScreen& s = enter(n);
        const QuestionData& data = *questionData(n);
        EXPECT_EQ(s.number(), n);
        EXPECT_EQ(s.objNumber, static_cast<int>(data.tiles.size())) << n;
        for (const TileData& t : data.tiles) {
            auto* tile = s.getChildByName(t.name);
            // Stops here on a missing tile, since the next lines dereference it.
            ASSERT_NE(tile, nullptr) << t.name;
            EXPECT_EQ(tile->x, t.x);
            EXPECT_EQ(tile->y, t.y);
            EXPECT_TRUE(s.isFree(*tile));
        }
        for (const SlotData& sl : data.slots)
            EXPECT_NE(s.getChildByName(sl.name), nullptr) << sl.name;
        EXPECT_NE(s.getChildByName("s" + std::to_string(n)), nullptr);
        EXPECT_NE(s.getChildByName("Q" + std::to_string(n) + "_Ani"), nullptr);
    }
}

TEST_F(QuestionScreenTest, MissedDropGoesHomeStaysFreeAndStillPlaysThePickUpSound) {
    QuestionScreen& s = enter(1);
    tv::DisplayObject& tile = *s.tile(1);
    const double homeX = tile.x, homeY = tile.y;
    r.h.drag("Qus11", "scene");  // the middle of the picture: no slot there
    EXPECT_EQ(tile.x, homeX);
    EXPECT_EQ(tile.y, homeY);
    EXPECT_TRUE(s.isFree(tile));
    // A miss is not counted as a drop, so it brings the question no nearer to being judged.
    EXPECT_EQ(s.dropCount, 0);
    ASSERT_TRUE(r.place(1, 1));
    EXPECT_EQ(tile.x, s.slot(1)->x);
    EXPECT_EQ(tile.y, s.slot(1)->y);
    EXPECT_FALSE(s.isFree(tile));
    EXPECT_EQ(s.dropCount, 1);
    EXPECT_EQ(s.counter, 1);
    // One for the missed drag and one for the good one: the sound belongs to picking up, not to
    // landing.
    EXPECT_EQ(r.soundsNamed("Velcro"), 2);
}

TEST_F(QuestionScreenTest, TileOverTwoSlotsSnapsToTheFirstInSlotOrder) {
    QuestionScreen& s = enter(1);
    tv::DisplayObject& tile = *s.tile(3);
    tv::DisplayObject& first = *s.slot(1);
    tv::DisplayObject& second = *s.slot(2);
    // Straddle the gap between slots 1 and 2.
    const double targetX = first.x + first.width() - 20;
    // Makes sure the tile really reaches past the left edge of slot 2. Otherwise it would touch
    // slot 1 alone and the choice between the two would not be tested.
    ASSERT_GT(targetX + tile.width(), second.x);
    tv::Point from = centre(tile);
    r.h.press(from);
    // The tile was gripped at its centre, so moving the pointer to this point puts the tile's left
    // edge at targetX.
    r.h.move({targetX + tile.width() / 2, first.y + tile.height() / 2});
    r.h.release({targetX + tile.width() / 2, first.y + tile.height() / 2});
    EXPECT_EQ(tile.x, first.x);
    EXPECT_EQ(s.dropCount, 1);
    EXPECT_EQ(s.counter, 0);  // tile 3 lies on slot 1
}

TEST_F(QuestionScreenTest, SeveralTilesOnOneSlotAllCountAsPlacedOnlyTheOwnOneEarns) {
    QuestionScreen& s = enter(1);
    ASSERT_TRUE(r.place(2, 1));
    ASSERT_TRUE(r.place(1, 1));
    EXPECT_EQ(s.tile(1)->x, s.tile(2)->x);
    // dropCount counts tiles that landed on a slot and counter those that earned one. After tiles
    // 3 and 4 they stand at 4 and 3: all tiles are down, so the sentence is judged, and it is
    // wrong.
    EXPECT_EQ(s.dropCount, 2);
    EXPECT_EQ(s.counter, 1);
    r.place(3, 3);
    r.place(4, 4);
    EXPECT_EQ(r.root().countScore, 0);
    EXPECT_EQ(r.soundsNamed("WrongANS_Audio"), 1);
}

TEST_F(QuestionScreenTest, ASlotsOutlineGoesWhenATileSitsOnIt) {
    QuestionScreen& s = enter(1);
    // Without this difference in width an outline left visible could not show beside the tile, and
    // the case would prove little.
    ASSERT_LT(s.tile(3)->width(), s.slot(1)->width());  // "is" is narrower than "The"'s slot
    ASSERT_TRUE(r.place(3, 1));
    EXPECT_FALSE(s.slot(1)->visible) << "no dashed outline beside the narrow tile";
    EXPECT_TRUE(s.slot(2)->visible);
    ASSERT_TRUE(r.place(1, 1));  // a tile on an occupied slot is still placed
    EXPECT_EQ(s.tile(1)->x, s.slot(1)->x);
    EXPECT_EQ(s.dropCount, 2);
}

TEST_F(QuestionScreenTest, PlacedTileCannotBePickedUpAgain) {
    QuestionScreen& s = enter(1);
    ASSERT_TRUE(r.place(1, 1));
    // Taken after the placing, whose own pick-up sound is in it; the second attempt must leave the
    // number as it is.
    const int velcro = r.soundsNamed("Velcro");
    EXPECT_FALSE(r.h.drag("Qus11", "scene"));  // nothing on it answers the pointer any more
    EXPECT_EQ(s.tile(1)->x, s.slot(1)->x);
    EXPECT_EQ(r.soundsNamed("Velcro"), velcro);
}

TEST_F(QuestionScreenTest, PointerLeavingADraggedTileAtTheEdgeDropsItThere) {
    QuestionScreen& s = enter(4);  // slot 1 of question 4 starts near the left edge
    tv::DisplayObject& tile = *s.tile(1);
    tv::DisplayObject& slot = *s.slot(1);
    // With its left edge at 0 the tile then reaches past the slot's left edge, so the two overlap
    // when it is dropped.
    ASSERT_LT(slot.x, tile.width());
    tv::Point from = centre(tile);
    // The distance from the tile's corner to the grip. A pointer at grabX therefore means a tile
    // at x 0.
    const double grabX = from.x - tile.x, grabY = from.y - tile.y;
    r.h.press(from);
    r.h.move({grabX, slot.y + grabY});  // the tile at x 0, over slot 1, still under the pointer
    EXPECT_EQ(tile.x, 0);
    EXPECT_TRUE(s.isFree(tile));
    // The tile cannot follow beyond the stage, so the pointer leaves it. That alone must work as
    // the drop, with no release sent.
    r.h.move({-40, slot.y + grabY});  // held at the edge, the pointer slides off the tile
    EXPECT_EQ(tile.x, slot.x);
    EXPECT_EQ(tile.y, slot.y);
    EXPECT_FALSE(s.isFree(tile));
    EXPECT_EQ(s.counter, 1);
    EXPECT_EQ(r.root().runtime.input().dragging(), nullptr);
    // The drag is over, so a later move must not pull the tile off its slot.
    r.h.move({300, 300});
    EXPECT_EQ(tile.x, slot.x);
}

TEST_F(QuestionScreenTest, PointerPassingOverAFreeTileLeavesItAtHome) {
    QuestionScreen& s = enter(1);
    tv::DisplayObject& tile = *s.tile(1);
    const double homeX = tile.x;
    // Entering and leaving without a press. The leave that ends a drag at the edge must do nothing
    // to a tile that is not held.
    r.h.move(centre(tile));
    r.h.move({5, 5});
    EXPECT_EQ(tile.x, homeX);
    EXPECT_TRUE(s.isFree(tile));
    EXPECT_EQ(s.dropCount, 0);
    EXPECT_EQ(r.soundsNamed("Velcro"), 0);
}

TEST_F(QuestionScreenTest, NineTilesEndOnlyWithTheNinth) {
    QuestionScreen& s = enter(9);
    ASSERT_EQ(s.objNumber, 9);
    // Eight right tiles out of nine are not enough to end the question: the clock runs on until
    // dropCount reaches objNumber.
    for (int k = 1; k <= 8; ++k) r.place(k, k);
    EXPECT_TRUE(r.root().fl_CountDownTimerInstance->running());
    r.place(9, 9);
    EXPECT_FALSE(r.root().fl_CountDownTimerInstance->running());
    EXPECT_EQ(r.root().countScore, 1);
}

TEST_F(QuestionScreenTest, DraggedTileIsDrawnAboveEverythingAndConfinedToTheStage) {
    QuestionScreen& s = enter(1);
    tv::DisplayObject& tile = *s.tile(2);
    r.h.press({tile.x + 2, tile.y + 2});  // grabbed at its corner, so the pointer stays on it
    // Children are drawn in order, so the last one lies on top.
    EXPECT_EQ(s.indexOf(&tile), s.numChildren() - 1);
    // Gripped 2 in from its corner, the tile would have its left edge at 1021 if it followed
    // freely. It is held at 1024 minus its width instead, and likewise at the bottom.
    r.h.move({1023, 767});
    EXPECT_EQ(tile.x, 1024 - tile.width());
    EXPECT_EQ(tile.y, 768 - tile.height());
}

}  // namespace
}  // namespace tavora::testing
