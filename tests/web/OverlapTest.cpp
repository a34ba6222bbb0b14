// Two overlays at once: the maker's site open when a late announcement page comes up, or a
// result-screen page and a home-screen page crossing. The later one replaces the earlier, which
// closes as its own close button would; each takes exactly its own pieces, so one tap on the close
// button always leaves the screen clear.
#include <functional>

#include "OverlayFixture.h"
#include "reporting/Score.h"

namespace tavora::testing {
namespace {

constexpr const char* kHomeRequest = "GetAnnouncement?";
constexpr const char* kPopupRequest = "app_PopupAnnouncement.aspx?";
constexpr const char* kTestPage = TAVORA_CONNECTIVITY_PAGE;
const std::string kHomeReply = "<r><URL>http://127.0.0.1:8765/site/news.html</URL></r>";
const std::string kPopupReply = "aurl=http%3A%2F%2F127.0.0.1%3A8766%2Fwell-done.html";

class Crossing : public OverlayGame {
  public:
    // A round ended and its result-screen request still unanswered, back on the home screen with
    // the gate passed: both announcement requests wait.
    void resultLeftUnansweredThenHome() {
        r.play();
        root().gotoAndStop("totalScore");
        r.h.advance(0);
        score = root().objScore;
        root().popupcheck = true;
        r.home();
        r.h.advance(0);
    }
    void openSite() {
        ASSERT_TRUE(r.h.tap("infoBtn"));
        ASSERT_TRUE(r.h.tap("urlbtn1"));
        answer(kTestPage, "ok");
        site = recording(root().webView);
    }
    void homePageLoads() {
        answer(kHomeRequest, kHomeReply);
        home = recording(root().pwebview);
    }
    void homePageIn() {
        ASSERT_TRUE(home && home->complete());
        r.h.advance(0);
    }
    void resultPageOpens() {
        answer(kPopupRequest, kPopupReply);
        result = recording(score->pwebview);
    }
    void resultPageIn() {
        ASSERT_TRUE(result && result->complete());
        r.h.advance(0);
    }
    bool linkArmed() {
        auto* link = root().item("urlbtn1");
        return link && link->listensTo(tv::PointerEventType::Click);
    }

    std::shared_ptr<Score> score;
    std::shared_ptr<tv::RecordingWebView> site, home, result;
};

TEST(OverlapTest, TheLaterOverlayReplacesTheEarlierAndOneCloseClearsTheScreen) {
    using View = std::shared_ptr<tv::RecordingWebView> Crossing::*;
    struct Case {
        const char* what;
        std::function<void(Crossing&)> earlier, later;
        View earlierView, laterView;
        std::vector<std::string> laterPieces;
    };
    const std::vector<std::string> framed{"bgRectangle", "borderRectangle", "closebtn"};
    const std::vector<std::string> loading{"Preloader", "bgRectangle", "borderRectangle",
                                           "closebtn"};
    const Case cases[] = {
        {"site open, then the home page comes in",
         [](Crossing& c) {
             c.homePageLoads();  // only its preloader shows: the info board is still in reach
             c.openSite();
         },
         [](Crossing& c) { c.homePageIn(); }, &Crossing::site, &Crossing::home, framed},
        {"site open, then a late result-screen page opens", [](Crossing& c) { c.openSite(); },
         [](Crossing& c) { c.resultPageOpens(); }, &Crossing::site, &Crossing::result, loading},
        {"site open, then a late result-screen page comes in", [](Crossing& c) { c.openSite(); },
         [](Crossing& c) {
             c.resultPageOpens();
             c.resultPageIn();
         },
         &Crossing::site, &Crossing::result, framed},
        {"home page up, then a late result-screen page opens",
         [](Crossing& c) {
             c.homePageLoads();
             c.homePageIn();
         },
         [](Crossing& c) { c.resultPageOpens(); }, &Crossing::home, &Crossing::result, loading},
        {"result-screen page loading, then the home page comes in",
         [](Crossing& c) {
             c.homePageLoads();
             c.resultPageOpens();
         },
         [](Crossing& c) { c.homePageIn(); }, &Crossing::result, &Crossing::home, framed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Crossing g;
        g.resultLeftUnansweredThenHome();
        c.earlier(g);
        ASSERT_TRUE(g.*c.earlierView);
        c.later(g);
        auto earlier = g.*c.earlierView, later = g.*c.laterView;
        ASSERT_TRUE(later);
        EXPECT_EQ(g.piecesUp(), c.laterPieces) << "one overlay's pieces, the later one's";
        EXPECT_FALSE(earlier->attached());
        EXPECT_EQ(g.attachedViews().size(), c.laterPieces == framed ? 1u : 0u);
        if (earlier != g.site) {
            earlier->complete();  // the earlier page may finish now: it stays closed
            g.r.h.advance(0);
            EXPECT_FALSE(earlier->attached());
        }
        EXPECT_EQ(g.piecesUp(), c.laterPieces);

        ASSERT_TRUE(g.r.h.tap("closebtn"));
        EXPECT_TRUE(g.piecesUp().empty()) << "one tap clears the screen";
        EXPECT_TRUE(g.attachedViews().empty());
        EXPECT_TRUE(g.linkArmed()) << "the site link works again";
        if (later == g.result) {
            later->complete();
            g.r.h.advance(0);
            EXPECT_TRUE(g.attachedViews().empty());
        }
    }
}

// The pieces share their names; each overlay removes only its own, whichever lies on top.
TEST(OverlapTest, AClosedOverlayTakesOnlyItsOwnPiecesOfAName) {
    Crossing g;
    g.resultLeftUnansweredThenHome();
    g.homePageLoads();
    // A stray preloader of nobody's under the home page's own.
    auto stray = g.r.h.runtime().assets().make("Preloader");
    stray->name = "Preloader";
    g.root().addChildAt(stray, 0);
    g.homePageIn();
    EXPECT_EQ(g.piecesUp(), (std::vector<std::string>{"Preloader", "bgRectangle", "borderRectangle",
                                                      "closebtn"}));
    ASSERT_TRUE(g.r.h.tap("closebtn"));
    EXPECT_EQ(g.piecesUp(), (std::vector<std::string>{"Preloader"}));
    EXPECT_EQ(g.piece("Preloader"), stray.get());
}

}  // namespace
}  // namespace tavora::testing
