/*
 * Finds the roomiest rectangle of the scene picture that keeps clear of all subjects. Each subject
 * is widened by a margin, the edges of the boxes form a grid, and every rectangle spanned by two x
 * and two y edges is tried.
 */
#include "exercise/RewardArea.h"

#include <algorithm>

namespace tavora {

namespace {

// The origin moves back by one margin and the size grows by two, so the gap is the same on all
// four sides.
tv::Rect widened(const Rect& subject) {
    return {double(subject.x - kRewardMargin), double(subject.y - kRewardMargin),
            double(subject.width + 2 * kRewardMargin), double(subject.height + 2 * kRewardMargin)};
}

// The picture's edges and every widened subject's edges that fall inside the picture.
std::vector<double> edges(const std::vector<tv::Rect>& boxes, double from, double to,
                          bool horizontal) {
    std::vector<double> out{from, to};
    for (const tv::Rect& b : boxes)
        for (double e : {horizontal ? b.x : b.y, horizontal ? b.right() : b.bottom()})
            if (e > from && e < to) out.push_back(e);
    std::sort(out.begin(), out.end());
    // Without duplicates, any later edge is strictly greater, so every candidate has a positive
    // width and height.
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

}  // namespace

tv::Rect rewardArea(const std::vector<Rect>& subjects) {
    std::vector<tv::Rect> boxes;
    for (const Rect& s : subjects) boxes.push_back(widened(s));
    const tv::Rect& p = kScenePicture;
    // The roomiest free rectangle has every side on the picture's edge or on a box's edge.
    const std::vector<double> xs = edges(boxes, p.x, p.right(), true);
    const std::vector<double> ys = edges(boxes, p.y, p.bottom(), false);
    tv::Rect best{};
    // The shorter side decides and area breaks ties: 200 x 200 beats 600 x 150, but loses to 300 x
    // 200. On a full tie the earlier find stays.
    auto roomier = [](const tv::Rect& a, const tv::Rect& b) {
        const double sideA = std::min(a.w, a.h), sideB = std::min(b.w, b.h);
        return sideA != sideB ? sideA > sideB : a.w * a.h > b.w * b.h;
    };
    // Two subjects give at most 6 edges per axis, so 15 x 15 = 225 candidates. With no subjects
    // the only candidate is the whole picture.
    for (std::size_t l = 0; l < xs.size(); ++l)
        for (std::size_t r = l + 1; r < xs.size(); ++r)
            for (std::size_t t = 0; t < ys.size(); ++t)
                for (std::size_t b = t + 1; b < ys.size(); ++b) {
                    const tv::Rect candidate{xs[l], ys[t], xs[r] - xs[l], ys[b] - ys[t]};
                    if (!roomier(candidate, best)) continue;
                    if (std::none_of(boxes.begin(), boxes.end(), [&](const tv::Rect& box) {
                            return box.intersects(candidate);
                        }))
                        best = candidate;
                }
    return best;
}

}  // namespace tavora
