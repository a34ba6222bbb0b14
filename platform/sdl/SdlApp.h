#pragma once
// The desktop (and Android) backend: the window, the services, the runtime and the loop that
// turns SDL events into runtime input and draws the stage when its picture changes.
#include <SDL.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/core/Runtime.h"
#include "platform/sdl/CurlHttp.h"
#include "platform/sdl/DesktopProperties.h"
#include "platform/sdl/DesktopServices.h"
#include "platform/sdl/DeviceInfo.h"
#include "platform/sdl/Preload.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/SdlVoice.h"
#include "platform/sdl/SdlWebView.h"
#include "platform/sdl/render/RuntimeImages.h"
#include "platform/sdl/render/SdlCanvas.h"
#include "platform/sdl/render/SdlGraphics.h"
#include "platform/sdl/render/SdlPictures.h"

namespace tv {

struct SdlAppOptions {
    std::string assetDir;    // empty: defaultAssetDir()
    std::string dataDir;     // empty: the platform's folder for the app's data
    int frames = 0;          // stop after this many display frames' time, 1/60 s each (0: never)
    std::string screenshot;  // the last frame as a PNG file, when set
    // For measuring the loop against its older self: prepare nothing ahead, draw every frame.
    bool preload = true;
    bool drawOnlyChanges = true;
    // For measurements: each frame drawn, read back before it is presented.
    std::function<void(const SDL_Surface&)> inspectFrame;
};

// What one turn of the loop drew, for measurements.
struct FrameReport {
    double ms = 0;       // from the start of the turn to the frame presented
    bool drawn = false;  // false: the picture had not changed and nothing was drawn
};

class SdlApp {
  public:
    explicit SdlApp(SdlAppOptions options);
    ~SdlApp();
    SdlApp(const SdlApp&) = delete;
    SdlApp& operator=(const SdlApp&) = delete;

    // False when the window or its renderer could not be made; error() says why.
    bool ready() const { return runtime_ != nullptr; }
    const std::string& error() const { return error_; }
    Runtime& runtime() { return *runtime_; }
    const std::string& dataDir() const { return options_.dataDir; }

    // Runs until the window closes, the app exits or the frame count is reached; 0 on success.
    int run();
    // One turn of the loop, without waiting for input (for measurements).
    FrameReport turn();
    int framesDrawn() const { return framesDrawn_; }
    // True once everything the preload prepares ahead is ready (or there is no preload).
    bool preparedAll() const { return !preloader_ || preloader_->allDone(); }

  private:
    bool openWindow();
    void buildServices();
    void handle(const SDL_Event& event);
    void handleKey(const SDL_KeyboardEvent& key);
    void handleWindow(const SDL_WindowEvent& window);
    void postDroppedFile(const char* path);
    void postPointer(PointerInput::Kind kind, double windowX, double windowY);
    void postTouch(PointerInput::Kind kind, const SDL_TouchFingerEvent& finger);
    void setActive(bool active);
    void showPointerOver(Point stagePoint);
    void updateWindowSize();
    bool renderFrame(bool keepShot);
    bool pictureChanged();
    int idleWaitMs();
    void waitForInput(int ms);
    void prepareAhead(double spentMs);
    FrameReport advanceAndDraw(Uint64 started, bool last);

    SdlAppOptions options_;
    std::string error_;
    bool videoStarted_ = false;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    bool vsync_ = false;
    bool quit_ = false;
    bool mustDraw_ = true;  // the window needs a picture whatever the stage holds
    bool drewLast_ = false;
    bool shown_ = false;
    std::uint64_t lastPicture_ = 0;
    int framesDrawn_ = 0;
    bool saved_ = true;  // every screenshot asked for was written
    bool active_ = true;
    SDL_FingerID finger_ = -1;
    SDL_Cursor* hand_ = nullptr;
    SDL_Cursor* arrow_ = nullptr;
    bool handShown_ = false;  // the one finger that acts as the pointer; -1: none

    RuntimeImages pictureImages_;  // before the canvas and graphics that draw them
    std::unique_ptr<SdlCanvas> canvas_;
    SteadyClock clock_;
    MtRandom random_;
    std::unique_ptr<SdlAudio> audio_;
    std::unique_ptr<Preloader> preloader_;
    std::unique_ptr<StoreProvider> stores_;
    std::unique_ptr<Credentials> credentials_;
    CurlHttp http_;
    SdlUrlOpener urls_;
    std::unique_ptr<SdlWebViews> webViews_;
    std::unique_ptr<DeviceInfo> device_;
    PosixNetworkInterfaces network_;
    NoLocation location_;
    NativeExtensionsDesktop natives_;
    DesktopFiles files_;
    SdlLifecycle lifecycle_;
    SdlVoiceRecorder voice_;
    std::unique_ptr<EspeakSpeechEngine> speech_;  // speaks through audio_
    SdlPictureImport pictures_{pictureImages_};
    std::unique_ptr<SdlGraphics> graphics_;
    std::unique_ptr<Runtime> runtime_;  // last: it goes first, while every service still exists
};

// Parses the development options: --frames N, --screenshot FILE, and for measurements
// --draw-every-frame and --no-preload. False on anything else.
bool parseAppOptions(int argc, char** argv, SdlAppOptions& options, std::string& error);

}  // namespace tv
