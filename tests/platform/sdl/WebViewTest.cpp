/*
 * Runs web views against a local server and checks what they load, report, draw and do with the
 * pointer. Starting a load reports nothing by itself: the callbacks come when the loop is turned,
 * through settle() or pump(), and the tests count them in `completed` and `errors`. Loading and
 * showing are separate, so a view can finish a page while detached, but it draws and takes the
 * pointer only once attached. The redirect test stands apart and parses HTML text without a view
 * or server.
 */
#include <gtest/gtest.h>

#include "web/WebViewFixture.h"

namespace {

using tvtest::WebViewTest;

// Each expected value pairs the delay with the address. The separator may be a semicolon or a
// comma, "url=" may be left out and quotes round the address are dropped, but without a numeric
// delay and an address there is no redirect.
TEST(PageRedirect, FindsWhereARefreshTagSendsTheViewerOn) {
    using R = tv::PageRedirect;
    struct Case {
        const char* html;
        std::optional<R> expected;
    };
    const Case cases[] = {
        {"<meta http-equiv=\"refresh\" content=\"0; url=https://tavora.example/\">",
         R{0, "https://tavora.example/"}},
        {"<META HTTP-EQUIV='Refresh' CONTENT='5;URL=/next'>", R{5, "/next"}},
        {"<meta content=\"2, url='/quoted'\" http-equiv=refresh>", R{2, "/quoted"}},
        {"<meta http-equiv=\"refresh\" content=\"1; /bare\">", R{1, "/bare"}},
        {"<!-- <meta http-equiv=refresh content='0;url=/commented'> --><p>x</p>", std::nullopt},
        {"<script>var s = \"<meta http-equiv=refresh content='0;url=/in-script'>\";</script>",
         std::nullopt},
        {"<meta http-equiv=\"refresh\" content=\"30\">", std::nullopt},  // a reload of itself
        {"<meta http-equiv=\"refresh\" content=\"soon; url=/x\">", std::nullopt},
        // The view runs no scripts, so a script's redirect is not followed.
        {"<script>window.location.href = \"https://tavora.example/site\";</script>", std::nullopt},
        {"<p>window.location = 'not in a script'</p>", std::nullopt},
        {"<meta name=\"viewport\" content=\"width=device-width\">", std::nullopt},
        {"<meta http-equiv=\"refresh", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(tv::pageRedirect(c.html), c.expected) << c.html;
}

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
    // The ink on the whole surface equals the ink within the rectangle, so nothing was drawn
    // outside it.
    EXPECT_EQ(surface.inkedTotal(), page);
}

// Three views fail in three ways and share one error list: an HTTP error, a refused connection and
// an address that is not for the web.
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
    // The file address is loaded last yet reports first, because it waits for no reply. The other
    // two may arrive in either order, so the 404 is counted and not looked up by position.
    EXPECT_EQ(errors[0], "not a web address");  // refused at once, before any network
    EXPECT_EQ(std::count(errors.begin(), errors.end(), "HTTP 404"), 1);
}

TEST_F(WebViewTest, HtmlTextCompletesFromTheLoopAndShowsAsAboutBlank) {
    auto view = makeView();
    view->load(server.url("/page"));
    settle();
    view->loadHtml("<p>Offline</p>");
    EXPECT_EQ(view->location(), "about:blank");
    // Still 1, from the page loaded before: even text that needs no network completes only at the
    // next pump().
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

// The first address would end in a 404, so an empty error list and a single completion show that
// only the second load reported.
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
    // Dropped before the loop turns. settle() still runs afterwards, so a late reply has its
    // chance to reach the callback and be counted.
    view.reset();
    settle();
    EXPECT_EQ(completed, 0);
}

TEST_F(WebViewTest, APageThatRedirectsIsFollowed) {
    auto view = makeView();
    view->load(server.url("/redirecting"));
    // The first settle() brings in the redirecting page, the second the page it points to. Both
    // count as completed loads, hence 2 below.
    settle();
    settle();
    EXPECT_EQ(view->location(), server.url("/second"));
    EXPECT_EQ(completed, 2);
}

TEST_F(WebViewTest, ItTakesThePointerOverItsViewportAndFollowsLinks) {
    auto view = makeView();
    view->load(server.url("/page"));
    settle();
    // pointer() returns whether a view took the input. This point lies over the page, but a
    // detached view must leave it to the game.
    EXPECT_FALSE(views.pointer(tv::PointerInput::Down, {150, 200}, stage));  // not attached yet
    view->attach();
    draw();
    EXPECT_FALSE(views.pointer(tv::PointerInput::Down, {50, 50}, stage));  // outside the page
    // The link is a 200-unit block under the heading.
    EXPECT_TRUE(views.pointer(tv::PointerInput::Down, {150, 250}, stage));
    EXPECT_TRUE(views.pointer(tv::PointerInput::Up, {150, 250}, stage));
    settle();
    EXPECT_EQ(view->location(), server.url("/second"));
    // The link was followed within the view, and nothing was passed to the opener.
    EXPECT_TRUE(opener.opened.empty());
}

}  // namespace

namespace {

// Adds two pages that must fail as documents: a picture, and a body one byte over kMaxPageBytes.
class WebViewRules : public tvtest::WebViewTest {
  protected:
    WebViewRules()
        : WebViewTest({{"/picture.png", {tvtest::pngBytes(4, 4, {0, 0, 255, 255}), "image/png"}},
                       {"/huge", {std::string(tv::kMaxPageBytes + 1, 'x')}}}) {}
};

TEST_F(WebViewRules, TheEmptyAddressStopsALoadAndNothingOfItIsReportedLater) {
    auto view = makeView();
    view->attach();
    view->load(server.url("/page"));
    EXPECT_TRUE(view->loading());
    // Stopping takes effect at once: loading() and location() change inside this call, with no
    // turn of the loop.
    view->load("");
    EXPECT_FALSE(view->loading());
    EXPECT_EQ(view->location(), "about:blank");
    settle();
    EXPECT_EQ(completed, 0);
    EXPECT_TRUE(errors.empty());
    draw();
    EXPECT_EQ(surface.inkedTotal(), 0) << "the stopped page never shows";

    // Stopping is no load of its own: nothing is reported for it either.
    view->load(server.url("/page"));
    settle();
    view->load("about:blank");
    settle();
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(view->hasPage());
}

// Goes through good and bad addresses with a fresh view each, and expects exactly one report per
// load, either a completion or an error.
TEST_F(WebViewRules, EveryLoadEndsInOneCallbackFromTheLoop) {
    struct Case {
        const char* name;
        std::string url;
        const char* error;  // nullptr: the load completes
    };
    const Case cases[] = {
        {"a page", server.url("/page"), nullptr},
        {"a plain text", server.url("/hello"), nullptr},
        {"a redirect by the server", server.url("/moved"), nullptr},
        {"a missing page", server.url("/missing"), "HTTP 404"},
        {"no server", "http://127.0.0.1:1/", ""},
        {"an image for a page", server.url("/picture.png"), "not a text document"},
        {"a page too large", server.url("/huge"), "page too large"},
        {"a file", "file:///etc/passwd", "not a web address"},
        {"a script", "javascript:alert(1)", "not a web address"},
        {"a data address", "data:text/html,<p>hi</p>", "not a web address"},
        {"another scheme", "ftp://127.0.0.1/", "not a web address"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The counters belong to the fixture and outlive a case, so they start again from zero
        // here.
        completed = 0, errors.clear();
        auto view = std::static_pointer_cast<tv::SdlWebView>(views.create());
        view->setViewport({100, 100, 400, 300});
        view->load(c.url);
        // As the overlay does: the callbacks are set after the load has started.
        view->onComplete = [this] { ++completed; };
        view->onError = [this](const std::string& why) { errors.push_back(why); };
        // A report made inside load() would have found no callback set and been lost, and the
        // counts after settle() would come up one short. This holds even for addresses refused
        // without any network.
        EXPECT_EQ(completed + errors.size(), 0u) << "nothing is reported from inside load()";
        settle();
        EXPECT_FALSE(view->loading());
        if (!c.error) {
            EXPECT_EQ(completed, 1);
            EXPECT_TRUE(errors.empty());
            continue;
        }
        EXPECT_EQ(completed, 0);
        ASSERT_EQ(errors.size(), 1u);
        // An empty expected text accepts any message, as for the refused connection.
        if (*c.error) {
            EXPECT_EQ(errors[0], c.error);
        }
        EXPECT_FALSE(view->hasPage());
    }
}

TEST_F(WebViewRules, ThePictureChangesWhenSomethingShownDoes) {
    auto view = makeView();
    // consumeChanged() clears the mark as it reads it. This call discards whatever creating the
    // view left behind, so the next true can only come from the load.
    views.consumeChanged();
    view->load(server.url("/page"));
    settle();
    EXPECT_TRUE(views.consumeChanged()) << "a page came in";
    EXPECT_FALSE(views.consumeChanged()) << "told once";
    view->attach();
    EXPECT_TRUE(views.consumeChanged());
    draw();
    // Clears the mark after the first drawing of the attached page, so that the check below judges
    // the second drawing alone.
    views.consumeChanged();
    draw();
    EXPECT_FALSE(views.consumeChanged()) << "drawing the same picture again changes nothing";
    view->scrollBy(50);
    EXPECT_FALSE(views.consumeChanged()) << "a page that fits has nothing to scroll";
    // Taking the page off the screen changes the picture as much as showing it did.
    view->detach();
    EXPECT_TRUE(views.consumeChanged());
}

}  // namespace
