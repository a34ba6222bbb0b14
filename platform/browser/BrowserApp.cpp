#include "platform/browser/BrowserApp.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/browser/PageCalls.h"
#include "platform/core/DisplayTreeJson.h"

namespace tv::browser {

namespace {

BrowserApp* thePage = nullptr;  // what the page's event handlers reach
constexpr double kStartPollMs = 5;

std::string takeAssetList() {
    char* json = tavoraAssetList();
    std::string out = json ? json : "";
    std::free(json);
    return out;
}

Size imageSizeFrom(const std::string& image, void* app) {
    return static_cast<const BrowserApp*>(app)->imageSize(image);
}

EM_BOOL onAnimationFrame(double, void* app) { return static_cast<BrowserApp*>(app)->frame(); }

bool digitsOnly(const std::string& restrict) {
    return !restrict.empty()&& restrict.find_first_not_of("0123456789") == std::string::npos;
}

}  // namespace

BrowserApp::BrowserApp()
    : assets_(takeAssetList(), soundFileEnding()),
      services_(makeBrowserServices()),
      canvas_(assets_.font()) {
    Services services;
    services.clock = &clock_;
    services.random = &random_;
    services.files = &files_;
    services.lifecycle = &lifecycle_;
    fillServices(*services_, services);
    // The loading bar follows the page's own fetching of the first screens' package.
    double total = assets_.packageBytes();
    setPackageProgress(
        *services_, [total] { return std::min(tavoraBytesFetched(), total); },
        [total] { return total; });
    graphics_ = std::make_unique<BrowserGraphics>(&imageSizeFrom, this);
    services.graphics = graphics_.get();
    runtime_ = std::make_unique<Runtime>(services);
    runtime_->input().onTextInputWanted = [](bool wanted) { tavoraWantText(wanted); };
    tavoraInstallPage();
    resized(tavoraStageWidth(), tavoraStageHeight());
}

BrowserApp::~BrowserApp() = default;

void BrowserApp::run(std::function<void()> startGame) {
    tavoraFetchAssets(assets_.packagePaths().c_str(), assets_.laterPaths().c_str());
    startGame_ = std::move(startGame);
    // The game reads its stores and measures text as it starts: it starts once the stores have
    // been read and the page's fonts have loaded.
    whenServicesReady(*services_, [this] { startOnceFontsAreIn(this); });
}

void BrowserApp::startOnceFontsAreIn(void* app) {
    auto* self = static_cast<BrowserApp*>(app);
    if (!tavoraFontsReady()) {
        emscripten_set_timeout(&BrowserApp::startOnceFontsAreIn, kStartPollMs, self);
        return;
    }
    self->startGame_();
    tavoraStarted();
    self->clock_.restart();
    emscripten_request_animation_frame_loop(&onAnimationFrame, self);
}

void BrowserApp::zoom(double x, double y, double factor) {
    if (factor > 0) runtime_->post(ZoomInput{runtime_->stage().windowToStage({x, y}), factor});
}

void BrowserApp::pointer(PointerInput::Kind kind, double x, double y) {
    Point at = runtime_->stage().windowToStage({x, y});
    runtime_->post(PointerInput{kind, at});
    if (kind != PointerInput::Move) {
        advanceNow();
        return;
    }
    // A hand over what can be pressed or dragged, the arrow elsewhere (a mouse's only).
    bool pressable = runtime_->stage().pointerTargetAt(at) != nullptr;
    if (pressable != handShown_) tavoraShowHand(pressable);
    handShown_ = pressable;
}

void BrowserApp::key(Key key) {
    runtime_->post(KeyInput{key});
    advanceNow();
}

void BrowserApp::text(const std::string& utf8) { runtime_->post(TextInput{utf8}); }

void BrowserApp::backspace() { runtime_->post(BackspaceInput{}); }

void BrowserApp::setActive(bool active) {
    if (active == active_) return;
    active_ = active;
    if (active) clock_.resume();
    runtime_->post(FocusInput{active});
    // A hidden page gets no animation frames, and it may be closed without another word: going
    // to the background runs now, and every store is committed before the handler returns.
    advanceNow();
    if (!active) {
        goToBackground(*services_);
        clock_.pause();
    }
}

void BrowserApp::resized(int width, int height) {
    if (width <= 0 || height <= 0) return;
    runtime_->stage().setWindowSize(width, height);
    mustDraw_ = true;
}

Size BrowserApp::imageSize(const std::string& image) const {
    Size picture = pictureSize(*services_, image);
    return picture.w > 0 ? picture : assets_.imageSize(image);
}

void BrowserApp::advanceNow() {
    pollServices(*services_);
    for (FileInput& file : takeChosenFiles(*services_)) runtime_->post(std::move(file));
    runtime_->advanceTo(clock_.nowMs());
    syncTextField();
}

double BrowserApp::drawnPixels(const std::vector<Rect>& only) const {
    Rect canvas{0, 0, double(tavoraStageWidth()), double(tavoraStageHeight())};
    if (only.empty()) return canvas.w * canvas.h;
    double pixels = 0;
    for (const Rect& r : only) {
        Rect in = r.intersected(canvas);
        if (!in.empty()) pixels += in.w * in.h;
    }
    return pixels;
}

// Only what changed is drawn again: a still screen with the ticker draws the ticker's strip, a
// drag the tile's way. The whole canvas after a resize, and when an image (or a scaled copy)
// that the last picture lacked has come since.
bool BrowserApp::whatToDraw(const DrawRecorder& now, std::vector<Rect>& only) {
    int images = tavoraImagesArrived();
    bool arrived = images != imagesSeen_ && imagesAwaited_;
    imagesSeen_ = images;
    only.clear();
    if (mustDraw_ || arrived || !drewOnce_) return true;
    only = changedAreas(lastCalls_, now.calls);
    if (only.empty()) return false;
    double area = 0, canvas = double(tavoraStageWidth()) * tavoraStageHeight();
    for (const Rect& r : only) area += r.w * r.h;
    if (area > canvas / 2) only.clear();  // as cheap to draw it all
    return true;
}

// The first picture waits for every image it shows (at most until the first screens' package is
// in): until then the page's loading picture stays, rather than a frame with holes in it.
bool BrowserApp::imagesAllThere(const DrawRecorder& now) {
    bool all = true;
    for (const std::string& image : now.images) all = tavoraHasImage(image.c_str()) && all;
    return all;
}

bool BrowserApp::frame() {
    if (lifecycle_.exitRequested()) {
        // The game has quit: its stores are committed as at the desktop's close, and the loop
        // ends; a page cannot close its own tab, so the last picture stays.
        goToBackground(*services_);
        return false;
    }
    double started = tavoraNow();
    advanceNow();
    DrawRecorder now = recordFrame(runtime_->stage());
    bool packageIn =
        tavoraBytesFetched() >= assets_.packageBytes();  // a missing file waits no more
    if (!drewOnce_ && !packageIn && !imagesAllThere(now)) return true;
    std::vector<Rect> only;
    if (whatToDraw(now, only)) {
        lastCalls_ = std::move(now.calls);
        canvas_.beginFrame(only);
        runtime_->stage().renderAll(canvas_);
        // What a part drawn again lacked is still awaited; a whole picture starts afresh.
        bool lacking = canvas_.missedImages() || canvas_.roughImages();
        imagesAwaited_ = lacking || (!only.empty() && imagesAwaited_);
        mustDraw_ = false;
        tavoraFrameDrawn(tavoraNow() - started, drawnPixels(only));
        if (!drewOnce_) tavoraFirstFrame();
        if (!drewWhole_ && !canvas_.missedImages()) tavoraWholeFrame();
        drewOnce_ = true;
        drewWhole_ = drewWhole_ || !canvas_.missedImages();
    }
    return true;
}

void BrowserApp::voiceHook(int command) {
    VoiceRecorder& voice = *runtime_->services().voice;
    if (command == 0) voice.askForMicrophone({}, [](MicrophoneAccess) {});
    if (command == 1)
        voice.start({}, [this](VoiceTake take) {
            static const char* names[] = {"voice", "noVoice", "failed"};
            hookTake_.result = names[int(take.result)];
            hookTake_.durationMs = long(take.durationMs);
            hookTake_.ogg = std::move(take.ogg);
        });
    if (command == 2) voice.stop();
    if (command == 3)
        hookTake_.played = runtime_->services().audio->playRecorded("test take", hookTake_.ogg);
}

std::string BrowserApp::voiceHookState() const {
    const VoiceRecorder& voice = *runtime_->services().voice;
    char text[256];
    std::snprintf(text, sizeof text,
                  "{\"access\":%d,\"recording\":%s,\"level\":%.3f,\"result\":\"%s\","
                  "\"durationMs\":%ld,\"bytes\":%zu,\"playing\":%s}",
                  int(voice.access()), voice.recording() ? "true" : "false", voice.level(),
                  hookTake_.result.c_str(), hookTake_.durationMs, hookTake_.ogg.size(),
                  hookTake_.played && hookTake_.played->playing() ? "true" : "false");
    return text;
}

std::string BrowserApp::voiceHookTakeHex() const {
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    for (std::uint8_t b : hookTake_.ogg) hex += {digits[b >> 4], digits[b & 15]};
    return hex;
}

void BrowserApp::pictureHook(int command) {
    PictureImport& pictures = *runtime_->services().pictures;
    if (command != 0) return;
    runtime_->input().listenFiles(hookPicture_.owner, [this, &pictures](const FileInput& file) {
        hookPicture_ = {"", file.name, {}, 0, {}, hookPicture_.owner};
        pictures.open(
            file.bytes, hookPicture_.owner, [this, &pictures](std::optional<OpenedPicture> p) {
                if (!p) {
                    hookPicture_.state = "refused";
                    return;
                }
                hookPicture_.state = "opened";
                hookPicture_.opened = *p;
                pictures.finish(*p, {0, 0, p->pixels.w, p->pixels.h}, 640, 480, hookPicture_.owner,
                                [this, &pictures](std::optional<Bytes> kept) {
                                    if (!kept) {
                                        hookPicture_.state = "failed";
                                        return;
                                    }
                                    hookPicture_.state = "kept";
                                    hookPicture_.keptBytes = kept->size();
                                    if (auto shown = pictures.show(*kept))
                                        hookPicture_.shown = graphics_->imageSize(shown->image);
                                });
            });
    });
    pictures.choose();
}

std::string BrowserApp::pictureHookState() const {
    const HookPicture& p = hookPicture_;
    char text[512];
    std::snprintf(text, sizeof text,
                  "{\"state\":\"%s\",\"w\":%d,\"h\":%d,\"previewW\":%d,\"previewH\":%d,"
                  "\"previewDrawnW\":%d,\"keptBytes\":%zu,\"shownW\":%d,\"shownH\":%d}",
                  p.state.c_str(), int(p.opened.pixels.w), int(p.opened.pixels.h),
                  int(p.opened.previewPixels.w), int(p.opened.previewPixels.h),
                  p.opened.preview.empty() ? 0 : int(imageSize(p.opened.preview).w), p.keptBytes,
                  int(p.shown.w), int(p.shown.h));
    return text;
}

std::string BrowserApp::treeJson() const { return displayTreeJson(runtime_->stage()); }

std::string BrowserApp::rootLabel() const {
    for (const auto& child : runtime_->stage().children())
        if (auto* clip = dynamic_cast<const Clip*>(child.get())) return clip->currentLabel();
    return "";
}

void BrowserApp::syncTextField() {
    TextBox* box = runtime_->input().focused();
    if (!box) {
        syncedText_ = "\x01";
        return;
    }
    std::string state = box->text() + (box->masked ? "\x02" : "") + box->restrict;
    if (state == syncedText_) return;
    syncedText_ = state;
    tavoraSyncText(box->text().c_str(), box->masked, digitsOnly(box->restrict));
}

BrowserApp& startBrowserApp() {
    thePage = new BrowserApp();  // lives as long as the page
    return *thePage;
}

}  // namespace tv::browser

// The page's events (page.lib.js).
extern "C" {

EMSCRIPTEN_KEEPALIVE void tavora_pointer(int kind, double x, double y) {
    using tv::PointerInput;
    if (!tv::browser::thePage) return;
    auto k = kind == 0 ? PointerInput::Down : kind == 1 ? PointerInput::Move : PointerInput::Up;
    tv::browser::thePage->pointer(k, x, y);
}

EMSCRIPTEN_KEEPALIVE void tavora_zoom(double x, double y, double factor) {
    if (tv::browser::thePage) tv::browser::thePage->zoom(x, y, factor);
}

EMSCRIPTEN_KEEPALIVE void tavora_key(int key) {
    if (tv::browser::thePage && key >= 0 && key <= int(tv::Key::Other))
        tv::browser::thePage->key(tv::Key(key));
}

// Typing: what left the field (backspaces), then what came into it, then one step.
EMSCRIPTEN_KEEPALIVE void tavora_typed(int backspaces, const char* utf8) {
    if (!tv::browser::thePage) return;
    for (int i = 0; i < backspaces; ++i) tv::browser::thePage->backspace();
    if (utf8 && *utf8) tv::browser::thePage->text(utf8);
    tv::browser::thePage->advanceNow();
}

EMSCRIPTEN_KEEPALIVE void tavora_active(int active) {
    if (tv::browser::thePage) tv::browser::thePage->setActive(active != 0);
}

EMSCRIPTEN_KEEPALIVE void tavora_resized(int width, int height) {
    if (tv::browser::thePage) tv::browser::thePage->resized(width, height);
}

// The test hook's answers; valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* tavora_tree() {
    static std::string text;
    text = tv::browser::thePage ? tv::browser::thePage->treeJson() : "{}";
    return text.c_str();
}

EMSCRIPTEN_KEEPALIVE void tavora_hook_voice(int command) {
    if (tv::browser::thePage) tv::browser::thePage->voiceHook(command);
}

EMSCRIPTEN_KEEPALIVE const char* tavora_hook_voice_state() {
    static std::string text;
    text = tv::browser::thePage ? tv::browser::thePage->voiceHookState() : "{}";
    return text.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* tavora_hook_voice_take() {
    static std::string text;
    text = tv::browser::thePage ? tv::browser::thePage->voiceHookTakeHex() : "";
    return text.c_str();
}

EMSCRIPTEN_KEEPALIVE void tavora_hook_picture(int command) {
    if (tv::browser::thePage) tv::browser::thePage->pictureHook(command);
}

EMSCRIPTEN_KEEPALIVE const char* tavora_hook_picture_state() {
    static std::string text;
    text = tv::browser::thePage ? tv::browser::thePage->pictureHookState() : "{}";
    return text.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* tavora_label() {
    static std::string text;
    text = tv::browser::thePage ? tv::browser::thePage->rootLabel() : "";
    return text.c_str();
}
}
