#pragma once
// What changed between two frames, so that a backend draws only that part again: each draw
// call's fingerprint (what it draws, where, under which clip) and the screen rectangle it can
// touch. Calls that both frames make, in the same order, draw the same pixels; the rest mark
// the rectangles to draw again.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Canvas.h"

namespace tv {

class Stage;

struct DrawCall {
    std::uint64_t print = 0;
    Rect bounds;  // screen pixels, within the clip in force
};

class DrawRecorder : public Canvas {
  public:
    void fillRect(const Rect& local, const Transform& toScreen, Color color, double alpha,
                  double cornerRadius) override;
    void drawImage(const std::string& image, const Rect& local, const Transform& toScreen,
                   double alpha) override;
    void drawText(const TextBox& box, const Transform& toScreen, double alpha) override;
    void pushClip(const Rect& screen) override;
    void popClip() override;

    std::vector<DrawCall> calls;
    std::vector<std::string> images;  // every image drawn, in order

  private:
    void add(std::uint64_t print, const Rect& bounds);
    std::vector<Rect> clips_;
};

// The calls the stage makes to draw one frame.
DrawRecorder recordFrame(const Stage& stage);

// The screen rectangle a call that draws `local` through `toScreen` can touch: whole pixels,
// one wider on each side for smoothing.
Rect touchedPixels(const Rect& local, const Transform& toScreen);

// Where two frames differ: a few rectangles covering every call that only one of them makes
// (an empty list: the same picture). At most `maxRects`; more are joined into their union.
std::vector<Rect> changedAreas(const std::vector<DrawCall>& before,
                               const std::vector<DrawCall>& after, std::size_t maxRects = 8);

}  // namespace tv
