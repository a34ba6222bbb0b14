// The whole way from signing in to the home-screen page: the sum gate answered right, wrong or
// closed, then the service's address.
#include "AccountFixture.h"
#include "platform/headless/RecordingWeb.h"

namespace tavora::testing {
namespace {

TEST(GateToPageTest, OnlyARightSumLetsTheServicesPageOpenOnTheHomeScreen) {
    struct Case {
        const char* what;
        std::optional<std::string> typed;  // nullopt: nothing typed
        bool closes;                       // the gate is closed rather than answered
        bool opens;
    };
    for (const Case& c :
         {Case{"right sum", "95", false, true}, Case{"wrong sum", "96", false, false},
          Case{"closed after typing the right sum", "95", true, false},
          Case{"closed", std::nullopt, true, false}}) {
        SCOPED_TRACE(c.what);
        Session s;
        s.startToLogin();
        s.root().randomArray.assign(101, 0);
        s.root().randomArray[1] = 37;
        s.root().randomArray[2] = 58;
        s.signIn();
        if (c.typed) {
            ASSERT_TRUE(s.h.tap("password_txt"));
            ASSERT_TRUE(s.h.type(*c.typed));
        }
        ASSERT_TRUE(s.h.tap(c.closes ? "parent_close_mc1" : "submitbtn1"));
        s.h.advance(200);
        ASSERT_EQ(s.currentLabel(), "playfrm");
        auto request = s.pending("GetAnnouncement");
        ASSERT_TRUE(request);
        EXPECT_EQ(request->param("UserId"), "42") << "the signed-in user";
        s.answer("GetAnnouncement",
                 "<AnnouncementResult><URL>http://127.0.0.1:8765/site/news.html</URL>"
                 "<MessageType>S</MessageType></AnnouncementResult>");
        s.h.advance(0);
        auto page = std::dynamic_pointer_cast<tv::RecordingWebView>(s.root().pwebview);
        EXPECT_EQ(bool(page), c.opens);
        EXPECT_EQ(bool(s.root().getChildByName("Preloader")), c.opens);
        if (page) {
            EXPECT_EQ(page->location(), "http://127.0.0.1:8765/site/news.html");
        }
    }
}

}  // namespace
}  // namespace tavora::testing
