#pragma once
// The stage drawn with the page's Canvas 2D: shapes, the PNGs the browser decoded, and text in
// Andika set in lines exactly as the desktop sets them (same line breaks, sizes and spacing).
#include <string>
#include <vector>

#include "platform/core/Canvas.h"

namespace tv::browser {

// The font's vertical metrics in its own units, from the site's asset list.
struct FontMetrics {
    double unitsPerEm = 2048, ascender = 2500, descender = -800, lineGap = 0;
};

class BrowserCanvas : public Canvas {
  public:
    explicit BrowserCanvas(FontMetrics metrics) : metrics_(metrics) {}

    // A frame over the whole canvas, or (`only` not empty) over those rectangles alone: calls
    // that touch none of them are passed over.
    void beginFrame(const std::vector<Rect>& only = {}, Color background = Color::rgb(0xFFFFFF));
    void fillRect(const Rect& local, const Transform& toScreen, Color color, double alpha,
                  double cornerRadius) override;
    void drawImage(const std::string& image, const Rect& local, const Transform& toScreen,
                   double alpha) override;
    void drawText(const TextBox& box, const Transform& toScreen, double alpha) override;
    void pushClip(const Rect& screen) override;
    void popClip() override;

    // Some image was not there yet when it was to be drawn.
    bool missedImages() const { return missed_; }
    // Some image was drawn from its original while its copy at the drawn size is made.
    bool roughImages() const { return rough_; }

  private:
    void drawBorder(const Rect& r, const Transform& t, double alpha);
    bool outsideFrame(const Rect& local, const Transform& t) const;
    FontMetrics metrics_;
    std::vector<Rect> only_;
    bool missed_ = false;
    bool rough_ = false;
};

class BrowserGraphics : public Graphics {
  public:
    // `sizes` answers imageSize from the site's asset list (the PNGs' own headers).
    using SizeLookup = Size (*)(const std::string& image, void* context);
    BrowserGraphics(SizeLookup sizes, void* context) : sizes_(sizes), context_(context) {}
    Size imageSize(const std::string& image) override { return sizes_(image, context_); }
    double textWidth(const TextFormat& format, const std::string& text) override;

  private:
    SizeLookup sizes_;
    void* context_;
};

// Text pixels per design unit, as the desktop rounds it (platform/sdl/render/TextCache).
double textScale(double verticalScale);
// The font size in whole pixels that a format draws at, at that scale.
int pixelSize(const TextFormat& format, double scale);
// The width the desktop measures for a line: whole pixels.
int lineWidth(const TextFormat& format, int px, const std::string& line);

}  // namespace tv::browser
