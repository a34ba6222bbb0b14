// The forgot-password panel of the login screen, and the support mail link.
#include "AccountFixture.h"

namespace tavora::testing {
namespace {

// Opens the panel over the login screen, plays the service's part and checks the popup, the panel
// and the login boxes. After a reply of type S, closing the popup leaves the panel gone and the
// login boxes empty; after type E or a failed request the panel stays and only its own name box is
// emptied. The login screen must be up before openPanel, and the panel open before ask.
class ForgotPasswordTest : public AccountTest {
  protected:
    // A fatal assertion in this helper ends the helper only; the calling test runs on, already
    // marked as failed.
    void openPanel() {
        ASSERT_TRUE(h.tap("mcLogin/forgot"));
        ASSERT_TRUE(h.find("mcLogin/forgetpass_mc"));
    }
    // Leaves the request pending, so the test decides whether to answer it or fail it.
    void ask(const std::string& name) {
        typeInto("mcLogin/forgetpass_mc/Forgot_uname", name);
        ASSERT_TRUE(h.tap("mcLogin/forgetpass_mc/forgotsubmit"));
    }
    bool panelOpen() { return h.find("mcLogin/forgetpass_mc") != nullptr; }
};

TEST_F(ForgotPasswordTest, AnEmptyNameShowsItsMessageAndSendsNothing) {
    startToLogin();
    openPanel();
    ASSERT_TRUE(h.tap("mcLogin/forgetpass_mc/forgotsubmit"));
    EXPECT_EQ(popupText("mcLogin"), "msg 84: forgot name");
    // The popup alone would not prove that the request was held back, so the queue is checked too.
    EXPECT_EQ(pendingCount("ForgotPassword"), 0);
    closePopup("mcLogin");
    EXPECT_TRUE(panelOpen());
}

TEST_F(ForgotPasswordTest, ASuccessClosesThePanelAndEmptiesTheLoginBoxesForTheRestOfTheVisit) {
    startToLogin();
    typeInto("mcLogin/UserId", "mia");
    typeInto("mcLogin/Password", "pw");
    openPanel();
    ask("Zoë & co");
    auto sent = pending("ForgotPassword");
    ASSERT_TRUE(sent);
    // The ë is sent as its two UTF-8 bytes, C3 AB, and the ampersand as %26, since a bare one
    // would start a new parameter.
    EXPECT_EQ(sent->query, "UserName=Zo%C3%AB%20%26%20co");
    EXPECT_TRUE(h.find("mcLogin/Preloader"));
    answer("ForgotPassword",
           "<ForgotPasswordResult><MessageType>S</MessageType><MessageText>Help is on its "
           "way</MessageText>"
           "</ForgotPasswordResult>");
    EXPECT_FALSE(h.find("mcLogin/Preloader"));
    EXPECT_EQ(popupText("mcLogin"), "Help is on its way");
    // The panel and the boxes are checked only after this close, because closing a popup is what
    // empties the boxes.
    closePopup("mcLogin");
    EXPECT_FALSE(panelOpen());
    EXPECT_EQ(text("mcLogin/UserId"), "");
    EXPECT_EQ(text("mcLogin/Password"), "");

    // Any later popup closed on this visit empties them too.
    typeInto("mcLogin/UserId", "mia");
    // Only the name was typed again and the password box is still empty, so this raises the
    // missing-password popup, which has nothing to do with the forgot-password reply.
    ASSERT_TRUE(h.tap("mcLogin/mc_Submit"));
    EXPECT_EQ(popupText("mcLogin"), "msg 5: password");
    closePopup("mcLogin");
    EXPECT_EQ(text("mcLogin/UserId"), "");
}

TEST_F(ForgotPasswordTest, AnErrorOrAFailureLeavesThePanelOpenWithItsBoxEmptied) {
    startToLogin();
    // Both outcomes run on one visit of the login screen, so each pass has to close the panel
    // before the next one opens it.
    for (bool fails : {false, true}) {
        SCOPED_TRACE(fails ? "failure" : "type E");
        openPanel();
        ask("mia");
        if (fails) {
            failRequest("ForgotPassword");
        } else {
            answer("ForgotPassword",
                   "<r><MessageType>E</MessageType><MessageText>Try again</MessageText></r>");
        }
        EXPECT_FALSE(h.find("mcLogin/Preloader"));
        // An error reply shows the service's own text; a failed request has none and gets the
        // fallback.
        EXPECT_EQ(popupText("mcLogin"), fails ? kFallback : "Try again");
        closePopup("mcLogin");
        EXPECT_TRUE(panelOpen());
        EXPECT_EQ(text("mcLogin/forgetpass_mc/Forgot_uname"), "");
        for (const char* b :
             {"mcLogin/mc_Submit", "mcLogin/mc_Register", "mcLogin/forgot", "mcLogin/support"})
            EXPECT_TRUE(armed(b)) << b;
        ASSERT_TRUE(h.tap("mcLogin/forgetpass_mc/forgotclose"));
        EXPECT_FALSE(panelOpen());
    }
}

TEST_F(ForgotPasswordTest, AReplyThatIsNotXmlOnlyHidesTheBusyIndicator) {
    startToLogin();
    openPanel();
    ask("mia");
    // The request itself succeeds and only the parse fails, so neither the failure popup nor the
    // emptying of the name box takes place.
    answer("ForgotPassword", "<<<");
    EXPECT_FALSE(h.find("mcLogin/Preloader"));
    EXPECT_FALSE(popupText("mcLogin"));
    EXPECT_TRUE(panelOpen());
    EXPECT_EQ(text("mcLogin/forgetpass_mc/Forgot_uname"), "mia");
}

TEST_F(ForgotPasswordTest, AReplyWithoutItsElementsShowsAnEmptyPopup) {
    startToLogin();
    openPanel();
    ask("mia");
    // This reply parses but has no MessageType, so it does not count as a success: the popup opens
    // without text and the panel survives its closing.
    answer("ForgotPassword", "<r/>");
    EXPECT_EQ(popupText("mcLogin"), "");
    closePopup("mcLogin");
    EXPECT_TRUE(panelOpen());
}

TEST_F(ForgotPasswordTest, WithTheCatalogueMissingAnEmptyNameGetsTheFallbackText) {
    startToLogin(Catalogue::Missing);
    openPanel();
    ASSERT_TRUE(h.tap("mcLogin/forgetpass_mc/forgotsubmit"));
    EXPECT_EQ(popupText("mcLogin"), kFallback);
}

TEST_F(ForgotPasswordTest, TheSupportButtonOpensTheSupportMail) {
    startToLogin();
    ASSERT_TRUE(h.tap("mcLogin/support"));
    // The headless platform records the links it is asked to open, so the test can read the
    // address back.
    const auto& opened = h.headless().urls().opened();
    // A fatal check, because the next line indexes the first entry.
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], std::string("mailto:") + TAVORA_SUPPORT_ADDRESS +
                             "?subject=Tavora%3AWrite%20to%20our%20support%20team");
    EXPECT_EQ(currentLabel(), "Login");
}

}  // namespace
}  // namespace tavora::testing
