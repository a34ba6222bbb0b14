/*
 * Drives web page frames through the C functions below and reports how their loads end. Each load
 * gets a new generation number, which comes back with the frame's events, so a late event of an
 * earlier load can be told apart. FrameWebViews gives out the ids, collects the waiting events in
 * poll and passes each to its view if that still exists.
 */
#include "platform/browser/services/FrameWebView.h"

#include <vector>

extern "C" {
void tavora_frame_create(unsigned id);
void tavora_frame_remove(unsigned id);
void tavora_frame_load(unsigned id, unsigned generation, const char* url);
void tavora_frame_load_html(unsigned id, unsigned generation, const char* html);
void tavora_frame_clear(unsigned id, unsigned generation);
void tavora_frame_place(unsigned id, double x, double y, double width, double height);
void tavora_frame_show(unsigned id, int shown);
// The next thing a frame said: its id (0 when nothing is waiting), then that event's details.
unsigned tavora_frame_next_event();
unsigned tavora_frame_event_generation();
int tavora_frame_event_completed();
int tavora_frame_event_reason_size();
void tavora_frame_event_reason_copy(char* into);
}

namespace tv::browser {

namespace {

bool isStop(const std::string& url) { return url.empty() || url == "about:blank"; }

}  // namespace

FrameWebView::FrameWebView(unsigned id) : id_(id) { tavora_frame_create(id_); }

FrameWebView::~FrameWebView() { tavora_frame_remove(id_); }

void FrameWebView::load(const std::string& url) {
    // Raised for a stop as well, so events still on their way from the load before no longer
    // match.
    ++generation_;
    if (isStop(url)) {
        // No load: the page goes and nothing of the stopped load is ever reported.
        loading_ = false;
        location_ = "about:blank";
        tavora_frame_clear(id_, generation_);
        return;
    }
    loading_ = true;
    location_ = url;
    tavora_frame_load(id_, generation_, url.c_str());
}

void FrameWebView::loadHtml(const std::string& html) {
    ++generation_;
    loading_ = true;
    // The markup has no address of its own, so the location is the blank page's.
    location_ = "about:blank";
    tavora_frame_load_html(id_, generation_, html.c_str());
}

void FrameWebView::setViewport(const Rect& stageRect) {
    viewport_ = stageRect;
    tavora_frame_place(id_, stageRect.x, stageRect.y, stageRect.w, stageRect.h);
}

void FrameWebView::attach() {
    attached_ = true;
    tavora_frame_show(id_, 1);
}

void FrameWebView::detach() {
    attached_ = false;
    tavora_frame_show(id_, 0);
}

void FrameWebView::report(unsigned generation, bool completed, const std::string& error) {
    // After load A (generation 1) and load B (generation 2), an event with 1 is dropped and B
    // still counts as loading.
    if (generation != generation_) return;
    // Cleared before the callback, which may start a new load and set it again.
    loading_ = false;
    // Copies: the callback may replace them, or drop the last handle on this view.
    if (completed) {
        if (auto done = onComplete) done();
    } else if (auto failed = onError) {
        failed(error);
    }
}

WebViewPtr FrameWebViews::create() {
    unsigned id = nextId_++;
    auto view = std::make_shared<FrameWebView>(id);
    // The map doesn't own the view: it lives as long as the caller's handles, and its destructor
    // removes the frame.
    views_[id] = view;
    return view;
}

void FrameWebViews::poll() {
    struct Event {
        unsigned id, generation;
        bool completed;
        std::string reason;
    };
    std::vector<Event> events;
    while (unsigned id = tavora_frame_next_event()) {
        // These calls describe the event just taken, so all its details must be read before the
        // next one is asked for.
        Event e{id, tavora_frame_event_generation(), tavora_frame_event_completed() != 0, {}};
        int n = tavora_frame_event_reason_size();
        if (n > 0) {
            e.reason.assign(std::size_t(n), '\0');
            tavora_frame_event_reason_copy(e.reason.data());
        }
        events.push_back(std::move(e));
    }
    // Callbacks run only after the queue is emptied, so a load or a new view started in one can't
    // disturb the reading.
    for (const Event& e : events) {
        auto it = views_.find(e.id);
        if (it == views_.end()) continue;
        // The locked handle keeps the view alive through report, even if the callback drops the
        // last other one.
        if (auto view = it->second.lock()) view->report(e.generation, e.completed, e.reason);
    }
    // Forgets the views that are gone, including those dropped by the callbacks above. erase
    // returns the next entry, so the loop steps on by itself only when it keeps one.
    for (auto it = views_.begin(); it != views_.end();)
        it = it->second.expired() ? views_.erase(it) : std::next(it);
}

}  // namespace tv::browser
