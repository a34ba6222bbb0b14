// The headless web view: a load is in flight until the harness finishes it, and a load that was
// stopped or replaced can no longer be finished.
#include <gtest/gtest.h>

#include "platform/headless/Harness.h"

using namespace tv;

namespace {

struct Counts {
    int completed = 0, failed = 0;
};

// The callbacks refer to the caller's counts, so those must outlive the view. The tests declare
// them first.
WebViewPtr countingView(Runtime& rt, Counts& counts) {
    auto view = rt.services().webViews->create();
    view->onComplete = [&counts] { ++counts.completed; };
    view->onError = [&counts](const std::string&) { ++counts.failed; };
    return view;
}

// Loading the empty address cancels the page in flight. Finishing view 1 is then refused both
// ways, and neither counter moves.
TEST(RecordingWebView, StoppingWithTheEmptyAddressLeavesNothingToFinish) {
    Counts counts;
    WebViewPtr view;
    Harness h([&](Runtime& rt) { view = countingView(rt, counts); });
    h.start();
    view->load("http://site/page");
    EXPECT_TRUE(view->loading());
    view->load("");
    EXPECT_FALSE(view->loading());
    EXPECT_EQ(view->location(), "about:blank");
    EXPECT_FALSE(h.pageLoaded(1));
    EXPECT_FALSE(h.pageFailed(1));
    EXPECT_EQ(counts.completed + counts.failed, 0);
}

// Each case starts a load, finishes it the given way and then tries to finish it again. In the
// replaced case two loads are started but a single completion is counted, as the first load was
// given up.
TEST(RecordingWebView, EachLoadFinishesOnceWhicheverWayItEnds) {
    struct Case {
        const char* name;
        std::function<void(WebView&)> start;
        bool succeed;
        int completed, failed;
    };
    const Case cases[] = {
        {"address completes", [](WebView& v) { v.load("http://site/a"); }, true, 1, 0},
        {"address fails", [](WebView& v) { v.load("http://site/a"); }, false, 0, 1},
        {"html completes", [](WebView& v) { v.loadHtml("<p>x</p>"); }, true, 1, 0},
        {"replaced load finishes once",
         [](WebView& v) { v.load("http://site/a"), v.load("http://site/b"); }, true, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Counts counts;
        WebViewPtr view;
        // A new harness for each case makes the view number 1 again, which the calls below rely
        // on.
        Harness h([&](Runtime& rt) { view = countingView(rt, counts); });
        h.start();
        c.start(*view);
        EXPECT_TRUE(c.succeed ? h.pageLoaded(1) : h.pageFailed(1));
        EXPECT_FALSE(h.pageLoaded(1)) << "a second word on the same load";
        EXPECT_EQ(counts.completed, c.completed);
        EXPECT_EQ(counts.failed, c.failed);
    }
}

TEST(RecordingWebView, ViewsAreListedByIdWhileTheyLive) {
    WebViewPtr first, second;
    Harness h([&](Runtime& rt) {
        first = rt.services().webViews->create();
        second = rt.services().webViews->create();
    });
    h.start();
    first->setViewport({22, 13, 924, 718});
    first->attach();
    // This was the last pointer to the second view, so the view is gone: it drops out of the list,
    // and finishing id 2 gives an error that names it. The first view keeps its id.
    second.reset();
    EXPECT_EQ(h.webViewsJson(),
              R"([{"id":1,"location":"about:blank","attached":true,"loading":false,)"
              R"("viewport":{"x":22,"y":13,"w":924,"h":718}}])");
    EXPECT_EQ(h.pageLoaded(2).error, "no web view 2");
}

}  // namespace
