#pragma once
// The web page overlay of the browser: each view is a sandboxed <iframe> over the canvas, at the
// viewport's rectangle on the stage as the stage lies on the page (webview.lib.js). Pages load
// only from the maker's hosts (the page's Content-Security-Policy frame-src, which the glue also
// reads to refuse other addresses itself). A frame gives no HTTP status, so a load first asks
// for the page's headers with fetch: an HTTP error or no connection is the load's error, and
// the completion is the frame's load event. Completions and errors come from the loop
// (pollServices), once per load; a load that another replaced or stopped never reports.
#include <map>
#include <memory>
#include <string>

#include "platform/services/WebView.h"

namespace tv::browser {

class FrameWebView : public WebView {
  public:
    explicit FrameWebView(unsigned id);
    ~FrameWebView() override;
    FrameWebView(const FrameWebView&) = delete;
    FrameWebView& operator=(const FrameWebView&) = delete;

    void load(const std::string& url) override;
    void loadHtml(const std::string& html) override;
    void setViewport(const Rect& stageRect) override;
    Rect viewport() const override { return viewport_; }
    void attach() override;
    void detach() override;
    bool attached() const override { return attached_; }
    std::string location() const override { return location_; }
    bool loading() const override { return loading_; }

    // A completion (error empty) or an error of the load numbered `generation`.
    void report(unsigned generation, bool completed, const std::string& error);

  private:
    unsigned id_;
    unsigned generation_ = 0;
    Rect viewport_;
    bool attached_ = false;
    bool loading_ = false;
    std::string location_ = "about:blank";
};

class FrameWebViews : public WebViews {
  public:
    WebViewPtr create() override;
    // Reports what the frames said since the last call.
    void poll();

  private:
    unsigned nextId_ = 1;
    std::map<unsigned, std::weak_ptr<FrameWebView>> views_;
};

}  // namespace tv::browser
