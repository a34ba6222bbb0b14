#include "platform/core/BoardLayout.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "platform/core/FontAdvances.h"

namespace tv {

namespace {

constexpr int kTilePad = 22;  // space left and right of the word
constexpr int kTileMinWidth = 76;
constexpr int kHomeLeft = 160, kHomeRightmost = 780;  // band of a tile's top-left point at home
constexpr int kHomeTop = 50, kHomeBottom = 370;
constexpr int kHomeRight = 796;                  // tiles stay left of the clock and score column
constexpr double kTileClearance = 14;            // free space kept between tiles at home
constexpr int kSlotLeft = 24, kSlotRight = 796;  // slots are centred in this span
constexpr int kSlotGap = 14;
constexpr int kOneRowY = 500, kTwoRowsY[2] = {466, 552};
constexpr int kScatterTries = 2000;
constexpr int kScatterAttempts = 8;
constexpr int kSubjectClearance = 4;  // between a tile at home and the picture's subject
constexpr int kSpeakerSize = 96;
// In order of preference: right of the slot tray, under the clock; then under it.
constexpr std::array<std::pair<int, int>, 3> kSpeakerSpots{{{866, 470}, {866, 580}, {900, 420}}};

// The scatter's random numbers: the Mersenne Twister seeded from a whole number and drawn from
// as the boards were first laid out, so the game's 30 boards come out as they always have.
class ScatterRandom {
  public:
    explicit ScatterRandom(std::uint32_t seed) {
        seedWith(19650218u);
        std::size_t i = 1;
        for (std::size_t k = kN; k; --k) {
            state_[i] = (state_[i] ^ ((state_[i - 1] ^ (state_[i - 1] >> 30)) * 1664525u)) + seed;
            if (++i >= kN) {
                state_[0] = state_[kN - 1];
                i = 1;
            }
        }
        for (std::size_t k = kN - 1; k; --k) {
            state_[i] = (state_[i] ^ ((state_[i - 1] ^ (state_[i - 1] >> 30)) * 1566083941u)) -
                        std::uint32_t(i);
            if (++i >= kN) {
                state_[0] = state_[kN - 1];
                i = 1;
            }
        }
        state_[0] = 0x80000000u;
        next_ = kN;
    }

    // Uniform in [0, n), by rejection on as many bits as n needs.
    std::uint32_t below(std::uint32_t n) {
        int bits = 0;
        while (bits < 32 && (n >> bits) != 0) ++bits;
        if (bits == 0) return 0;
        std::uint32_t r = 0;
        do r = word() >> (32 - bits);
        while (r >= n);
        return r;
    }
    int between(int low, int high) { return low + int(below(std::uint32_t(high - low + 1))); }

    template <class T>
    void shuffle(std::vector<T>& items) {
        for (std::size_t i = items.size(); i-- > 1;)
            std::swap(items[i], items[below(std::uint32_t(i + 1))]);
    }

  private:
    static constexpr std::size_t kN = 624, kM = 397;

    void seedWith(std::uint32_t s) {
        state_[0] = s;
        for (std::size_t i = 1; i < kN; ++i)
            state_[i] = 1812433253u * (state_[i - 1] ^ (state_[i - 1] >> 30)) + std::uint32_t(i);
    }
    std::uint32_t word() {
        if (next_ >= kN) twist();
        std::uint32_t y = state_[next_++];
        y ^= y >> 11;
        y ^= (y << 7) & 0x9d2c5680u;
        y ^= (y << 15) & 0xefc60000u;
        return y ^ (y >> 18);
    }
    void twist() {
        for (std::size_t i = 0; i < kN; ++i) {
            std::uint32_t y = (state_[i] & 0x80000000u) | (state_[(i + 1) % kN] & 0x7fffffffu);
            state_[i] = state_[(i + kM) % kN] ^ (y >> 1) ^ ((y & 1u) ? 0x9908b0dfu : 0u);
        }
        next_ = 0;
    }

    std::array<std::uint32_t, kN> state_{};
    std::size_t next_ = kN;
};

bool overlaps(const BoardBox& a, const BoardBox& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

// Distance from `box` to the nearest of `others` (0 when touching or overlapping).
double clearance(const BoardBox& box, const std::vector<BoardBox>& others) {
    double best = std::numeric_limits<double>::infinity();
    for (const BoardBox& o : others) {
        long dx = std::max({o.x - (box.x + box.width), box.x - (o.x + o.width), 0});
        long dy = std::max({o.y - (box.y + box.height), box.y - (o.y + o.height), 0});
        best = std::min(best, std::pow(double(dx * dx + dy * dy), 0.5));
    }
    return best;
}

BoardBox grown(const BoardBox& b, int by) {
    return {b.x - by, b.y - by, b.width + 2 * by, b.height + 2 * by};
}

int rowWidth(const std::vector<BoardBox>& sizes, std::size_t from, std::size_t to) {
    int width = kSlotGap * int(to - from - 1);
    for (std::size_t i = from; i < to; ++i) width += sizes[i].width;
    return width;
}

// Where the tray breaks into its second row: 0 for one row, -1 when two rows do not hold it.
// Of the splits that fit, the one whose wider row is narrowest.
int rowBreak(const std::vector<BoardBox>& sizes) {
    constexpr int span = kSlotRight - kSlotLeft;
    if (sizes.empty() || rowWidth(sizes, 0, sizes.size()) <= span) return 0;
    int best = -1, bestWidest = 0;
    for (std::size_t cut = 1; cut < sizes.size(); ++cut) {
        int widest = std::max(rowWidth(sizes, 0, cut), rowWidth(sizes, cut, sizes.size()));
        if (widest <= span && (best < 0 || widest < bestWidest)) {
            best = int(cut);
            bestWidest = widest;
        }
    }
    return best;
}

std::vector<BoardBox> placeSlots(const std::vector<BoardBox>& sizes, int cut) {
    constexpr int centre = (kSlotLeft + kSlotRight) / 2;
    std::vector<std::pair<std::size_t, std::size_t>> rows;
    if (cut == 0)
        rows = {{0, sizes.size()}};
    else
        rows = {{0, std::size_t(cut)}, {std::size_t(cut), sizes.size()}};
    std::vector<BoardBox> slots;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        int y = rows.size() == 1 ? kOneRowY : kTwoRowsY[r];
        int x = centre - rowWidth(sizes, rows[r].first, rows[r].second) / 2;
        for (std::size_t i = rows[r].first; i < rows[r].second; ++i) {
            slots.push_back({x, y, sizes[i].width, sizes[i].height});
            x += sizes[i].width + kSlotGap;
        }
    }
    return slots;
}

// Best-candidate sampling: each tile takes the free spot farthest from the tiles before it.
// A free spot covers no slot and no part of the picture's subject.
std::optional<std::vector<BoardBox>> scatterTiles(const BoardRequest& request,
                                                  const std::vector<BoardBox>& sizes,
                                                  const std::vector<BoardBox>& slots) {
    ScatterRandom random(request.seed);
    std::vector<std::size_t> order(sizes.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    random.shuffle(order);
    std::vector<BoardBox> keepOff = slots;
    for (const BoardBox& s : request.subjects) keepOff.push_back(grown(s, kSubjectClearance));
    std::vector<BoardBox> homes(sizes.size()), placed;
    for (std::size_t index : order) {
        const BoardBox& size = sizes[index];
        std::optional<std::pair<double, BoardBox>> best;
        for (int t = 0; t < kScatterTries; ++t) {
            int x = random.between(kHomeLeft, std::min(kHomeRightmost, kHomeRight - size.width));
            int y = random.between(kHomeTop, kHomeBottom);
            BoardBox box{x, y, size.width, size.height};
            if (std::any_of(keepOff.begin(), keepOff.end(),
                            [&](const BoardBox& k) { return overlaps(box, k); }))
                continue;
            double room = placed.empty() ? 1000.0 : clearance(box, placed);
            if (room < kTileClearance) continue;
            if (!best || room > best->first) best = std::make_pair(room, box);
        }
        if (!best) return std::nullopt;
        homes[index] = best->second;
        placed.push_back(best->second);
    }
    return homes;
}

// Whether `box`, moved in a straight line until its top-left is at (toX, toY), ever overlaps
// `other` (touching does not count). Exact: on each axis the moving box overlaps during an open
// interval of the way, and the two intervals must meet within [0, 1].
bool sweepOverlaps(const BoardBox& box, int toX, int toY, const BoardBox& other) {
    double lo = 0, hi = 1;
    const int starts[2] = {box.x, box.y}, deltas[2] = {toX - box.x, toY - box.y};
    const int sizes[2] = {box.width, box.height};
    const int otherStarts[2] = {other.x, other.y}, otherSizes[2] = {other.width, other.height};
    for (int axis = 0; axis < 2; ++axis) {
        double a = otherStarts[axis] - sizes[axis] - starts[axis];
        double b = otherStarts[axis] + otherSizes[axis] - starts[axis];
        if (deltas[axis] == 0) {
            if (!(a < 0 && 0 < b)) return false;
            continue;
        }
        double t1 = a / deltas[axis], t2 = b / deltas[axis];
        if (t1 > t2) std::swap(t1, t2);
        lo = std::max(lo, t1);
        hi = std::min(hi, t2);
    }
    return lo < hi;
}

bool speakerClear(const BoardBox& spot, const std::vector<BoardBox>& homes,
                  const std::vector<BoardBox>& slots) {
    for (const auto* boxes : {&homes, &slots})
        for (const BoardBox& b : *boxes)
            if (overlaps(spot, b)) return false;
    // Every straight path of a tile: from home to each slot, and from each slot to its own.
    for (std::size_t k = 0; k < homes.size(); ++k)
        for (const BoardBox& slot : slots) {
            if (sweepOverlaps(homes[k], slot.x, slot.y, spot)) return false;
            BoardBox onSlot{slot.x, slot.y, homes[k].width, homes[k].height};
            if (sweepOverlaps(onSlot, slots[k].x, slots[k].y, spot)) return false;
        }
    return true;
}

}  // namespace

std::vector<BoardBox> tileSizes(const BoardRequest& request, const FontAdvances& font) {
    std::vector<BoardBox> sizes;
    for (const std::string& word : request.words) {
        double width = font.textWidth(word, board::kFontSize) + 2 * kTilePad;
        // Even widths, halves to the even neighbour, as the boards were first laid out.
        int even = int(std::nearbyint(width / 2.0)) * 2;
        sizes.push_back({0, 0, std::max(kTileMinWidth, even), board::kTileHeight});
    }
    auto [a, b] = request.pair;
    if (a > 0 && b > 0 && std::size_t(std::max(a, b)) <= sizes.size()) {
        int wide = std::max(sizes[std::size_t(a - 1)].width, sizes[std::size_t(b - 1)].width);
        sizes[std::size_t(a - 1)].width = sizes[std::size_t(b - 1)].width = wide;
    }
    return sizes;
}

bool fitsTray(const std::vector<std::string>& words, const FontAdvances& font) {
    BoardRequest request;
    request.words = words;
    return rowBreak(tileSizes(request, font)) >= 0;
}

BoardResult layOutBoard(const BoardRequest& request, const FontAdvances& font) {
    BoardResult result;
    auto [a, b] = request.pair;
    if (a > 0 && (b <= 0 || std::size_t(std::max(a, b)) > request.words.size() ||
                  request.words[std::size_t(a - 1)] != request.words[std::size_t(b - 1)])) {
        result.problem = BoardProblem::PairDiffers;
        return result;
    }
    std::vector<BoardBox> sizes = tileSizes(request, font);
    int cut = rowBreak(sizes);
    if (cut < 0 || sizes.empty()) {
        result.problem = BoardProblem::TooLong;
        return result;
    }
    result.board.slots = placeSlots(sizes, cut);
    // The spread-out scatter can leave gaps too small for the last tiles around a large
    // subject; the scatter is then drawn again from the following seeds. Every board of the
    // game's own lays out at its first draw.
    std::optional<std::vector<BoardBox>> homes;
    BoardRequest draw = request;
    for (int attempt = 0; attempt < kScatterAttempts && !homes; ++attempt, ++draw.seed)
        homes = scatterTiles(draw, sizes, result.board.slots);
    if (!homes) {
        result.problem = BoardProblem::NoRoomForTile;
        return result;
    }
    result.board.homes = *homes;
    if (!request.speaker) return result;
    for (auto [x, y] : kSpeakerSpots) {
        BoardBox spot{x, y, kSpeakerSize, kSpeakerSize};
        if (speakerClear(spot, result.board.homes, result.board.slots)) {
            result.board.speaker = spot;
            return result;
        }
    }
    result.problem = BoardProblem::NoSpeakerSpot;
    return result;
}

std::uint32_t boardSeedOf(const std::string& text) {
    std::uint32_t hash = 2166136261u;  // FNV-1a over the bytes
    for (unsigned char c : text) hash = (hash ^ c) * 16777619u;
    return hash;
}

}  // namespace tv
