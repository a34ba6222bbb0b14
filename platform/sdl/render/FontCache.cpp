/*
 * Opens fonts through SDL_ttf on demand and keeps them by family, size and style. font() looks in
 * the map first; on a miss open() tries the faces from facesFor(), in the family and then in
 * Andika. A failed search is stored as null, so it is not repeated until the map is emptied.
 */
#include "platform/sdl/render/FontCache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <filesystem>
#include <vector>

namespace tv {

namespace {

constexpr std::size_t kMaxOpenFonts = 48;

struct Face {
    const char* file;  // the face's suffix: "Regular", "Bold", ...
    int style;         // what the font engine adds to it
};

// Best match first: a later face lacks more of the style, which the engine then has to add.
std::vector<Face> facesFor(bool bold, bool italic) {
    if (bold && italic)
        return {{"BoldItalic", 0},
                {"Bold", TTF_STYLE_ITALIC},
                {"Italic", TTF_STYLE_BOLD},
                {"Regular", TTF_STYLE_BOLD | TTF_STYLE_ITALIC}};
    if (bold) return {{"Bold", 0}, {"Regular", TTF_STYLE_BOLD}};
    if (italic) return {{"Italic", 0}, {"Regular", TTF_STYLE_ITALIC}};
    return {{"Regular", 0}};
}

}  // namespace

FontCache::FontCache(std::string assetDir) : assetDir_(std::move(assetDir)) {
    initialised_ = TTF_Init() == 0;
    if (!initialised_) SDL_Log("fonts: %s", TTF_GetError());
}

FontCache::~FontCache() {
    // Fonts must be closed before TTF_Quit() shuts the library down.
    closeAll();
    if (initialised_) TTF_Quit();
}

void FontCache::closeAll() {
    for (auto& [key, font] : fonts_)
        if (font) TTF_CloseFont(font);
    fonts_.clear();
}

// The cache owns the font. A later call that finds the map full closes all of them, so callers
// must not keep the pointer across calls.
TTF_Font* FontCache::font(const TextFormat& format, int pixelSize) {
    if (!initialised_) return nullptr;
    Key key{format.font, pixelSize, format.bold, format.italic, format.underline};
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second;
    // Sizes change with the window; starting afresh now and then keeps the set small.
    if (fonts_.size() >= kMaxOpenFonts) closeAll();
    TTF_Font* font = open(format, pixelSize);
    fonts_[key] = font;
    return font;
}

TTF_Font* FontCache::open(const TextFormat& format, int pixelSize) {
    std::vector<std::string> families{format.font};
    if (format.font != "Andika") families.push_back("Andika");
    for (const std::string& family : families) {
        for (const Face& face : facesFor(format.bold, format.italic)) {
            std::string path = assetDir_ + "/fonts/" + family + "-" + face.file + ".ttf";
            std::error_code ec;
            if (!std::filesystem::exists(path, ec)) continue;
            TTF_Font* font = TTF_OpenFont(path.c_str(), pixelSize);
            if (!font) continue;
            TTF_SetFontStyle(font, face.style | (format.underline ? TTF_STYLE_UNDERLINE : 0));
            return font;
        }
    }
    // The set outlives closeAll(), so a family is logged once however often it is searched again.
    if (reported_.insert(format.font).second)
        SDL_Log("fonts: no font \"%s\" in %s/fonts", format.font.c_str(), assetDir_.c_str());
    return nullptr;
}

}  // namespace tv
