/*
 * Records what the game asks of web views and links without loading anything. A load only sets
 * loading_, and it stays set until complete() or error() clears it and calls the game's handler.
 * The views share the recorder, and the list of them does not own them.
 */
#include "platform/headless/RecordingWeb.h"

namespace tv {

void RecordingWebView::report(const char* op) {
    Event e(Event::Kind::Web);
    e.name = op;
    e.url = location_;
    recorder_.record(e);
}

void RecordingWebView::load(const std::string& url) {
    // An empty address or about:blank stops the view: nothing is left in flight, so a later
    // complete() returns false.
    bool stop = url.empty() || url == "about:blank";
    location_ = stop ? "about:blank" : url;
    loading_ = !stop;
    html_.clear();
    report("load");
}

void RecordingWebView::loadHtml(const std::string& html) {
    location_ = "about:blank";
    loading_ = true;
    html_ = html;
    report("loadHtml");
}

void RecordingWebView::attach() {
    attached_ = true;
    report("attach");
}

void RecordingWebView::detach() {
    attached_ = false;
    report("detach");
}

bool RecordingWebView::complete() {
    if (!loading_) return false;
    loading_ = false;
    // The flag is cleared first so that the handler can start a new load and keep it. Calling a
    // copy lets the handler replace onComplete while it runs.
    if (auto handler = onComplete) handler();
    return true;
}

bool RecordingWebView::error(const std::string& reason) {
    if (!loading_) return false;
    loading_ = false;
    if (auto handler = onError) handler(reason);
    return true;
}

WebViewPtr RecordingWebViews::create() {
    auto view = std::make_shared<RecordingWebView>(recorder_, ++lastId_);
    // The list holds weak pointers, so a view dies when its last owner lets go; its entry is
    // removed here, and its id is not used again.
    std::erase_if(views_, [](auto& w) { return w.expired(); });
    views_.push_back(view);
    return view;
}

std::vector<std::shared_ptr<RecordingWebView>> RecordingWebViews::views() const {
    std::vector<std::shared_ptr<RecordingWebView>> out;
    for (auto& w : views_)
        if (auto v = w.lock()) out.push_back(v);
    return out;
}

std::shared_ptr<RecordingWebView> RecordingWebViews::view(int id) const {
    for (auto& v : views())
        if (v->id() == id) return v;
    return nullptr;
}

bool RecordingUrlOpener::open(const std::string& url) {
    // Kept and recorded even when succeeds is false and the caller is told the link did not open.
    opened_.push_back(url);
    Event e(Event::Kind::Url);
    e.url = url;
    recorder_.record(e);
    return succeeds;
}

}  // namespace tv
