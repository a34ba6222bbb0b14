/*
 * Checks the rules for two tiles that may lie either way round, without any screen. creditPairDrop
 * decides whether a drop earns its slot and notes the tile in a PairState; pairRevealTargets reads
 * that state to say where each tile goes at the end. Only when neither slot is credited do the
 * tiles' x positions decide. The cases are tables, and each row starts from a fresh state.
 */
#include <gtest/gtest.h>

#include "exercise/InterchangeablePair.h"

using tavora::PairState;
using tavora::PairTargets;

namespace {

PairState fresh() {
    PairState s;
    s.reset(1, 4);
    return s;
}

TEST(InterchangeablePair, EitherTileOfThePairEarnsEitherSlotOnce) {
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> drops;  // (tile, slot)
        std::vector<bool> credited;
        int x1, x4;
    };
    const Case cases[] = {
        {"straight", {{1, 1}, {4, 4}}, {true, true}, 1, 4},
        {"swapped", {{4, 1}, {1, 4}}, {true, true}, 4, 1},
        {"both on the first slot", {{1, 1}, {4, 1}}, {true, false}, 1, 0},
        {"both on the second slot", {{4, 4}, {1, 4}}, {true, false}, 0, 4},
        {"another tile on a pair slot", {{2, 1}, {3, 4}}, {false, false}, 0, 0},
        {"pair tile on another slot", {{1, 2}}, {false}, 0, 0},
    };
    for (const Case& c : cases) {
        PairState s = fresh();
        // The drops of one case share a state, so their order counts: with tile 1 and then tile 4
        // on slot 1, the second finds the slot taken, earns nothing and leaves x1Q24 at 1.
        for (std::size_t i = 0; i < c.drops.size(); ++i)
            EXPECT_EQ(tavora::creditPairDrop(s, c.drops[i].first, c.drops[i].second), c.credited[i])
                << c.what << " drop " << i;
        EXPECT_EQ(s.x1Q24, c.x1) << c.what;
        EXPECT_EQ(s.x4Q24, c.x4) << c.what;
        EXPECT_EQ(s.flagPosition1Q24, c.x1 != 0) << c.what;
        EXPECT_EQ(s.flagPosition4Q24, c.x4 != 0) << c.what;
    }
}

TEST(InterchangeablePair, RevealFollowsTheSevenRows) {
    struct Case {
        int x1, x4;
        int first, second;  // targets; 0: stays
    };
    // A credited tile stays and the other gets the slot left over. In row 3 tile 1 holds slot 1,
    // so only tile 4 moves, to slot 4.
    const Case rows[] = {
        {1, 4, 1, 4},  // row 1
        {4, 1, 4, 1},  // row 2
        {1, 0, 0, 4},  // row 3
        {4, 0, 4, 0},  // row 4
        {0, 1, 0, 1},  // row 5
        {0, 4, 1, 0},  // row 6
    };
    for (const Case& r : rows) {
        PairState s = fresh();
        s.x1Q24 = r.x1;
        s.x4Q24 = r.x4;
        s.flagPosition1Q24 = r.x1 != 0;
        s.flagPosition4Q24 = r.x4 != 0;
        // Positions chosen so that the tie-break would say the opposite where it matters.
        PairTargets t = tavora::pairRevealTargets(s, 100, 500, 50);
        EXPECT_EQ(t.firstTile, r.first) << r.x1 << "," << r.x4;
        EXPECT_EQ(t.secondTile, r.second) << r.x1 << "," << r.x4;
    }
}

TEST(InterchangeablePair, TieBreakSendsTheTileFurtherLeftToTheFirstSlot) {
    PairState s = fresh();
    struct Case {
        double firstX, secondX;
        int first, second;
    };
    // Equal positions count in favour of the first tile, so 300 and 300 give 1 and 4.
    const Case cases[] = {{200, 600, 1, 4}, {600, 200, 4, 1}, {300, 300, 1, 4}, {-20, -10, 1, 4}};
    for (const Case& c : cases) {
        PairTargets t = tavora::pairRevealTargets(s, 250, c.firstX, c.secondX);
        EXPECT_EQ(t.firstTile, c.first) << c.firstX << " vs " << c.secondX;
        EXPECT_EQ(t.secondTile, c.second) << c.firstX << " vs " << c.secondX;
    }
}

}  // namespace
