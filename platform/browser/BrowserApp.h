#pragma once
// The browser backend: the page's services, the runtime, and the loop that the page's animation
// frames drive. It draws the stage onto the canvas only when its picture changed (the desktop's
// rule), turns the page's pointer, key and typing events into runtime input, and keeps the
// on-screen keyboard's input element in step with the focused text box.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/browser/AssetList.h"
#include "platform/browser/BrowserBasics.h"
#include "platform/browser/BrowserCanvas.h"
#include "platform/browser/services/BrowserServices.h"
#include "platform/core/DrawDamage.h"
#include "platform/core/Runtime.h"

namespace tv::browser {

class BrowserApp {
  public:
    BrowserApp();
    ~BrowserApp();
    BrowserApp(const BrowserApp&) = delete;
    BrowserApp& operator=(const BrowserApp&) = delete;

    Runtime& runtime() { return *runtime_; }
    // Starts fetching the assets, then, once the stores have been read, calls `startGame` and
    // the animation-frame loop; returns at once.
    void run(std::function<void()> startGame);

    // From the page (page.lib.js), in canvas pixels.
    void pointer(PointerInput::Kind kind, double x, double y);
    // A pinch or a wheel at canvas pixel (x, y): bigger by `factor`.
    void zoom(double x, double y, double factor);
    void key(Key key);
    void text(const std::string& utf8);
    void backspace();
    void setActive(bool active);
    void resized(int width, int height);
    // Runs what the input just posted asks for now, inside the page's event (a text box focused
    // by a tap may only raise the on-screen keyboard from within that tap).
    void advanceNow();

    bool frame();  // one animation frame; false once the game has exited

    // An image's size: a picture made at run time, else the asset list's.
    Size imageSize(const std::string& image) const;
    // For the page's test hook: the display tree as the automation driver prints it, and the
    // label of the game's root clip.
    std::string treeJson() const;
    // For the browser tests: a take on the page's microphone (0 ask, 1 start, 2 stop, 3 play the
    // last take) and what came of it, as JSON.
    void voiceHook(int command);
    std::string voiceHookState() const;
    std::string voiceHookTakeHex() const;  // the last take's bytes
    // For the browser tests: the page's chooser opened (0), and each file it gives opened, kept
    // at 640 x 480 and shown again; what came of it, as JSON.
    void pictureHook(int command);
    std::string pictureHookState() const;
    std::string rootLabel() const;

  private:
    struct HookTake {
        std::string result;
        long durationMs = 0;
        Bytes ogg;
        ChannelPtr played;
    } hookTake_;
    struct HookPicture {
        std::string state;  // "", "refused", "opened", "kept", "failed"
        std::string name;
        OpenedPicture opened;
        std::size_t keptBytes = 0;
        Size shown;
        std::shared_ptr<int> owner = std::make_shared<int>(0);
    } hookPicture_;
    static void startOnceFontsAreIn(void* app);
    // The rectangles to draw again (empty: the whole canvas); false when nothing changed.
    bool whatToDraw(const DrawRecorder& now, std::vector<Rect>& only);
    static bool imagesAllThere(const DrawRecorder& now);
    double drawnPixels(const std::vector<Rect>& only) const;  // of the canvas, in that frame
    void syncTextField();

    AssetList assets_;
    PageClock clock_;
    PageRandom random_;
    NoFiles files_;
    PageLifecycle lifecycle_;
    std::unique_ptr<BrowserServices> services_;
    std::unique_ptr<BrowserGraphics> graphics_;
    BrowserCanvas canvas_;
    std::function<void()> startGame_;
    std::unique_ptr<Runtime> runtime_;  // last: it goes first, while every service still exists

    bool mustDraw_ = true;
    bool drewOnce_ = false;
    bool drewWhole_ = false;  // a picture with every image it asked for
    bool active_ = true;
    bool handShown_ = false;
    std::vector<DrawCall> lastCalls_;  // the frame on the canvas
    int imagesSeen_ = 0;
    bool imagesAwaited_ = false;       // the canvas lacks an image, or shows one unscaled
    std::string syncedText_ = "\x01";  // nothing synced yet
};

// The page's one app, made at start-up and kept for the page's life.
BrowserApp& startBrowserApp();

}  // namespace tv::browser
