#include "exercise/AnswerAnimations.h"

#include <algorithm>
#include <cmath>

#include "app/AppRoot.h"
#include "exercise/AnswerKinds.h"

namespace tavora {

namespace {

// Indexed by kind, with a filler at 0. The number is also the clip's total frame count, so a
// change alters the length of the motion.
constexpr int kHandOver[kAnswerAnimationKinds + 1] = {0,  112, 95, 94, 95, 95, 85, 75,
                                                      70, 80,  61, 70, 84, 85, 76, 71};

// The scene card the kinds' motions are drawn for.
constexpr tv::Rect kCard{154, 44, 648, 324};
// The sprites show only over the picture itself, never over the card's white frame.
constexpr tv::Rect kPicture{168, 56, 620, 300};
// An area whose shorter side is this long shows the sprites at their full size; a smaller one
// shrinks them with it, to kSmallestSprite at least.
constexpr double kFullSizeRoom = 240;
constexpr double kSmallestSprite = 0.3;

void placeShape(tv::RectShape& shape, const tv::Rect& r) {
    shape.x = r.x;
    shape.y = r.y;
    shape.size = {r.w, r.h};
}

}  // namespace

int handOverFrame(int kind) {
    return kind >= 1 && kind <= kAnswerAnimationKinds ? kHandOver[kind] : 0;
}
std::string answerAnimationClass(int kind) { return "_" + std::to_string(kind) + "_Ani"; }
std::string answerAnimationSound(int kind) { return "Ani_s" + std::to_string(kind); }

double clamp01(double v) { return std::clamp(v, 0.0, 1.0); }
double easeOut(double t) {
    t = clamp01(t);
    return 1 - (1 - t) * (1 - t);
}
double easeInOut(double t) {
    t = clamp01(t);
    return t * t * (3 - 2 * t);
}
// A cubic ease-out plus a sine that fades as t nears 1: 0 at t = 0, about 1.012 at t = 0.9,
// exactly 1 at the end.
double bounceIn(double t) {
    t = clamp01(t);
    return 1 + 0.18 * std::sin(t * M_PI * 2.5) * (1 - t) - (1 - t) * (1 - t) * (1 - t);
}
double wave(double t, double period) { return std::sin(2 * M_PI * t / period); }
double phase(double t, double from, double to) {
    // An empty span acts as a step at `to`, which avoids dividing by zero.
    return to <= from ? (t >= to ? 1 : 0) : clamp01((t - from) / (to - from));
}

Sprite::Sprite(const tv::AssetLibrary& assets, const std::string& image)
    : Sprite(assets, image, {-1, -1}) {}

Sprite::Sprite(const tv::AssetLibrary& assets, const std::string& image, tv::Point pivot)
    : tv::Container(image) {
    auto bitmap = assets.bitmap(image);
    w = bitmap->size.w;
    h = bitmap->size.h;
    // A negative x asks for the centre; the bitmap then shifts so that the pivot lands on the
    // container's origin.
    if (pivot.x < 0) pivot = {w / 2, h / 2};
    bitmap->x = -pivot.x;
    bitmap->y = -pivot.y;
    addChild(bitmap);
}

AnswerAnimation::AnswerAnimation(AppRoot* root, const tv::AssetLibrary& assets, int kind)
    : tv::Clip(answerAnimationClass(kind), handOverFrame(kind)), root_(root), kind_(kind) {
    const AnswerKind& k = answerKind(kind);
    // A soft light behind the reward, so it stands out from the picture.
    auto veil = std::make_shared<tv::RectShape>("veil", tv::Size{}, tv::Color::rgb(0xFFFDF5), 36);
    veil_ = veil.get();
    addChild(veil);
    auto sprites = std::make_shared<tv::Container>("sprites");
    auto window = std::make_shared<tv::RectShape>("picture", tv::Size{}, tv::Color::rgb(0xFFFFFF));
    window_ = window.get();
    sprites->setMask(sprites->addChild(window));
    for (const SpriteArt& art : k.sprites) {
        auto sprite = std::make_shared<Sprite>(assets, art.image, art.pivot);
        sprites_.push_back(sprite.get());
        sprites->addChild(sprite);
    }
    addChild(sprites);
    playIn(kPicture);
    poseFn_ = k.pose;
    addLabel("Q1", 2);
    const int last = totalFrames();
    for (int f = 1; f <= last; ++f) setScript(f, [this, f] { pose(f); });
    setScript(1, [this] {
        stop();
        pose(1);
    });
    setScript(2, [this] {
        pose(2);
        if (root_) root_->playOn(root_->Sndnew, answerAnimationSound(kind_));
    });
    setScript(last, [this, last] {
        pose(last);
        if (root_) root_->gotoAndPlay(framelabel);
    });
}

void AnswerAnimation::playIn(const tv::Rect& area) {
    area_ = area.intersected(kPicture);
    placeShape(*veil_, area_);
    placeShape(*window_, area_);
}

void AnswerAnimation::pose(int frame) {
    visible = frame >= 2;
    if (!visible) return;
    const double t = frame - 2, d = totalFrames() - 2;
    veil_->alpha = 0.55 * std::min(phase(t, 0, 6), 1 - phase(t, d - 6, d));
    for (Sprite* s : sprites_) {
        s->rotation = 0;
        s->scale(1);
        s->alpha = 1;
        s->visible = true;
    }
    if (poseFn_) poseFn_(sprites_, t, d);
    fitIntoArea();
}

// The card's motion squeezed into the area on each axis; the sprites keep their proportions.
void AnswerAnimation::fitIntoArea() {
    const bool room = !area_.empty();
    veil_->visible = room;
    const double sx = area_.w / kCard.w, sy = area_.h / kCard.h;
    const double size =
        std::clamp(std::min(area_.w, area_.h) / kFullSizeRoom, kSmallestSprite, 1.0);
    for (Sprite* s : sprites_) {
        s->visible = s->visible && room;
        s->x = area_.x + (s->x - kCard.x) * sx;
        s->y = area_.y + (s->y - kCard.y) * sy;
        s->scaleX *= size;
        s->scaleY *= size;
    }
}

void registerAnswerAnimations(AppRoot* root, tv::AssetLibrary& assets) {
    // The factories keep `root` and a reference to `assets`, so both must outlive the registered
    // classes.
    for (int kind = 1; kind <= kAnswerAnimationKinds; ++kind)
        assets.registerClass(answerAnimationClass(kind), [root, &assets, kind] {
            return std::make_shared<AnswerAnimation>(root, assets, kind);
        });
}

}  // namespace tavora
