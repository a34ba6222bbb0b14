/*
 * Gives the drawing tests a canvas whose result can be read back pixel by pixel, without a window.
 * SDL's software renderer draws into a plain 32-bit surface, the canvas draws through that
 * renderer, and the helpers read the surface memory and compare it with white. The asset helpers
 * fill a temporary folder, whose files must be there by the time a canvas draws them.
 */
#pragma once
// A canvas drawing into a software-rendered surface, with a small asset folder of its own.
#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/sdl/render/SdlCanvas.h"

namespace tvtest {

// A fresh folder under the system's temporary folder, removed at the end.
struct TempDir {
    std::filesystem::path path;
    explicit TempDir(const std::string& prefix) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / (prefix + "XXXXXX")).string();
        // mkdtemp replaces the six X characters in the buffer itself, so it needs a writable
        // string and the path is taken from its result.
        path = mkdtemp(pattern.data());
    }
    ~TempDir() {
        // With an error code remove_all reports a failure without throwing, which a destructor
        // must not do.
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::string str() const { return path.string(); }
};

inline void writeSolidPng(const std::filesystem::path& file, int w, int h, SDL_Color color) {
    std::filesystem::create_directories(file.parent_path());
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, color.r, color.g, color.b, color.a));
    IMG_SavePNG(s, file.c_str());
    SDL_FreeSurface(s);
}

// An asset folder with img/red.png (10 x 10), img/backdrop.png (1024 x 768) and the game's fonts.
inline void makeTestAssets(const std::filesystem::path& dir) {
    writeSolidPng(dir / "img" / "red.png", 10, 10, {255, 0, 0, 255});
    writeSolidPng(dir / "img" / "backdrop.png", 1024, 768, {255, 0, 0, 255});
    std::filesystem::create_directories(dir / "fonts");
    for (const char* face : {"Andika-Regular.ttf", "Andika-Bold.ttf"})
        std::filesystem::copy_file(std::filesystem::path(TAVORA_TEST_FONT_DIR) / face,
                                   dir / "fonts" / face);
}

struct Pixel {
    int r, g, b;
};

class SurfaceCanvas {
  public:
    SurfaceCanvas(int w, int h, const std::string& assetDir) {
        surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer = SDL_CreateSoftwareRenderer(surface);
        canvas = std::make_unique<tv::SdlCanvas>(renderer, assetDir);
        // Drawing calls belong inside a frame, so one is opened here and the tests can draw at
        // once.
        canvas->beginFrame();
    }
    ~SurfaceCanvas() {
        // Teardown runs against the order of construction: the canvas uses the renderer, and the
        // renderer draws into the surface.
        canvas.reset();
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    Pixel at(int x, int y) const {
        // Rows are pitch bytes apart, which may be more than 4 * w, so the row is found in bytes
        // before x counts whole pixels.
        auto* row = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch;
        Uint32 v = reinterpret_cast<const Uint32*>(row)[x];
        Uint8 r, g, b;
        SDL_GetRGB(v, surface->format, &r, &g, &b);
        return {r, g, b};
    }
    bool isBackground(int x, int y) const {
        Pixel p = at(x, y);
        return p.r == 255 && p.g == 255 && p.b == 255;
    }
    // Pixels that differ from the white background inside [x0, x1) x [y0, y1).
    int inked(int x0, int y0, int x1, int y1) const {
        int n = 0;
        // Clamping to the surface lets a caller pass a box that reaches past its edges without
        // reading outside the pixels.
        for (int y = std::max(y0, 0); y < std::min(y1, surface->h); ++y)
            for (int x = std::max(x0, 0); x < std::min(x1, surface->w); ++x)
                n += !isBackground(x, y);
        return n;
    }
    int inkedTotal() const { return inked(0, 0, surface->w, surface->h); }

    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<tv::SdlCanvas> canvas;
};

}  // namespace tvtest
