/*
 * Runs the renderer process: a loop reads the game's messages, passes them to one SdlWebView and
 * paints that view through a software SDL renderer into memory shared with the game. The view's
 * requests leave through PipeHttp as Fetch messages; their answers are queued as they arrive and
 * reach the callbacks from deliver(), later in the same turn. A page starts loading once both a
 * load message and a size have come. One frame at a time is out: after Painted, nothing is drawn
 * until the game answers Shown for that frame.
 */
#include "platform/sdl/page/PageRenderer.h"

#include <SDL.h>
#include <poll.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <deque>
#include <map>
#include <optional>

#include "platform/sdl/SdlWebView.h"
#include "platform/sdl/page/PageMessages.h"
#include "platform/sdl/render/SdlCanvas.h"

namespace tv::page {

namespace {

// Writes whole messages to the game; the renderer may wait on its pipe, the game never does.
class Outbox {
  public:
    explicit Outbox(int pipe) : pipe_(pipe) {}
    void send(Kind kind, const Fields& fields = {}) {
        std::string bytes = encode(kind, fields.bytes());
        std::size_t at = 0;
        // A write may take only part of a message. The loop goes on from there, since a message
        // cut short would make the game read the next header out of the middle of a payload.
        while (at < bytes.size()) {
            ssize_t n = write(pipe_, bytes.data() + at, bytes.size() - at);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                // Senders are not told of the failure; run() asks gone() at the start of each turn
                // and leaves.
                gone_ = true;
                return;
            }
            at += std::size_t(n);
        }
    }
    bool gone() const { return gone_; }

  private:
    int pipe_;
    bool gone_ = false;
};

// The page engine's HTTP: every request is a Fetch to the game, answered by Body or BodyFailed.
// The first request of a renderer that loads an address is its page; the rest are its pictures.
class PipeHttp : public Http {
  public:
    explicit PipeHttp(Outbox& out) : out_(out) {}
    RequestId get(const std::string& url, Owner owner, Completion done, Failure failed) override {
        return getWithin(url, {}, std::move(owner), std::move(done), std::move(failed));
    }
    RequestId getWithin(const std::string& url, const Limits& limits, Owner owner, Completion done,
                        Failure failed) override {
        RequestId id = next_++;
        // The callbacks wait under the id until answered() takes them out. The size cap stays on
        // this side and is checked when the body comes.
        asked_[id] = {std::move(owner), std::move(done), std::move(failed), bodyCap(limits)};
        Fetching what = pageAsked_ ? Fetching::Picture : Fetching::Page;
        pageAsked_ = true;
        out_.send(Kind::Fetch, Fields().u32(std::uint32_t(id)).u8(std::uint8_t(what)).text(url));
        return id;
    }
    void pageGiven() { pageAsked_ = true; }  // a page given as text: every request is a picture
    // False for an answer to nothing asked.
    bool answered(std::uint32_t id, bool ok, std::string text) {
        // Taking the entry out makes a second answer to the same id count as unasked, and handle()
        // then ends the run with status 2.
        auto it = asked_.find(id);
        if (it == asked_.end()) return false;
        Asked asked = std::move(it->second);
        asked_.erase(it);
        // A body over its cap turns into a failure, with the reason in place of the text.
        if (ok && text.size() > asked.maxBytes) ok = false, text = kTooLarge;
        ready_.push_back({std::move(asked), ok, std::move(text)});
        return true;
    }
    void deliver() override {
        // The callbacks run over a local queue; clear() then gives the moved-from member a known,
        // empty state.
        std::deque<Ready> now = std::move(ready_);
        ready_.clear();
        for (Ready& r : now) {
            // An answer whose owner has gone is dropped without calling either callback.
            if (!r.asked.owner.alive()) continue;
            if (r.ok && r.asked.done) r.asked.done(r.text);
            if (!r.ok && r.asked.failed) r.asked.failed(r.text);
        }
    }

  private:
    struct Asked {
        Owner owner;
        Completion done;
        Failure failed;
        std::size_t maxBytes = 0;
    };
    struct Ready {
        Asked asked;
        bool ok;
        std::string text;
    };
    Outbox& out_;
    RequestId next_ = 1;
    bool pageAsked_ = false;
    std::map<RequestId, Asked> asked_;
    std::deque<Ready> ready_;
};

// Refuses each address it is given; a link reaches the game as LinkWanted through onNavigate
// instead.
class NoUrls : public UrlOpener {
  public:
    bool open(const std::string&) override { return false; }
};

// A load that has been asked for but not started; kind tells whether text is an address or the
// page's own HTML.
struct Pending {
    Kind kind;
    std::string text;
};

class Renderer {
  public:
    Renderer(const RendererSetup& setup, SDL_Renderer* sdl)
        : sdl_(sdl),
          setup_(setup),
          out_(setup.pipe),
          http_(out_),
          canvas_(sdl, setup.assetDir),
          views_(http_, urls_, sdl, setup.assetDir) {
        views_.setAllowedHosts(AllowedHosts());
        view_ = std::static_pointer_cast<SdlWebView>(views_.create());
        view_->onNavigate = [this](const std::string& url) {
            out_.send(Kind::LinkWanted, Fields().text(url));
        };
        view_->onComplete = [this] {
            out_.send(Kind::Loaded);
            if (!view_->title().empty()) out_.send(Kind::Title, Fields().text(view_->title()));
            out_.send(Kind::Location, Fields().text(view_->location()));
        };
        view_->onError = [this](const std::string& why) {
            out_.send(Kind::Failed, Fields().text(why));
        };
        view_->attach();
    }

    int run() {
        // With false the reader takes only the kinds the game sends, up to the game's larger
        // payload bound.
        MessageReader reader(false, kMaxGamePayload);
        std::string chunk(256 * 1024, '\0');
        while (!out_.gone()) {
            pollfd p{setup_.pipe, POLLIN, 0};
            // Waiting 16 ms at most keeps deliveries, the page engine and painting going about
            // sixty times a second while the game is silent.
            poll(&p, 1, 16);
            // Any event leads to a read, a hang-up too, so a closed pipe shows as a read of 0
            // bytes and ends the run with status 0.
            if (p.revents) {
                ssize_t n = read(setup_.pipe, chunk.data(), chunk.size());
                if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
                if (n <= 0) return 0;  // the game let go of the page
                if (!reader.feed({chunk.data(), std::size_t(n)})) return 2;
            }
            // All whole messages are handled before painting, so ten scrolls that arrive together
            // cost one frame.
            while (auto message = reader.next())
                if (!handle(*message)) return 2;
            http_.deliver();
            views_.pump();
            // consumeChanged() stands last so that it is asked only when a paint can follow at
            // once.
            if (sized_ && !frameOut_ && view_->consumeChanged()) paint();
        }
        return 0;
    }

  private:
    bool handle(const Message& message) {
        FieldReader in(message.payload);
        switch (message.kind) {
            case Kind::Load:
            case Kind::LoadHtml: {
                std::string text = in.text();
                // Bytes left over in the payload, or a second load of either kind, end the run.
                if (!in.done() || loadAsked_) return false;
                loadAsked_ = true;
                pending_ = Pending{message.kind, std::move(text)};
                startPending();
                return true;
            }
            case Kind::Resize: {
                // Declarators are initialised from left to right, so the fields are read in the
                // order they were sent.
                double w = in.f64(), h = in.f64();
                int windowW = in.i32(), windowH = in.i32();
                if (!in.done() || w <= 0 || h <= 0 || windowW <= 0 || windowH <= 0) return false;
                resize(w, h, windowW, windowH);
                startPending();
                return true;
            }
            case Kind::Scroll: {
                double units = in.f64();
                if (!in.done()) return false;
                view_->scrollBy(units);
                return true;
            }
            case Kind::Pointer: {
                std::uint8_t kind = in.u8();
                double x = in.f64(), y = in.f64();
                // The range is checked before the number is cast to the enum below.
                if (!in.done() || kind > 2) return false;
                view_->pointer(PointerInput::Kind(kind), {x, y}, stage_);
                return true;
            }
            case Kind::Ping: {
                std::uint32_t n = in.u32();
                if (!in.done()) return false;
                out_.send(Kind::Pong, Fields().u32(n));
                return true;
            }
            case Kind::Shown: {
                std::uint32_t frame = in.u32();
                if (!in.done()) return false;
                // An answer for another frame changes nothing: with frame 5 out, Shown for 4 still
                // leaves the buffer to the game.
                if (frame == frame_) frameOut_ = false;
                return true;
            }
            case Kind::Body:
            case Kind::BodyFailed: {
                std::uint32_t id = in.u32();
                std::string text = in.text();
                // done() is tested first, so a malformed answer does not use up the request it
                // names.
                return in.done() && http_.answered(id, message.kind == Kind::Body, std::move(text));
            }
            default:
                return false;
        }
    }

    // The view fills the frame from its top left; a viewport larger than the frame is painted
    // smaller, and the game stretches it.
    void resize(double w, double h, int windowW, int windowH) {
        double pixelsW = w * windowW / Stage::kDesignWidth,
               pixelsH = h * windowH / Stage::kDesignHeight;
        // fit is never above 1, so nothing is enlarged. A viewport of 2000 pixels across for a
        // frame of 1000 gives 0.5 if the height fits, and a window of 1600 is then treated as 800.
        double fit = std::min({1.0, setup_.frameW / pixelsW, setup_.frameH / pixelsH});
        stage_.setWindowSize(std::max(1, int(windowW * fit)), std::max(1, int(windowH * fit)));
        // The horizontal scale over the vertical one, taken from the window size after fitting: 1
        // when the window has the design's proportions.
        view_->setAcrossScale((stage_.windowWidth() / Stage::kDesignWidth) /
                              (stage_.windowHeight() / Stage::kDesignHeight));
        view_->setViewport({0, 0, w, h});
        sized_ = true;
    }

    // A load waits for the first size, so that the page is laid out once, at its width.
    void startPending() {
        if (!sized_ || !pending_) return;
        // Emptied before the load begins, so a later Resize finds nothing to start again.
        Pending p = std::move(*pending_);
        pending_.reset();
        if (p.kind == Kind::Load) {
            view_->load(p.text);
        } else {
            // Must come before loadHtml(): otherwise the first picture would go out as a Page
            // fetch, which the game answers by ending the renderer.
            http_.pageGiven();
            view_->loadHtml(p.text);
        }
    }

    void paint() {
        views_.draw(canvas_, stage_);
        // SDL may batch drawing commands; they have to reach the shared memory before Painted
        // tells the game to copy it.
        SDL_RenderFlush(sdl_);
        Rect screen = stage_.toWindow().mapRect(view_->viewport());
        // The game ends a renderer that reports an empty picture or one beyond the frame, so
        // rounding must not lead to either.
        int w = std::clamp(int(std::lround(screen.w)), 1, setup_.frameW);
        int h = std::clamp(int(std::lround(screen.h)), 1, setup_.frameH);
        out_.send(Kind::Painted, Fields().u32(++frame_).i32(w).i32(h));
        frameOut_ = true;
    }

    SDL_Renderer* sdl_;
    RendererSetup setup_;
    // The order of these members matters: http_ holds a reference to out_, and views_ is built
    // from http_ and urls_, so each must be constructed before its user and destroyed after it.
    Outbox out_;
    PipeHttp http_;
    NoUrls urls_;
    SdlCanvas canvas_;
    SdlWebViews views_;
    std::shared_ptr<SdlWebView> view_;
    Stage stage_;
    std::optional<Pending> pending_;
    bool loadAsked_ = false, sized_ = false, frameOut_ = false;
    std::uint32_t frame_ = 0;
};

}  // namespace

int runRenderer(const RendererSetup& setup) {
    if (setup.frameW <= 0 || setup.frameH <= 0) return 2;
    // Widened before multiplying, so the product is not formed in int.
    std::size_t bytes = std::size_t(setup.frameW) * std::size_t(setup.frameH) * 4;
    void* memory = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, setup.frameFd, 0);
    if (memory == MAP_FAILED) return 2;
    // The surface draws straight into the mapping and does not own it, so the mapping has to
    // outlive the surface.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        memory, setup.frameW, setup.frameH, 32, setup.frameW * 4, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* sdl = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    int status = 2;
    if (sdl) {
        // This scope ends the Renderer, with its canvas and views, before the SDL renderer they
        // were given is destroyed.
        Renderer renderer(setup, sdl);
        status = renderer.run();
    }
    if (sdl) SDL_DestroyRenderer(sdl);
    if (surface) SDL_FreeSurface(surface);
    munmap(memory, bytes);
    return status;
}

}  // namespace tv::page
