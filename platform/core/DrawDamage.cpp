#include "platform/core/DrawDamage.h"

#include <cmath>

#include "platform/core/DrawSignature.h"
#include "platform/core/Stage.h"

namespace tv {

namespace {

// How far ahead a call of the new frame is looked for among the old one's: a window keeps the
// comparison linear; a call beyond it only costs a larger area to draw.
constexpr std::size_t kLookAhead = 64;

}  // namespace

Rect touchedPixels(const Rect& local, const Transform& toScreen) {
    Rect r = toScreen.mapRect(local);
    double l = std::floor(r.x) - 1, t = std::floor(r.y) - 1;
    return {l, t, std::ceil(r.right()) + 1 - l, std::ceil(r.bottom()) + 1 - t};
}

void DrawRecorder::add(std::uint64_t print, const Rect& bounds) {
    Rect within = clips_.empty() ? bounds : bounds.intersected(clips_.back());
    if (within.empty()) return;  // nothing of it shows
    calls.push_back({print, within});
}

// Each call's fingerprint is the signature of that call alone, behind the clip in force.
void DrawRecorder::fillRect(const Rect& local, const Transform& toScreen, Color color, double alpha,
                            double cornerRadius) {
    SignatureCanvas one;
    if (!clips_.empty()) one.pushClip(clips_.back());
    one.fillRect(local, toScreen, color, alpha, cornerRadius);
    add(one.value(), touchedPixels(local, toScreen));
}

void DrawRecorder::drawImage(const std::string& image, const Rect& local, const Transform& toScreen,
                             double alpha) {
    SignatureCanvas one;
    if (!clips_.empty()) one.pushClip(clips_.back());
    one.drawImage(image, local, toScreen, alpha);
    images.push_back(image);
    add(one.value(), touchedPixels(local, toScreen));
}

void DrawRecorder::drawText(const TextBox& box, const Transform& toScreen, double alpha) {
    SignatureCanvas one;
    if (!clips_.empty()) one.pushClip(clips_.back());
    one.drawText(box, toScreen, alpha);
    add(one.value(), touchedPixels({0, 0, box.size.w, box.size.h}, toScreen));
}

void DrawRecorder::pushClip(const Rect& screen) {
    clips_.push_back(clips_.empty() ? screen : screen.intersected(clips_.back()));
}

void DrawRecorder::popClip() {
    if (!clips_.empty()) clips_.pop_back();
}

DrawRecorder recordFrame(const Stage& stage) {
    DrawRecorder recorder;
    stage.renderAll(recorder);
    return recorder;
}

std::vector<Rect> changedAreas(const std::vector<DrawCall>& before,
                               const std::vector<DrawCall>& after, std::size_t maxRects) {
    // Matched calls keep their order in both frames, so every pixel that only matched calls
    // touch is drawn alike; the unmatched ones of either frame are the damage.
    std::vector<Rect> damage;
    std::size_t next = 0;
    for (const DrawCall& call : after) {
        std::size_t found = next;
        std::size_t end = std::min(before.size(), next + kLookAhead);
        while (found < end && before[found].print != call.print) ++found;
        if (found == end) {
            damage.push_back(call.bounds);
            continue;
        }
        for (std::size_t gone = next; gone < found; ++gone) damage.push_back(before[gone].bounds);
        next = found + 1;
    }
    for (std::size_t gone = next; gone < before.size(); ++gone)
        damage.push_back(before[gone].bounds);

    auto unionOfAll = [&damage] {
        Rect all = damage.front();
        for (const Rect& r : damage) all = all.united(r);
        return std::vector<Rect>{all};
    };
    // Overlapping rectangles are joined until none overlap; too many become one.
    if (damage.size() > 8 * maxRects) return unionOfAll();
    for (bool joined = true; joined;) {
        joined = false;
        for (std::size_t i = 0; i < damage.size() && !joined; ++i)
            for (std::size_t j = i + 1; j < damage.size() && !joined; ++j)
                if (damage[i].intersects(damage[j])) {
                    damage[i] = damage[i].united(damage[j]);
                    damage.erase(damage.begin() + long(j));
                    joined = true;
                }
    }
    return damage.size() > maxRects ? unionOfAll() : damage;
}

}  // namespace tv
