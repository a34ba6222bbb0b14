// Sign-out from the home screen: the dialog's text, its two answers, and what is kept.
#include "AccountFixture.h"

namespace tavora::testing {
namespace {

class SignOutTest : public AccountTest {
  protected:
    // Signs in with the keep choice on, which is why the tests below expect keepMc to be "2" until
    // the player answers Yes. The name is a parameter because the dialog quotes it.
    void toHome(const std::string& name = "mia") {
        startToLogin();
        signIn(name, "secret1!", /*keep=*/true);
        passGate();
    }
};

TEST_F(SignOutTest, TheDialogNamesTheRememberedUser) {
    toHome("Zoë");
    ASSERT_TRUE(h.tap("signout"));
    ASSERT_TRUE(h.find("signout_mc"));
    // The dialog hangs directly on the root, beside the home screen's items and not inside one of
    // them.
    EXPECT_EQ(h.find("signout_mc")->parent(), &root());
    EXPECT_EQ(text("signout_mc/signout_txt"), "Zoë ,do you want to Sign out?");
    EXPECT_FALSE(h.tap("playBtn")) << "the dialog covers the home screen";
}

TEST_F(SignOutTest, NoChangesNothing) {
    toHome();
    ASSERT_TRUE(h.tap("signout"));
    ASSERT_TRUE(h.tap("signout_mc/btnNo"));
    EXPECT_FALSE(h.find("signout_mc"));
    EXPECT_EQ(currentLabel(), "playfrm");
    EXPECT_EQ(storedText("keepMc"), "2");
    // isSignout stays true after No and turns false after Yes.
    EXPECT_TRUE(root().isSignout);
    EXPECT_TRUE(h.tap("signout")) << "the home screen is usable again";
    EXPECT_TRUE(h.find("signout_mc"));
}

TEST_F(SignOutTest, YesForgetsTheKeepChoiceAndShowsAnEmptyLoginButKeepsTheAccount) {
    toHome();
    ASSERT_TRUE(h.tap("signout"));
    ASSERT_TRUE(h.tap("signout_mc/btnYes"));
    EXPECT_FALSE(h.find("signout_mc"));
    EXPECT_EQ(currentLabel(), "Login");
    EXPECT_FALSE(root().isSignout);
    EXPECT_EQ(storedText("keepMc"), "1");
    // The boxes are blank although the name and password are still stored, as the checks below
    // show. Emptiness here does not mean the account was forgotten.
    EXPECT_EQ(text("mcLogin/UserId"), "");
    EXPECT_EQ(text("mcLogin/Password"), "");
    // Kept: the remembered name and password and the user id.
    EXPECT_EQ(storedText("tUsername"), "mia");
    EXPECT_EQ(credential("tPassword"), "secret1!");
    EXPECT_EQ(storedText("zandriluserid"), "42");
    EXPECT_EQ(pendingCount("LoginUser"), 0) << "sign-out sends nothing to the service";

    // Until a registration or a new launch, every visit shows empty boxes.
    ASSERT_TRUE(h.tap("mcLogin/mc_Register"));
    ASSERT_TRUE(h.tap("mcRegister/mc_Close"));
    EXPECT_EQ(text("mcLogin/UserId"), "");
}

TEST_F(SignOutTest, AnEmptyRememberedNameLeavesTheQuestionAlone) {
    startToLogin();
    signIn("mia", "pw");
    passGate();
    // Emptied after signing in, because the sign-in itself stores the name.
    root().ScoreDetails->write("tUsername", std::string());
    ASSERT_TRUE(h.tap("signout"));
    EXPECT_EQ(text("signout_mc/signout_txt"), " ,do you want to Sign out?");
}

TEST(SignOutNextLaunchTest, TheNextLaunchShowsTheLoginPrefilled) {
    // Both sessions use this directory, so the second reads what the first stored.
    SharedDataDir data;
    std::optional<std::string> secret;
    {
        Session first(data.options());
        first.startToLogin();
        first.signIn("mia", "secret1!", /*keep=*/true);
        first.passGate();
        ASSERT_TRUE(first.h.tap("signout"));
        ASSERT_TRUE(first.h.tap("signout_mc/btnYes"));
        // Read inside the block, while the first session still exists. The credentials are carried
        // over by hand.
        secret = first.credential("tPassword");
    }
    Session next(data.options());
    // Has to be set before the login screen is shown, because that is when the boxes are filled.
    if (secret) next.h.headless().credentials().set("tPassword", *secret);
    next.startToLogin();
    EXPECT_EQ(next.text("mcLogin/UserId"), "mia");
    EXPECT_EQ(next.text("mcLogin/Password"), "secret1!");
}

}  // namespace
}  // namespace tavora::testing
