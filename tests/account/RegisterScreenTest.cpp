// The registration screen: its checks in order, the request, and every kind of reply.
#include "AccountFixture.h"

namespace tavora::testing {
namespace {

// A popup disarms these three controls together and closing it arms them again. The loops below
// test each one and print its path when it fails.
constexpr const char* kRegButtons[] = {"mcRegister/mc_Submit", "mcRegister/mc_Close",
                                       "mcRegister/whysignup"};

class RegisterScreenTest : public AccountTest {
  protected:
    // Goes in through the login screen's own button. A failed ASSERT_ returns only from this
    // helper, so the calling test carries on after it.
    void toRegister(Catalogue catalogue = Catalogue::Loaded) {
        startToLogin(catalogue);
        ASSERT_TRUE(h.tap("mcLogin/mc_Register"));
        ASSERT_TRUE(h.find("mcParent/mcRegister"));
    }
    void fill(const std::string& name, const std::string& password, const std::string& email) {
        // Each box is cleared before typing, so one screen can serve several cases in a loop. An
        // empty value leaves its box cleared and types nothing.
        for (auto [box, value] :
             {std::pair{"mcRegister/FirstName", name}, std::pair{"mcRegister/Password", password},
              std::pair{"mcRegister/Email", email}}) {
            ASSERT_TRUE(h.clear(box));
            if (!value.empty()) typeInto(box, value);
        }
    }
    void submit(const std::string& name, const std::string& password, const std::string& email) {
        fill(name, password, email);
        ASSERT_TRUE(h.tap("mcRegister/mc_Submit"));
    }
    bool boxesEmpty() {
        return text("mcRegister/FirstName").empty() && text("mcRegister/Password").empty() &&
               text("mcRegister/Email").empty();
    }
};

TEST_F(RegisterScreenTest, TheScreenStartsEmptyWithAMaskedPassword) {
    toRegister();
    EXPECT_EQ(currentLabel(), "Register");
    EXPECT_FALSE(h.find("mcLogin")) << "the login container is gone";
    EXPECT_TRUE(boxesEmpty());
    EXPECT_TRUE(box("mcRegister/Password")->masked);
    for (const char* b : kRegButtons) EXPECT_TRUE(armed(b)) << b;
}

TEST_F(RegisterScreenTest, LocalChecksPickTheirMessageAndSendNothing) {
    struct Case {
        const char* name;
        const char* password;
        const char* email;
        const char* message;
    };
    // The rows fix the order of the checks. Missing name or password comes first, even with a good
    // address. After that a given address is checked, and the password rule applies only when the
    // address is empty. "Secret12" has eight characters, lowercase and a digit but no sign, so it
    // gets msg 9. "abc" with a bad address gets msg 6 instead, and "science" is bad because its
    // seven letters exceed the six allowed.
    const Case cases[] = {
        {"", "", "mia@example.org", "msg 3: name and password"},
        {"", "secret1!", "", "msg 4: name"},
        {"mia", "", "mia@example.org", "msg 5: password"},
        {"mia", "abc", "", "msg 9: password rule"},
        {"mia", "Secret12", "", "msg 9: password rule"},
        {"mia", "abc", "Mia@example.org", "msg 6: address"},
        {"mia", "abc", "mia@example.science", "msg 6: address"},
    };
    toRegister();
    // All rows run on one screen, so each round also depends on the previous popup having emptied
    // the boxes and armed the buttons again.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " / " + c.password + " / " + c.email);
        submit(c.name, c.password, c.email);
        EXPECT_EQ(popupText("mcRegister"), c.message);
        // No preloader and no pending request: the refusal comes before anything is handed to the
        // service.
        EXPECT_FALSE(h.find("mcRegister/Preloader"));
        for (const char* b : kRegButtons) EXPECT_FALSE(armed(b)) << b;
        EXPECT_EQ(pendingCount("UserRegistration"), 0);
        closePopup("mcRegister");
        EXPECT_TRUE(boxesEmpty()) << "every error popup empties the three boxes, the name included";
        for (const char* b : kRegButtons) EXPECT_TRUE(armed(b)) << b;
    }
}

TEST_F(RegisterScreenTest, AnAddressTakesThePlaceOfThePasswordRule) {
    toRegister();
    // "abc" alone is refused with msg 9 in the test above. Here it goes out, because "travel" has
    // six letters, the longest ending accepted, and so the address is valid.
    submit("mia", "abc", "mia@example.travel");
    auto sent = pending("UserRegistration");
    ASSERT_TRUE(sent) << "with an address given the password rule is not applied";
    EXPECT_TRUE(h.find("mcRegister/Preloader"));
    EXPECT_FALSE(armed("mcRegister/mc_Submit")) << "one request at a time";
}

TEST_F(RegisterScreenTest, TheRequestCarriesEveryParameterInOrderEncoded) {
    toRegister();
    // The values hold the characters that would split or alter a query if sent raw: &, =, +, #,
    // spaces and non-ASCII letters.
    const std::string name = "Zoë & Bob = +1 #2";
    const std::string password = "a&b=c+d#e f ğ 9!";
    // With no address the password has to pass its rule, which this one does through its lowercase
    // letters, its 9 and its signs.
    submit(name, password, "");
    auto sent = pending("UserRegistration");
    ASSERT_TRUE(sent);
    // Encoding works on UTF-8 bytes, so "ë" becomes %C3%AB and "ğ" becomes %C4%9F. A space turns
    // into %20 and a real plus into %2B, which keeps the two apart. Empty values still appear, as
    // in "EmailId=".
    EXPECT_EQ(sent->query,
              "UserName=Zo%C3%AB%20%26%20Bob%20%3D%20%2B1%20%232&EmailId=&Password=a%26b%3Dc%2Bd%"
              "23e%20f%20%C4%9F%209%21"
              "&RoleID=6&ProfileImagePath=&ProductID=18");
    // The parameter list keeps the raw values in query order: 0 is UserName, 2 is Password, 4 is
    // ProfileImagePath.
    ASSERT_EQ(sent->params.size(), 6u);
    EXPECT_EQ(sent->params[0].second, name);
    EXPECT_EQ(sent->params[2].second, password);
    EXPECT_EQ(sent->params[4], (std::pair<std::string, std::string>{"ProfileImagePath", ""}));
}

TEST_F(RegisterScreenTest, RefusalsFailuresNegativeNumbersAndGarbageEndInAnErrorPopup) {
    struct Case {
        const char* what;
        std::optional<std::string> body;  // nullopt: the request fails
        std::string shown;
    };
    // E and F replies show the text the service sent, and the F row has prefixed elements to show
    // that prefixes don't matter. The other four rows carry no message text, so the fallback
    // appears. "-1" is well-formed XML but still a refusal, whereas 0 is accepted in the next
    // test.
    const Case cases[] = {
        {"E",
         "<RegistrationResult><MessageType>E</MessageType><MessageText>Name "
         "taken</MessageText></RegistrationResult>",
         "Name taken"},
        {"F",
         "<x:R xmlns:x='urn:a'><x:MessageType>F</x:MessageType><x:MessageText>Not "
         "now</x:MessageText></x:R>",
         "Not now"},
        {"failure", std::nullopt, kFallback},
        {"negative number", "<int>-1</int>", kFallback},
        {"not XML", "<int>42", kFallback},
        {"empty body", "", kFallback},
    };
    toRegister();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        submit("mia", "secret1!", "");
        // An absent body makes the request itself fail, while an empty string is a delivered reply
        // with nothing in it. Both must end in the same popup.
        if (c.body)
            answer("UserRegistration", *c.body);
        else
            failRequest("UserRegistration");
        EXPECT_FALSE(h.find("mcRegister/Preloader"));
        EXPECT_EQ(popupText("mcRegister"), c.shown);
        for (const char* b : kRegButtons) EXPECT_FALSE(armed(b)) << b;
        closePopup("mcRegister");
        EXPECT_TRUE(boxesEmpty());
        for (const char* b : kRegButtons) EXPECT_TRUE(armed(b)) << b;
        EXPECT_EQ(currentLabel(), "Register");
    }
    // Checked once after all six rounds, since a name or password left behind by an earlier one
    // would still be here.
    EXPECT_EQ(storedText("tUsername"), "") << "nothing is stored";
    EXPECT_EQ(credential("tPassword"), "");
}

TEST_F(RegisterScreenTest, AcceptedRepliesRememberTheLoginAndLeadToAPrefilledLogin) {
    // Anything well formed that is neither a refusal nor a negative number counts as success: a
    // positive number, a zero with spaces round it, an S message, elements without a message type,
    // and plain text, which integerOrZero would read as 0.
    for (const char* body : {"<int xmlns='urn:tavora:accounts'>42</int>", "<int> 0 </int>",
                             "<R><MessageType>S</MessageType><MessageText>ok</MessageText></R>",
                             "<R><Any>7</Any></R>", "<string>welcome</string>"}) {
        SCOPED_TRACE(body);
        // Each reply gets its own session, because success stores the login and leaves the screen.
        // A shared one could pass on values stored by an earlier reply.
        Session s;
        s.startToLogin();
        ASSERT_TRUE(s.h.tap("mcLogin/mc_Register"));
        s.typeInto("mcRegister/FirstName", "Zoë");
        s.typeInto("mcRegister/Password", "secret1!");
        ASSERT_TRUE(s.h.tap("mcRegister/mc_Submit"));
        s.answer("UserRegistration", body);
        EXPECT_EQ(s.popupText("mcRegister"), "msg 86: welcome");
        EXPECT_EQ(s.storedText("tUsername"), "Zoë");
        EXPECT_EQ(s.credential("tPassword"), "secret1!");
        // The password must be found only among the credentials, not in the ordinary store beside
        // the name.
        EXPECT_FALSE(s.h.stored("tPassword"));
        // Passes when keepMc is absent or still "1", and fails only when it is present with
        // another value.
        EXPECT_FALSE(s.h.stored("keepMc") && s.storedText("keepMc") != "1")
            << "registration does not touch keepMc";
        EXPECT_FALSE(s.h.stored("zandriluserid"));
        for (const char* b : kRegButtons) EXPECT_FALSE(s.armed(b)) << b;

        // The accepted reply alone does not change the screen. Closing the welcome popup does, and
        // the buttons stay disarmed until then.
        s.closePopup("mcRegister");
        EXPECT_FALSE(s.h.find("mcParent"));
        EXPECT_EQ(s.currentLabel(), "Login");
        EXPECT_EQ(s.text("mcLogin/UserId"), "Zoë");
        EXPECT_EQ(s.text("mcLogin/Password"), "secret1!");
        EXPECT_EQ(s.h.frame("mcLogin/keepme"), 1);
    }
}

TEST_F(RegisterScreenTest, TheCloseButtonLeavesWithoutRegistering) {
    toRegister();
    // These values would pass the local checks, so the missing request shows that closing does not
    // submit.
    fill("mia", "secret1!", "");
    ASSERT_TRUE(h.tap("mcRegister/mc_Close"));
    EXPECT_FALSE(h.find("mcParent"));
    EXPECT_EQ(currentLabel(), "Login");
    EXPECT_EQ(pendingCount("UserRegistration"), 0);
}

TEST_F(RegisterScreenTest, TheWhySignUpPanelOpensAndCloses) {
    toRegister();
    ASSERT_TRUE(h.tap("mcRegister/whysignup"));
    ASSERT_TRUE(h.find("mcRegister/whysignupscr_mc"));
    // The button is still there, but the tap must not get through to it.
    EXPECT_FALSE(h.tap("mcRegister/mc_Submit")) << "the panel covers the screen";
    ASSERT_TRUE(h.tap("mcRegister/whysignupscr_mc/whysignup_close"));
    EXPECT_FALSE(h.find("mcRegister/whysignupscr_mc"));
    EXPECT_EQ(currentLabel(), "Register");
}

TEST_F(RegisterScreenTest, WithTheCatalogueMissingEverySubmissionGetsTheFallbackText) {
    toRegister(Catalogue::Missing);
    // One pair is blank and the other would normally be sent. Both get the same text, so without
    // the catalogue even valid input goes no further.
    for (auto [name, password] : {std::pair{"", ""}, std::pair{"mia", "secret1!"}}) {
        SCOPED_TRACE(name);
        fill(name, password, "");
        ASSERT_TRUE(h.tap("mcRegister/mc_Submit"));
        EXPECT_EQ(popupText("mcRegister"), kFallback);
        EXPECT_EQ(pendingCount("UserRegistration"), 0);
        closePopup("mcRegister");
        EXPECT_EQ(text("mcRegister/FirstName"), name) << "this popup keeps the boxes";
        EXPECT_TRUE(armed("mcRegister/mc_Submit"));
    }
}

TEST_F(RegisterScreenTest, ALateReplyAfterLeavingIsDropped) {
    toRegister();
    // "pw" fails the password rule, but the valid address lets the request go out, and it is still
    // open when the screen is closed.
    submit("mia", "pw", "mia@example.org");
    ASSERT_TRUE(h.tap("mcRegister/mc_Close"));
    // This body would count as a success on an open screen. The empty stored name below shows that
    // the late reply neither moves the player nor remembers the login.
    answer("UserRegistration", "<int>42</int>");
    EXPECT_EQ(currentLabel(), "Login");
    EXPECT_FALSE(h.find("mcRegister"));
    EXPECT_EQ(storedText("tUsername"), "");
}

}  // namespace
}  // namespace tavora::testing
