/*
 * Draws the stage by handing shapes, images and text to the page's canvas calls. Each frame opens
 * with beginFrame, which clears the image flags and stores the areas to redraw; the drawing
 * methods then test their own pixels against those areas and skip what lies outside. The free
 * functions settle text scale, font pixels and line width, so text is measured and drawn by the
 * same rounding. After drawing, the frame's caller reads the flags to learn whether an image was
 * absent or only rough.
 */
#include "platform/browser/BrowserCanvas.h"

#include <algorithm>
#include <cmath>

#include "platform/browser/PageCalls.h"
#include "platform/core/DrawDamage.h"
#include "platform/core/TextBox.h"
#include "platform/sdl/render/TextLayout.h"

namespace tv::browser {

namespace {

constexpr double kGutter = 2;  // design units between a text box's edge and its text

unsigned rgbOf(Color c) { return (unsigned(c.r) << 16) | (unsigned(c.g) << 8) | unsigned(c.b); }

double axisLength(double a, double b) { return std::sqrt(a * a + b * b); }

// The font engine's rounding: a metric in font units at `px` pixels, up to whole pixels.
int ceilPixels(double units, double unitsPerEm, int px) {
    // The small subtraction keeps floating-point noise just above a whole number from adding a
    // pixel. With the default ascender, 2500 * 16 / 2048 = 19.53 gives 20.
    return int(std::ceil(units * px / unitsPerEm - 1e-9));
}

}  // namespace

double textScale(double verticalScale) {
    // Steps of 1/32: 1.3 * 32 = 41.6 rounds to 42, giving 1.3125. The lower bound also keeps the
    // result above zero, since drawText divides by it.
    double s = std::round(std::abs(verticalScale) * 32) / 32;
    return std::clamp(s, 1.0 / 32, 16.0);
}

int pixelSize(const TextFormat& format, double scale) {
    return std::max(1, int(std::lround(format.size * scale)));
}

int lineWidth(const TextFormat& format, int px, const std::string& line) {
    if (line.empty()) return 0;
    return int(std::lround(tavoraMeasureText(line.c_str(), px, format.bold, format.italic)));
}

double BrowserGraphics::textWidth(const TextFormat& format, const std::string& text) {
    return lineWidth(format, pixelSize(format, 1), text);
}

void BrowserCanvas::beginFrame(const std::vector<Rect>& only, Color background) {
    missed_ = rough_ = false;
    only_ = only;
    std::vector<double> rects;
    // Four doubles per rectangle, while the count passed on is of rectangles; no rectangles means
    // the whole canvas.
    for (const Rect& r : only) rects.insert(rects.end(), {r.x, r.y, r.w, r.h});
    tavoraCanvasBegin(rgbOf(background), int(only.size()), rects.data());
}

bool BrowserCanvas::outsideFrame(const Rect& local, const Transform& t) const {
    if (only_.empty()) return false;
    Rect touched = touchedPixels(local, t);
    return std::none_of(only_.begin(), only_.end(),
                        [&touched](const Rect& r) { return r.intersects(touched); });
}

void BrowserCanvas::fillRect(const Rect& r, const Transform& t, Color color, double alpha,
                             double radius) {
    double a = std::clamp(color.a / 255.0 * alpha, 0.0, 1.0);
    if (a <= 0 || r.empty() || outsideFrame(r, t)) return;
    // No corner may exceed half the shorter side: a 100 x 20 rectangle asked for 30 gets 10.
    radius = std::min({std::max(radius, 0.0), r.w / 2, r.h / 2});
    tavoraFillRect(r.x, r.y, r.w, r.h, t.a, t.b, t.c, t.d, t.tx, t.ty, rgbOf(color), a, radius);
}

void BrowserCanvas::drawImage(const std::string& image, const Rect& r, const Transform& t,
                              double alpha) {
    if (r.empty() || alpha <= 0 || outsideFrame(r, t)) return;
    int drawn = tavoraDrawImage(image.c_str(), r.x, r.y, r.w, r.h, t.a, t.b, t.c, t.d, t.tx, t.ty,
                                std::min(alpha, 1.0));
    // Both flags accumulate over the frame, so an image drawn well later doesn't hide an earlier
    // lack.
    missed_ = missed_ || drawn == 0;
    rough_ = rough_ || drawn == 2;
}

void BrowserCanvas::drawBorder(const Rect& r, const Transform& t, double alpha) {
    drawPixelBorder(*this, r, t, alpha);
}

// Laid out as the desktop lays out a box's picture (platform/sdl/render/TextCache): pixels at
// the box's own scale, the same line breaks, line spacing, alignment and caret.
void BrowserCanvas::drawText(const TextBox& box, const Transform& t, double alpha) {
    Rect whole{0, 0, box.size.w, box.size.h};
    if (box.size.w <= 0 || box.size.h <= 0 || outsideFrame(whole, t)) return;
    if (box.background) fillRect(whole, t, *box.background, alpha, 0);
    const TextFormat& f = box.format;
    double scale = textScale(axisLength(t.c, t.d));
    int width = std::max(1, int(std::ceil(box.size.w * scale)));
    int height = std::max(1, int(std::ceil(box.size.h * scale)));
    int px = pixelSize(f, scale);
    int gutter = int(std::lround(kGutter * scale));
    int ascent = ceilPixels(metrics_.ascender, metrics_.unitsPerEm, px);
    int fontHeight = ceilPixels(metrics_.ascender - metrics_.descender, metrics_.unitsPerEm, px);
    int skip = ceilPixels(metrics_.ascender - metrics_.descender + metrics_.lineGap,
                          metrics_.unitsPerEm, px);
    auto measure = [&](const std::string& s) { return lineWidth(f, px, s); };
    std::string text = box.displayText();
    auto lines = breakLines(text, box.wordWrap, width - 2 * gutter, measure);

    if (!text.empty() && alpha > 0) {
        // Layout is in text pixels, so this divides by the scale before applying the box's
        // transform. What the rounding of the scale changed is made up here: at 1.3 drawn from
        // 1.3125, text shrinks by about 1%.
        Transform toPixels = t * Transform::scale(1 / scale, 1 / scale);
        tavoraBeginText(width, height, toPixels.a, toPixels.b, toPixels.c, toPixels.d, toPixels.tx,
                        toPixels.ty);
        double a = std::clamp(f.color.a / 255.0 * alpha, 0.0, 1.0);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            // The row comes from the line's index, so an empty line still takes up its height.
            int y = gutter + int(i) * skip;
            if (y >= height) break;
            if (lines[i].empty()) continue;
            double x = std::lround(alignedX(f.align, width, gutter, measure(lines[i])));
            tavoraFillText(lines[i].c_str(), x, y + ascent, px, f.bold, f.italic, f.underline,
                           rgbOf(f.color), a);
        }
        tavoraEndText();
    }
    if (box.focused() && box.editable) {
        // The caret stands after the last line's text. This needs breakLines to return at least
        // one line, even for empty text.
        double caretX =
            alignedX(f.align, width, gutter, measure(lines.back())) + measure(lines.back());
        double caretY = gutter + double(lines.size() - 1) * skip;
        // One screen pixel wide whatever the zoom: at a horizontal scale of 2 it is 0.5 design
        // units. The floor avoids dividing by zero.
        double thickness = 1 / std::max(axisLength(t.a, t.b), 1e-6);
        Rect caret{caretX / scale, caretY / scale, thickness, fontHeight / scale};
        fillRect(caret.intersected(whole), t, f.color, alpha, 0);
    }
    if (box.border) drawBorder(whole, t, alpha);
}

void BrowserCanvas::pushClip(const Rect& s) {
    // Edges move outward to whole pixels, so partly covered ones stay visible: 10.4 to 20.2
    // becomes 10 to 21, 11 wide.
    double l = std::floor(s.x), top = std::floor(s.y);
    double r = std::ceil(s.right()), b = std::ceil(s.bottom());
    tavoraPushClip(l, top, std::max(0.0, r - l), std::max(0.0, b - top));
}

void BrowserCanvas::popClip() { tavoraPopClip(); }

}  // namespace tv::browser
