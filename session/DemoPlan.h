#pragma once
// How one tutorial demonstration moves, frame by frame: a pointing hand fetches each word tile in
// sentence order, carries it from its home point to its slot and lets go; when the sentence is
// complete the words light up one after the other, as if read aloud, and the board cheers.
// Pure arithmetic over the board data, so the clip only draws what this says.
#include <vector>

#include "exercise/QuestionData.h"

namespace tavora {

struct DemoPoint {
    double x = 0, y = 0;
};

struct DemoTilePose {
    double x = 0, y = 0;  // top-left, stage units
    bool lifted = false;  // in the hand
    bool placed = false;  // resting on its slot
};

struct DemoPose {
    double handAlpha = 0;  // 0: not shown
    DemoPoint hand;        // where the fingertip points
    bool handPressed = false;
    std::vector<DemoTilePose> tiles;  // in sentence order
    int flashingSlot = -1;            // index of the slot that has just been filled
    int readingWord = -1;             // index of the word lit up while the sentence is read
    double cheer = 0;                 // 0 until the sentence is complete, then up to 1
};

class DemoPlan {
  public:
    // The first frame that moves; frame 1 is the resting board.
    static constexpr int kStartFrame = 2;
    // Where the hand comes in from and goes back to: the free column right of the board.
    static constexpr DemoPoint kHandRest{900, 600};

    // `leadInFrames`: how long the board is shown, its words lighting up as the narration reads
    // the sentence, before the hand fetches the first tile.
    DemoPlan(const QuestionData& board, int totalFrames, int leadInFrames = 24);

    DemoPose poseAt(int frame) const;
    int totalFrames() const { return totalFrames_; }
    // The frame at which tile `index` comes to rest on its slot.
    int placedFrame(std::size_t index) const;
    // The first frame with every tile on its slot.
    int completeFrame() const { return placedFrame(tiles_.size() - 1); }

  private:
    struct Box {
        double x, y, w, h;
    };
    DemoPose restingPose() const;
    double segmentStart(std::size_t index) const;
    double segmentLength(std::size_t index) const;
    std::size_t segmentAt(double t) const;
    void poseLeadIn(DemoPose& pose, double t) const;
    DemoPoint grabPoint(std::size_t index) const;
    DemoPoint slotPoint(std::size_t index) const;
    void poseTileSegment(DemoPose& pose, std::size_t index, double u) const;
    void poseOutro(DemoPose& pose, double t) const;

    std::vector<Box> tiles_;
    std::vector<Box> slots_;
    int totalFrames_;
    double leadIn_;      // frames before the hand starts
    double perTile_;     // frames for fetching and placing one tile (the first takes longer)
    double outroStart_;  // frames after kStartFrame at which the outro begins
    double handAway_;    // the outro: the hand leaves, the words are read, the board cheers
    double readPerWord_;
    double cheerFrames_;
};

}  // namespace tavora
