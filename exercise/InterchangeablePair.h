#pragma once
// Two tiles with the same word (question 24: positions 1 and 4) may fill either of their two
// slots. Each of those slots credits one tile of the pair once; the reveal fills both slots
// without moving a tile already credited on one of them.

namespace tavora {

struct PairState {
    int first = 0;  // the pair's positions in the sentence (1 and 4 in question 24)
    int second = 0;
    bool flagPosition1Q24 = false;  // the first slot has credited a tile of the pair
    bool flagPosition4Q24 = false;  // the second slot has credited a tile of the pair
    int x1Q24 = 0;                  // the tile credited on the first slot: its position, 0 for none
    int x4Q24 = 0;                  // the tile credited on the second slot, coded the same way

    bool active() const { return first != 0; }
    bool isPairSlot(int slot) const { return active() && (slot == first || slot == second); }
    bool isPairTile(int tile) const { return active() && (tile == first || tile == second); }
    void reset(int firstPosition, int secondPosition) {
        *this = PairState{firstPosition, secondPosition};
    }
};

// A tile at position `tile` snapped onto the pair slot `slot`: true when it earns the credit.
bool creditPairDrop(PairState& state, int tile, int slot);

// Where the two tiles of the pair go at the reveal: a slot position, or 0 for "stays where it
// lies". `slotFirstX` is the x of the first slot; `firstX`, `secondX` where the two tiles stand.
struct PairTargets {
    int firstTile = 0;
    int secondTile = 0;
};
PairTargets pairRevealTargets(const PairState& state, double slotFirstX, double firstX,
                              double secondX);

}  // namespace tavora
