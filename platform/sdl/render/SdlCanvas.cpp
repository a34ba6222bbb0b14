/*
 * Draws rectangles, images and text boxes given in local units, each placed by a Transform and
 * faded by an alpha. A frame opens with beginFrame(), and clips pushed after that narrow one
 * another until popped. Shapes whose transform has no rotation or skew take SDL's rectangle and
 * copy calls; the others become triangles. Rounded fills, images and text all end in
 * texturedQuad(), except rounded shapes without a mask, which are drawn as a fan.
 */
#include "platform/sdl/render/SdlCanvas.h"

#include <cmath>

#include "platform/core/TextBox.h"

namespace tv {

namespace {

// Fades a colour: alpha 200 at 0.5 gives 100. The clamp keeps a factor above 1 from wrapping the
// 8-bit result.
SDL_Color withAlpha(Color c, double alpha) {
    double a = std::clamp(c.a * alpha, 0.0, 255.0);
    return {c.r, c.g, c.b, std::uint8_t(std::lround(a))};
}

SDL_Vertex vertex(const Transform& t, double x, double y, SDL_Color color, float u = 0,
                  float v = 0) {
    Point p = t.apply({x, y});
    return {{float(p.x), float(p.y)}, color, {u, v}};
}

// With (a, b) or (c, d) of a transform this is the screen length of one local unit along x or y,
// whatever the rotation.
double axisLength(double a, double b) { return std::sqrt(a * a + b * b); }

// The test is exact, so even a quarter turn, where a and d are 0 instead, goes the triangle way.
bool axisAligned(const Transform& t) { return t.b == 0 && t.c == 0; }

// The screen rectangle of an axis-aligned transform, and which way it is mirrored.
SDL_FRect screenRect(const Rect& r, const Transform& t, SDL_RendererFlip& flip) {
    Point p = t.apply({r.x, r.y}), q = t.apply({r.right(), r.bottom()});
    // SDL needs a positive size, so mirroring is carried by the flip. With x scaled by -1, the
    // span 10 to 30 lands on -10 to -30, which gives x = -30, width 20 and a horizontal flip.
    flip = SDL_RendererFlip((q.x < p.x ? SDL_FLIP_HORIZONTAL : 0) |
                            (q.y < p.y ? SDL_FLIP_VERTICAL : 0));
    return {float(std::min(p.x, q.x)), float(std::min(p.y, q.y)), float(std::abs(q.x - p.x)),
            float(std::abs(q.y - p.y))};
}

}  // namespace

SdlCanvas::SdlCanvas(SDL_Renderer* renderer, std::string assetDir, const RuntimeImages* pictures)
    : renderer_(renderer),
      images_(renderer, assetDir, pictures),
      fonts_(assetDir),
      texts_(renderer, fonts_),
      rounded_(renderer) {
    // Plain fills use the renderer's own blend mode; without this a translucent colour would
    // overwrite what lies below it.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_RendererInfo info{};
    // If the query fails this stays false, and textured shapes are drawn as a single cell.
    software_ =
        SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

SdlCanvas::~SdlCanvas() = default;

void SdlCanvas::beginFrame(Color background) {
    clips_.clear();
    // The set is gathered anew each frame; releaseImagesExcept() relies on it to spare what the
    // current frame has drawn.
    drawnImages_.clear();
    images_.dropRemovedPictures();
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, background.r, background.g, background.b, background.a);
    SDL_RenderClear(renderer_);
}

void SdlCanvas::fillRect(const Rect& local, const Transform& t, Color color, double alpha,
                         double radius) {
    SDL_Color c = withAlpha(color, alpha);
    if (c.a == 0 || local.empty() || clippedOut()) return;
    if (radius > 0)
        fillRounded(local, t, c, radius);
    else
        fillQuad(local, t, c);
}

void SdlCanvas::fillQuad(const Rect& r, const Transform& t, SDL_Color c) {
    if (axisAligned(t)) {
        // Plain rectangles take the renderer's fast path.
        SDL_RendererFlip flip;
        SDL_FRect dst = screenRect(r, t, flip);
        SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
        SDL_RenderFillRectF(renderer_, &dst);
        return;
    }
    SDL_Vertex v[4] = {vertex(t, r.x, r.y, c), vertex(t, r.right(), r.y, c),
                       vertex(t, r.x, r.bottom(), c), vertex(t, r.right(), r.bottom(), c)};
    // The corners are stored row by row, so both triangles share the diagonal from top right to
    // bottom left.
    static const int kIndices[6] = {0, 1, 2, 2, 1, 3};
    SDL_RenderGeometry(renderer_, nullptr, v, 4, kIndices, 6);
}

void SdlCanvas::fillRounded(const Rect& r, const Transform& t, SDL_Color c, double radius) {
    // Radii past half a side would make the corners overlap: a 100 x 40 shape asked for 30 gets
    // 20.
    radius = std::min({radius, r.w / 2, r.h / 2});
    // A soft-edged mask at the size the shape shows on screen, tinted; a triangle fan when too big.
    double sx = axisLength(t.a, t.b), sy = axisLength(t.c, t.d);
    int pw = int(std::lround(r.w * sx)), ph = int(std::lround(r.h * sy));
    if (SDL_Texture* mask = rounded_.mask(pw, ph, radius * sx, radius * sy)) {
        texturedQuad(mask, r, t, c);
        return;
    }
    double onScreen = radius * std::max(axisLength(t.a, t.b), axisLength(t.c, t.d));
    // About one step for every two screen pixels of radius: 10 pixels give 5 steps, and anything
    // over 32 stays at 16.
    int steps = std::clamp(int(std::ceil(onScreen / 2)), 2, 16);
    // Corner centres, each swept through its quarter, clockwise from the top-left.
    const double cx[4] = {r.x + radius, r.right() - radius, r.right() - radius, r.x + radius};
    const double cy[4] = {r.y + radius, r.y + radius, r.bottom() - radius, r.bottom() - radius};
    std::vector<SDL_Vertex> v{vertex(t, r.x + r.w / 2, r.y + r.h / 2, c)};
    for (int corner = 0; corner < 4; ++corner) {
        // Screen y points down, so a growing angle runs clockwise: corner 0 sweeps from its
        // leftmost point to its topmost.
        double start = M_PI + corner * M_PI / 2;
        for (int i = 0; i <= steps; ++i) {
            double angle = start + (M_PI / 2) * i / steps;
            v.push_back(vertex(t, cx[corner] + radius * std::cos(angle),
                               cy[corner] + radius * std::sin(angle), c));
        }
    }
    std::vector<int> indices;
    int rim = int(v.size()) - 1;
    // Vertex 0 is the centre and the rim starts at 1; the last triangle goes back to 1 to close
    // the outline. With 5 steps there are 24 rim points and 24 triangles.
    for (int i = 1; i <= rim; ++i) indices.insert(indices.end(), {0, i, i == rim ? 1 : i + 1});
    SDL_RenderGeometry(renderer_, nullptr, v.data(), int(v.size()), indices.data(),
                       int(indices.size()));
}

void SdlCanvas::texturedQuad(SDL_Texture* texture, const Rect& r, const Transform& t, SDL_Color c) {
    if (c.a == 0) return;
    if (axisAligned(t)) {
        // Unrotated images take the renderer's copy path: far faster than triangles in software.
        SDL_RendererFlip flip;
        SDL_FRect dst = screenRect(r, t, flip);
        SDL_SetTextureAlphaMod(texture, c.a);
        SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
        SDL_RenderCopyExF(renderer_, texture, nullptr, &dst, 0, nullptr, flip);
        // The texture is shared with later draws, so the tint must not stay on it.
        SDL_SetTextureAlphaMod(texture, 255);
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        return;
    }
    // The determinant is the factor by which the transform scales areas, so the product is the
    // shape's area in screen pixels.
    int cells = softwareCells(texture, std::abs(t.a * t.d - t.b * t.c) * r.w * r.h);
    std::vector<SDL_Vertex> v;
    std::vector<int> indices;
    v.reserve(std::size_t((cells + 1) * (cells + 1)));
    for (int j = 0; j <= cells; ++j)
        for (int i = 0; i <= cells; ++i) {
            float u = float(i) / float(cells), w = float(j) / float(cells);
            v.push_back(vertex(t, r.x + r.w * u, r.y + r.h * w, c, u, w));
        }
    for (int j = 0; j < cells; ++j)
        for (int i = 0; i < cells; ++i) {
            // Each row holds cells + 1 vertices. With 2 cells, the lower left cell (i = 0, j = 1)
            // has a = 3, b = 4 on top and d = 6, e = 7 below.
            int a = j * (cells + 1) + i, b = a + 1, d = a + cells + 1, e = d + 1;
            indices.insert(indices.end(), {a, b, d, d, b, e});
        }
    SDL_RenderGeometry(renderer_, texture, v.data(), int(v.size()), indices.data(),
                       int(indices.size()));
}

int SdlCanvas::softwareCells(SDL_Texture* texture, double screenArea) const {
    if (!software_) return 1;
    // SDL's software triangle filler works in 32-bit integers: a textured triangle overflows once
    // its area times the texture's size grows too large, so big images go as a grid of cells.
    constexpr double kLimit = double(1 << 26);
    int w = 0, h = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
    double load = screenArea * std::max(w, h);
    // Cells split both sides, so the load per cell falls with their square, hence the root. A
    // texture 1024 wide and high over 1,000,000 screen pixels is about 15.3 times the limit, which
    // gives 4 cells a side. The upper bound of 64 caps the vertices at 65 x 65.
    return std::clamp(int(std::ceil(std::sqrt(load / kLimit))), 1, 64);
}

void SdlCanvas::drawImage(const std::string& image, const Rect& local, const Transform& t,
                          double alpha) {
    drawnImages_.insert(image);  // clipped out or not: it is on the screen's tree
    if (local.empty() || clippedOut()) return;
    if (SDL_Texture* texture = images_.texture(image)) texturedQuad(texture, local, t, alpha);
}

std::size_t SdlCanvas::releaseImagesExcept(std::set<std::string> keep) {
    // Images of the current frame are kept even if the caller did not name them; the set is taken
    // by value, so the caller's own stays as it was.
    keep.insert(drawnImages_.begin(), drawnImages_.end());
    return images_.releaseExcept(keep);
}

void SdlCanvas::drawBorder(const Rect& r, const Transform& t, double alpha) {
    drawPixelBorder(*this, r, t, alpha);
}

void SdlCanvas::drawText(const TextBox& box, const Transform& t, double alpha) {
    if (clippedOut() || box.size.w <= 0 || box.size.h <= 0) return;
    Rect whole{0, 0, box.size.w, box.size.h};
    if (box.background) fillRect(whole, t, *box.background, alpha, 0);
    // The text is rendered at text.scale pixels to the unit, so its pixel measures are divided by
    // that to return to local units: 300 pixels at scale 2 cover 150 units. Background, text,
    // caret and border are painted in that order, each over the last.
    const TextImage& text = texts_.image(box, textScale(axisLength(t.c, t.d)));
    if (text.texture)
        texturedQuad(text.texture, {0, 0, text.width / text.scale, text.height / text.scale}, t,
                     alpha);
    if (box.focused() && box.editable) {
        // One screen pixel wide at whatever scale the box is shown; the lower bound avoids
        // dividing by zero when the transform flattens x.
        double thickness = 1 / std::max(axisLength(t.a, t.b), 1e-6);
        Rect caret{text.caretX / text.scale, text.caretY / text.scale, thickness,
                   text.caretHeight / text.scale};
        fillRect(caret.intersected(whole), t, box.format.color, alpha, 0);
    }
    if (box.border) drawBorder(whole, t, alpha);
}

void SdlCanvas::pushClip(const Rect& screen) {
    // Edges are rounded outwards so that partly covered pixels stay visible: 10.4 to 20.2 becomes
    // 10 to 21.
    int l = int(std::floor(screen.x)), tp = int(std::floor(screen.y));
    int r = int(std::ceil(screen.right())), b = int(std::ceil(screen.bottom()));
    SDL_Rect clip{l, tp, std::max(0, r - l), std::max(0, b - tp)};
    if (!clips_.empty()) {
        SDL_Rect inter;
        // Each entry is already cut by the one below it, so only the top one has to be applied.
        // Clips that do not meet leave an empty rectangle, and whatever is pushed on top of it
        // stays empty too.
        if (!SDL_IntersectRect(&clips_.back(), &clip, &inter)) inter = {clip.x, clip.y, 0, 0};
        clip = inter;
    }
    clips_.push_back(clip);
    applyClip();
}

void SdlCanvas::popClip() {
    // A pop on an empty stack is harmless and leaves drawing unclipped.
    if (!clips_.empty()) clips_.pop_back();
    applyClip();
}

void SdlCanvas::applyClip() {
    // When everything is clipped out the renderer's own clip is lifted, not set to an empty one.
    // SDL then holds nothing back, so a drawing method has to ask clippedOut() first, as
    // fillRect(), drawImage() and drawText() do.
    if (clips_.empty() || clippedOut())
        SDL_RenderSetClipRect(renderer_, nullptr);
    else
        SDL_RenderSetClipRect(renderer_, &clips_.back());
}

}  // namespace tv
