#pragma once
// Rounded rectangles as white masks with soft (anti-aliased) edges, one texture a pixel size,
// tinted when drawn. Shapes too large for a mask are left to the caller.
#include <map>
#include <tuple>

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace tv {

class RoundedRects {
  public:
    static constexpr int kMaxPixels = 1 << 21;
    static constexpr std::size_t kMaxTextures = 96;

    explicit RoundedRects(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~RoundedRects() { clear(); }
    RoundedRects(const RoundedRects&) = delete;
    RoundedRects& operator=(const RoundedRects&) = delete;

    // A w x h pixel mask with corners of radii rx, ry; nullptr when too large or not made.
    SDL_Texture* mask(int w, int h, double rx, double ry);
    void clear();

  private:
    SDL_Renderer* renderer_;
    std::map<std::tuple<int, int, int, int>, SDL_Texture*> masks_;
};

// How much of the pixel whose top-left corner is (x, y) the rounded rectangle covers, 0..1.
double roundedCoverage(int x, int y, int w, int h, double rx, double ry);
// The mask as a surface (alpha = coverage), for drawing and for tests.
SDL_Surface* makeRoundedMask(int w, int h, double rx, double ry);

}  // namespace tv
