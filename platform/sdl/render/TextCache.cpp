/*
 * Renders a text box's lines into one transparent texture and keeps it under a key built from all
 * that shapes the pixels. A lookup either moves the entry to the front of the recency list or
 * renders it, adds its pixels to the running total and evicts from the back. The map and the list
 * hold the same keys, and the total must match the entries' sizes.
 */
#include "platform/sdl/render/TextCache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cmath>
#include <cstdio>

#include "platform/sdl/render/FontCache.h"
#include "platform/sdl/render/TextLayout.h"

namespace tv {

namespace {

constexpr double kGutter = 2;  // design units between the box edge and its text

std::string cacheKey(const TextBox& box, const std::string& text, double scale) {
    const TextFormat& f = box.format;
    char buf[192];
    std::snprintf(buf, sizeof buf, "|%g|%d%d%d%d|%02x%02x%02x%02x|%d|%d|%g|%g|%g", f.size, f.bold,
                  f.italic, f.underline, f.smooth, f.color.r, f.color.g, f.color.b, f.color.a,
                  int(f.align), box.wordWrap, box.size.w, box.size.h, scale);
    // The zero byte separates the text from the font name, so that the two do not run together.
    return text + '\0' + f.font + buf;
}

int lineWidth(TTF_Font* font, const std::string& line) {
    int w = 0, h = 0;
    if (line.empty() || TTF_SizeUTF8(font, line.c_str(), &w, &h) != 0) return 0;
    return w;
}

SDL_Surface* renderLine(TTF_Font* font, const std::string& line, const TextFormat& f) {
    SDL_Color color{f.color.r, f.color.g, f.color.b, 255};
    SDL_Surface* raw = f.smooth ? TTF_RenderUTF8_Blended(font, line.c_str(), color)
                                : TTF_RenderUTF8_Solid(font, line.c_str(), color);
    if (!raw) return nullptr;
    // Solid rendering yields a palette surface and blended rendering a 32-bit one; converting both
    // lets the caller copy alpha the same way.
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(raw);
    return argb;
}

}  // namespace

double textBoxHeightNeeded(TTF_Font* font, const TextBox& box, double scale) {
    const int width = std::max(1, int(std::ceil(box.size.w * scale)));
    const int gutter = int(std::lround(kGutter * scale));
    auto measure = [font](const std::string& s) { return lineWidth(font, s); };
    const auto lines = breakLines(box.displayText(), box.wordWrap, width - 2 * gutter, measure);
    // Only the top gutter counts. With gutter 2, line skip 14 and font height 15, three lines need
    // 2 + 28 + 15 = 45 pixels. breakLines returns at least one line, so the subtraction cannot
    // wrap.
    return gutter + double(lines.size() - 1) * TTF_FontLineSkip(font) + TTF_FontHeight(font);
}

double textScale(double verticalScale) {
    // Steps of 1/32: a scale of 1.51 becomes 48/32 = 1.5. The lower bound keeps the result above
    // zero, which matters because drawText divides by it.
    double s = std::round(std::abs(verticalScale) * 32) / 32;
    return std::clamp(s, 1.0 / 32, 16.0);
}

const TextImage& TextCache::image(const TextBox& box, double scale) {
    std::string key = cacheKey(box, box.displayText(), scale);
    auto it = entries_.find(key);
    if (it != entries_.end()) {
        // Splicing moves the node without invalidating iterators, so the one stored in the entry
        // stays good.
        lru_.splice(lru_.begin(), lru_, it->second.lru);
        return it->second.image;
    }
    TextImage made = render(box, scale);
    // Boxes without a texture are counted too; evict subtracts the same product, which keeps the
    // total balanced.
    pixels_ += std::size_t(made.width) * std::size_t(made.height);
    lru_.push_front(key);
    auto& entry = entries_[key] = Entry{made, lru_.begin()};
    evict();
    // The reference survives eviction, since the new entry is at the front and erasing others from
    // an unordered_map leaves it in place.
    return entry.image;
}

void TextCache::evict() {
    // The entry just drawn (the front) always stays.
    while (lru_.size() > 1 && (entries_.size() > kMaxEntries || pixels_ > kMaxPixels)) {
        auto it = entries_.find(lru_.back());
        TextImage& old = it->second.image;
        // The size is read before the erase, which ends the life of old.
        pixels_ -= std::size_t(old.width) * std::size_t(old.height);
        if (old.texture) SDL_DestroyTexture(old.texture);
        entries_.erase(it);
        lru_.pop_back();
    }
}

void TextCache::clear() {
    for (auto& [key, entry] : entries_)
        if (entry.image.texture) SDL_DestroyTexture(entry.image.texture);
    entries_.clear();
    lru_.clear();
    pixels_ = 0;
}

TextImage TextCache::render(const TextBox& box, double scale) {
    TextImage out;
    out.scale = scale;
    out.width = std::max(1, int(std::ceil(box.size.w * scale)));
    out.height = std::max(1, int(std::ceil(box.size.h * scale)));
    int pixelSize = std::max(1, int(std::lround(box.format.size * scale)));
    TTF_Font* font = fonts_.font(box.format, pixelSize);
    if (!font) return out;

    int gutter = int(std::lround(kGutter * scale));
    int skip = TTF_FontLineSkip(font);
    auto measure = [font](const std::string& s) { return lineWidth(font, s); };
    std::string text = box.displayText();
    auto lines = breakLines(text, box.wordWrap, out.width - 2 * gutter, measure);

    out.caretHeight = TTF_FontHeight(font);
    // The caret sits on the last line: with gutter 2 and skip 14, a third line puts it at 30.
    out.caretY = gutter + double(lines.size() - 1) * skip;
    out.caretX = alignedX(box.format.align, out.width, gutter, measure(lines.back()));
    out.caretX += measure(lines.back());
    // The caret is worked out before this return, so an empty box can still show one.
    if (text.empty()) return out;

    SDL_Surface* canvas =
        SDL_CreateRGBSurfaceWithFormat(0, out.width, out.height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!canvas) return out;
    SDL_FillRect(canvas, nullptr, SDL_MapRGBA(canvas->format, 0, 0, 0, 0));
    for (std::size_t i = 0; i < lines.size(); ++i) {
        int y = gutter + int(i) * skip;
        // Lines starting below the box are skipped; one that starts inside and runs over is cut by
        // the blit.
        if (y >= out.height) break;
        if (lines[i].empty()) continue;
        SDL_Surface* line = renderLine(font, lines[i], box.format);
        if (!line) continue;
        SDL_SetSurfaceBlendMode(line, SDL_BLENDMODE_NONE);  // copy the glyphs' own alpha
        SDL_Rect at{int(std::lround(alignedX(box.format.align, out.width, gutter, line->w))), y,
                    line->w, line->h};
        SDL_BlitSurface(line, nullptr, canvas, &at);
        SDL_FreeSurface(line);
    }
    out.texture = SDL_CreateTextureFromSurface(renderer_, canvas);
    SDL_FreeSurface(canvas);
    if (out.texture) {
        SDL_SetTextureBlendMode(out.texture, SDL_BLENDMODE_BLEND);
        // The scale was rounded to a step, so the texture is usually resized a little when drawn;
        // linear filtering smooths that.
        SDL_SetTextureScaleMode(out.texture, SDL_ScaleModeLinear);
    }
    return out;
}

}  // namespace tv
