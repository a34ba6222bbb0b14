// The back key's quit confirmation over an announcement page: the page, drawn above everything,
// steps aside so the dialog can be seen, and comes back after "no". A page that finishes loading
// while the dialog is up waits behind it the same way.
#include "OverlayFixture.h"
#include "reporting/Score.h"

namespace tavora::testing {
namespace {

// Runs the same steps for both announcement pages, which differ in how they are reached and in who
// holds the view: the score reporter for the result screen, the root for the home screen. The
// first test presses the back key with the page already attached, the second while it is still
// loading. In both, the dialog must be up before the page's state is checked, and btnNo must be
// tapped before the page may show and its close button be used.
TEST(QuitOverPageTest, AnAnnouncementPageStepsAsideForTheDialogAndComesBackAfterNo) {
    for (bool resultScreen : {false, true}) {
        SCOPED_TRACE(resultScreen ? "result-screen page" : "home-screen page");
        OverlayGame g;
        if (resultScreen) {
            g.r.play();
            g.root().gotoAndStop("totalScore");
            g.r.h.advance(0);
            g.answer("app_PopupAnnouncement.aspx?",
                     "aurl=http%3A%2F%2F127.0.0.1%3A8766%2Fwell-done.html");
        } else {
            g.root().popupcheck = true;
            g.r.home();
            g.answer("GetAnnouncement?", "<r><URL>http://127.0.0.1:8765/site/news.html</URL></r>");
        }
        // Looked up only after the reply has been answered, since the reply is what creates the
        // view.
        auto page =
            OverlayGame::recording(resultScreen ? g.root().objScore->pwebview : g.root().pwebview);
        ASSERT_TRUE(page);
        ASSERT_TRUE(page->complete());
        g.r.h.advance(0);
        ASSERT_TRUE(page->attached());

        g.r.h.key(tv::Key::Back);
        ASSERT_TRUE(g.r.h.find("QuitConfirmation"));
        EXPECT_FALSE(page->attached()) << "the dialog is not hidden behind the page";
        ASSERT_TRUE(g.r.h.tap("btnNo"));
        EXPECT_TRUE(page->attached());
        // The prefix stops before the last digit of the port, so it fits both the home page on
        // 8765 and the result page on 8766, while about:blank would fail.
        EXPECT_EQ(page->location().find("http://127.0.0.1:876"), 0u) << "the page is kept";
        EXPECT_EQ(g.piecesUp(),
                  (std::vector<std::string>{"bgRectangle", "borderRectangle", "closebtn"}));
        ASSERT_TRUE(g.r.h.tap("closebtn"));
        EXPECT_FALSE(page->attached());
    }
}

TEST(QuitOverPageTest, APageThatLoadsWhileTheDialogIsUpWaitsBehindItUntilNo) {
    for (bool resultScreen : {false, true}) {
        SCOPED_TRACE(resultScreen ? "result-screen page" : "home-screen page");
        OverlayGame g;
        if (resultScreen) {
            g.r.play();
            g.root().gotoAndStop("totalScore");
            g.r.h.advance(0);
            g.answer("app_PopupAnnouncement.aspx?",
                     "aurl=http%3A%2F%2F127.0.0.1%3A8766%2Fwell-done.html");
        } else {
            g.root().popupcheck = true;
            g.r.home();
            g.answer("GetAnnouncement?", "<r><URL>http://127.0.0.1:8765/site/news.html</URL></r>");
        }
        auto page =
            OverlayGame::recording(resultScreen ? g.root().objScore->pwebview : g.root().pwebview);
        ASSERT_TRUE(page);
        // Guards the premise: if the page were already attached, this would only repeat the test
        // above.
        ASSERT_FALSE(page->attached()) << "the page is still loading";

        g.r.h.key(tv::Key::Back);
        ASSERT_TRUE(g.r.h.find("QuitConfirmation"));
        // Checked both right after the completion and again after advance(0), so neither an
        // immediate nor a deferred attach can slip over the dialog.
        ASSERT_TRUE(page->complete());
        EXPECT_FALSE(page->attached()) << "the page came up over the dialog";
        // The last child is drawn on top, so the dialog must stay last even when the finished page
        // puts up its frame.
        EXPECT_EQ(g.root().children().back()->name, "QuitConfirmation")
            << "the overlay came up over the dialog";
        g.r.h.advance(0);
        EXPECT_FALSE(page->attached());
        // A view may report a completion twice (a redirect); the page still waits, once.
        ASSERT_TRUE(page->onComplete);
        page->onComplete();
        EXPECT_FALSE(page->attached());
        EXPECT_EQ(g.root().children().back()->name, "QuitConfirmation");

        ASSERT_TRUE(g.r.h.tap("btnNo"));
        EXPECT_FALSE(g.r.h.find("QuitConfirmation"));
        EXPECT_TRUE(page->attached()) << "the page did not come up after no";
        EXPECT_EQ(page->location().find("http://127.0.0.1:876"), 0u) << "the page is kept";
        // One set of frame pieces and no preloader: the two completions did not stack a second
        // frame behind the dialog.
        EXPECT_EQ(g.piecesUp(),
                  (std::vector<std::string>{"bgRectangle", "borderRectangle", "closebtn"}));
        ASSERT_TRUE(g.r.h.tap("closebtn"));
        EXPECT_FALSE(page->attached());
        EXPECT_TRUE(g.piecesUp().empty());
    }
}

}  // namespace
}  // namespace tavora::testing
