#pragma once
// The 15 answer animations that reward a right sentence. Each rests hidden on its first frame,
// starts at its label "Q1" (frame 2) with its own sound on the reward channel, and at its
// hand-over frame sends the root on to the label in `framelabel`.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/AssetLibrary.h"
#include "platform/core/Clip.h"

namespace tavora {

class AppRoot;

constexpr int kAnswerAnimationKinds = 15;

// The hand-over frame of kind 1..15 (0 for any other kind).
int handOverFrame(int kind);
// "_1_Ani".."_15_Ani" and "Ani_s1".."Ani_s15".
std::string answerAnimationClass(int kind);
std::string answerAnimationSound(int kind);

// A sprite placed by its pivot (its centre unless given), about which it turns and scales.
class Sprite : public tv::Container {
  public:
    Sprite(const tv::AssetLibrary& assets, const std::string& image);
    Sprite(const tv::AssetLibrary& assets, const std::string& image, tv::Point pivot);
    double w = 0, h = 0;
    void at(double cx, double cy) { x = cx, y = cy; }
    void scale(double s) { scaleX = scaleY = s; }
};

// Where the sprites of a kind stand at time t of d (both in frames since the start), drawn for
// the whole scene card; the animation maps them onto its reward area.
using PoseFn = std::function<void(std::vector<Sprite*>& sprites, double t, double d)>;

class AnswerAnimation : public tv::Clip {
  public:
    AnswerAnimation(AppRoot* root, const tv::AssetLibrary& assets, int kind);

    int kind() const { return kind_; }
    // The label the root goes to at the hand-over; set when the sentence is judged.
    std::string framelabel;

    // Plays in `area` of the scene (rewardArea) rather than over the whole card: the motion is
    // fitted into it, the sprites shrink with its shorter side, and nothing shows outside it.
    void playIn(const tv::Rect& area);
    const tv::Rect& area() const { return area_; }

  private:
    void pose(int frame);
    void fitIntoArea();
    AppRoot* root_;
    int kind_;
    std::vector<Sprite*> sprites_;
    tv::RectShape* veil_ = nullptr;
    tv::RectShape* window_ = nullptr;  // the sprites' mask
    tv::Rect area_;
    PoseFn poseFn_;
};

void registerAnswerAnimations(AppRoot* root, tv::AssetLibrary& assets);

// Motion helpers shared by the animations of the exercise and the result screen.
double clamp01(double v);
double easeOut(double t);                        // quadratic ease-out of t in [0, 1]
double easeInOut(double t);                      // smooth step
double bounceIn(double t);                       // overshoots a little, then settles at 1
double wave(double t, double period);            // sine of t over `period`, -1..1
double phase(double t, double from, double to);  // 0 before `from`, 1 after `to`, linear between

}  // namespace tavora
