#pragma once
// An embedded web view drawn above everything else.
#include <functional>
#include <memory>
#include <string>

#include "platform/core/Geometry.h"

namespace tv {

// Completion and error callbacks run in the loop, at most one of them once per load. Loading the
// empty address (or "about:blank") is no load: it stops the load in flight and clears the page,
// and nothing of the stopped load is ever reported.
class WebView {
  public:
    virtual ~WebView() = default;
    virtual void load(const std::string& url) = 0;
    virtual void loadHtml(const std::string& html) = 0;
    virtual void setViewport(const Rect& stageRect) = 0;
    virtual Rect viewport() const = 0;
    virtual void attach() = 0;  // shown above everything
    virtual void detach() = 0;
    virtual bool attached() const = 0;
    virtual std::string location() const = 0;  // "about:blank" until something is loaded
    // True from a load's start until its completion or error is due.
    virtual bool loading() const { return false; }
    std::function<void()> onComplete;
    std::function<void(const std::string&)> onError;
};

using WebViewPtr = std::shared_ptr<WebView>;

class WebViews {
  public:
    virtual ~WebViews() = default;
    virtual WebViewPtr create() = 0;
};

class UrlOpener {
  public:
    virtual ~UrlOpener() = default;
    virtual bool open(const std::string& url) = 0;
};

}  // namespace tv
