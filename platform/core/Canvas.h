#pragma once
// What a backend draws with. Coordinates reach it already transformed to screen pixels.
#include <string>

#include "platform/core/Geometry.h"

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

// Measures what canvases draw; the same implementation serves every backend, so the headless
// screens lay out exactly as the real ones.
class Graphics {
public:
    virtual ~Graphics() = default;
    virtual Size imageSize(const std::string& image) = 0;
};

}  // namespace tv
