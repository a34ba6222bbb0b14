// What a page may not do to the game: lead the child off the maker's hosts, or hold the game
// with a body that never ends.
#include <gtest/gtest.h>

#include "WebViewFixture.h"
#include "platform/sdl/web/AllowedHosts.h"

namespace {

TEST(AllowedHosts, AnAddressIsAllowedOnlyOnAListedHostAndPort) {
    tv::AllowedHosts hosts("127.0.0.1:8765, Tavora.example  [::1]:9000");
    struct Case {
        const char* url;
        bool allowed;
    };
    const Case cases[] = {
        {"http://127.0.0.1:8765/site/", true},
        {"HTTP://127.0.0.1:8765", true},
        {"http://127.0.0.1:8766/", false},  // another port of the same host
        {"http://127.0.0.1/", false},
        {"https://tavora.example/page", true},  // no port listed: the scheme's own
        {"http://TAVORA.example:80/", true},
        {"http://tavora.example:8080/", false},
        {"http://tavora.example.evil.org/", false},
        {"http://evil.org/?tavora.example", false},
        {"http://[::1]:9000/x", true},
        // Addresses that HTTP stacks read differently are refused whatever they name.
        {"http://tavora.example@evil.org/", false},
        {"http://evil.org\\@tavora.example/", false},
        {"http://127.0.0.1:8765\\@evil.org/", false},
        {"http://%74avora.example/", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(hosts.allows(c.url), c.allowed) << c.url;
    EXPECT_FALSE(tv::AllowedHosts("").allows("http://127.0.0.1:8765/"));
}

TEST(AllowedHosts, TheBuildsListHoldsTheServersHosts) {
    // The test build keeps the default: the hosts of the servers and the site.
    EXPECT_FALSE(tv::AllowedHosts::ofBuild().entries().empty());
    EXPECT_FALSE(tv::AllowedHosts::ofBuild().allows("https://example.org/"));
}

class WebLimitsTest : public tvtest::WebViewTest {
  protected:
    WebLimitsTest() : WebViewTest(pages()) {}
    std::map<std::string, tvtest::LocalServer::Page> pages() const {
        return {
            {"/links",
             {"<html><body style='margin:0'>"
              "<a href='" +
              offHost("/second") +
              "' style='display:block;height:100px'>away</a>"
              "<a href='/second' style='display:block;height:100px'>home</a></body></html>"}},
            {"/refresh-away",
             {"<meta http-equiv='refresh' content='0; url=" + offHost("/second") + "'><p>x</p>"}},
        };
    }
};

TEST_F(WebLimitsTest, ALinkOffTheAllowedHostsDoesNothingAndThePageStays) {
    auto view = makeView({0, 0, 400, 300});
    view->load(server.url("/links"));
    settle();
    view->attach();
    draw();
    tap({50, 50});  // the link away
    settle();
    EXPECT_EQ(view->location(), server.url("/links"));
    EXPECT_TRUE(view->hasPage());
    EXPECT_FALSE(view->loading());
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(errors.empty());
    tap({50, 150});  // the link home
    settle();
    EXPECT_EQ(view->location(), server.url("/second"));
    EXPECT_EQ(completed, 2);
}

TEST_F(WebLimitsTest, ARefreshOffTheAllowedHostsIsNotFollowed) {
    auto view = makeView();
    view->load(server.url("/refresh-away"));
    settle();
    settle();
    EXPECT_EQ(view->location(), server.url("/refresh-away"));
    EXPECT_EQ(completed, 1);
}

TEST_F(WebLimitsTest, ARedirectLeadsOnlyToTheAllowedHostsOrTheHostAskedFor) {
    auto away = makeView();
    away->load(server.url("/redirect?to=" + offHost("/second")));
    settle();
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(errors, std::vector<std::string>{tv::Http::kRedirectRefused});
    EXPECT_FALSE(away->hasPage());

    // The game may ask for a page on another host; that host may redirect on itself.
    auto asked = makeView();
    asked->load(offHost("/redirect?to=/second"));
    auto home = makeView();
    home->load(offHost("/redirect?to=" + server.url("/second")));
    settle();
    EXPECT_EQ(completed, 2);
    EXPECT_EQ(errors.size(), 1u);
}

TEST_F(WebLimitsTest, ABodyThatNeverEndsIsCutAtTheBoundWhileItStreams) {
    auto view = makeView();
    view->load(server.url("/endless"));
    EXPECT_TRUE(settleUntil([&] { return !errors.empty(); }));
    EXPECT_EQ(errors, std::vector<std::string>{"page too large"});
    EXPECT_EQ(http.pending(), 0u);  // the transfer ended with the error
    EXPECT_EQ(completed, 0);
}

}  // namespace
