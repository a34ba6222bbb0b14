#pragma once
// Text boxes drawn into textures at the scale they appear on screen, so that words stay crisp
// however far the stage is stretched. Keyed by text, format, box and scale; the least recently
// drawn entries go first once the cache holds too many or too many pixels.
#include <list>
#include <string>
#include <unordered_map>

#include "platform/core/TextBox.h"

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace tv {

class FontCache;

struct TextImage {
    SDL_Texture* texture = nullptr;  // the whole box, nullptr when nothing shows
    int width = 0, height = 0;       // texture pixels
    double scale = 1;                // texture pixels per design unit
    // Where a caret after the last character goes, in texture pixels.
    double caretX = 0, caretY = 0, caretHeight = 0;
};

class TextCache {
  public:
    static constexpr std::size_t kMaxEntries = 256;
    static constexpr std::size_t kMaxPixels = 16u << 20;  // 64 MB of RGBA

    TextCache(SDL_Renderer* renderer, FontCache& fonts) : renderer_(renderer), fonts_(fonts) {}
    ~TextCache() { clear(); }
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // The box's display text at `scale`; valid until the next call.
    const TextImage& image(const TextBox& box, double scale);
    void clear();
    std::size_t size() const { return entries_.size(); }

  private:
    struct Entry {
        TextImage image;
        std::list<std::string>::iterator lru;
    };
    TextImage render(const TextBox& box, double scale);
    void evict();

    SDL_Renderer* renderer_;
    FontCache& fonts_;
    std::unordered_map<std::string, Entry> entries_;
    std::list<std::string> lru_;  // most recent first
    std::size_t pixels_ = 0;
};

// The height in texture pixels the box needs at `scale` to show its text whole, the font's
// descent under the last line included, laid out as the cache draws it.
double textBoxHeightNeeded(TTF_Font* font, const TextBox& box, double scale);

// Texture pixels per design unit for a box drawn with this vertical scale: rounded so that
// small animations of scale do not make a new texture every frame.
double textScale(double verticalScale);

}  // namespace tv
