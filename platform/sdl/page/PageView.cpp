/*
 * Shows a web page through a separate renderer process, which gets its orders over a socket and
 * hands back pictures in shared memory. load() and loadHtml() replace the process and queue its
 * first messages. pump() then does the work of each turn: it reads messages, watches the process,
 * starts fetches and writes queued bytes, and last follows a wanted link and reports the load's
 * result. A malformed message ends the renderer. generation_ rises with each load, so that answers
 * to an earlier page's fetches are dropped. draw() shows the latest copied picture.
 */
#include "platform/sdl/page/PageView.h"

#include <SDL.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "platform/core/TextBox.h"
#include "platform/sdl/render/SdlCanvas.h"

extern char** environ;

#ifndef TAVORA_PAGE_PROGRAM
#define TAVORA_PAGE_PROGRAM ""
#endif

namespace tv {

namespace {

// Four bytes a pixel, for the largest frame. The buffer is made, mapped and unmapped at this size,
// however small the picture in it.
constexpr std::size_t kFrameBytes = std::size_t(kMaxFrameWidth) * kMaxFrameHeight * 4;
constexpr std::uint32_t kPingEveryMs = 250;
// What is read from the renderer in one turn at most; the rest waits for the next turn.
constexpr std::size_t kReadPerTurn = 256 * 1024;
// Bodies for the renderer wait in the game's memory up to about this much before more is fetched.
constexpr std::size_t kMaxQueuedBytes = 8 * 1024 * 1024;
constexpr std::size_t kMaxPicturesAsked = 100;
constexpr std::size_t kMaxTitleBytes = 1024;

// Both forms mean no page: load() then ends the old renderer and calls neither callback.
bool isStop(const std::string& url) { return url.empty() || url == "about:blank"; }

// Renderers already ended but not yet reaped; waited for without blocking, turn by turn.
std::vector<pid_t>& ended() {
    // The list outlives the views, because a process just killed may not be ready to be reaped
    // when its view goes.
    static std::vector<pid_t> pids;
    return pids;
}

}  // namespace

void reapEndedRenderers() {
    // waitpid gives 0 while the process is still ending, and it stays listed. Its pid (reaped now)
    // or -1 (nothing to wait for) takes it off.
    std::erase_if(ended(), [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
}

std::string pageRendererProgram() {
    // A non-empty environment variable wins, then a program beside the running one, then the path
    // set at build time.
    if (const char* set = std::getenv("TAVORA_PAGE_PROGRAM"); set && *set) return set;
    std::error_code ec;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        std::filesystem::path beside = self.parent_path() / "tavora-page";
        if (std::filesystem::exists(beside, ec)) return beside.string();
    }
    return TAVORA_PAGE_PROGRAM;
}

// One renderer process and what the game holds for it. Destroying this object is how the process
// is ended. The members start at values the destructor passes over, so one that is only half set
// up releases just what it got.
struct PageView::Renderer {
    pid_t pid = 0;
    int pipe = -1;
    int frameFd = -1;
    const unsigned char* frame = nullptr;
    page::MessageReader reader{true, page::kMaxRendererPayload};
    // Bytes before outAt have been sent already; they are cut off from time to time by
    // writeRenderer().
    std::string out;  // bytes not yet taken by the pipe
    std::size_t outAt = 0;
    // The number of the last ping sent and the highest one answered; when they are equal, no
    // answer is owed.
    std::uint32_t pings = 0, pongs = 0;
    std::uint32_t lastPingMs = 0, oldestUnansweredMs = 0;
    bool pageFetched = false;
    std::size_t picturesAsked = 0;
    int picturesInFlight = 0;
    std::deque<std::pair<std::uint32_t, std::string>> picturesWaiting;

    ~Renderer() {
        if (frame) munmap(const_cast<unsigned char*>(frame), kFrameBytes);
        if (frameFd >= 0) close(frameFd);
        if (pipe >= 0) close(pipe);
        // A pid of 0 means never started or already reaped. The test matters, as kill(0, ...)
        // would signal the game's own process group.
        if (pid > 0) {
            kill(pid, SIGKILL);
            ended().push_back(pid);
        }
    }
    std::size_t queued() const { return out.size() - outAt; }
};

PageView::PageView(Http& http, SDL_Renderer* renderer, std::string program, std::string assetDir,
                   AllowedHosts hosts)
    : http_(http),
      sdl_(renderer),
      program_(std::move(program)),
      assetDir_(std::move(assetDir)),
      hosts_(std::move(hosts)) {}

PageView::~PageView() {
    // Done first, so that the pid is already on the list when it is reaped.
    renderer_.reset();
    reapEndedRenderers();
}

pid_t PageView::rendererId() const { return renderer_ ? renderer_->pid : 0; }

bool PageView::startRenderer() {
    // Everything is gathered in r and becomes renderer_ only once the process has been spawned; on
    // an early return its destructor cleans up.
    auto r = std::make_unique<Renderer>();
    // The frame buffer's size is sealed: neither side can shrink it under the other's reads.
    r->frameFd = memfd_create("tavora-page-frame", MFD_CLOEXEC | MFD_ALLOW_SEALING);
    // The size has to be set before the seals, since F_SEAL_GROW would refuse it afterwards;
    // F_SEAL_SEAL keeps the set of seals from being changed.
    if (r->frameFd < 0 || ftruncate(r->frameFd, off_t(kFrameBytes)) != 0 ||
        fcntl(r->frameFd, F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_SEAL) != 0)
        return false;
    void* frame = mmap(nullptr, kFrameBytes, PROT_READ, MAP_SHARED, r->frameFd, 0);
    if (frame == MAP_FAILED) return false;
    r->frame = static_cast<const unsigned char*>(frame);
    int ends[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) return false;
    r->pipe = ends[0];
    // A renderer that stops reading must not hold up the game's turn; what does not fit stays in
    // out.
    fcntl(r->pipe, F_SETFL, fcntl(r->pipe, F_GETFL) | O_NONBLOCK);
    int size = 1 << 20;
    setsockopt(r->pipe, SOL_SOCKET, SO_SNDBUF, &size, sizeof size);

    // The renderer finds its pipe as fd 3 and its frame buffer as fd 4.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[1], 3);
    posix_spawn_file_actions_adddup2(&actions, r->frameFd, 4);
    std::string frameSize = std::to_string(kMaxFrameWidth) + "x" + std::to_string(kMaxFrameHeight);
    std::vector<char*> argv = {program_.data(), assetDir_.data(), frameSize.data(), nullptr};
    pid_t pid = 0;
    int spawned = posix_spawn(&pid, program_.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The child has its own copy. If this one stayed open, the game would not see the end of the
    // stream when the renderer exits.
    close(ends[1]);
    if (spawned != 0) return false;
    r->pid = pid;
    // Both times start on SDL's tick clock, so pump() has to be given times from the same clock.
    r->lastPingMs = r->oldestUnansweredMs = SDL_GetTicks();
    renderer_ = std::move(r);
    return true;
}

void PageView::endRenderer(bool failed) {
    renderer_.reset();
    reapEndedRenderers();
    hasFrame_ = false;
    if (failed) {
        failed_ = true;
        // A result already noted for this load is kept; only a load without one gets the error.
        if (loading_ && due_ == Due::Nothing) finish(Due::Error, kCouldNotShow);
    }
    touch();
}

void PageView::startLoad() {
    // Raised before anything else, so fetches made for the old page no longer match.
    ++generation_;
    // Passing false ends the replaced page without an error; its result, if one was still due, is
    // dropped below.
    endRenderer(false);
    failed_ = false;
    title_.clear();
    followDue_.clear();
    due_ = Due::Nothing;
    loading_ = true;
}

void PageView::finish(Due due, const std::string& reason) {
    // Only notes the result. The callback comes from pump(), so a load that fails at once does not
    // call back from inside load().
    due_ = due;
    dueReason_ = reason;
}

void PageView::load(const std::string& url) {
    startLoad();
    if (isStop(url)) {
        loading_ = false;
        location_ = "about:blank";
        return;
    }
    location_ = url;
    if (!isWebAddress(url)) return finish(Due::Error, "not a web address");
    // loading_ is set and nothing is due yet, so endRenderer() notes the error for the next
    // pump().
    if (!startRenderer()) return endRenderer(true);
    pageUrl_ = url;
    // Sends nothing while the window's size is unknown; draw() sends it later, and the renderer
    // holds the load until then.
    sendSize();
    send(page::Kind::Load, page::Fields().text(url));
}

void PageView::loadHtml(const std::string& html) {
    startLoad();
    location_ = "about:blank";
    pageUrl_.clear();
    // Refused before a process is started for it.
    if (html.size() > kMaxPageBytes) return finish(Due::Error, "page too complex");
    if (!startRenderer()) return endRenderer(true);
    sendSize();
    send(page::Kind::LoadHtml, page::Fields().text(html));
}

void PageView::setViewport(const Rect& stageRect) {
    viewport_ = stageRect;
    sendSize();
    touch();
}

void PageView::attach() {
    attached_ = true;
    takeAttachOrder();
    touch();
}

void PageView::detach() {
    attached_ = false;
    touch();
}

void PageView::send(page::Kind kind, const page::Fields& fields) {
    // Only queues; writeRenderer() does the sending. Without a renderer the message is dropped, so
    // input on a failed page has no effect.
    if (renderer_) renderer_->out += page::encode(kind, fields.bytes());
}

void PageView::sendSize() {
    // The renderer ends its run on a size that is not positive, so none is sent until both the
    // window and the viewport have one.
    if (!renderer_ || windowW_ <= 0 || windowH_ <= 0 || viewport_.empty()) return;
    send(page::Kind::Resize,
         page::Fields().f64(viewport_.w).f64(viewport_.h).i32(windowW_).i32(windowH_));
}

void PageView::pump(std::uint32_t nowMs) {
    auto keep = shared_from_this();  // a callback may drop the last outside reference
    reapEndedRenderers();
    // Each step may end the renderer, hence the test before every one.
    if (renderer_) readRenderer();
    if (renderer_) watch(nowMs);
    if (renderer_) startFetches();
    if (renderer_) writeRenderer();
    // Starting the link's load clears due_, so a completion noted earlier in this turn is not
    // reported for the page being left.
    if (!followDue_.empty()) load(std::exchange(followDue_, {}));
    if (due_ != Due::Nothing) {
        // due_ and loading_ are settled before the callback, which may start another load whose
        // state must not be overwritten.
        Due due = std::exchange(due_, Due::Nothing);
        loading_ = false;
        if (due == Due::Completion && onComplete)
            onComplete();
        else if (due == Due::Error && onError)
            onError(dueReason_);
    }
}

void PageView::readRenderer() {
    char chunk[16384];
    std::size_t taken = 0;
    while (taken < kReadPerTurn) {
        ssize_t n = recv(renderer_->pipe, chunk, sizeof chunk, MSG_DONTWAIT);
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
        if (n < 0 && errno == EINTR) continue;
        // 0 bytes means that the renderer closed its end; that, a failed read and a broken stream
        // all end the page.
        if (n <= 0 || !renderer_->reader.feed({chunk, std::size_t(n)})) return endRenderer(true);
        taken += std::size_t(n);
    }
    // handle() may end the renderer and its reader with it, so renderer_ is tested before each
    // message.
    while (renderer_)
        if (auto message = renderer_->reader.next())
            handle(*message);
        else
            break;
}

void PageView::handle(const page::Message& message) {
    page::FieldReader in(message.payload);
    switch (message.kind) {
        case page::Kind::Painted: {
            std::uint32_t frame = in.u32();
            int w = in.i32(), h = in.i32();
            // A size beyond the maximum would make the texture copy read past the mapped frame.
            if (!in.done() || w <= 0 || h <= 0 || w > kMaxFrameWidth || h > kMaxFrameHeight)
                return endRenderer(true);
            return frameArrived(frame, w, h);
        }
        case page::Kind::Title: {
            std::string title = in.text();
            if (!in.done()) return endRenderer(true);
            title_ = title.substr(0, kMaxTitleBytes);
            return;
        }
        case page::Kind::Location:
            // Read only to check its form: location_ stays the address the game loaded.
            in.text();
            if (!in.done()) return endRenderer(true);
            return;
        case page::Kind::LinkWanted: {
            std::string url = in.text();
            if (!in.done()) return endRenderer(true);
            // The game's rule, not the renderer's: only the maker's hosts.
            if (hosts_.allows(url)) followDue_ = url;
            return;
        }
        case page::Kind::Fetch: {
            std::uint32_t request = in.u32();
            auto what = static_cast<page::Fetching>(in.u8());
            std::string url = in.text();
            if (!in.done() || (what != page::Fetching::Page && what != page::Fetching::Picture))
                return endRenderer(true);
            return fetchAsked(request, what, url);
        }
        case page::Kind::Loaded:
            if (!in.done()) return endRenderer(true);
            // The first result of a load counts; a later Loaded or Failed changes nothing.
            if (loading_ && due_ == Due::Nothing) finish(Due::Completion, {});
            return;
        case page::Kind::Failed: {
            std::string reason = in.text();
            if (!in.done()) return endRenderer(true);
            if (loading_ && due_ == Due::Nothing) finish(Due::Error, reason.substr(0, 256));
            return;
        }
        case page::Kind::Pong: {
            std::uint32_t n = in.u32();
            // An answer to a ping never sent ends the page. Taking the maximum below keeps a late,
            // lower number from undoing a higher one.
            if (!in.done() || n > renderer_->pings) return endRenderer(true);
            renderer_->pongs = std::max(renderer_->pongs, n);
            return;
        }
        default:
            return endRenderer(true);
    }
}

void PageView::frameArrived(std::uint32_t frame, int w, int h) {
    if (!picture_ || w != pictureW_ || h != pictureH_) {
        picture_.reset(
            SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h));
        pictureW_ = w, pictureH_ = h;
    }
    if (picture_) {
        SDL_Rect area{0, 0, w, h};
        // The rows keep the full frame's width in memory however narrow the picture is, so the
        // pitch comes from kMaxFrameWidth and not from w.
        SDL_UpdateTexture(picture_.get(), &area, renderer_->frame, kMaxFrameWidth * 4);
        hasFrame_ = true;
        ++frames_;
    }
    // Sent after the copy, because the renderer may then overwrite the buffer, and sent even
    // without a texture, because the renderer would otherwise wait and never paint again.
    send(page::Kind::Shown, page::Fields().u32(frame));
    touch();
}

void PageView::fetchAsked(std::uint32_t request, page::Fetching what, const std::string& url) {
    Renderer& r = *renderer_;
    if (what == page::Fetching::Page) {
        // The page the game loaded, once: anything else the page wants goes through LinkWanted.
        if (r.pageFetched || url != pageUrl_) return endRenderer(true);
        r.pageFetched = true;
        Http::Limits limits;
        limits.maxBytes = kMaxPageBytes;
        // Besides the allowed hosts, a redirect may stay on the host and port first asked. An
        // empty value is ruled out, so two addresses without a host do not count as equal.
        limits.mayRedirectTo = [hosts = hosts_, asked = hostAndPort(url)](const std::string& to) {
            return hosts.allows(to) || (!asked.empty() && hostAndPort(to) == asked);
        };
        unsigned long generation = generation_;
        std::weak_ptr<PageView> weak = weak_from_this();
        // The callbacks use a plain this and rely on the Http not calling them once the owner has
        // gone.
        http_.getWithin(
            url, limits, Owner(weak),
            [this, generation, request](const std::string& body) {
                // Request numbers start afresh in each renderer, so a late body could otherwise
                // answer a different request of the new page.
                if (generation == generation_)
                    send(page::Kind::Body, page::Fields().u32(request).text(body));
            },
            [this, generation, request](const std::string& reason) {
                if (generation == generation_)
                    send(page::Kind::BodyFailed, page::Fields().u32(request).text(reason));
            });
        return;
    }
    // Pictures come from the maker's hosts only, and as many as a page may show.
    if (!hosts_.allows(url) || r.picturesAsked >= kMaxPicturesAsked) {
        // A refused picture gets an answer and does not end the page, which can go on without it;
        // it is not counted either.
        send(page::Kind::BodyFailed, page::Fields().u32(request).text("not fetched"));
        return;
    }
    ++r.picturesAsked;
    r.picturesWaiting.emplace_back(request, url);
}

// A few pictures at a time, and none while the pipe still holds a body's worth: the game's
// memory stays bounded however many a page asks for.
void PageView::startFetches() {
    Renderer& r = *renderer_;
    // The limit is tested before a fetch starts, so bodies already on their way may still take the
    // queue past it.
    while (!r.picturesWaiting.empty() && r.picturesInFlight < kPicturesAtOnce &&
           r.queued() < kMaxQueuedBytes) {
        std::uint32_t request = r.picturesWaiting.front().first;
        std::string url = std::move(r.picturesWaiting.front().second);
        r.picturesWaiting.pop_front();
        ++r.picturesInFlight;
        Http::Limits limits;
        limits.maxBytes = kMaxPictureBytes;
        limits.mayRedirectTo = [hosts = hosts_](const std::string& to) { return hosts.allows(to); };
        unsigned long generation = generation_;
        std::weak_ptr<PageView> weak = weak_from_this();
        auto done = [this, generation, request](bool ok, const std::string& text) {
            // Both tests are needed: a renderer that failed leaves generation_ as it was, and a
            // new load brings a renderer this answer is not for.
            if (generation != generation_ || !renderer_) return;
            --renderer_->picturesInFlight;
            send(ok ? page::Kind::Body : page::Kind::BodyFailed,
                 page::Fields().u32(request).text(text));
        };
        http_.getWithin(
            url, limits, Owner(weak), [done](const std::string& body) { done(true, body); },
            [done](const std::string& reason) { done(false, reason); });
    }
}

void PageView::writeRenderer() {
    Renderer& r = *renderer_;
    while (r.queued() > 0) {
        // MSG_NOSIGNAL turns a write to a renderer that has gone into an error here, where SIGPIPE
        // could end the game.
        ssize_t n = ::send(r.pipe, r.out.data() + r.outAt, r.queued(), MSG_DONTWAIT | MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
        if (n <= 0) return endRenderer(true);
        r.outAt += std::size_t(n);
    }
    if (r.outAt == r.out.size()) {
        r.out.clear();
        r.outAt = 0;
    } else if (r.outAt > (1u << 20)) {
        // Waiting for more than 1 MiB of sent bytes avoids moving a long remainder after every
        // partial send.
        r.out.erase(0, r.outAt);
        r.outAt = 0;
    }
}

// A ping every kPingEveryMs; one left unanswered for kHangMs, or a renderer that has ended, ends
// the page.
void PageView::watch(std::uint32_t nowMs) {
    Renderer& r = *renderer_;
    if (waitpid(r.pid, nullptr, WNOHANG) == r.pid) {
        // The process is reaped, and the system may give its number to another one, so the
        // destructor must not signal it.
        r.pid = 0;
        return endRenderer(true);
    }
    // The time moves along while no answer is owed, then stands still. If a ping goes out at 1000
    // and none is answered, the later ones at 1250 and 1500 do not move it, and the page ends at
    // 1000 + kHangMs.
    if (r.pongs == r.pings) r.oldestUnansweredMs = nowMs;
    if (r.pongs < r.pings && nowMs - r.oldestUnansweredMs >= kHangMs) return endRenderer(true);
    if (nowMs - r.lastPingMs >= kPingEveryMs) {
        if (r.pongs == r.pings) r.oldestUnansweredMs = nowMs;
        r.lastPingMs = nowMs;
        send(page::Kind::Ping, page::Fields().u32(++r.pings));
    }
}

void PageView::draw(SdlCanvas& canvas, const Stage& stage) {
    // The window's size is learned only here, and before the attached test, so a detached view
    // passes it on too and a waiting load can begin.
    if (stage.windowWidth() != windowW_ || stage.windowHeight() != windowH_) {
        windowW_ = stage.windowWidth(), windowH_ = stage.windowHeight();
        sendSize();
    }
    if (!attached_ || viewport_.empty()) return;
    Rect screen = stage.toWindow().mapRect(viewport_);
    if (hasFrame_ && picture_) {
        // The whole picture is stretched over the viewport, which also makes up for one the
        // renderer painted smaller to fit its frame.
        SDL_FRect dst{float(screen.x), float(screen.y), float(screen.w), float(screen.h)};
        SDL_RenderCopyF(sdl_, picture_.get(), nullptr, &dst);
        return;
    }
    // No picture yet: the page's white; after a renderer ended, its word on it.
    canvas.fillRect(viewport_, stage.toWindow(), Color::rgb(0xFFFFFF), 1.0, 0);
    if (!failed_) return;
    TextBox word("pageFailure", {viewport_.w, 40});
    word.format.size = 24;
    word.format.align = TextAlign::Center;
    word.setText(kCouldNotShow);
    // Centres the box, 40 units high: a viewport at y 100 with height 600 puts it from 380 to 420,
    // around the middle at 400.
    Transform at =
        stage.toWindow() * Transform::translate(viewport_.x, viewport_.y + viewport_.h / 2 - 20);
    canvas.drawText(word, at, 1.0);
}

void PageView::pointer(PointerInput::Kind kind, Point p, const Stage&) {
    // The numbers sent are spelt out here; whatever is neither Down nor Move goes as 2.
    std::uint8_t code = kind == PointerInput::Down ? 0 : kind == PointerInput::Move ? 1 : 2;
    // The renderer's viewport starts at 0, 0, so the offset is taken off: a press at (150, 90)
    // with the viewport at (100, 50) is sent as (50, 40).
    send(page::Kind::Pointer,
         page::Fields().u8(code).f64(p.x - viewport_.x).f64(p.y - viewport_.y));
}

// units must be finite, since the renderer refuses a NaN or an infinity and ends its run.
void PageView::scrollBy(double units) { send(page::Kind::Scroll, page::Fields().f64(units)); }

}  // namespace tv
