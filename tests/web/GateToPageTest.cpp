// The whole way from signing in to the home-screen page: the sum gate answered right, wrong or
// closed, then the service's address.
#include <functional>

#include "AccountFixture.h"
#include "platform/headless/RecordingWeb.h"

namespace tavora::testing {
namespace {

// Each case signs in, deals with the gate and then has the service answer with the same address.
// The request goes out and the label is playfrm in all four, so only the page itself tells a right
// sum from the rest.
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
        // Filled before signing in so that the sum at the gate is known: 37 + 58 = 95, which makes
        // 96 wrong by one.
        s.root().randomArray.assign(101, 0);
        s.root().randomArray[1] = 37;
        s.root().randomArray[2] = 58;
        s.signIn();
        if (c.typed) {
            ASSERT_TRUE(s.h.tap("password_txt"));
            ASSERT_TRUE(s.h.type(*c.typed));
        }
        // Closing with 95 already typed shows that the right digits alone are not enough; they
        // must be submitted.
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
        // The cast gives null when there is no view, so the same pointer serves for the cases that
        // open a page and those that do not.
        auto page = std::dynamic_pointer_cast<tv::RecordingWebView>(s.root().pwebview);
        EXPECT_EQ(bool(page), c.opens);
        // The page has been asked to load but not completed, so the preloader must still be up
        // wherever a page was opened.
        EXPECT_EQ(bool(s.root().getChildByName("Preloader")), c.opens);
        if (page) {
            EXPECT_EQ(page->location(), "http://127.0.0.1:8765/site/news.html");
        }
    }
}

// A page asked for after a right sum belongs to that stay on the home screen. Whatever the child
// does next, while the page is still loading or before the service has even answered, it never
// comes up later: not after a wrong or closed sum, not over the tutorial, not over a question.
TEST(GateToPageTest, APageOfARightSumNeverOpensAfterTheChildHasLeftThatHomeScreen) {
    constexpr const char* kReply =
        "<AnnouncementResult><URL>http://127.0.0.1:8765/site/news.html</URL></AnnouncementResult>";
    struct Case {
        const char* what;
        std::function<void(Session&)> leave;
        const char* endsOn;
    };
    // Builds the step that signs out, signs in again and handles the second gate with the given
    // button and text. The pointers are captured by value and refer to string literals, so they
    // outlive this call. A failed ASSERT leaves only the inner lambda, not the test.
    auto signOutAndIn = [](const char* gateButton, const char* typed) {
        return [gateButton, typed](Session& s) {
            ASSERT_TRUE(s.h.tap("signout"));
            ASSERT_TRUE(s.h.tap("signout_mc/btnYes"));
            s.h.advance(200);
            s.signIn();
            ASSERT_TRUE(s.h.tap("password_txt"));
            ASSERT_TRUE(s.h.type(typed));
            ASSERT_TRUE(s.h.tap(gateButton));
            s.h.advance(200);
        };
    };
    const Case cases[] = {
        {"signed out and in, then a wrong sum", signOutAndIn("submitbtn1", "96"), "playfrm"},
        {"signed out and in, then the gate closed", signOutAndIn("parent_close_mc1", "95"),
         "playfrm"},
        {"signed out, on the login screen",
         [](Session& s) {
             ASSERT_TRUE(s.h.tap("signout"));
             ASSERT_TRUE(s.h.tap("signout_mc/btnYes"));
             s.h.advance(200);
         },
         "Login"},
        {"play, the tutorial on the home screen",
         [](Session& s) {
             ASSERT_TRUE(s.h.tap("playBtn"));
             s.h.advance(200);
         },
         "playfrm"},
        {"play with the tutorial off, on the first question",
         [](Session& s) {
             // With this flag set, play goes straight to the label qus1; without it, the case
             // above remains on playfrm.
             s.root().trainingFlag = true;
             ASSERT_TRUE(s.h.tap("playBtn"));
             s.h.advance(200);
         },
         "qus1"},
    };
    for (const Case& c : cases) {
        // Leaving is tried at two moments, with the page already loading and with the request
        // still unanswered, each in a new session: 5 cases x 2 = 10 runs.
        for (bool replyFirst : {true, false}) {
            SCOPED_TRACE(std::string(c.what) +
                         (replyFirst ? ", the page still loading" : ", the reply still to come"));
            Session s;
            s.startToLogin();
            s.root().randomArray.assign(101, 0);
            s.root().randomArray[1] = 37;
            s.root().randomArray[2] = 58;
            s.signIn();
            ASSERT_TRUE(s.h.tap("password_txt"));
            ASSERT_TRUE(s.h.type("95"));
            ASSERT_TRUE(s.h.tap("submitbtn1"));
            s.h.advance(200);
            // Makes sure that the right sum was accepted; otherwise no page would open anyway and
            // the checks below would prove nothing.
            ASSERT_TRUE(s.root().popupcheck);
            // Kept for its id. Signing in again sends another request of the same name, so the
            // late reply has to be addressed by id to reach this one.
            auto first = s.pending("GetAnnouncement");
            ASSERT_TRUE(first);
            std::shared_ptr<tv::RecordingWebView> page;
            if (replyFirst) {
                s.answer("GetAnnouncement", kReply);
                s.h.advance(0);
                page = std::dynamic_pointer_cast<tv::RecordingWebView>(s.root().pwebview);
                ASSERT_TRUE(page);
                ASSERT_TRUE(s.root().getChildByName("Preloader"));
            }
            c.leave(s);
            ASSERT_EQ(s.currentLabel(), c.endsOn);
            if (page) {
                EXPECT_FALSE(page->loading()) << "the page was stopped";
                // Tries to finish the stopped page all the same; whatever this returns, nothing
                // may come up.
                page->complete();
            } else {
                // The old request is still open and accepts its reply, so the game itself has to
                // ignore the address when it arrives.
                ASSERT_TRUE(s.h.reply(first->id, 200, kReply));
            }
            s.h.advance(0);
            // Looks at every view ever listed, not just pwebview, since the root may have let go
            // of a view that is still on the screen.
            for (auto& view : s.h.headless().webViews().views())
                EXPECT_FALSE(view->attached()) << view->location();
            for (const char* piece : {"Preloader", "bgRectangle", "borderRectangle", "closebtn"})
                EXPECT_FALSE(s.root().getChildByName(piece)) << piece;
        }
    }
}

}  // namespace
}  // namespace tavora::testing
