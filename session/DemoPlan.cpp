#include "session/DemoPlan.h"

#include <algorithm>
#include <cmath>

namespace tavora {

namespace {

constexpr double kHandFadeFrames = 12;  // the hand appears at the end of the lead-in
constexpr double kHandAwayFrames = 12;  // after the last tile the hand goes back to its corner
constexpr double kReadFramesPerWord = 8;
constexpr double kCheerFrames = 30;
constexpr double kMinFramesPerTile = 8;
// The first tile goes slower: the narration explains it while the hand shows it.
constexpr double kFirstTileWeight = 1.6;
// Part of the lead-in in which the words light up at home while the sentence is read out.
constexpr double kListenFrom = 0.3, kListenTo = 0.95;

// Phases of one tile's segment, as fractions of it.
constexpr double kReachEnd = 0.30;   // the hand travels to the tile
constexpr double kGrabEnd = 0.40;    // presses on it, the tile lifts
constexpr double kCarryEnd = 0.85;   // carries it to its slot
constexpr double kReleaseAt = 0.90;  // lets go; the slot flashes until the segment ends

// Where on a tile the fingertip rests: the middle, a little low, so the hand hides little of it.
constexpr double kGrabAcross = 0.5;
constexpr double kGrabDown = 0.8;

double easeInOut(double u) {
    u = std::clamp(u, 0.0, 1.0);
    return u < 0.5 ? 2 * u * u : 1 - std::pow(-2 * u + 2, 2) / 2;
}

DemoPoint lerp(DemoPoint a, DemoPoint b, double u) {
    return {a.x + (b.x - a.x) * u, a.y + (b.y - a.y) * u};
}

}  // namespace

DemoPlan::DemoPlan(const QuestionData& board, int totalFrames, int leadInFrames)
    : totalFrames_(std::max(totalFrames, kStartFrame + 1)) {
    std::size_t count = std::min(board.tiles.size(), board.slots.size());
    for (std::size_t i = 0; i < count; ++i) {
        const TileData& t = board.tiles[i];
        const SlotData& s = board.slots[i];
        tiles_.push_back({double(t.x), double(t.y), double(t.width), double(t.height)});
        slots_.push_back({double(s.x), double(s.y), double(s.width), double(s.height)});
    }
    double words = double(std::max<std::size_t>(count, 1));
    double weights = words - 1 + kFirstTileWeight;
    double moving = totalFrames_ - kStartFrame;
    double outro = kHandAwayFrames + kReadFramesPerWord * words + kCheerFrames;
    leadIn_ = std::max(leadInFrames, 1);
    handAway_ = kHandAwayFrames;
    readPerWord_ = kReadFramesPerWord;
    cheerFrames_ = kCheerFrames;
    perTile_ = (moving - outro - leadIn_) / weights;
    if (perTile_ < kMinFramesPerTile) {
        // A clip too short for the usual pace: everything goes faster, in proportion.
        double scale = moving / (leadIn_ + outro + kMinFramesPerTile * weights);
        leadIn_ *= scale, handAway_ *= scale, readPerWord_ *= scale, cheerFrames_ *= scale;
        perTile_ = kMinFramesPerTile * scale;
    }
    outroStart_ = count ? segmentStart(count - 1) + segmentLength(count - 1) : leadIn_;
}

double DemoPlan::segmentStart(std::size_t index) const {
    return index == 0 ? leadIn_ : leadIn_ + perTile_ * (kFirstTileWeight + double(index - 1));
}

double DemoPlan::segmentLength(std::size_t index) const {
    return perTile_ * (index == 0 ? kFirstTileWeight : 1);
}

std::size_t DemoPlan::segmentAt(double t) const {
    double first = leadIn_ + segmentLength(0);
    if (t < first) return 0;
    return std::min(tiles_.size() - 1, 1 + std::size_t((t - first) / perTile_));
}

DemoPoint DemoPlan::grabPoint(std::size_t i) const {
    const Box& t = tiles_[i];
    return {t.x + t.w * kGrabAcross, t.y + t.h * kGrabDown};
}

// The fingertip over the slot when the tile it carries lies exactly on that slot.
DemoPoint DemoPlan::slotPoint(std::size_t i) const {
    const Box& s = slots_[i];
    const Box& t = tiles_[i];
    return {s.x + t.w * kGrabAcross, s.y + t.h * kGrabDown};
}

int DemoPlan::placedFrame(std::size_t index) const {
    if (tiles_.empty()) return kStartFrame;
    index = std::min(index, tiles_.size() - 1);
    return kStartFrame + int(std::ceil(segmentStart(index) + segmentLength(index) * kCarryEnd));
}

DemoPose DemoPlan::restingPose() const {
    DemoPose pose;
    pose.hand = kHandRest;
    for (const Box& t : tiles_) pose.tiles.push_back({t.x, t.y, false, false});
    return pose;
}

DemoPose DemoPlan::poseAt(int frame) const {
    DemoPose pose = restingPose();
    if (frame < kStartFrame) return pose;
    double t = frame - kStartFrame;
    if (t < leadIn_) {
        poseLeadIn(pose, t);
        return pose;
    }
    if (t >= outroStart_ || tiles_.empty()) {
        poseOutro(pose, t - outroStart_);
        return pose;
    }
    std::size_t index = segmentAt(t);
    poseTileSegment(pose, index, (t - segmentStart(index)) / segmentLength(index));
    return pose;
}

// While the sentence is read out the words light up where they lie; then the hand comes in.
void DemoPlan::poseLeadIn(DemoPose& pose, double t) const {
    double fade = std::min(kHandFadeFrames, leadIn_);
    pose.handAlpha = std::clamp((t - (leadIn_ - fade)) / fade, 0.0, 1.0);
    double from = leadIn_ * kListenFrom, to = leadIn_ * kListenTo;
    if (tiles_.empty() || t < from || t >= to) return;
    auto word = std::size_t((t - from) / (to - from) * double(tiles_.size()));
    pose.readingWord = int(std::min(word, tiles_.size() - 1));
}

void DemoPlan::poseTileSegment(DemoPose& pose, std::size_t k, double u) const {
    for (std::size_t j = 0; j < k; ++j) pose.tiles[j] = {slots_[j].x, slots_[j].y, false, true};
    pose.handAlpha = 1;
    DemoPoint from = k == 0 ? kHandRest : slotPoint(k - 1);
    DemoTilePose& tile = pose.tiles[k];
    const Box& box = tiles_[k];
    if (u < kReachEnd) {
        pose.hand = lerp(from, grabPoint(k), easeInOut(u / kReachEnd));
    } else if (u < kGrabEnd) {
        pose.hand = grabPoint(k);
        pose.handPressed = true;
        tile.lifted = true;
    } else if (u < kCarryEnd) {
        pose.hand =
            lerp(grabPoint(k), slotPoint(k), easeInOut((u - kGrabEnd) / (kCarryEnd - kGrabEnd)));
        pose.handPressed = true;
        tile = {pose.hand.x - box.w * kGrabAcross, pose.hand.y - box.h * kGrabDown, true, false};
    } else {
        pose.hand = slotPoint(k);
        pose.handPressed = u < kReleaseAt;
        tile = {slots_[k].x, slots_[k].y, false, true};
        pose.flashingSlot = int(k);
    }
}

void DemoPlan::poseOutro(DemoPose& pose, double t) const {
    for (std::size_t j = 0; j < tiles_.size(); ++j)
        pose.tiles[j] = {slots_[j].x, slots_[j].y, false, true};
    if (t < handAway_) {
        DemoPoint from = tiles_.empty() ? kHandRest : slotPoint(tiles_.size() - 1);
        double u = easeInOut(t / handAway_);
        pose.hand = lerp(from, kHandRest, u);
        pose.handAlpha = 1 - u;
        return;
    }
    double reading = t - handAway_;
    auto word = std::size_t(reading / readPerWord_);
    if (word < tiles_.size()) {
        pose.readingWord = int(word);
        return;
    }
    double cheering = reading - readPerWord_ * double(tiles_.size());
    pose.cheer = std::clamp((cheering + 1) / cheerFrames_, 0.0, 1.0);
}

}  // namespace tavora
