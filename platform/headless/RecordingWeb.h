#pragma once
// Web views and the link opener of the headless backend: they record what the game asks and
// complete or fail a page load only when the harness says so.
#include <memory>
#include <string>
#include <vector>

#include "platform/headless/Events.h"
#include "platform/services/WebView.h"

namespace tv {

class RecordingWebView : public WebView {
  public:
    RecordingWebView(Recorder& recorder, int id) : recorder_(recorder), id_(id) {}
    void load(const std::string& url) override;
    void loadHtml(const std::string& html) override;
    void setViewport(const Rect& stageRect) override { viewport_ = stageRect; }
    Rect viewport() const override { return viewport_; }
    void attach() override;
    void detach() override;
    bool attached() const override { return attached_; }
    std::string location() const override { return location_; }
    bool loading() const override { return loading_; }

    int id() const { return id_; }  // 1 for the first view made, then 2, 3...
    const std::string& html() const { return html_; }
    // Finishes the load in flight as the page would; false (and no callback) when there is none.
    bool complete();
    bool error(const std::string& reason = "page failed to load");

  private:
    void report(const char* op);
    Recorder& recorder_;
    int id_;
    Rect viewport_;
    bool attached_ = false;
    bool loading_ = false;
    std::string location_ = "about:blank";
    std::string html_;
};

class RecordingWebViews : public WebViews {
  public:
    explicit RecordingWebViews(Recorder& recorder) : recorder_(recorder) {}
    WebViewPtr create() override;
    // Every view created that still exists, oldest first.
    std::vector<std::shared_ptr<RecordingWebView>> views() const;
    std::shared_ptr<RecordingWebView> view(int id) const;

  private:
    Recorder& recorder_;
    int lastId_ = 0;
    std::vector<std::weak_ptr<RecordingWebView>> views_;
};

class RecordingUrlOpener : public UrlOpener {
  public:
    explicit RecordingUrlOpener(Recorder& recorder) : recorder_(recorder) {}
    bool open(const std::string& url) override;
    const std::vector<std::string>& opened() const { return opened_; }
    bool succeeds = true;  // what open() answers

  private:
    Recorder& recorder_;
    std::vector<std::string> opened_;
};

}  // namespace tv
