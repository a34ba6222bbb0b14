// The three announcement channels of a first `make run`, against the real servers: the operator
// sets a ticker line and two pages, and a new player meets all three in the first round.
#include <httplib.h>

#include <chrono>
#include <functional>

#include "AccountFixture.h"
#include "platform/headless/RecordingWeb.h"
#include "reporting/Score.h"
#include "support/ServerProcess.h"
#include "support/TempDirectory.h"

namespace tavora::testing {
namespace {

using server::testing::ServerProcess;
using server::testing::TempDirectory;

constexpr const char* kTickerLine =
    "Welcome to Tavora! Listen to the sentence, then drag the words onto the slots.";

class AnnouncementJourneyTest : public ::testing::Test {
  protected:
    // The order matters. The operator commands write to the database files first, then the servers
    // open those files, and the game starts last, when both ports are known.
    void SetUp() override {
        operate(TAVORA_SCORE_SERVER_BINARY,
                {"announce", "--db", dir_.file("scores.db"), kTickerLine});
        operate(TAVORA_SCORE_SERVER_BINARY,
                {"popup", "--db", dir_.file("scores.db"), "/well-done.html"});
        operate(TAVORA_SERVER_BINARY,
                {"announce", "--db", dir_.file("accounts.db"), "/site/news.html"});
        accounts_ = serve(TAVORA_SERVER_BINARY, "accounts.db");
        scores_ = serve(TAVORA_SCORE_SERVER_BINARY, "scores.db");

        tv::HeadlessOptions options;
        options.liveNetwork = true;
        options.dataDir = dir_.path();
        game_ = std::make_unique<Session>(options);
        // The root is there to be changed once start() has succeeded. Both addresses are replaced
        // before the test first advances the game.
        ASSERT_TRUE(game_->h.start());
        // The build's addresses name the default ports; these servers listen on free ones.
        game_->root().strURL = base(*scores_) + "/";
        game_->root().strURL1 = base(*accounts_) + "/Product/Vorlo-StaticApps/";
    }
    void TearDown() override {
        // The game goes first, so that it is no longer running when the servers it talks to are
        // stopped.
        game_.reset();
        for (auto* server : {accounts_.get(), scores_.get()})
            if (server) server->stop();
    }

    // Runs one operator command to its end, so that its change is written before the next command
    // or the server opens the same file. An exit code other than 0 fails the test with the
    // command's own error text.
    void operate(const char* binary, const std::vector<std::string>& args) {
        ServerProcess command(binary, args, dir_.file("operator.log"));
        ASSERT_EQ(command.wait_for_exit(), 0) << command.stderr_text();
    }
    // Port 0 lets the system pick a free port, so parallel runs do not collide. The number is
    // known only once the server is ready, so base() must not be used before this returns.
    std::unique_ptr<ServerProcess> serve(const char* binary, const std::string& db) {
        auto server = std::make_unique<ServerProcess>(
            binary, std::vector<std::string>{"--listen", "127.0.0.1:0", "--db", dir_.file(db)},
            dir_.file(db + ".log"));
        EXPECT_TRUE(server->wait_until_ready()) << server->stderr_text();
        return server;
    }
    // There is no slash at the end; callers add their own path, such as "/site/news.html".
    static std::string base(const ServerProcess& server) {
        return "http://127.0.0.1:" + std::to_string(server.port());
    }

    // The condition is tested before each step, so one that already holds costs no game time. The
    // limit of 60 seconds is real time, because the replies come from other processes and do not
    // follow the game's clock.
    bool runUntil(const std::function<bool()>& done) {
        auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!done()) {
            if (std::chrono::steady_clock::now() > give_up) return false;
            game_->h.advance(50);
        }
        return true;
    }
    // Gives null when the view is of another type. The returned pointer shares ownership, so the
    // test can go on using the view whatever the game does with its own pointer.
    static std::shared_ptr<tv::RecordingWebView> recording(const tv::WebViewPtr& view) {
        return std::dynamic_pointer_cast<tv::RecordingWebView>(view);
    }

    // Members are destroyed in reverse order, so the folder must stay first: the servers and the
    // game keep files in it until they are gone.
    TempDirectory dir_;
    std::unique_ptr<ServerProcess> accounts_, scores_;
    std::unique_ptr<Session> game_;
};

TEST_F(AnnouncementJourneyTest, ANewPlayerMeetsTheTickerTheHomePageAndTheResultPage) {
    Session& s = *game_;
    AppRoot& root = s.root();
    // Looks the clip up afresh on each call and gives an empty text while the clip or its text box
    // is missing, so it can be polled from the first step on.
    auto tickerText = [&]() -> std::string {
        auto* clip = root.child<tv::Container>("scrollingAnnouncement");
        auto* text = clip ? clip->child<tv::TextBox>("txtAnnouncement") : nullptr;
        return text ? text->text() : "";
    };
    ASSERT_TRUE(runUntil([&] { return tickerText() == kTickerLine; }))
        << "the ticker crosses the first screens";

    // A registered player signs in and answers the sum gate right.
    httplib::Client client("127.0.0.1", accounts_->port());
    // The account is created by a direct request to the server, not through the game's register
    // screen. In the address %21 stands for an exclamation mark, so the password is the
    // "secret12!" typed below.
    auto registered = client.Get(
        "/Product/Vorlo-StaticApps/VorloStaticApps.asmx/"
        "UserRegistration?UserName=mia&EmailId=&Password=secret12%21"
        "&ProfileImagePath=&RoleID=1&ProductID=18");
    ASSERT_TRUE(registered && registered->status == 200);
    ASSERT_TRUE(runUntil([&] { return s.h.find("mcLogin") != nullptr; }));
    s.submitLogin("mia", "secret12!");
    ASSERT_TRUE(runUntil([&] { return s.h.find("SumGateScreen") && s.armed("submitbtn1"); }));
    // The two numbers are read from the screen, because the gate's sum is not fixed by the test.
    int sum = std::stoi(s.text("r1")) + std::stoi(s.text("r2"));
    ASSERT_TRUE(s.h.tap("password_txt"));
    ASSERT_TRUE(s.h.type(std::to_string(sum)));
    ASSERT_TRUE(s.h.tap("submitbtn1"));

    // The home-screen page, its address completed by the account server.
    ASSERT_TRUE(runUntil([&] { return root.pwebview != nullptr; }));
    auto home = recording(root.pwebview);
    EXPECT_EQ(home->location(), base(*accounts_) + "/site/news.html");
    // The test itself reports the page as finished. The step of 0 then lets the game react without
    // moving time on, and the view has to be attached after it.
    ASSERT_TRUE(home->complete());
    s.h.advance(0);
    EXPECT_TRUE(home->attached());
    ASSERT_TRUE(s.h.tap("closebtn"));

    // A round later, the result-screen page of the score server.
    ASSERT_TRUE(s.h.tap("playBtn"));
    s.h.advance(100);
    // Jumps straight to the result screen without answering any question, since only the page
    // shown there matters here.
    root.gotoAndStop("totalScore");
    ASSERT_TRUE(runUntil([&] { return root.objScore && root.objScore->pwebview != nullptr; }));
    auto result = recording(root.objScore->pwebview);
    EXPECT_EQ(result->location(), base(*scores_) + "/well-done.html");
    ASSERT_TRUE(s.h.find("closebtn")) << "the frame and close button are up at once";
    EXPECT_TRUE(runUntil([&] { return tickerText() == kTickerLine; })) << "and the ticker goes on";
}

}  // namespace
}  // namespace tavora::testing
