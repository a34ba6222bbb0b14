/*
 * Drives the game from SDL: the constructor opens the window and wires the services into the
 * runtime, then each turn of the loop takes input, advances the runtime to the clock, draws if the
 * picture changed and spends spare time on preloading. Events enter through handle(), which
 * converts positions to stage coordinates and posts them; a page on screen is offered pointer
 * events first. mustDraw_, drewLast_ and the last picture's signature tie the turns together,
 * deciding whether to draw and how long to sleep. A failed start leaves no runtime, so ready()
 * must hold before turn() or runtime() is used.
 */
#include "platform/sdl/SdlApp.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/core/DrawSignature.h"
#include "platform/sdl/page/PageView.h"
#include "platform/sdl/render/AssetPaths.h"
#include "platform/sdl/render/Png.h"
#include "platform/sdl/store/Credentials.h"
#include "platform/sdl/store/SqliteStore.h"

namespace tv {

namespace {

constexpr int kDesignWidth = 1024, kDesignHeight = 768;
constexpr double kDisplayFrameMs = 1000.0 / 60;  // the pace when the renderer cannot wait for vsync
constexpr Millis kLongestWaitMs = 100;  // a still screen still looks at the clock this often
constexpr Millis kNetworkPollMs = 10;   // transfers in flight are polled at least this often
// 209,715,200 bytes; 50 million pixels at 4 bytes each are 200,000,000 even without compression.
constexpr std::uintmax_t kLargestDroppedFile = 200u << 20;  // a 50-megapixel PNG fits
constexpr double kZoomPerNotch = 1.1;                       // a mouse wheel's notch
constexpr double kPinchGain = 3;  // two fingers apart by a third of the diagonal: twice as big

// The difference becomes a double before the division, so fractions survive: at 1,000,000 counts a
// second, 2,500 counts give 2.5 ms.
double msSince(Uint64 counter) {
    return double(SDL_GetPerformanceCounter() - counter) * 1000.0 /
           double(SDL_GetPerformanceFrequency());
}

// Falls back to the current folder when SDL has no path to give. The trailing slash is cut because
// buildServices() appends "/credentials" itself; a lone "/" is kept.
std::string prefPath() {
    std::string dir = ".";
    if (char* path = SDL_GetPrefPath("Tavora", "Tavora")) {
        dir = path;
        SDL_free(path);
    }
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    return dir;
}

// An empty result means the key has no role of its own; handleKey() then posts it as Key::Other
// instead of dropping it.
std::optional<Key> hardwareKey(SDL_Keycode code) {
    switch (code) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return Key::Back;
        case SDLK_AC_HOME:
        case SDLK_F1:
            return Key::Home;
        case SDLK_MENU:
        case SDLK_F2:
            return Key::Menu;
        case SDLK_AC_SEARCH:
        case SDLK_F3:
            return Key::Search;
        default:
            return std::nullopt;
    }
}

}  // namespace

// A step that fails returns early with error_ set and runtime_ still null, which is what ready()
// tests. The hints come before SDL_Init and the first texture so that they are in force when input
// starts and images are made.
SdlApp::SdlApp(SdlAppOptions options) : options_(std::move(options)) {
    if (options_.assetDir.empty()) options_.assetDir = defaultAssetDir();
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");  // touches arrive as fingers only
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        error_ = std::string("cannot start the video system: ") + SDL_GetError();
        return;
    }
    videoStarted_ = true;
    if (options_.dataDir.empty()) options_.dataDir = prefPath();
    if (!openWindow()) return;
    buildServices();
}

// Released by hand because the members' own destructors run after this body, when SDL has already
// quit. The runtime goes first since it works through plain pointers to the services, speech goes
// before the audio it plays through, and the canvas before the renderer its textures belong to.
// The null checks cover a start that stopped halfway.
SdlApp::~SdlApp() {
    runtime_.reset();
    webViews_.reset();
    if (stores_) stores_->commitAll();
    stores_.reset();
    speech_.reset();
    audio_.reset();
    canvas_.reset();
    if (hand_) SDL_FreeCursor(hand_);
    if (arrow_) SDL_FreeCursor(arrow_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (videoStarted_) SDL_Quit();
}

bool SdlApp::openWindow() {
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
#ifdef __ANDROID__
    flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
#else
    flags |= SDL_WINDOW_HIDDEN;  // shown with its first picture, never as an empty white window
#endif
    window_ = SDL_CreateWindow("Tavora", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               kDesignWidth, kDesignHeight, flags);
    if (!window_) {
        error_ = std::string("cannot open a window: ") + SDL_GetError();
        return false;
    }
    renderer_ =
        SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer_) {
        SDL_Log("no accelerated renderer (%s); drawing in software", SDL_GetError());
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!renderer_) {
        error_ = std::string("cannot draw into the window: ") + SDL_GetError();
        return false;
    }
    // Zeroed first, so a failed query leaves vsync_ false and run() keeps the pace with SDL_Delay
    // instead.
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer_, &info);
    vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    canvas_ = std::make_unique<SdlCanvas>(renderer_, options_.assetDir, &pictureImages_);
    return true;
}

// Built in order of dependence: speech needs the audio, the preloader needs the canvas and the
// audio, and DeviceInfo takes the preloader. With preloading off, preloader_ stays null and that
// null is passed on. The runtime comes last because Services holds bare pointers, which must be
// valid before it starts and for as long as it lives.
void SdlApp::buildServices() {
    std::error_code ec;
    std::filesystem::create_directories(options_.dataDir, ec);
    audio_ = std::make_unique<SdlAudio>(options_.assetDir);
    speech_ = std::make_unique<EspeakSpeechEngine>(*audio_);
    stores_ = std::make_unique<SqliteStoreProvider>(options_.dataDir);
    credentials_ = std::make_unique<FileCredentials>(options_.dataDir + "/credentials");
    if (options_.preload)
        preloader_ = std::make_unique<Preloader>(options_.assetDir, canvas_.get(), audio_.get());
    device_ = std::make_unique<DeviceInfo>(options_.assetDir, preloader_.get());
    webViews_ = std::make_unique<SdlWebViews>(http_, urls_, renderer_, options_.assetDir);
    webViews_->useRenderer(pageRendererProgram());
    graphics_ = std::make_unique<SdlGraphics>(options_.assetDir, &pictureImages_);

    Services services;
    services.clock = &clock_;
    services.random = &random_;
    services.audio = audio_.get();
    services.stores = stores_.get();
    services.credentials = credentials_.get();
    services.http = &http_;
    services.urls = &urls_;
    services.webViews = webViews_.get();
    services.device = device_.get();
    services.network = &network_;
    services.location = &location_;
    services.natives = &natives_;
    services.files = &files_;
    services.lifecycle = &lifecycle_;
    services.voice = &voice_;
    services.speech = speech_.get();
    services.pictures = &pictures_;
    services.graphics = graphics_.get();
    services.preparation = preloader_.get();
    runtime_ = std::make_unique<Runtime>(services);

    // Besides feeding SDL_TEXTINPUT, this state decides what Enter means: handleKey() posts it as
    // a line break only while text input is active.
    runtime_->input().onTextInputWanted = [](bool wanted) {
        if (wanted)
            SDL_StartTextInput();
        else
            SDL_StopTextInput();
    };
    SDL_StopTextInput();  // until a text box takes the focus
    updateWindowSize();
}

// Measured in drawable pixels, not window points. A failed or zero size is ignored, so the stage
// keeps its last usable one and the pointer conversions keep a sensible scale.
void SdlApp::updateWindowSize() {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    if (w > 0 && h > 0) runtime_->stage().setWindowSize(w, h);
}

// On a screen with 2048 pixels across 1024 window points, x = 100 becomes pixel 200 before the
// stage conversion. The max with 1 keeps a zero-sized window from dividing by zero.
void SdlApp::postPointer(PointerInput::Kind kind, double windowX, double windowY) {
    // Window points to drawable pixels (they differ on high-density screens), then to the stage.
    int ww = 1, wh = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    const Stage& stage = runtime_->stage();
    Point pixels{windowX * stage.windowWidth() / std::max(ww, 1),
                 windowY * stage.windowHeight() / std::max(wh, 1)};
    Point at = stage.windowToStage(pixels);
    // A page on screen lies above everything: it takes the pointer where it shows.
    if (webViews_->pointer(kind, at, stage)) return;
    runtime_->post(PointerInput{kind, at});
    if (kind == PointerInput::Move) showPointerOver(at);
}

// SDL gives finger positions as fractions of the window, 0 to 1, so they scale straight to pixels
// without the window-point step the mouse needs.
void SdlApp::postTouch(PointerInput::Kind kind, const SDL_TouchFingerEvent& finger) {
    const Stage& stage = runtime_->stage();
    Point at =
        stage.windowToStage({finger.x * stage.windowWidth(), finger.y * stage.windowHeight()});
    // A finger on a page scrolls or follows it, as the mouse does.
    if (!webViews_->pointer(kind, at, stage)) runtime_->post(PointerInput{kind, at});
}

void SdlApp::showPointerOver(Point stagePoint) {
    // A hand over what can be pressed or dragged, the arrow elsewhere.
    bool pressable = runtime_->stage().pointerTargetAt(stagePoint) != nullptr;
    // Mouse moves arrive in quick succession, so the target is looked up each time but the cursor
    // is touched only when the answer flips. Both cursors are made on first need and freed in the
    // destructor; if SDL cannot make one, the current cursor stays.
    if (pressable == handShown_) return;
    handShown_ = pressable;
    if (!hand_) hand_ = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND);
    if (!arrow_) arrow_ = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
    if (SDL_Cursor* cursor = pressable ? hand_ : arrow_) SDL_SetCursor(cursor);
}

// One change can arrive as two events, such as restored and focus gained; the comparison lets the
// runtime hear of it once.
void SdlApp::setActive(bool active) {
    if (active == active_) return;
    active_ = active;
    runtime_->post(FocusInput{active});
}

// Typed characters reach the runtime separately through SDL_TEXTINPUT, so a letter key posts
// Key::Other here and its text there.
void SdlApp::handleKey(const SDL_KeyboardEvent& key) {
    SDL_Keycode code = key.keysym.sym;
    if (key.repeat && code != SDLK_BACKSPACE) return;  // a held backspace keeps deleting
    if (code == SDLK_BACKSPACE) {
        runtime_->post(BackspaceInput{});
    } else if ((code == SDLK_RETURN || code == SDLK_KP_ENTER) && SDL_IsTextInputActive()) {
        runtime_->post(TextInput{"\n"});
    } else {
        runtime_->post(KeyInput{hardwareKey(code).value_or(Key::Other)});
    }
}

// The runtime gets a FileInput even when the file is missing, too large or unreadable: the name is
// filled in and the bytes are empty, so whoever receives it has to check for that.
void SdlApp::postDroppedFile(const char* path) {
    if (!path) return;
    namespace fs = std::filesystem;
    FileInput file;
    file.name = fs::path(path).filename().string();
    // A file too large to be a picture the game can use arrives empty rather than filling memory.
    std::error_code ec;
    // The error_code form reports a missing file through ec instead of throwing out of the event
    // loop.
    auto size = fs::file_size(path, ec);
    if (!ec && size <= kLargestDroppedFile) {
        std::ifstream in(path, std::ios::binary);
        file.bytes.resize(std::size_t(size));
        // A short read drops everything, so half a picture is not passed on as a whole one.
        if (!in.read(reinterpret_cast<char*>(file.bytes.data()), std::streamsize(size)))
            file.bytes.clear();
    }
    runtime_->post(std::move(file));
}

void SdlApp::handleWindow(const SDL_WindowEvent& window) {
    switch (window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            updateWindowSize();
            mustDraw_ = true;
            break;
        // The window's contents may be lost although the stage has not changed; the signature
        // would match and skip the drawing, so it is forced.
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
            mustDraw_ = true;
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_RESTORED:
            setActive(true);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED:
            setActive(false);
            break;
        default:
            break;
    }
}

void SdlApp::handle(const SDL_Event& e) {
    const Stage& stage = runtime_->stage();
    switch (e.type) {
        case SDL_QUIT:
            quit_ = true;
            break;
        case SDL_WINDOWEVENT:
            handleWindow(e.window);
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            setActive(false);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            setActive(true);
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                postPointer(PointerInput::Down, e.button.x, e.button.y);
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                postPointer(PointerInput::Up, e.button.x, e.button.y);
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID)
                postPointer(PointerInput::Move, e.motion.x, e.motion.y);
            break;
        case SDL_FINGERDOWN:
            // The first finger down is the pointer until it lifts. A second finger is ignored, and
            // stays ignored after the first has gone, until it touches down anew.
            if (finger_ != -1) break;
            finger_ = e.tfinger.fingerId;
            postTouch(PointerInput::Down, e.tfinger);
            break;
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            if (e.tfinger.fingerId != finger_) break;
            postTouch(e.type == SDL_FINGERUP ? PointerInput::Up : PointerInput::Move, e.tfinger);
            if (e.type == SDL_FINGERUP) finger_ = -1;
            break;
        case SDL_MOUSEWHEEL: {
            int x = 0, y = 0;
            SDL_GetMouseState(&x, &y);
            int ww = 1, wh = 1;
            SDL_GetWindowSize(window_, &ww, &wh);
            const Point at =
                stage.windowToStage({double(x) * stage.windowWidth() / std::max(ww, 1),
                                     double(y) * stage.windowHeight() / std::max(wh, 1)});
            // Unlike a press, a wheel turn goes to both the page and the runtime. Two notches up
            // zoom by 1.1 * 1.1 = 1.21, one notch down by about 0.91.
            webViews_->wheel(at, e.wheel.preciseY);
            // A notch up makes a tenth bigger, as a pinch would.
            runtime_->post(ZoomInput{at, std::pow(kZoomPerNotch, e.wheel.preciseY)});
            break;
        }
        // A spread of 0.1 of the diagonal gives a factor of 1.3. Closing by 0.2 would give 0.4 and
        // is held at 0.5, which also keeps a large negative step from yielding zero or less.
        case SDL_MULTIGESTURE:
            // Two fingers spreading (dDist > 0) or closing, in parts of the window's diagonal.
            if (e.mgesture.numFingers == 2 && e.mgesture.dDist != 0)
                runtime_->post(
                    ZoomInput{{e.mgesture.x * kDesignWidth, e.mgesture.y * kDesignHeight},
                              std::max(0.5, 1 + kPinchGain * e.mgesture.dDist)});
            break;
        case SDL_KEYDOWN:
            handleKey(e.key);
            break;
        case SDL_TEXTINPUT:
            runtime_->post(TextInput{e.text.text});
            break;
        case SDL_DROPFILE:
            postDroppedFile(e.drop.file);
            // SDL hands over ownership of the dropped path, so it is freed here once
            // postDroppedFile() has read it.
            SDL_free(e.drop.file);
            break;
        default:
            break;
    }
}

// Pages are drawn after the stage so that they cover it. Both read-backs come before
// SDL_RenderPresent, since the back buffer's contents are undefined afterwards. The result is
// false only when a wanted screenshot was not written.
bool SdlApp::renderFrame(bool keepShot) {
    canvas_->beginFrame();
    runtime_->stage().renderAll(*canvas_);
    webViews_->draw(*canvas_, runtime_->stage());
    bool saved = true;
    if (options_.inspectFrame) {
        if (SDL_Surface* frame = readRenderer(renderer_)) {
            options_.inspectFrame(*frame);
            SDL_FreeSurface(frame);
        }
    }
    if (keepShot && !options_.screenshot.empty()) {
        SDL_Surface* shot = readRenderer(renderer_);
        saved = savePng(shot, options_.screenshot);
        if (shot) SDL_FreeSurface(shot);
    }
    SDL_RenderPresent(renderer_);
    return saved;
}

// Only a picture that differs from the one on screen is drawn; a still screen costs a wake-up at
// each timeline tick and a walk over the display tree.
bool SdlApp::pictureChanged() {
    std::uint64_t picture = drawSignature(runtime_->stage());
    bool changed = picture != lastPicture_;
    lastPicture_ = picture;
    // consumeChanged() stands first so that it runs every time; behind a true `changed` it would
    // be skipped and its mark would cause a needless draw on the next turn.
    return webViews_->consumeChanged() || changed;
}

int SdlApp::idleWaitMs() {
    // Drawing, tweens and preparing ahead go on at the display's rate; a still screen sleeps
    // until the next timeline tick or timer, or until input wakes it.
    if (drewLast_ || mustDraw_ || runtime_->scheduler().tweening()) return 0;
    if (preloader_ && !preloader_->allDone()) return 0;
    // With the next tick 42 ms away the wait is 42 ms, or 10 with a transfer in flight. A tick
    // already overdue gives a negative difference, which the clamp turns into no wait.
    Millis next = std::min(Runtime::frameTime(runtime_->framesElapsed() + 1),
                           runtime_->scheduler().nextDue());
    Millis wait = std::clamp<Millis>(next - clock_.nowMs(), 0, kLongestWaitMs);
    if (http_.pending() > 0) wait = std::min(wait, kNetworkPollMs);
    return int(wait);
}

// Sleeps for the first event at most, then empties the queue, so a burst of input is handled
// before one drawing. With 0 it only drains what is there.
void SdlApp::waitForInput(int ms) {
    SDL_Event event;
    if (ms > 0 && SDL_WaitEventTimeout(&event, ms)) handle(event);
    while (SDL_PollEvent(&event)) handle(event);
}

void SdlApp::prepareAhead(double spentMs) {
    if (!preloader_ || preloader_->allDone()) return;
    // The loading screen waits for the package: most of each frame goes to it, however long the
    // frame took to draw. The game's window gets what a frame leaves over, and waits for a turn
    // with time left: a long frame (a question's entry) is not made longer by a decode.
    bool package = !preloader_->packageDone();
    // After a 10 ms frame the package has 12.5 - 10 = 2.5 ms left and is raised to 8, while the
    // window has 6.7 - 10, below zero, and skips this turn.
    double budget = kDisplayFrameMs * (package ? 0.75 : 0.4) - spentMs;
    if (!package && budget <= 0) return;
    preloader_->step(std::max(budget, package ? 8.0 : 1.0));
}

// The runtime advances and the pages are pumped before the picture is compared, so what changed in
// this turn is also shown in it.
FrameReport SdlApp::advanceAndDraw(Uint64 started, bool last) {
    runtime_->advanceTo(clock_.nowMs());
    webViews_->pump();
    FrameReport report;
    // Called on its own line rather than inside the condition below, so the stored signature is
    // refreshed even when the drawing is forced.
    bool changed = pictureChanged();
    report.drawn = last || mustDraw_ || changed || !options_.drawOnlyChanges;
    if (report.drawn) {
        // renderFrame() is the left operand because it must run even after an earlier save has
        // failed; one failure keeps saved_ false to the end.
        saved_ = renderFrame(last) && saved_;
        mustDraw_ = false;
        ++framesDrawn_;
        if (!shown_) SDL_ShowWindow(window_);
        shown_ = true;
    }
    drewLast_ = report.drawn;
    report.ms = msSince(started);
    return report;
}

FrameReport SdlApp::turn() {
    Uint64 started = SDL_GetPerformanceCounter();
    waitForInput(0);
    FrameReport report = advanceAndDraw(started, false);
    prepareAhead(report.ms);
    return report;
}

// Returns 1 when the start failed or the screenshot could not be written.
int SdlApp::run() {
    if (!ready()) return 1;
    // Time spent between construction and the loop would otherwise count as play. If turn() has
    // already moved the runtime, the clock is left alone so that time does not jump back.
    if (runtime_->now() == 0 && runtime_->framesElapsed() == 0) clock_.restart();
    // The limit is a length of time, not a number of drawings: 60 frames end at 1000 ms however
    // few pictures were drawn. -1 means no limit.
    const Millis endAt =
        options_.frames > 0 ? Millis(std::lround(options_.frames * kDisplayFrameMs)) : -1;
    while (!quit_ && !lifecycle_.exitRequested()) {
        Uint64 started = SDL_GetPerformanceCounter();
        waitForInput(idleWaitMs());
        Uint64 woke = SDL_GetPerformanceCounter();
        // The last turn draws even if the picture is unchanged, so that there is a frame to save.
        bool last = endAt >= 0 && clock_.nowMs() >= endAt;
        FrameReport frame = advanceAndDraw(woke, last);
        if (last) break;
        prepareAhead(frame.ms);
        // A presented frame waited for vsync; any other turn keeps to the display's pace.
        double spent = msSince(started);
        // A turn that took 4 ms sleeps for 12, as the fraction is cut off. A turn that slept past
        // 16.7 ms in waitForInput() is not delayed again.
        if (!(frame.drawn && vsync_) && spent < kDisplayFrameMs)
            SDL_Delay(Uint32(kDisplayFrameMs - spent));
    }
    if (stores_) stores_->commitAll();
    return saved_ ? 0 : 1;
}

// Options met before a faulty one are already stored when this returns false. A value option
// placed last, without its value, ends up as unknown.
bool parseAppOptions(int argc, char** argv, SdlAppOptions& options, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        bool hasValue = i + 1 < argc;
        if (arg == "--frames" && hasValue) {
            char* end = nullptr;
            long n = std::strtol(argv[++i], &end, 10);
            // *end catches trailing characters, as in "12x"; an empty string parses as 0 and fails
            // the range check. The upper bound lets the number fit an int.
            if (!end || *end || n <= 0 || n > 1'000'000) {
                error = "--frames wants a positive number";
                return false;
            }
            options.frames = int(n);
        } else if (arg == "--screenshot" && hasValue) {
            options.screenshot = argv[++i];
        } else if (arg == "--draw-every-frame") {
            options.drawOnlyChanges = false;
        } else if (arg == "--no-preload") {
            options.preload = false;
        } else {
            error = "unknown option " + arg +
                    " (development options: --frames N, --screenshot FILE, --draw-every-frame, "
                    "--no-preload)";
            return false;
        }
    }
    // Without a frame count the loop would have no last frame, and the screenshot is taken from
    // that one.
    if (!options.screenshot.empty() && options.frames == 0) options.frames = 1;
    return true;
}

}  // namespace tv
