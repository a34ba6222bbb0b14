/*
 * Turns a size and two corner radii into a white texture whose alpha is the coverage of each
 * pixel. The mask method looks the shape up first and on a miss fills a surface pixel by pixel,
 * uploads it and keeps the texture, which stays owned by the cache.
 */
#include "platform/sdl/render/RoundedRects.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace tv {

double roundedCoverage(int x, int y, int w, int h, double rx, double ry) {
    double px = x + 0.5, py = y + 0.5;
    // Distance into the nearest corner's quarter; pixels along the straight edges are whole.
    double cx = std::clamp(px, rx, w - rx), cy = std::clamp(py, ry, h - ry);
    double dx = px - cx, dy = py - cy;
    if (dx == 0 && dy == 0) return 1;
    if (rx <= 0 || ry <= 0) return 1;
    // Signed distance to the ellipse, approximated by scaling to its smaller radius.
    double d = std::sqrt((dx / rx) * (dx / rx) + (dy / ry) * (dy / ry));
    // In a 10 x 10 shape with radii 4, pixel (1, 0) gives d = 1.075, so outside = 0.30 and the
    // coverage is about 0.2.
    double outside = (d - 1) * std::min(rx, ry);
    return std::clamp(0.5 - outside, 0.0, 1.0);
}

SDL_Surface* makeRoundedMask(int w, int h, double rx, double ry) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return nullptr;
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < w; ++x) {
            auto a = Uint32(std::lround(roundedCoverage(x, y, w, h, rx, ry) * 255));
            row[x] = (a << 24) | 0xFFFFFFu;
        }
    }
    return s;
}

SDL_Texture* RoundedRects::mask(int w, int h, double rx, double ry) {
    if (w <= 0 || h <= 0 || w * h > kMaxPixels) return nullptr;
    // Larger radii would cross the clamp bounds in roundedCoverage.
    rx = std::min(rx, w / 2.0), ry = std::min(ry, h / 2.0);
    // Radii are keyed in quarter pixels: 3.0 and 3.1 both become 12 and share a mask.
    auto key = std::make_tuple(w, h, int(std::lround(rx * 4)), int(std::lround(ry * 4)));
    auto it = masks_.find(key);
    if (it != masks_.end()) return it->second;
    // This destroys every mask handed out earlier, so callers must not keep the pointers.
    if (masks_.size() >= kMaxTextures) clear();
    SDL_Texture* texture = nullptr;
    if (SDL_Surface* s = makeRoundedMask(w, h, rx, ry)) {
        texture = SDL_CreateTextureFromSurface(renderer_, s);
        SDL_FreeSurface(s);
    }
    if (texture) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    // A failed texture is stored as nullptr too, and is not tried again until the next clear.
    masks_[key] = texture;
    return texture;
}

void RoundedRects::clear() {
    for (auto& [key, texture] : masks_)
        if (texture) SDL_DestroyTexture(texture);
    masks_.clear();
}

}  // namespace tv
