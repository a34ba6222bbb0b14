#pragma once
// The canvas over an SDL renderer: a window's, or a software renderer drawing into a surface
// (screenshots, tests). Shapes and images are triangles, so every affine transform draws.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/core/Canvas.h"
#include "platform/sdl/render/FontCache.h"
#include "platform/sdl/render/ImageCache.h"
#include "platform/sdl/render/RoundedRects.h"
#include "platform/sdl/render/TextCache.h"

namespace tv {

class SdlCanvas : public Canvas {
  public:
    // `pictures`: the pictures made at run time, drawn by name too (none when null).
    SdlCanvas(SDL_Renderer* renderer, std::string assetDir,
              const RuntimeImages* pictures = nullptr);
    ~SdlCanvas() override;
    SdlCanvas(const SdlCanvas&) = delete;
    SdlCanvas& operator=(const SdlCanvas&) = delete;

    // Clears to `background` and forgets any clip left over.
    void beginFrame(Color background = Color::rgb(0xFFFFFF));

    void fillRect(const Rect& local, const Transform& toScreen, Color color, double alpha,
                  double cornerRadius) override;
    void drawImage(const std::string& image, const Rect& local, const Transform& toScreen,
                   double alpha) override;
    void drawText(const TextBox& box, const Transform& toScreen, double alpha) override;
    void pushClip(const Rect& screen) override;
    void popClip() override;

    // Makes an image's texture now, so that its first draw costs no decoding.
    void prepareImage(const std::string& image) { images_.texture(image); }
    // Lets go of every image's texture but those named and those the last frame drew (drawing
    // one again loads it again).
    // Returns how many went.
    std::size_t releaseImagesExcept(std::set<std::string> keep);
    bool holdsImage(const std::string& image) const { return images_.holds(image); }

    SDL_Renderer* renderer() const { return renderer_; }
    const TextCache& texts() const { return texts_; }

  private:
    void fillQuad(const Rect& local, const Transform& t, SDL_Color color);
    void fillRounded(const Rect& local, const Transform& t, SDL_Color color, double radius);
    void texturedQuad(SDL_Texture* texture, const Rect& local, const Transform& t, SDL_Color tint);
    void texturedQuad(SDL_Texture* texture, const Rect& local, const Transform& t, double alpha) {
        texturedQuad(
            texture, local, t,
            SDL_Color{255, 255, 255, Uint8(std::lround(std::clamp(alpha, 0.0, 1.0) * 255))});
    }
    int softwareCells(SDL_Texture* texture, double screenArea) const;
    void drawBorder(const Rect& local, const Transform& t, double alpha);
    bool clippedOut() const {
        return !clips_.empty() && (clips_.back().w <= 0 || clips_.back().h <= 0);
    }
    void applyClip();

    SDL_Renderer* renderer_;
    ImageCache images_;
    FontCache fonts_;
    TextCache texts_;
    RoundedRects rounded_;
    std::vector<SDL_Rect> clips_;
    std::set<std::string> drawnImages_;  // since the frame began
    bool software_ = false;
};

}  // namespace tv
