// An announcement page that fails after it has come up (a link on it that cannot be followed)
// leaves no empty frame: its frame and close button go with the view. One that fails while still
// loading keeps the behaviour of its owner.
#include "OverlayFixture.h"
#include "reporting/Score.h"

namespace tavora::testing {
namespace {

struct Owner {
    const char* what;
    bool resultScreen;
    std::vector<std::string> leftByALoadingFailure;
};

std::shared_ptr<tv::RecordingWebView> openAnnouncement(OverlayGame& g, bool resultScreen) {
    if (resultScreen) {
        g.r.play();
        g.root().gotoAndStop("totalScore");
        g.r.h.advance(0);
        g.answer("app_PopupAnnouncement.aspx?",
                 "aurl=http%3A%2F%2F127.0.0.1%3A8766%2Fwell-done.html");
        return OverlayGame::recording(g.root().objScore->pwebview);
    }
    g.root().popupcheck = true;
    g.r.home();
    g.answer("GetAnnouncement?", "<r><URL>http://127.0.0.1:8765/site/news.html</URL></r>");
    return OverlayGame::recording(g.root().pwebview);
}

TEST(FailedPageTest, APageThatFailsAfterComingUpTakesItsFrameAndCloseButtonWithIt) {
    const Owner owners[] = {
        {"home-screen page", false, {}},
        // The result screen's overlay keeps its frame, preloader and close button for the child.
        {"result-screen page", true, {"Preloader", "bgRectangle", "borderRectangle", "closebtn"}},
    };
    for (const Owner& o : owners) {
        SCOPED_TRACE(o.what);
        {
            OverlayGame g;
            auto page = openAnnouncement(g, o.resultScreen);
            ASSERT_TRUE(page && page->complete());
            g.r.h.advance(0);
            ASSERT_TRUE(page->attached());
            page->load("http://127.0.0.1:8765/site/gone.html");  // a link on the page
            ASSERT_TRUE(page->error());
            g.r.h.advance(0);
            EXPECT_FALSE(page->attached());
            EXPECT_TRUE(g.piecesUp().empty()) << "no empty frame is left";
            EXPECT_FALSE(g.r.h.find("closebtn"));
            EXPECT_TRUE(g.r.h.tap("playBtn") || o.resultScreen) << "the home screen is usable";
        }
        {
            OverlayGame g;
            auto page = openAnnouncement(g, o.resultScreen);
            ASSERT_TRUE(page && page->error());
            g.r.h.advance(0);
            EXPECT_EQ(g.piecesUp(), o.leftByALoadingFailure);
            if (!o.leftByALoadingFailure.empty()) {
                ASSERT_TRUE(g.r.h.tap("closebtn"));
                EXPECT_TRUE(g.piecesUp().empty());
            }
        }
    }
}

}  // namespace
}  // namespace tavora::testing
