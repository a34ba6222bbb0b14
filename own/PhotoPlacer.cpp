/*
 * Fits a photo into a fixed frame and lets a box be drawn over it, all by dragging display
 * objects. build() makes the children once; the other methods find them by name and read the
 * photo's place and size from the bitmap itself, so there is no second copy to keep in step. The
 * mode decides whether a press moves the photo or starts a box. The owner reads crop() and
 * subject() at the end, and must close the opened picture itself, since nothing here does.
 */
#include "own/PhotoPlacer.h"

#include <algorithm>

#include "app/Widgets.h"
#include "own/OwnSentence.h"
#include "platform/core/Input.h"
#include "platform/core/Scheduler.h"

namespace tavora {

namespace {

const double kFrameW = kPictureFrame.width, kFrameH = kPictureFrame.height;
const tv::Color kBoxEdge = tv::Color::rgb(0xFFD23F);
constexpr double kBoxLine = 6;
constexpr double kCornerReach = 30;  // the box's corner is a finger-sized target around the point

// The points may come in any order: from (200, 100) back to (50, 40) gives x 50, y 40, 150 wide
// and 60 high, so a box can be drawn towards any side.
tv::Rect between(tv::Point a, tv::Point b) {
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(a.x - b.x), std::abs(a.y - b.y)};
}

}  // namespace

PhotoPlacer::PhotoPlacer(tv::Input& input, tv::Scheduler& scheduler, tv::OpenedPicture picture)
    : tv::Container("ownPhotoPlacer"),
      input_(input),
      scheduler_(scheduler),
      picture_(std::move(picture)) {}

void PhotoPlacer::build() {
    auto clip = std::make_shared<tv::RectShape>("frameMask", tv::Size{kFrameW, kFrameH},
                                                tv::Color::rgb(0xFFFFFF));
    setMask(addChild(clip));
    addChild(std::make_shared<tv::RectShape>("frameBack", tv::Size{kFrameW, kFrameH},
                                             tv::Color::rgb(0xE8E2F0)));
    const tv::Size p = picture_.previewPixels;
    auto photo = std::make_shared<tv::Bitmap>("ownPhoto", picture_.preview, p);
    addChild(photo);
    // It starts as small as it can be while filling the frame, in the middle.
    leastWidth_ = p.w > 0 && p.h > 0 ? std::max(kFrameW, kFrameH * p.w / p.h) : kFrameW;
    // A 1200 x 400 preview needs a width of 900 to be 300 high, and starts at x = -140. A 400 x
    // 400 one must be 620 wide, so it is 620 high and starts at y = -160.
    placePhoto((kFrameW - leastWidth_) / 2, (kFrameH - leastWidth_ * p.h / p.w) / 2, leastWidth_);
    photo->on(tv::PointerEventType::Press, [this](const tv::PointerEvent&) {
        if (mode_ != Mode::Place) return;
        auto* photo = child<tv::Bitmap>("ownPhoto");
        // The same limits as in placePhoto(): a photo 900 wide may have x from -280 to 0, so no
        // gap opens at the frame's edges.
        input_.startDrag(*photo, {kFrameW - photo->size.w, kFrameH - photo->size.h,
                                  photo->size.w - kFrameW, photo->size.h - kFrameH});
    });
    photo->on(tv::PointerEventType::Release,
              [this](const tv::PointerEvent&) { input_.stopDrag(); });

    // Over the photo in the box mode: a press starts a box, its corner follows the finger.
    auto cover = std::make_shared<tv::RectShape>("boxArea", tv::Size{kFrameW, kFrameH},
                                                 tv::Color::rgb(0xFFFFFF));
    // Alpha keeps it undrawn even in the box mode; visible is what setMode() switches, so that
    // presses reach the photo in the other mode.
    cover->alpha = 0;
    cover->visible = false;
    cover->on(tv::PointerEventType::Press, [this](const tv::PointerEvent&) { startBox(); });
    addChild(cover);
    auto corner = std::make_shared<tv::RectShape>(
        "boxCorner", tv::Size{2 * kCornerReach, 2 * kCornerReach}, kBoxEdge);
    corner->alpha = 0;
    corner->on(tv::PointerEventType::Release, [this](const tv::PointerEvent&) { endBox(); });
    addChild(corner);
    auto box = std::make_shared<tv::Container>("ownSubjectBox");
    box->visible = false;
    addChild(box);
}

void PhotoPlacer::placePhoto(double left, double top, double width) {
    auto* photo = child<tv::Bitmap>("ownPhoto");
    const tv::Size p = picture_.previewPixels;
    const double height = p.w > 0 ? width * p.h / p.w : kFrameH;
    photo->size = {width, height};
    // The clamp needs a photo no smaller than the frame, or its low bound would pass its high one;
    // leastWidth_ is chosen for that.
    photo->x = std::clamp(left, kFrameW - width, 0.0);
    photo->y = std::clamp(top, kFrameH - height, 0.0);
}

void PhotoPlacer::zoom(double factor) {
    auto* photo = child<tv::Bitmap>("ownPhoto");
    const double width = std::clamp(photo->size.w * factor, leastWidth_, leastWidth_ * kMaxZoom);
    // Taken from the clamped width, not from factor, so a photo already at a limit gets 1 and does
    // not shift. From 620 wide at x = 0, a factor of 1.25 gives 775 and x = 310 - 310 * 1.25 =
    // -77.5.
    const double scale = width / photo->size.w;
    // The point in the frame's middle stays where it is.
    const double cx = kFrameW / 2, cy = kFrameH / 2;
    placePhoto(cx - (cx - photo->x) * scale, cy - (cy - photo->y) * scale, width);
}

void PhotoPlacer::setMode(Mode mode) {
    mode_ = mode;
    // A drag begun in the old mode would otherwise go on in the new one.
    input_.stopDrag();
    getChildByName("boxArea")->visible = mode == Mode::Box;
}

tv::Rect PhotoPlacer::crop() const {
    const auto* photo = child<tv::Bitmap>("ownPhoto");
    // Pixels of the full photo, not of the preview, for one picture unit. At 2480 pixels shown 620
    // wide it is 4, so y = -50 makes the crop start at row 200.
    const double perUnit = photo->size.w > 0 ? picture_.pixels.w / photo->size.w : 1;
    return {-photo->x * perUnit, -photo->y * perUnit, kFrameW * perUnit, kFrameH * perUnit};
}

std::optional<Rect> PhotoPlacer::subject() const {
    // A mere tap leaves a box of no size, which counts as none.
    if (!box_ || box_->w < kLeastBox || box_->h < kLeastBox) return std::nullopt;
    return Rect{int(box_->x), int(box_->y), int(box_->w), int(box_->h)};
}

void PhotoPlacer::startBox() {
    anchor_ = stageToLocal(input_.pointer());
    auto* corner = getChildByName("boxCorner");
    // Centred on the finger, so followBox() gets the finger's point back by adding kCornerReach.
    corner->x = anchor_.x - kCornerReach;
    corner->y = anchor_.y - kCornerReach;
    // The corner's middle can range over 0 to 620 and 0 to 300, which keeps the box inside the
    // frame.
    input_.startDrag(*corner, {-kCornerReach, -kCornerReach, kFrameW, kFrameH});
    // A press that comes before the last one was released must not leave two followers running.
    scheduler_.cancel(following_);
    following_ = scheduler_.everyFrame(tv::Owner(weak_from_this()), [this] { followBox(); });
    followBox();
}

void PhotoPlacer::followBox() {
    const auto* corner = getChildByName("boxCorner");
    showBox(between(anchor_, {corner->x + kCornerReach, corner->y + kCornerReach}));
}

void PhotoPlacer::endBox() {
    // One last reading, as the corner may have moved since the last frame.
    followBox();
    input_.stopDrag();
    scheduler_.cancel(following_);
    following_ = 0;
}

// The box as four thick bars, so the photo shows through it.
void PhotoPlacer::showBox(tv::Rect box) {
    // The true size is kept for subject(); only the drawn bars are widened to at least kBoxLine.
    box_ = box;
    auto* shown = child<tv::Container>("ownSubjectBox");
    while (!shown->children().empty()) shown->removeChild(shown->children().back().get());
    shown->visible = true;
    shown->x = box.x;
    shown->y = box.y;
    const double w = std::max(box.w, kBoxLine), h = std::max(box.h, kBoxLine);
    for (tv::Rect side : {tv::Rect{0, 0, w, kBoxLine}, tv::Rect{0, h - kBoxLine, w, kBoxLine},
                          tv::Rect{0, 0, kBoxLine, h}, tv::Rect{w - kBoxLine, 0, kBoxLine, h}}) {
        auto bar = std::make_shared<tv::RectShape>("side", tv::Size{side.w, side.h}, kBoxEdge);
        bar->x = side.x;
        bar->y = side.y;
        shown->addChild(bar);
    }
}

}  // namespace tavora
