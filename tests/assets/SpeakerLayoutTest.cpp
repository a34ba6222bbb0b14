// The speaker that says the sentence again stands where no tile can ever be: not on a home
// point, not on a slot, and not on any straight path a tile takes (dragged from home onto a
// slot, or gliding from the slot it was dropped on to its own in the reveal).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "exercise/QuestionData.h"

namespace tavora {
namespace {

constexpr int kMinTarget = 64;

const std::vector<QuestionData>& questions() {
    static const auto loaded = loadQuestions(TAVORA_QUESTIONS_XML);
    static const std::vector<QuestionData> empty;
    return loaded ? *loaded : empty;
}

// Whether `moving`, slid in a straight line until its top-left is at `to`, ever overlaps
// `still` (touching does not count). On each axis the boxes overlap during an open part of the
// way; they meet when the two parts meet within the way.
bool sweepOverlaps(const Rect& moving, int toX, int toY, const Rect& still) {
    double low = 0, high = 1;
    auto axis = [&](double start, double delta, double size, double otherStart, double otherSize) {
        const double a = otherStart - size - start, b = otherStart + otherSize - start;
        if (delta == 0) return a < 0 && 0 < b;
        double t1 = a / delta, t2 = b / delta;
        if (t1 > t2) std::swap(t1, t2);
        low = std::max(low, t1);
        high = std::min(high, t2);
        return true;
    };
    if (!axis(moving.x, toX - moving.x, moving.width, still.x, still.width)) return false;
    if (!axis(moving.y, toY - moving.y, moving.height, still.y, still.height)) return false;
    return low < high;
}

TEST(SweepOverlaps, FindsWhatAPathCrossesAndNothingElse) {
    const Rect box{50, 50, 20, 20};
    struct Case {
        Rect moving;
        int toX, toY;
        bool crosses;
        const char* what;
    } cases[] = {
        {{0, 50, 10, 10}, 200, 50, true, "straight through"},
        {{0, 0, 10, 10}, 200, 0, false, "passing above"},
        {{0, 40, 10, 10}, 200, 40, false, "sliding along its top edge"},
        {{0, 0, 10, 10}, 120, 120, true, "diagonally across the middle"},
        {{0, -40, 10, 10}, 120, 80, false, "diagonally past its corner"},
        {{0, 50, 10, 10}, 30, 50, false, "stopping short of it"},
        {{55, 55, 5, 5}, 55, 55, true, "standing inside it"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sweepOverlaps(c.moving, c.toX, c.toY, box), c.crosses) << c.what;
}

class SpeakerSpot : public ::testing::TestWithParam<int> {
  protected:
    const QuestionData& question() const { return questions().at(GetParam() - 1); }
};

TEST_P(SpeakerSpot, IsAFingerWideAndOnTheStage) {
    const Rect& s = question().speaker;
    EXPECT_GE(s.width, kMinTarget);
    EXPECT_GE(s.height, kMinTarget);
    EXPECT_GE(s.x, 0);
    EXPECT_GE(s.y, 0);
    EXPECT_LE(s.x + s.width, 1024);
    EXPECT_LE(s.y + s.height, 768);
}

TEST_P(SpeakerSpot, CoversNoHomeNoSlotAndNoPathOfATile) {
    const QuestionData& q = question();
    for (const TileData& t : q.tiles) {
        EXPECT_FALSE(overlaps(t.home(), q.speaker)) << t.name << " at home";
        for (const SlotData& s : q.slots) {
            EXPECT_FALSE(overlaps(s.rect(), q.speaker)) << s.name;
            EXPECT_FALSE(sweepOverlaps(t.home(), s.x, s.y, q.speaker))
                << t.name << " dragged onto " << s.name;
            const SlotData& own = q.slots[t.position - 1];
            EXPECT_FALSE(sweepOverlaps(t.at(s.x, s.y), own.x, own.y, q.speaker))
                << t.name << " gliding from " << s.name << " to " << own.name;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(AllQuestions, SpeakerSpot, ::testing::Range(1, 31),
                         [](const auto& info) { return "question" + std::to_string(info.param); });

}  // namespace
}  // namespace tavora
