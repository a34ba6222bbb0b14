// The home-screen announcement: the request at each home entry, the sum gate's say, and the
// root's overlay from preloader to page to close.
#include "OverlayFixture.h"

namespace tavora::testing {
namespace {

// Drives the home-screen announcement from request to closed overlay, with the test playing both
// the server and the web view. Entering home sends the request; the reply and the gate flag decide
// whether a view is made; the view's complete() or error() then decides whether the page is framed
// or dropped. Each of these is followed by advance(0) before the screen is read, because the game
// acts on them there. What is on screen is read from the names of the root's children and from
// whether the view is attached.
constexpr const char* kRequest = "VorloStaticApps.asmx/GetAnnouncement?";
constexpr const char* kPage = "http://127.0.0.1:8765/site/news.html";

// Addresses go in unescaped, so one holding & or < would make the reply invalid XML. An empty list
// still gives a well-formed reply, just without a URL element.
std::string withUrls(const std::vector<std::string>& urls) {
    std::string body = "<?xml version=\"1.0\"?><AnnouncementResult xmlns=\"urn:tavora:accounts\">";
    for (auto& u : urls) body += "<URL>" + u + "</URL>";
    return body + "<MessageType>S</MessageType></AnnouncementResult>";
}

class HomeGame : public OverlayGame {
  public:
    // Enters the home screen with the gate's outcome and answers the request with `body`.
    void enterHome(bool gatePassed, const std::string& body) {
        // The flag is set before the home entry and the reply comes last, so the outcome is in
        // place whenever the game looks at it. The reply goes to the newest waiting request, which
        // is the one this entry sent.
        root().popupcheck = gatePassed;
        r.home();
        answer(kRequest, body);
    }
    // Null when no overlay was opened, which the tests use as the sign that the gate or the
    // address refused it.
    std::shared_ptr<tv::RecordingWebView> page() { return recording(root().pwebview); }
    // The overlay open and its page in.
    std::shared_ptr<tv::RecordingWebView> openPage() {
        // A missing view is passed on as null for the caller to assert, since a helper that
        // returns a value cannot use ASSERT itself.
        enterHome(true, withUrls({kPage}));
        auto view = page();
        if (view) view->complete();
        r.h.advance(0);
        return view;
    }
};

class HomeAnnouncementTest : public ::testing::Test, public HomeGame {};

// The device identifier holds a blank and a slash, so the test can tell a decoded value from the
// encoded address.
TEST_F(HomeAnnouncementTest, AsksWithProductUserAndDeviceInThatOrderAtEveryHomeEntry) {
    root().ScoreDetails->write("zandriluserid", std::string("42"));
    root().DeviceTokenUDID = "tok en/1";
    for (int entry = 0; entry < 2; ++entry) {
        // Counted relative to what already waits: nothing is answered here, so the first entry's
        // request is still pending during the second.
        int before = pendingCount(kRequest);
        r.home();
        ASSERT_EQ(pendingCount(kRequest), before + 1) << "entry " << entry;
        auto sent = query(pending(kRequest)->url).pairs();
        ASSERT_EQ(sent.size(), 3u);
        EXPECT_EQ(sent[0], (std::pair<std::string, std::string>{"ProductId", "18"}));
        EXPECT_EQ(sent[1], (std::pair<std::string, std::string>{"UserId", "42"}));
        EXPECT_EQ(sent[2], (std::pair<std::string, std::string>{"DeviceToken", "tok en/1"}));
    }
    EXPECT_NE(pending(kRequest)->url.find("DeviceToken=tok%20en%2F1"), std::string::npos);
}

TEST_F(HomeAnnouncementTest, TheGateAndTheAddressDecideWhetherAnOverlayOpens) {
    struct Case {
        const char* what;
        bool gatePassed;
        std::string body;
        std::optional<std::string> opens;  // the address loaded, if any
        bool leftoverPreloaderStays;
    };
    // The last column follows from how far the reply gets. One that parses while the gate is
    // closed clears the leftover preloader; one that is not XML changes nothing, even with the
    // gate closed. With the gate passed, the leftover stays whether or not an overlay opens.
    const Case cases[] = {
        {"gate passed, an address", true, withUrls({kPage}), kPage, true},
        {"gate passed, two addresses: the first", true, withUrls({kPage, "http://x/2"}), kPage,
         true},
        {"gate passed, no address", true, withUrls({}), std::nullopt, true},
        {"gate passed, an empty address", true, withUrls({""}), std::nullopt, true},
        {"gate passed, blanks around the address, a line break in it", true,
         withUrls({std::string(" \n\t") + "http://127.0.0.1:8765/site/\nnews.html" + "  \r\n"}),
         kPage, true},
        {"gate passed, an address of blanks only", true, withUrls({" \t\n "}), std::nullopt, true},
        {"gate not passed, an address", false, withUrls({kPage}), std::nullopt, false},
        {"gate not passed, no address", false, withUrls({}), std::nullopt, false},
        {"gate passed, not XML", true, "<AnnouncementResult><URL>", std::nullopt, true},
        {"gate not passed, not XML", false, "oops", std::nullopt, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new game for each row, so neither the gate flag nor the pieces of one case reach the
        // next.
        HomeGame g;
        // A preloader that an earlier overlay left behind.
        auto stale = g.r.h.runtime().assets().make("Preloader");
        // piecesUp() matches children by name, so the stray must carry the same name as a real
        // preloader to be counted.
        stale->name = "Preloader";
        g.root().addChild(stale);
        g.enterHome(c.gatePassed, c.body);
        auto view = g.page();
        if (c.opens) {
            ASSERT_TRUE(view);
            EXPECT_EQ(view->location(), *c.opens);
            EXPECT_FALSE(view->attached()) << "only the preloader shows until the page is in";
            // The page area lies two units inside the border, which the next test expects at 20,
            // 11. Its right edge is 22 + 924 = 946, four units short of the close button at 950.
            EXPECT_EQ(view->viewport().x, 22);
            EXPECT_EQ(view->viewport().y, 13);
            EXPECT_EQ(view->viewport().w, 924);
            EXPECT_EQ(view->viewport().h, 718);
            // The leftover and the overlay's own. The new one was added last, so back() below is
            // the overlay's.
            EXPECT_EQ(g.piecesUp(), (std::vector<std::string>{"Preloader", "Preloader"}));
            EXPECT_EQ(g.root().children().back()->name, "Preloader");
            EXPECT_EQ(g.root().children().back()->x, 0);
            EXPECT_EQ(g.root().children().back()->y, 0);
            // Its spinner turns clear of the Play button's word.
            auto* busy = dynamic_cast<tv::Container*>(g.root().children().back().get());
            ASSERT_TRUE(busy && busy->getChildByName("pivot"));
            const tv::DisplayObject* play = g.root().item("playBtn");
            ASSERT_TRUE(play);
            EXPECT_FALSE(busy->getChildByName("pivot")->boundsIn(nullptr).intersects(
                play->boundsIn(nullptr)));
        } else {
            EXPECT_FALSE(view);
            EXPECT_EQ(g.piecesUp().size(), c.leftoverPreloaderStays ? 1u : 0u);
        }
    }
}

TEST_F(HomeAnnouncementTest, ALoadedPageComesUpFramedOnceAndItsCloseButtonTakesEverythingAway) {
    auto view = openPage();
    ASSERT_TRUE(view);
    EXPECT_TRUE(view->attached());
    EXPECT_EQ(piecesUp(), (std::vector<std::string>{"bgRectangle", "borderRectangle", "closebtn"}));
    EXPECT_EQ(at("borderRectangle").x, 20);
    EXPECT_EQ(at("borderRectangle").y, 11);
    EXPECT_EQ(at("closebtn").x, 950);
    EXPECT_EQ(at("closebtn").y, 8);

    // Forgets the first attach event, so one found below can only come from the second completion.
    r.h.clearEvents();
    view->complete();  // a page that reports completion again is not put up twice
    r.h.advance(0);
    EXPECT_EQ(piecesUp().size(), 3u);
    for (auto& e : r.h.events()) EXPECT_NE(e.name, "attach");

    ASSERT_TRUE(r.h.tap("closebtn"));
    EXPECT_FALSE(view->attached());
    EXPECT_EQ(view->location(), "about:blank");
    EXPECT_FALSE(view->loading());
    EXPECT_TRUE(piecesUp().empty());
    // A completion that arrives after the close must not bring the page back.
    view->complete();
    r.h.advance(0);
    EXPECT_FALSE(view->attached()) << "a closed page never comes back";
    EXPECT_TRUE(piecesUp().empty());
}

// Here the failure comes while the page is loading, before any frame exists, so the preloader is
// the one piece to remove.
TEST_F(HomeAnnouncementTest, APageThatFailsGoesQuietlyAndTheHomeScreenPlaysOn) {
    enterHome(true, withUrls({kPage}));
    auto view = page();
    ASSERT_TRUE(view);
    view->error();
    r.h.advance(0);
    EXPECT_TRUE(piecesUp().empty());
    EXPECT_FALSE(view->attached());
    EXPECT_EQ(view->location(), "about:blank");
    EXPECT_FALSE(view->loading());
    view->complete();  // whatever the view says later
    r.h.advance(0);
    EXPECT_TRUE(piecesUp().empty());
    EXPECT_FALSE(view->attached());
    // Reaching the first question shows that no remains of the overlay block the Play button's
    // path.
    r.play();
    EXPECT_EQ(r.label(), "qus1");
}

TEST_F(HomeAnnouncementTest, EveryHomeEntryOpensANewOverlayAndAnUnfinishedOneGivesWay) {
    auto first = openPage();
    ASSERT_TRUE(r.h.tap("closebtn"));
    auto second = openPage();
    ASSERT_TRUE(second);
    // first is still held here, so its memory cannot be reused and different pointers do mean
    // different views.
    EXPECT_NE(first, second);
    EXPECT_TRUE(second->attached());
    ASSERT_TRUE(r.h.tap("closebtn"));

    // A page still loading when the child comes home again is stopped; one preloader shows.
    enterHome(true, withUrls({kPage}));
    auto slow = page();
    enterHome(true, withUrls({"http://127.0.0.1:8765/site/other.html"}));
    ASSERT_TRUE(page());
    EXPECT_NE(page(), slow);
    EXPECT_EQ(slow->location(), "about:blank");
    EXPECT_FALSE(slow->loading());
    EXPECT_EQ(piecesUp(), (std::vector<std::string>{"Preloader"}));
    // The replaced view reports late and must be ignored; after that the current one completes and
    // is the only view attached.
    slow->complete();
    r.h.advance(0);
    EXPECT_EQ(attachedViews().size(), 0u);
    page()->complete();
    r.h.advance(0);
    EXPECT_EQ(attachedViews().size(), 1u);
}

TEST_F(HomeAnnouncementTest, AFailedRequestChangesNothing) {
    // The gate is passed on purpose, so the absent overlay is due to the failed request and not to
    // the gate.
    root().popupcheck = true;
    r.home();
    failRequest(kRequest);
    EXPECT_FALSE(root().pwebview);
    EXPECT_TRUE(piecesUp().empty());
    EXPECT_EQ(r.label(), "playfrm");
}

}  // namespace
}  // namespace tavora::testing
