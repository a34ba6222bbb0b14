// The info board's link: the maker's site in the shared web view after a connection test, the
// no-connection page without one, closing and re-arming; the quit confirmation over the site; and
// the result screen's rating button.
#include "OverlayFixture.h"
#include "web/SitePages.h"

namespace tavora::testing {
namespace {

// Opens the info board, taps its link and then answers or fails the connection test, which decides
// what the view is given to show. Unlike the announcement pages, the site uses one view kept on
// the root, attached before the test is answered and reused at the next opening. The panel object
// is new each time, and the link stays disarmed until the close button is tapped. The last two
// tests stand apart: one follows the rating button to the store address, the other reads the text
// of the two built-in pages.
constexpr const char* kTestPage = TAVORA_CONNECTIVITY_PAGE;

class SiteLinkTest : public OverlayTest {
  protected:
    std::shared_ptr<tv::RecordingWebView> shared() { return recording(root().webView); }
    // A missing link counts as not armed, so a caller gets a failed check instead of a null
    // dereference.
    bool linkArmed() {
        auto* link = root().item("urlbtn1");
        return link && link->listensTo(tv::PointerEventType::Click);
    }
    // The info board must come up first, as the link is tapped on it. The connection test is left
    // waiting, so each caller chooses when and how it ends.
    void openSite() {
        ASSERT_TRUE(r.h.tap("infoBtn"));
        ASSERT_TRUE(r.h.tap("urlbtn1"));
    }
};

TEST_F(SiteLinkTest, OpensFramedAtOnceThenShowsTheSiteOrTheNoConnectionPage) {
    struct Case {
        const char* what;
        std::optional<int> status;  // nullopt: the request fails
        bool connected;
    };
    for (const Case& c :
         {Case{"the test page answers", 200, true}, Case{"the request fails", std::nullopt, false},
          Case{"the test page answers 404", 404, false}}) {
        SCOPED_TRACE(c.what);
        OverlayGame g;
        ASSERT_TRUE(g.r.h.tap("infoBtn"));
        ASSERT_TRUE(g.r.h.tap("urlbtn1"));
        auto view = recording(g.root().webView);
        ASSERT_TRUE(view);
        EXPECT_TRUE(view->attached()) << "the view shows at once";
        EXPECT_EQ(g.piecesUp(),
                  (std::vector<std::string>{"bgRectangle", "borderRectangle", "closebtn"}));
        EXPECT_EQ(g.at("borderRectangle").x, 20);
        EXPECT_EQ(g.at("borderRectangle").y, 11);
        EXPECT_EQ(g.at("closebtn").x, 950);
        // One unit higher than on the announcement overlays, where the button stands at 8.
        EXPECT_EQ(g.at("closebtn").y, 7);
        EXPECT_EQ(view->viewport().x, 22);
        EXPECT_EQ(view->viewport().w, 924);
        ASSERT_TRUE(g.pending(kTestPage));
        if (c.status) {
            g.answer(kTestPage, "ok\n", *c.status);
        } else {
            g.failRequest(kTestPage);
        }
        EXPECT_EQ(view->html(), c.connected ? sitePage(TAVORA_SITE_ADDRESS) : noConnectionPage());
        // Compares two truth values: the message must be there exactly when there is no
        // connection, so a wrong page fails in both directions.
        EXPECT_EQ(view->html().find("Cannot connect to Internet") != std::string::npos,
                  !c.connected);
        EXPECT_TRUE(view->attached());
    }
}

TEST_F(SiteLinkTest, ASecondTapDoesNothingWhileOpenAndTheLinkWorksAgainAfterClosing) {
    openSite();
    EXPECT_FALSE(linkArmed());
    auto first = root().objFacebook;
    // Forces the board visible, so the refused tap below can only be due to the frame and not to a
    // hidden link.
    root().item("info_board")->visible = true;
    EXPECT_FALSE(r.h.tap("urlbtn1")) << "the frame lies over the link";
    EXPECT_EQ(pendingCount(kTestPage), 1);
    EXPECT_EQ(root().objFacebook, first);
    answer(kTestPage, "ok");

    auto view = shared();
    ASSERT_TRUE(r.h.tap("closebtn"));
    EXPECT_TRUE(piecesUp().empty());
    EXPECT_FALSE(view->attached());
    // Closing empties the shared view, so the next opening cannot flash the old page.
    EXPECT_EQ(view->html(), "");
    EXPECT_TRUE(linkArmed());

    ASSERT_TRUE(r.h.tap("urlbtn1"));
    EXPECT_NE(root().objFacebook, first) << "a new panel at each opening";
    EXPECT_TRUE(view->attached());
    EXPECT_EQ(piecesUp().size(), 3u);
    // One again, not two: the first test was answered above, and this one belongs to the second
    // opening.
    EXPECT_EQ(pendingCount(kTestPage), 1);
}

TEST_F(SiteLinkTest, ATestThatAnswersAfterClosingLoadsNothing) {
    openSite();
    ASSERT_TRUE(r.h.tap("closebtn"));
    // Closing does not withdraw the request: answer would fail the test if nothing were waiting.
    // The late reply must therefore be ignored when it arrives.
    answer(kTestPage, "ok");
    EXPECT_EQ(shared()->html(), "");
    EXPECT_FALSE(shared()->attached());
}

// The site comes back after "no" as the announcement pages do: page kept, not an empty frame.
TEST_F(SiteLinkTest, BackHidesTheSiteAndNoBringsItBackAsItWas) {
    openSite();
    answer(kTestPage, "ok");
    auto view = shared();
    // Gives the view an address of its own, so the check after "no" can tell a kept page from one
    // that was blanked.
    view->load(TAVORA_SITE_ADDRESS);  // where the site page sends a real view
    ASSERT_TRUE(view->complete());
    r.h.advance(0);
    r.h.key(tv::Key::Back);
    EXPECT_TRUE(r.h.find("QuitConfirmation"));
    EXPECT_FALSE(view->attached()) << "the dialog is not hidden behind the site";
    EXPECT_FALSE(r.h.tap("closebtn")) << "the dialog lies over the frame";
    ASSERT_TRUE(r.h.tap("btnNo"));
    EXPECT_TRUE(view->attached());
    EXPECT_EQ(view->location(), TAVORA_SITE_ADDRESS) << "the page is kept";
    EXPECT_EQ(piecesUp(), (std::vector<std::string>{"bgRectangle", "borderRectangle", "closebtn"}));
    ASSERT_TRUE(r.h.tap("closebtn"));
    EXPECT_TRUE(piecesUp().empty());
    EXPECT_FALSE(view->attached());
    EXPECT_TRUE(linkArmed());

    // With the site closed, the dialog's "no" still drops whatever the shared view held.
    view->load(TAVORA_SITE_ADDRESS);
    r.h.key(tv::Key::Back);
    ASSERT_TRUE(r.h.tap("btnNo"));
    EXPECT_FALSE(view->attached());
    // The opposite of the open case above: with no site panel up, "no" blanks the view instead of
    // attaching it again.
    EXPECT_EQ(view->location(), "about:blank");
}

TEST(RatingTest, OpensTheStorePageWhateverTheResult) {
    for (int score : {0, 9, 10, 30}) {
        // A new harness for each score, so the list of opened addresses starts empty and must hold
        // exactly one.
        RoundHarness r;
        r.play();
        r.root().countScore = score;
        r.root().gotoAndStop("totalScore");
        r.h.advance(0);
        ASSERT_TRUE(r.h.tap("rateme")) << score;
        const auto& opened = r.h.headless().urls().opened();
        ASSERT_EQ(opened.size(), 1u) << score;
        EXPECT_EQ(opened[0], std::string("market://details?id=") + TAVORA_STORE_PACKAGE);
        EXPECT_EQ(r.label(), "totalScore") << "the app stays where it is";
    }
}

TEST(SitePagesTest, TheSitePageCarriesTheAddressSafelyForBothWaysOn) {
    // The address carries an ampersand, quotes and a closing script tag, each of which could break
    // out of the markup or the script. In the refresh attribute they must appear as &amp;, &quot;,
    // &lt; and &gt;.
    std::string page = sitePage("http://example.org/a?x=1&y=\"2\"</script>");
    EXPECT_NE(page.find("http-equiv=\"refresh\" content=\"0; "
                        "url=http://example.org/a?x=1&amp;y=&quot;2&quot;&lt;/script&gt;\""),
              std::string::npos);
    // An unescaped address would end in the script tag followed by the quote that closes its
    // string. The page's own closing tag has no quote after it, so only a leak matches.
    EXPECT_EQ(page.find("</script>\""), std::string::npos);
    EXPECT_EQ(page.find("\"2\""), std::string::npos);
    EXPECT_NE(page.find("catch (e) {}"), std::string::npos) << "a failed redirect is ignored";
    std::string none = noConnectionPage();
    for (const char* part :
         {"width: 400px", "height: 300px", "padding: 120px 0 0 90px", "font-family: Tahoma",
          "font-size: 16px", "font-weight: bold", ">Cannot connect to Internet</p>"})
        EXPECT_NE(none.find(part), std::string::npos) << part;
}

}  // namespace
}  // namespace tavora::testing
