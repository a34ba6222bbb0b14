/*
 * Answers layout's questions about size. Names of run-time pictures are looked up afresh in
 * pictures_, while other names are read from the file's PNG header once and then served from
 * sizes_. Both text measures share one FontCache, made by whichever first needs it, and round the
 * font size the same way, so widths and heights come from the same font.
 */
#include "platform/sdl/render/SdlGraphics.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <fstream>

#include "platform/sdl/render/AssetPaths.h"
#include "platform/sdl/render/FontCache.h"
#include "platform/sdl/render/RuntimeImages.h"
#include "platform/sdl/render/TextCache.h"

namespace tv {

Size pngSize(const std::string& path) {
    // Signature (8), IHDR length and type (8), then width and height, big-endian.
    std::array<unsigned char, 24> head{};
    std::ifstream in(path, std::ios::binary);
    if (!in.read(reinterpret_cast<char*>(head.data()), head.size())) return {};
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (std::memcmp(head.data(), kSignature, 8) != 0 ||
        std::memcmp(head.data() + 12, "IHDR", 4) != 0)
        return {};
    // Each byte is widened to unsigned before the shift, since a byte of 0x80 or more shifted by
    // 24 would not fit a signed int. The bytes 00 00 02 80 give 640.
    auto be32 = [&](int at) {
        return double((std::uint32_t(head[at]) << 24) | (std::uint32_t(head[at + 1]) << 16) |
                      (std::uint32_t(head[at + 2]) << 8) | std::uint32_t(head[at + 3]));
    };
    return {be32(16), be32(20)};
}

SdlGraphics::SdlGraphics(std::string assetDir, const RuntimeImages* pictures)
    : assetDir_(std::move(assetDir)), pictures_(pictures) {}

SdlGraphics::~SdlGraphics() = default;

double SdlGraphics::textWidth(const TextFormat& format, const std::string& text) {
    if (text.empty()) return 0;
    if (!fonts_) fonts_ = std::make_unique<FontCache>(assetDir_);
    // Fonts are asked for in whole pixels, at least 1: a size of 0.3 rounds to 0 and is raised to
    // 1.
    TTF_Font* font = fonts_->font(format, std::max(1, int(std::lround(format.size))));
    int w = 0, h = 0;
    if (!font || TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0)
        return Graphics::textWidth(format, text);
    return w;
}

double SdlGraphics::textHeightNeeded(const TextBox& box) {
    if (!fonts_) fonts_ = std::make_unique<FontCache>(assetDir_);
    TTF_Font* font = fonts_->font(box.format, std::max(1, int(std::lround(box.format.size))));
    if (!font) return 0;
    return textBoxHeightNeeded(font, box, 1);
}

Size SdlGraphics::imageSize(const std::string& image) {
    if (RuntimeImages::isRuntimeName(image)) {  // never remembered: the name may go away
        SDL_Surface* picture = pictures_ ? pictures_->find(image) : nullptr;
        return picture ? Size{double(picture->w), double(picture->h)} : Size{};
    }
    auto it = sizes_.find(image);
    if (it != sizes_.end()) return it->second;
    std::string path = imagePath(assetDir_, image);
    Size size = pngSize(path);
    if (size.w <= 0 || size.h <= 0)
        SDL_Log("graphics: no image \"%s\" (%s)", image.c_str(), path.c_str());
    // A failed size is stored too, so a missing image is looked for and logged just once.
    sizes_[image] = size;
    return size;
}

}  // namespace tv
