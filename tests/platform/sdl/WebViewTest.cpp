#include <gtest/gtest.h>

#include "CanvasSupport.h"
#include "LocalServer.h"
#include "platform/core/Stage.h"
#include "platform/sdl/CurlHttp.h"
#include "platform/sdl/SdlWebView.h"

namespace {

TEST(PageRedirect, FindsWhereAPageSendsTheViewerOn) {
    struct Case {
        const char* html;
        std::optional<std::pair<int, std::string>> expected;
    };
    const Case cases[] = {
        {"<meta http-equiv=\"refresh\" content=\"0; url=https://tavora.example/\">", {{0, "https://tavora.example/"}}},
        {"<META HTTP-EQUIV='Refresh' CONTENT='5;URL=/next'>", {{5, "/next"}}},
        {"<script>window.location.href = \"https://tavora.example/site\";</script>", {{0, "https://tavora.example/site"}}},
        {"<script type='text/javascript'>location.replace('/home')</script>", {{0, "/home"}}},
        {"<p>window.location = 'not in a script'</p>", std::nullopt},
        {"<meta name=\"viewport\" content=\"width=device-width\">", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(tv::pageRedirect(c.html), c.expected) << c.html;
}

class RecordingOpener : public tv::UrlOpener {
public:
    bool open(const std::string& url) override {
        opened.push_back(url);
        return true;
    }
    std::vector<std::string> opened;
};

class WebViewTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { assets_ = new tvtest::TempDir("tavora-web-"), tvtest::makeTestAssets(assets_->path); }
    static void TearDownTestSuite() { delete assets_; }
    static inline tvtest::TempDir* assets_ = nullptr;

    WebViewTest() : surface(1024, 768, assets_->str()), views(http, opener, surface.renderer, assets_->str()) {}

    std::shared_ptr<tv::WebView> makeView() {
        auto view = views.create();
        view->setViewport({100, 100, 400, 300});
        view->onComplete = [this] { ++completed; };
        view->onError = [this](const std::string& why) { errors.push_back(why); };
        return view;
    }
    // Runs the loop's side until nothing is pending (bounded).
    void settle() {
        for (int i = 0; i < 2000; ++i) {
            http.deliver();
            views.pump();
            if (http.pending() == 0) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        views.pump();
    }
    void draw() {
        surface.canvas->beginFrame();
        views.draw(*surface.canvas, stage);
    }

    tvtest::LocalServer server;
    tv::CurlHttp http;
    RecordingOpener opener;
    tvtest::SurfaceCanvas surface;
    tv::SdlWebViews views;
    tv::Stage stage;
    int completed = 0;
    std::vector<std::string> errors;
};

TEST_F(WebViewTest, LoadsAPageAndDrawsItInsideItsViewportOnlyWhenAttached) {
    auto view = makeView();
    EXPECT_EQ(view->location(), "about:blank");
    view->load(server.url("/page"));
    EXPECT_EQ(completed, 0);
    settle();
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(view->location(), server.url("/page"));

    draw();
    EXPECT_EQ(surface.inkedTotal(), 0);  // not attached: nothing shows
    view->attach();
    draw();
    int page = surface.inked(100, 100, 500, 400);
    EXPECT_GT(page, 200);
    EXPECT_EQ(surface.inkedTotal(), page);
}

TEST_F(WebViewTest, FailuresReportAnErrorAndNoCompletion) {
    auto missing = makeView();
    missing->load(server.url("/missing"));
    auto refused = makeView();
    refused->load("http://127.0.0.1:1/");
    auto local = makeView();
    local->load("file:///etc/passwd");
    settle();
    EXPECT_EQ(completed, 0);
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_EQ(errors[0], "not a web address");  // refused at once, before any network
    EXPECT_EQ(std::count(errors.begin(), errors.end(), "HTTP 404"), 1);
}

TEST_F(WebViewTest, HtmlTextCompletesFromTheLoopAndShowsAsAboutBlank) {
    auto view = makeView();
    view->load(server.url("/page"));
    settle();
    view->loadHtml("<p>Offline</p>");
    EXPECT_EQ(view->location(), "about:blank");
    EXPECT_EQ(completed, 1);
    views.pump();
    EXPECT_EQ(completed, 2);
    view->attach();
    draw();
    EXPECT_GT(surface.inked(100, 100, 500, 400), 20);
    view->loadHtml("");
    views.pump();
    draw();
    EXPECT_EQ(surface.inkedTotal(), 0);  // an empty page: the white viewport only
}

TEST_F(WebViewTest, ALoadReplacedByAnotherNeverReports) {
    auto view = makeView();
    view->load(server.url("/missing"));
    view->load(server.url("/second"));
    settle();
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(errors.empty());
}

TEST_F(WebViewTest, AViewDroppedWhileLoadingNeverCallsBack) {
    auto view = makeView();
    view->load(server.url("/page"));
    view.reset();
    settle();
    EXPECT_EQ(completed, 0);
}

TEST_F(WebViewTest, APageThatRedirectsIsFollowed) {
    auto view = makeView();
    view->load(server.url("/redirecting"));
    settle();
    settle();
    EXPECT_EQ(view->location(), server.url("/second"));
    EXPECT_EQ(completed, 2);
}

TEST_F(WebViewTest, ItTakesThePointerOverItsViewportAndFollowsLinks) {
    auto view = makeView();
    view->load(server.url("/page"));
    settle();
    EXPECT_FALSE(views.pointer(tv::PointerInput::Down, {150, 200}, stage));  // not attached yet
    view->attach();
    draw();
    EXPECT_FALSE(views.pointer(tv::PointerInput::Down, {50, 50}, stage));  // outside the page
    // The link is a 200-unit block under the heading.
    EXPECT_TRUE(views.pointer(tv::PointerInput::Down, {150, 250}, stage));
    EXPECT_TRUE(views.pointer(tv::PointerInput::Up, {150, 250}, stage));
    settle();
    EXPECT_EQ(view->location(), server.url("/second"));
    EXPECT_TRUE(opener.opened.empty());
}

}  // namespace
