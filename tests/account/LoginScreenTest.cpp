// The login screen: missing fields, the request, what is remembered, the keep-me box.
#include "AccountFixture.h"

namespace tavora::testing {
namespace {

// Takes the login screen through missing fields and through refused, failed, unusable and
// successful replies, checking popups, armed buttons, stored values and the current label.
// Submitting filled boxes remembers the name and password before any reply arrives, while the user
// id and the keep-me choice are stored on success. The buttons stay armed during a request, so a
// second one can go out or the screen can be left before the reply. The last test runs two
// launches over one data folder.
class LoginScreenTest : public AccountTest {};

// These four are armed and disarmed as a group: the popups for missing fields and for a refused
// login disarm them, the fallback popup after a failed request does not.
constexpr const char* kButtons[] = {"mcLogin/mc_Submit", "mcLogin/mc_Register", "mcLogin/forgot",
                                    "mcLogin/support"};

TEST_F(LoginScreenTest, FirstStartShowsEmptyBoxesAndAnUntickedBox) {
    startToLogin();
    EXPECT_EQ(currentLabel(), "Login");
    EXPECT_EQ(text("mcLogin/UserId"), "");
    EXPECT_EQ(text("mcLogin/Password"), "");
    // Frame 1 is the unticked box and frame 2 the ticked one; the same numbers are stored as text
    // under keepMc.
    EXPECT_EQ(h.frame("mcLogin/keepme"), 1);
    EXPECT_TRUE(box("mcLogin/Password")->masked);
    for (const char* button : kButtons) EXPECT_TRUE(armed(button)) << button;
}

TEST_F(LoginScreenTest, MissingFieldsShowTheirMessageAndDisarmTheButtonsUntilClosed) {
    struct Case {
        const char* name;
        const char* password;
        const char* message;
    };
    startToLogin();
    for (const Case& c : {Case{"", "", "msg 3: name and password"}, Case{"", "pw", "msg 4: name"},
                          Case{"mia", "", "msg 5: password"}}) {
        SCOPED_TRACE(std::string("name '") + c.name + "' password '" + c.password + "'");
        // Text from the previous pass would spoil the case: "pw" left over from the second would
        // make the third a complete login.
        ASSERT_TRUE(h.clear("mcLogin/UserId"));
        ASSERT_TRUE(h.clear("mcLogin/Password"));
        if (*c.name) typeInto("mcLogin/UserId", c.name);
        if (*c.password) typeInto("mcLogin/Password", c.password);
        ASSERT_TRUE(h.tap("mcLogin/mc_Submit"));
        EXPECT_EQ(popupText("mcLogin"), c.message);
        for (const char* button : kButtons) EXPECT_FALSE(armed(button)) << button;
        EXPECT_EQ(pendingCount("LoginUser"), 0);
        closePopup("mcLogin");
        EXPECT_FALSE(popupText("mcLogin"));
        for (const char* button : kButtons) EXPECT_TRUE(armed(button)) << button;
    }
}

TEST_F(LoginScreenTest, BoxesOfSpacesCountAsFilled) {
    startToLogin();
    submitLogin(" ", "  ");
    auto sent = pending("LoginUser");
    ASSERT_TRUE(sent);
    // The check for missing fields does not trim, and neither does the request: one space goes out
    // as one %20, two as two.
    EXPECT_EQ(sent->query, "UserName=%20&Password=%20%20");
    EXPECT_TRUE(h.find("mcLogin/Preloader")) << "the busy indicator stands while waiting";
}

TEST_F(LoginScreenTest, EveryValueReachesTheServiceUnchanged) {
    startToLogin();
    const std::string name = "Zoë & Bob = +1 #2";
    // The ampersand, equals sign, plus and hash all have a meaning in a URL, and ğ needs two bytes
    // in UTF-8, so a gap in the encoding would change the value.
    const std::string password = "a&b=c+d#e f ğ 9!";
    submitLogin(name, password);
    auto sent = pending("LoginUser");
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->url.substr(0, root().strURL1.size()), root().strURL1);
    // The plus must go out as %2B, because a bare one may be read back as a space; ğ becomes C4
    // 9F.
    EXPECT_EQ(sent->query,
              "UserName=Zo%C3%AB%20%26%20Bob%20%3D%20%2B1%20%232&Password=a%26b%3Dc%2Bd%23e%20f%20%"
              "C4%9F%209%21");
    // An ampersand left bare would split a value and give more than two pairs; the check is fatal
    // because the lines below index both.
    ASSERT_EQ(sent->params.size(), 2u);
    EXPECT_EQ(sent->params[0], (std::pair<std::string, std::string>{"UserName", name}));
    EXPECT_EQ(sent->params[1], (std::pair<std::string, std::string>{"Password", password}));
}

TEST_F(LoginScreenTest, ARefusedLoginStillRemembersTheTypedCredentials) {
    startToLogin();
    submitLogin("mia", "wrong pass 1");
    // Remembered before any reply: the name in the store, the password only in the credential
    // storage.
    EXPECT_EQ(storedText("tUsername"), "mia");
    EXPECT_EQ(credential("tPassword"), "wrong pass 1");
    EXPECT_FALSE(h.stored("tPassword")) << "the password never goes into the plain store";

    // A refusal carries type E and the user id 0; its text holds an escaped ampersand, which the
    // popup must show decoded.
    answer("LoginUser",
           "<LoginResult><User><UserId>0</UserId></User><MessageType>E</MessageType>"
           "<MessageText>No such user &amp; password</MessageText></LoginResult>");
    EXPECT_FALSE(h.find("mcLogin/Preloader"));
    EXPECT_EQ(popupText("mcLogin"), "No such user & password");
    for (const char* button : kButtons) EXPECT_FALSE(armed(button)) << button;
    closePopup("mcLogin");
    EXPECT_EQ(currentLabel(), "Login");

    // The next visit of the screen is prefilled with them.
    ASSERT_TRUE(h.tap("mcLogin/mc_Register"));
    // Going to the registration and back enters the login screen afresh, so the boxes are filled
    // from storage and not from what was left in them.
    ASSERT_TRUE(h.tap("mcRegister/mc_Close"));
    EXPECT_EQ(text("mcLogin/UserId"), "mia");
    EXPECT_EQ(text("mcLogin/Password"), "wrong pass 1");
}

TEST_F(LoginScreenTest, AFailedRequestShowsTheFallbackTextWithTheButtonsArmed) {
    startToLogin();
    submitLogin("mia", "pw");
    failRequest("LoginUser");
    EXPECT_FALSE(h.find("mcLogin/Preloader"));
    EXPECT_EQ(popupText("mcLogin"), kFallback);
    // Unlike after a refusal, the buttons work while this popup is open.
    for (const char* button : kButtons) EXPECT_TRUE(armed(button)) << button;
    EXPECT_EQ(storedText("tUsername"), "mia");
    EXPECT_EQ(credential("tPassword"), "pw");
    closePopup("mcLogin");
    EXPECT_EQ(text("mcLogin/UserId"), "mia") << "closing it keeps the boxes";
}

TEST_F(LoginScreenTest, RepliesWithoutAPositiveIdOrAnErrorChangeNothing) {
    startToLogin();
    // The bodies are an id of zero, a negative one, one that is no number, an id outside its User
    // element, text that is not XML and an empty reply. None has a MessageType, so no popup is due
    // either.
    for (const char* body :
         {"<r><User><UserId>0</UserId></User></r>", "<r><User><UserId>-7</UserId></User></r>",
          "<r><User><UserId>seven</UserId></User></r>", "<r><UserId>42</UserId></r>",
          "not xml at all <", ""}) {
        SCOPED_TRACE(body);
        submitLogin("mia", "pw");
        answer("LoginUser", body);
        EXPECT_FALSE(h.find("mcLogin/Preloader"));
        EXPECT_FALSE(popupText("mcLogin"));
        EXPECT_EQ(currentLabel(), "Login");
        for (const char* button : kButtons) EXPECT_TRUE(armed(button)) << button;
    }
    // Checked once after the loop, which covers every pass, since an id stored by one of them
    // would still be there.
    EXPECT_FALSE(h.stored("zandriluserid"));
}

TEST_F(LoginScreenTest, EachRequestKeepsTheBusyIndicatorUntilItsOwnReply) {
    startToLogin();
    submitLogin("mia", "pw");
    ASSERT_TRUE(h.tap("mcLogin/mc_Submit")) << "the buttons stay armed while waiting";
    ASSERT_EQ(pendingCount("LoginUser"), 2);
    // answer takes the oldest pending request, so this settles the first submit and leaves the
    // second waiting.
    answer("LoginUser", "<r/>");
    EXPECT_EQ(h.visible("mcLogin/Preloader"), true) << "the second request is still out";
    answer("LoginUser", "<r/>");
    EXPECT_FALSE(h.find("mcLogin/Preloader"));
}

TEST_F(LoginScreenTest, ASuccessStoresTheIdAndTheUntickedChoiceAndLeaves) {
    startToLogin();
    signIn("mia", "pw");
    EXPECT_EQ(storedText("zandriluserid"), "42");
    // "1" is the frame number of the unticked box.
    EXPECT_EQ(storedText("keepMc"), "1");
    EXPECT_FALSE(h.find("mcLogin"));
    EXPECT_TRUE(h.find("SumGateScreen")) << "home_intro leads on to the sum gate";
}

TEST_F(LoginScreenTest, TheTickBoxTogglesAndATickedLoginIsKept) {
    startToLogin();
    ASSERT_TRUE(h.tap("mcLogin/keepme"));
    EXPECT_EQ(h.frame("mcLogin/keepme"), 2);
    ASSERT_TRUE(h.tap("mcLogin/keepme"));
    EXPECT_EQ(h.frame("mcLogin/keepme"), 1);
    // signIn taps the box once, so it has to start unticked: the two taps above brought it back to
    // frame 1, and this one leaves it on 2.
    signIn("mia", "pw", /*keep=*/true);
    EXPECT_EQ(storedText("keepMc"), "2");
}

TEST_F(LoginScreenTest, TheTickBoxIsUntickedAtEveryEntry) {
    startToLogin();
    ASSERT_TRUE(h.tap("mcLogin/keepme"));
    ASSERT_TRUE(h.tap("mcLogin/mc_Register"));
    ASSERT_TRUE(h.tap("mcRegister/mc_Close"));
    EXPECT_EQ(h.frame("mcLogin/keepme"), 1);
}

TEST_F(LoginScreenTest, AReplyAfterTheScreenWasLeftIsDropped) {
    startToLogin();
    submitLogin("mia", "pw");
    ASSERT_TRUE(h.tap("mcLogin/mc_Register")) << "the buttons stay armed while waiting";
    // The id is positive and would sign the user in if the login screen were still up.
    answer("LoginUser", "<r><User><UserId>42</UserId></User></r>");
    EXPECT_EQ(currentLabel(), "Register");
    EXPECT_FALSE(h.stored("zandriluserid"));
}

// The keep-me choice decides the next launch: two runs of the app over the same data.
TEST(LoginNextLaunchTest, TheKeepMeBoxDecidesWhetherTheNextLaunchShowsTheLogin) {
    for (bool keep : {true, false}) {
        SCOPED_TRACE(keep ? "ticked" : "unticked");
        // A new folder for each pass keeps the ticked run's choice out of the unticked one.
        // Declared before both sessions, it is removed only after they have ended.
        SharedDataDir data;
        std::optional<std::string> secret;
        {
            Session first(data.options());
            first.startToLogin();
            first.signIn("mia", "pw", keep);
            // Copied out now, because the first session and its credential storage end with this
            // block.
            secret = first.credential("tPassword");
        }
        Session next(data.options());
        // The headless credential storage lives in memory; a device keeps it between launches.
        if (secret) next.h.headless().credentials().set("tPassword", *secret);
        // The password is put back before the start, so that the login screen can find it when it
        // fills its boxes.
        next.startApp();
        if (keep) {
            EXPECT_FALSE(next.h.find("mcLogin"));
            EXPECT_TRUE(next.h.find("SumGateScreen"));
        } else {
            EXPECT_TRUE(next.h.find("mcLogin"));
            // The box decides only whether the screen is skipped; the name and password are
            // remembered either way.
            EXPECT_EQ(next.text("mcLogin/UserId"), "mia");
            EXPECT_EQ(next.text("mcLogin/Password"), "pw");
        }
    }
}

}  // namespace
}  // namespace tavora::testing
