/*
 * Scores drops on the two slots that share a word and decides, from those credits, where each tile
 * of the pair goes at the reveal.
 */
#include "exercise/InterchangeablePair.h"

namespace tavora {

bool creditPairDrop(PairState& state, int tile, int slot) {
    if (!state.isPairTile(tile) || !state.isPairSlot(slot)) return false;
    bool& taken = slot == state.first ? state.flagPosition1Q24 : state.flagPosition4Q24;
    int& credited = slot == state.first ? state.x1Q24 : state.x4Q24;
    if (taken) return false;
    taken = true;
    credited = tile;
    return true;
}

// With pair 1 and 4 and tile 4 credited on slot 1, the result is {4, 0}: tile 1 goes to slot 4,
// tile 4 stays.
PairTargets pairRevealTargets(const PairState& s, double slotFirstX, double firstX,
                              double secondX) {
    const int a = s.first, b = s.second;
    const int x1 = s.x1Q24, x4 = s.x4Q24;
    if (x1 == a && x4 == b) return {a, b};
    if (x1 == b && x4 == a) return {b, a};
    if (x1 == a && x4 != b) return {0, b};
    if (x1 == b && x4 != a) return {b, 0};
    if (x1 != b && x4 == a) return {0, a};
    if (x1 != a && x4 == b) return {a, 0};
    // Neither slot holds a credited tile of the pair: the tile standing further left goes first.
    if (slotFirstX - firstX >= slotFirstX - secondX) return {a, b};
    // Equal x values never get here.
    return {b, a};
}

}  // namespace tavora
