#pragma once
// The desktop web view whose page lives in a renderer process of its own (tavora-page): the
// renderer lays the page out, decodes its pictures and paints it into a frame buffer shared with
// the game; the game only copies the last painted frame, sends input on and fetches what the
// renderer asks for, under its own rules. The loop never waits for the renderer: the pipe is
// read and written without blocking. A renderer that crashes, breaks the talk or leaves a ping
// unanswered for kHangMs is ended, and the view shows kCouldNotShow. Each load starts a fresh
// renderer; dropping the view ends its renderer.
#include <sys/types.h>

#include <deque>
#include <map>
#include <memory>
#include <string>

#include "platform/sdl/SdlWebView.h"
#include "platform/sdl/page/PageMessages.h"

namespace tv {

constexpr const char* kCouldNotShow = "The page could not be shown.";
// A renderer that leaves a ping unanswered this long is ended.
constexpr std::uint32_t kHangMs = 2000;
// The largest frame the renderer paints; a larger viewport shows it stretched.
constexpr int kMaxFrameWidth = 2560, kMaxFrameHeight = 1600;
// At most this many of a page's pictures are fetched at once.
constexpr int kPicturesAtOnce = 4;

// The renderer program: $TAVORA_PAGE_PROGRAM, else tavora-page beside the running program, else
// the one of the build tree.
std::string pageRendererProgram();

// Reaps the renderers already ended, without waiting; the views call it every turn.
void reapEndedRenderers();

class PageView : public DesktopWebView, public std::enable_shared_from_this<PageView> {
  public:
    PageView(Http& http, SDL_Renderer* renderer, std::string program, std::string assetDir,
             AllowedHosts hosts);
    ~PageView() override;

    void load(const std::string& url) override;
    void loadHtml(const std::string& html) override;
    void setViewport(const Rect& stageRect) override;
    Rect viewport() const override { return viewport_; }
    void attach() override;
    void detach() override;
    bool attached() const override { return attached_; }
    std::string location() const override { return location_; }
    bool loading() const override { return loading_; }

    void pump(std::uint32_t nowMs) override;
    void draw(SdlCanvas& canvas, const Stage& stage) override;
    void pointer(PointerInput::Kind kind, Point stagePoint, const Stage& stage) override;
    void scrollBy(double units) override;
    void setAcrossScale(double) override {}
    bool consumeChanged() override { return std::exchange(changed_, false); }

    // The window's size in pixels, until the view is drawn.
    void setWindowSize(int w, int h) { windowW_ = w, windowH_ = h; }
    // For tests and the benchmark.
    pid_t rendererId() const;                      // 0 when none runs
    bool showsFailure() const { return failed_; }  // kCouldNotShow is on the view
    const std::string& title() const { return title_; }
    unsigned long frames() const { return frames_; }  // frames copied from the renderer

  private:
    struct Renderer;
    enum class Due { Nothing, Completion, Error };
    void startLoad();
    bool startRenderer();
    void endRenderer(bool failed);
    void finish(Due due, const std::string& reason);
    void send(page::Kind kind, const page::Fields& fields = {});
    void sendSize();
    void readRenderer();
    void handle(const page::Message& message);
    void frameArrived(std::uint32_t frame, int w, int h);
    void fetchAsked(std::uint32_t request, page::Fetching what, const std::string& url);
    void startFetches();
    void writeRenderer();
    void watch(std::uint32_t nowMs);
    void touch() { changed_ = true; }

    Http& http_;
    SDL_Renderer* sdl_;
    std::string program_, assetDir_;
    AllowedHosts hosts_;
    std::unique_ptr<Renderer> renderer_;
    std::string location_ = "about:blank";
    std::string pageUrl_;  // the one page the renderer may fetch
    std::string title_;
    Rect viewport_;
    int windowW_ = 0, windowH_ = 0;  // as the stage last showed
    bool attached_ = false, loading_ = false, changed_ = false, failed_ = false;
    unsigned long generation_ = 0;  // fetches of a replaced renderer never reach the next one
    Due due_ = Due::Nothing;
    std::string dueReason_;
    std::string followDue_;  // a link the page wants, loaded after the messages of this turn
    std::unique_ptr<SDL_Texture, SDL_TextureDeleter> picture_;
    int pictureW_ = 0, pictureH_ = 0;
    bool hasFrame_ = false;
    unsigned long frames_ = 0;
};

}  // namespace tv
