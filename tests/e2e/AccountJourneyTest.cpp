// A new user's first visit against the real account server: register, sign in, answer the sum
// gate and reach the home screen.
#include <chrono>
#include <fstream>
#include <functional>
#include <iterator>

#include "AccountFixture.h"
#include "account/MessageCatalogue.h"
#include "platform/core/UrlCoding.h"
#include "support/ServerProcess.h"
#include "support/TempDirectory.h"

namespace tavora::testing {
namespace {

using server::testing::ServerProcess;
using server::testing::TempDirectory;

class AccountJourneyTest : public ::testing::Test {
  protected:
    void SetUp() override {
        server_ = std::make_unique<ServerProcess>(
            TAVORA_SERVER_BINARY,
            std::vector<std::string>{"--listen", "127.0.0.1:0", "--db", dir_.file("accounts.db")},
            dir_.file("server.log"));
        ASSERT_TRUE(server_->wait_until_ready()) << server_->stderr_text();
        launch();
    }
    // One launch of the app on this device: its store lives in the test's folder.
    void launch() {
        tv::HeadlessOptions options;
        options.liveNetwork = true;
        options.dataDir = dir_.path();
        game_.reset();
        game_ = std::make_unique<Session>(options);
        ASSERT_TRUE(game_->h.start());
        // The build's server address names the default port; this server listens on a free one.
        game_->root().strURL1 =
            "http://127.0.0.1:" + std::to_string(server_->port()) + "/Product/Vorlo-StaticApps/";
    }
    void TearDown() override {
        game_.reset();
        if (server_) server_->stop();
    }

    // Lets the game run until `done` holds; a generous real-time guard keeps a broken run from
    // hanging.
    bool runUntil(const std::function<bool()>& done) {
        auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!done()) {
            if (std::chrono::steady_clock::now() > give_up) return false;
            game_->h.advance(50);
        }
        return true;
    }

    TempDirectory dir_;
    std::unique_ptr<ServerProcess> server_;
    std::unique_ptr<Session> game_;
};

TEST_F(AccountJourneyTest, RegisterSignInPassTheSumGateAndReachHome) {
    Session& s = *game_;
    AppRoot& root = s.root();
    ASSERT_TRUE(runUntil([&] {
        return s.h.find("mcLogin") && root.MessageXML && root.MessageXML->document_element();
    })) << "the login screen with the service's catalogue";

    // Register a name and password that need every bit of their encoding.
    const std::string name = "Zoë & Bob = +1 #2";
    const std::string password = "a&b=c+d#e f ğ 9!";
    ASSERT_TRUE(s.h.tap("mcLogin/mc_Register"));
    s.typeInto("mcRegister/FirstName", name);
    s.typeInto("mcRegister/Password", password);
    s.typeInto("mcRegister/Email", "zoe.bob@example.org");
    ASSERT_TRUE(s.h.tap("mcRegister/mc_Submit"));
    ASSERT_TRUE(runUntil([&] { return s.popupText("mcRegister").has_value(); }));
    EXPECT_EQ(s.popupText("mcRegister"), lookupMessage(*root.MessageXML, 86));
    EXPECT_FALSE(s.popupText("mcRegister")->empty());
    s.closePopup("mcRegister");
    ASSERT_EQ(s.currentLabel(), "Login");
    EXPECT_EQ(s.text("mcLogin/UserId"), name);

    // A wrong password first: the service's own refusal is shown.
    s.typeInto("mcLogin/Password", "not the one 1!");
    ASSERT_TRUE(s.h.tap("mcLogin/mc_Submit"));
    ASSERT_TRUE(runUntil([&] { return s.popupText("mcLogin").has_value(); }));
    EXPECT_FALSE(s.popupText("mcLogin")->empty());
    s.closePopup("mcLogin");
    EXPECT_EQ(s.currentLabel(), "Login");

    // The right one, kept for the next launch.
    s.typeInto("mcLogin/Password", password);
    ASSERT_TRUE(s.h.tap("mcLogin/keepme"));
    ASSERT_TRUE(s.h.tap("mcLogin/mc_Submit"));
    ASSERT_TRUE(runUntil([&] { return s.h.find("SumGateScreen") && s.armed("submitbtn1"); }))
        << "the gate, wired";
    EXPECT_GT(std::stoll(s.storedText("zandriluserid").value_or("0")), 0);
    EXPECT_EQ(s.storedText("keepMc"), "2");

    int sum = std::stoi(s.text("r1")) + std::stoi(s.text("r2"));
    ASSERT_TRUE(s.h.tap("password_txt"));
    ASSERT_TRUE(s.h.type(std::to_string(sum)));
    auto submitted = s.h.tap("submitbtn1");
    ASSERT_TRUE(submitted) << submitted.error;
    ASSERT_TRUE(runUntil([&] { return s.currentLabel() == "playfrm"; }));
    EXPECT_TRUE(root.popupcheck);
    EXPECT_TRUE(s.h.find("signout"));

    // The password went to the server twice, yet neither its log nor the plain store holds it.
    const std::string log = server_->stderr_text();
    EXPECT_NE(log.find("Password=***"), std::string::npos) << "the sign-ins are in the log";
    ASSERT_TRUE(std::ifstream(dir_.file("ScoreDetails.db")).good()) << "the store is on disk";
    for (const std::string& form : {password, tv::percentEncode(password)}) {
        EXPECT_EQ(log.find(form), std::string::npos) << form;
        for (const char* file : {"ScoreDetails.db", "ScoreDetails.db-wal"}) {
            std::ifstream in(dir_.file(file), std::ios::binary);
            const std::string bytes{std::istreambuf_iterator<char>(in),
                                    std::istreambuf_iterator<char>()};
            EXPECT_EQ(bytes.find(form), std::string::npos) << file;
        }
    }

    // The next launch on this device remembers the login: loading, intro, straight to the gate.
    launch();
    ASSERT_TRUE(runUntil([&] { return game_->root().currentFrame() == 9; }));
    for (auto& e : game_->h.events())
        EXPECT_FALSE(e.kind == tv::Event::Kind::Enter && e.label == "Login")
            << "no login screen on the way";

    // Home again, then sign out and sign back in: the login screen, the service, the gate.
    Session& again = *game_;
    ASSERT_TRUE(runUntil([&] { return again.armed("submitbtn1"); }));
    ASSERT_TRUE(again.h.tap("submitbtn1"));
    ASSERT_TRUE(runUntil([&] { return again.currentLabel() == "playfrm"; }));
    ASSERT_TRUE(again.h.tap("signout"));
    ASSERT_TRUE(again.h.tap("signout_mc/btnYes"));
    ASSERT_TRUE(runUntil([&] { return again.h.find("mcLogin") != nullptr; }));
    EXPECT_EQ(again.storedText("keepMc"), "1");
    again.typeInto("mcLogin/UserId", name);
    again.typeInto("mcLogin/Password", password);
    ASSERT_TRUE(again.h.tap("mcLogin/mc_Submit"));
    ASSERT_TRUE(runUntil([&] { return again.root().currentFrame() == 9; })) << "signed in again";
}

TEST_F(AccountJourneyTest, ForgotPasswordIsAnsweredAndClosesThePanel) {
    Session& s = *game_;
    ASSERT_TRUE(runUntil([&] { return s.h.find("mcLogin") != nullptr; }));
    ASSERT_TRUE(s.h.tap("mcLogin/forgot"));
    s.typeInto("mcLogin/forgetpass_mc/Forgot_uname", "nobody in particular");
    ASSERT_TRUE(s.h.tap("mcLogin/forgetpass_mc/forgotsubmit"));
    ASSERT_TRUE(runUntil([&] { return s.popupText("mcLogin").has_value(); }));
    EXPECT_FALSE(s.popupText("mcLogin")->empty());
    s.closePopup("mcLogin");
    EXPECT_FALSE(s.h.find("mcLogin/forgetpass_mc"))
        << "the service answers S whether or not the name exists";
}

}  // namespace
}  // namespace tavora::testing
