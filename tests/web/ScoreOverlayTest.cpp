// The result-screen announcement: the score server's `aurl` and the score reporter's overlay, from
// frame and preloader to page to close, the late page that must never show a closed overlay.
#include "OverlayFixture.h"
#include "reporting/Score.h"

namespace tavora::testing {
namespace {

// Jumps from a fresh round straight to the result screen, where two requests go out: the score
// report and the popup request, whose reply decides on the overlay. ResultGame bundles that path,
// and its page lookup reads the view from the score reporter, not from the root. The table tests
// make a new game for each case so that no pieces or requests carry over. A view exists only once
// a usable reply has been answered, so each test delivers the reply before it looks for the page.
constexpr const char* kPopupRequest = "app_PopupAnnouncement.aspx?";
constexpr const char* kScoreRequest = "Save_Game_Score.aspx?";
constexpr const char* kPage = "http://127.0.0.1:8766/well-done.html";

class ResultGame : public OverlayGame {
  public:
    // The result screen of a round, with the popup request answered by `reply`.
    void toResult(const std::string& reply, bool gatePassed = false) {
        // False unless a test asks otherwise, so the tests that open a page this way also show
        // that the gate has no say on the result screen.
        root().popupcheck = gatePassed;
        r.play();
        root().gotoAndStop("totalScore");
        r.h.advance(0);
        answer(kPopupRequest, reply);
    }
    std::shared_ptr<tv::RecordingWebView> page() {
        // The reporter may not exist yet, and null then reads the same as a reporter without a
        // page.
        return root().objScore ? recording(root().objScore->pwebview) : nullptr;
    }
};

class ScoreOverlayTest : public ::testing::Test, public ResultGame {
  protected:
    // Percent coded because the reply is a list of name=value pairs, and the colon and slashes of
    // the address must come through as part of the value.
    const std::string aPage = "aurl=" + tv::percentEncode(kPage);
};

TEST(ScoreAnnouncementTest, OnlyANonEmptyAddressOtherThanZeroOpensAPageWhateverTheGate) {
    struct Case {
        std::string reply;
        bool opens;
    };
    for (bool gate : {false, true}) {
        // The address is compared as text, not as a number: "0" opens nothing, but "00" is a
        // different string and opens a page. A reply without aurl counts like an empty one.
        for (const Case& c :
             {Case{"aurl=" + tv::percentEncode(kPage), true}, Case{"aurl=0", false},
              Case{"aurl=", false}, Case{"other=1", false}, Case{"aurl=00", true}}) {
            SCOPED_TRACE(c.reply + (gate ? ", gate passed" : ", gate not passed"));
            ResultGame g;
            g.toResult(c.reply, gate);
            EXPECT_EQ(bool(g.page()), c.opens);
            // Four pieces, not three, because the page is still loading and the preloader stands
            // beside the frame and close button.
            EXPECT_EQ(g.piecesUp().size(), c.opens ? 4u : 0u);
            EXPECT_EQ(g.pendingCount(kScoreRequest), 1) << "the score report goes out all the same";
        }
    }
}

// A reply that comes so late that the next round is under way shows nothing over its question;
// one that comes back on the home screen still opens there.
TEST(ScoreAnnouncementTest, ALateReplyNeverOpensAPageOverAQuestion) {
    for (bool nextRound : {true, false}) {
        SCOPED_TRACE(nextRound ? "the next round's first question" : "back on the home screen");
        ResultGame g;
        g.r.play();
        g.root().gotoAndStop("totalScore");
        g.r.h.advance(0);
        // Kept from before the screen changes, so the check below reads the reporter that sent
        // this request even if the root takes another one for the next round.
        auto score = g.root().objScore;
        g.r.home();
        if (nextRound) g.r.play();
        ASSERT_EQ(g.r.label(), nextRound ? "qus1" : "playfrm");
        g.answer(kPopupRequest, "aurl=" + tv::percentEncode(kPage));
        EXPECT_EQ(bool(score->pwebview), !nextRound);
        EXPECT_EQ(g.piecesUp().size(), nextRound ? 0u : 4u);
    }
}

// A browser drops blanks around an address it is given, and tabs and line breaks in it.
TEST(ScoreAnnouncementTest, BlanksAroundTheAddressAreDroppedAsABrowserWould) {
    struct Case {
        std::string aurl;
        std::optional<std::string> loads;
    };
    // Trimming comes before the test for zero: " 0 " becomes "0" and opens nothing. The tab inside
    // the second address is dropped, which joins "well-" and "done.html" again.
    for (const Case& c : {Case{std::string(" \t") + kPage + "\r\n ", kPage},
                          Case{std::string("http://127.0.0.1:8766/well-\tdone.html"), kPage},
                          Case{" 0 ", std::nullopt}, Case{" \n ", std::nullopt}}) {
        SCOPED_TRACE(c.aurl);
        ResultGame g;
        g.toResult("aurl=" + tv::percentEncode(c.aurl));
        // Must stop the test on a mismatch, since the next step dereferences the page.
        ASSERT_EQ(bool(g.page()), bool(c.loads));
        if (c.loads) {
            EXPECT_EQ(g.page()->location(), *c.loads);
        }
    }
}

TEST_F(ScoreOverlayTest, FrameAndCloseButtonShowAtOnceAndThePageJoinsThemWhenLoaded) {
    toResult(aPage);
    auto view = page();
    ASSERT_TRUE(view);
    EXPECT_EQ(view->location(), kPage);
    EXPECT_FALSE(view->attached());
    EXPECT_EQ(piecesUp(), (std::vector<std::string>{"Preloader", "bgRectangle", "borderRectangle",
                                                    "closebtn"}));
    // The preloader takes the page's own corner here, while the home overlay puts its preloader at
    // 0, 0.
    EXPECT_EQ(at("Preloader").x, 22);
    EXPECT_EQ(at("Preloader").y, 13);
    EXPECT_EQ(at("borderRectangle").x, 20);
    EXPECT_EQ(at("borderRectangle").y, 11);
    EXPECT_EQ(at("closebtn").x, 950);
    EXPECT_EQ(at("closebtn").y, 8);
    EXPECT_EQ(view->viewport().x, 22);
    EXPECT_EQ(view->viewport().h, 718);
    // A tap on a covered button returns false, so this proves the frame is on top from the start,
    // before any page is in.
    EXPECT_FALSE(r.h.tap("replayMc")) << "the frame keeps taps off the result screen";

    ASSERT_TRUE(view->complete());
    r.h.advance(0);
    EXPECT_TRUE(view->attached());
    EXPECT_EQ(piecesUp(), (std::vector<std::string>{"bgRectangle", "borderRectangle", "closebtn"}));
}

TEST_F(ScoreOverlayTest, ClosingBeforeOrAfterThePageLeavesNothingAndNoPageComesLater) {
    struct Case {
        const char* what;
        bool loadedFirst;
        bool failedFirst;
    };
    for (const Case& c :
         {Case{"closed while loading", false, false}, Case{"closed after the page", true, false},
          Case{"closed after a failed page", false, true}}) {
        SCOPED_TRACE(c.what);
        // A separate game for each case; from the fixture only the reply text is used.
        ResultGame g;
        g.toResult(aPage);
        auto view = g.page();
        ASSERT_TRUE(view);
        if (c.loadedFirst) view->complete();
        if (c.failedFirst) {
            view->error();
            EXPECT_EQ(g.piecesUp().size(), 4u) << "a failed page keeps its frame until closed";
        }
        g.r.h.advance(0);
        ASSERT_TRUE(g.r.h.tap("closebtn"));
        EXPECT_TRUE(g.piecesUp().empty());
        EXPECT_FALSE(view->attached());
        EXPECT_EQ(view->location(), "about:blank");
        // Closing must unhook the handler. Otherwise the completion below would attach a page
        // whose frame is already gone.
        EXPECT_FALSE(view->onComplete) << "a page that completes later is not shown";
        view->complete();
        g.r.h.advance(0);
        EXPECT_FALSE(view->attached());
        EXPECT_TRUE(g.attachedViews().empty());
        EXPECT_TRUE(g.r.h.tap("replayMc")) << "the result screen takes taps again";
    }
}

TEST_F(ScoreOverlayTest, APageThatCompletesTwiceIsAttachedOnce) {
    toResult(aPage);
    auto view = page();
    r.h.clearEvents();
    view->complete();
    // The handler is called directly, without going through complete(), so the second report
    // reaches the overlay.
    view->onComplete();  // as a view that reports a second completion would
    r.h.advance(0);
    int attaches = 0;
    // Each comparison adds 0 or 1. The kind is tested too, so an event of another kind that is
    // also named attach is not counted.
    for (auto& e : r.h.events()) attaches += e.kind == tv::Event::Kind::Web && e.name == "attach";
    EXPECT_EQ(attaches, 1);
    ASSERT_TRUE(r.h.tap("closebtn"));
    EXPECT_TRUE(piecesUp().empty());
}

TEST_F(ScoreOverlayTest, AFailedRequestShowsNothing) {
    // The gate is passed, so the failed request alone explains why nothing shows.
    root().popupcheck = true;
    r.play();
    root().gotoAndStop("totalScore");
    r.h.advance(0);
    failRequest(kPopupRequest);
    EXPECT_FALSE(page());
    EXPECT_TRUE(piecesUp().empty());
    // The score report still waits, untouched by the failure of the popup request.
    EXPECT_EQ(pendingCount(kScoreRequest), 1);
}

}  // namespace
}  // namespace tavora::testing
