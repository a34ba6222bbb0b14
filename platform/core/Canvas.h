#pragma once
// What a backend draws with. Coordinates reach it already transformed to screen pixels.
#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/Geometry.h"
#include "platform/core/TextBox.h"

namespace tv {

class TextBox;

class Canvas {
  public:
    virtual ~Canvas() = default;
    virtual void fillRect(const Rect& local, const Transform& toScreen, Color color, double alpha,
                          double cornerRadius) = 0;
    virtual void drawImage(const std::string& image, const Rect& local, const Transform& toScreen,
                           double alpha) = 0;
    virtual void drawText(const TextBox& box, const Transform& toScreen, double alpha) = 0;
    // Clip rectangles in screen pixels; nested clips intersect.
    virtual void pushClip(const Rect& screen) = 0;
    virtual void popClip() = 0;
};

// A black border one screen pixel wide whatever the scale, as four thin rectangles.
inline void drawPixelBorder(Canvas& canvas, const Rect& r, const Transform& t, double alpha) {
    double px = 1 / std::max(std::hypot(t.a, t.b), 1e-6),
           py = 1 / std::max(std::hypot(t.c, t.d), 1e-6);
    Color black = Color::rgb(0x000000);
    canvas.fillRect({r.x, r.y, r.w, py}, t, black, alpha, 0);
    canvas.fillRect({r.x, r.bottom() - py, r.w, py}, t, black, alpha, 0);
    canvas.fillRect({r.x, r.y + py, px, r.h - 2 * py}, t, black, alpha, 0);
    canvas.fillRect({r.right() - px, r.y + py, px, r.h - 2 * py}, t, black, alpha, 0);
}

// Measures what canvases draw; the same implementation serves every backend, so the headless
// screens lay out exactly as the real ones.
class Graphics {
  public:
    virtual ~Graphics() = default;
    virtual Size imageSize(const std::string& image) = 0;
    // The width of one line of text in that format, in design units. Without fonts to measure
    // with, an estimate of about half an em a character.
    virtual double textWidth(const TextFormat& format, const std::string& text) {
        return 0.55 * format.size * double(utf8Length(text));
    }
    // How tall a box must be, in design units, to show its display text whole: every line, from
    // the box's top to the font's descent under the last one. 0 where there are no fonts.
    virtual double textHeightNeeded(const TextBox&) { return 0; }
};

}  // namespace tv
