// Screenshots through SDL's software renderer into a surface, with the same canvas, image
// measurements and photo decoder the real backend uses. No video driver is needed for this.
#include <SDL.h>

#include "platform/core/Stage.h"
#include "platform/headless/Screenshot.h"
#include "platform/sdl/render/Png.h"
#include "platform/sdl/render/RuntimeImages.h"
#include "platform/sdl/render/SdlCanvas.h"
#include "platform/sdl/render/SdlGraphics.h"
#include "platform/sdl/render/SdlPictures.h"

namespace tv {

namespace {

// Draws the stage into a memory surface and writes that surface out as a PNG. The surface,
// renderer and canvas are made on the first save and replaced together when the window size
// changes.
class SoftwareScreenshots : public Screenshots {
  public:
    SoftwareScreenshots(std::string assetDir, const RuntimeImages& pictures)
        : assetDir_(std::move(assetDir)), pictures_(pictures) {}
    ~SoftwareScreenshots() override { release(); }

    bool save(const Stage& stage, const std::string& pngPath, std::string& error) override {
        if (!prepare(stage.windowWidth(), stage.windowHeight(), error)) return false;
        canvas_->beginFrame();
        stage.renderAll(*canvas_);
        // SDL may batch drawing commands; without the flush, the surface could be written before
        // they have reached its pixels.
        SDL_RenderFlush(renderer_);
        if (!savePng(surface_, pngPath)) {
            error = "cannot write " + pngPath;
            return false;
        }
        return true;
    }

  private:
    // One surface, renderer and canvas, kept while the size stays, so images load once.
    bool prepare(int w, int h, std::string& error) {
        // A second save at 800 by 600 reuses everything, while one at 1024 by 768 rebuilds all
        // three.
        if (surface_ && surface_->w == w && surface_->h == h) return true;
        release();
        // Starts no SDL subsystem, video included.
        SDL_Init(0);
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer_ = surface_ ? SDL_CreateSoftwareRenderer(surface_) : nullptr;
        if (!renderer_) {
            // The message is copied before release, whose SDL calls could replace it.
            error = std::string("cannot make a software renderer: ") + SDL_GetError();
            release();
            return false;
        }
        canvas_ = std::make_unique<SdlCanvas>(renderer_, assetDir_, &pictures_);
        return true;
    }
    void release() {
        // Torn down in reverse order of creation: the canvas uses the renderer, and the renderer
        // draws into the surface. Clearing the pointers lets release run again harmlessly and
        // makes the next prepare rebuild.
        canvas_.reset();
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (surface_) SDL_FreeSurface(surface_);
        renderer_ = nullptr;
        surface_ = nullptr;
    }

    std::string assetDir_;
    // Not owned; the store must outlive this object, which HeadlessDrawing::shared ensures.
    const RuntimeImages& pictures_;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SdlCanvas> canvas_;
};

}  // namespace

HeadlessDrawing makeDrawing(const std::string& assetDir) {
    // One store serves all three parts, so a picture imported through d.pictures is known to both
    // measuring and drawing. They get only a pointer or reference to it, so d.shared is what keeps
    // it alive.
    auto pictures = std::make_shared<RuntimeImages>();
    HeadlessDrawing d;
    d.shared = pictures;
    d.graphics = std::make_unique<SdlGraphics>(assetDir, pictures.get());
    d.screenshots = std::make_unique<SoftwareScreenshots>(assetDir, *pictures);
    d.pictures = std::make_unique<SdlPictureImport>(*pictures);
    return d;
}

}  // namespace tv
