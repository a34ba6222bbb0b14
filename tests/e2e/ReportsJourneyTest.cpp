// A whole round against both real servers, over the real request path: the device registration,
// the sign-in record, the round's details and its score end up in the servers' databases with the
// values the device and the round gave.
#include <sqlite3.h>

#include <chrono>
#include <functional>

#include "AccountFixture.h"
#include "exercise/QuestionScreen.h"
#include "platform/headless/VirtualClock.h"
#include "support/ServerProcess.h"
#include "support/TempDirectory.h"

namespace tavora::testing {
namespace {

using server::testing::ServerProcess;
using server::testing::TempDirectory;

// The values are chosen to be awkward. The CR before each LF must not end up in a value, and the &
// in the brand would split a request parameter if it were sent unencoded.
constexpr const char* kProperties =
    "net.bt.name=Android\r\nro.build.version.release=14\r\nro.product.brand=Acme & "
    "Co\r\nro.product.model=Tab 9\r\n";

// One text from a query on a server's database file, read as another process would; "" when
// there is no row.
std::string queryText(const std::string& dbFile, const std::string& sql) {
    sqlite3* db = nullptr;
    std::string out;
    // The file is opened read-only, so a check cannot change what the server has stored.
    if (sqlite3_open_v2(dbFile.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        // The server may be writing at the same moment, so a locked database is retried for up to
        // 2000 milliseconds before the query gives up.
        sqlite3_busy_timeout(db, 2000);
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW) {
            const unsigned char* text = sqlite3_column_text(stmt, 0);
            // A NULL column also reads as an empty text, so callers cannot tell it from a missing
            // row.
            out = text ? reinterpret_cast<const char*>(text) : "";
        }
        sqlite3_finalize(stmt);
    }
    // This stands outside the condition because SQLite usually hands out a connection even when
    // opening fails, and that one must be closed too. Closing a null pointer does nothing.
    sqlite3_close(db);
    return out;
}

class ReportsJourneyTest : public ::testing::Test {
  protected:
    void SetUp() override {
        accounts_ = startServer(TAVORA_SERVER_BINARY, "accounts");
        scores_ = startServer(TAVORA_SCORE_SERVER_BINARY, "scores");
        // startServer() gives null for a server that did not come up. Stopping here keeps the
        // port() calls below from going through a null pointer.
        ASSERT_TRUE(accounts_ && scores_);
        tv::HeadlessOptions options;
        options.liveNetwork = true;
        options.dataDir = dir_.path();
        game_ = std::make_unique<Session>(options);
        tv::Headless& device = game_->h.headless();
        // The device's answers, the clock and the stored login are all set before start(), because
        // start-up already reads from them.
        device.natives().results["getDeviceimei"] = "e2e-tablet-1";
        device.files().fixtures["/system/build.prop"] = kProperties;
        tv::NetworkInterface wifi;
        wifi.name = wifi.displayName = "WIFI";
        wifi.hardwareAddress = "02:00:5E:00:53:01";
        wifi.addresses = {"192.0.2.10"};
        device.network().interfaces = {wifi};
        device.location().isSupported = device.location().isPermitted = true;
        // The reports contain the day of play, so the clock is fixed to make the expected text
        // constant.
        device.clock().setLocal({2026, 3, 7, 10, 0, 0});
        // A login remembered from an earlier launch, and the tutorial turned off.
        game_->h.preset("keepMc", std::string("2"));
        game_->h.preset("zandriluserid", std::string("7"));
        game_->h.preset("trainingFlag", true);
        ASSERT_TRUE(game_->h.start());
        // The build's server addresses name the default ports; these servers listen on free ones.
        AppRoot& root = game_->root();
        root.strURL1 =
            "http://127.0.0.1:" + std::to_string(accounts_->port()) + "/Product/Vorlo-StaticApps/";
        root.strURL = "http://127.0.0.1:" + std::to_string(scores_->port()) + "/";
    }
    void TearDown() override {
        game_.reset();
        for (auto* server : {accounts_.get(), scores_.get()})
            if (server) server->stop();
    }
    // It returns a value, so it cannot use the ASSERT macros, which need a void function. It
    // records the failure with the server's error text and returns null.
    std::unique_ptr<ServerProcess> startServer(const char* binary, const std::string& name) {
        auto server = std::make_unique<ServerProcess>(
            binary,
            std::vector<std::string>{"--listen", "127.0.0.1:0", "--db", dir_.file(name + ".db")},
            dir_.file(name + ".log"));
        if (!server->wait_until_ready()) {
            ADD_FAILURE() << name << ": " << server->stderr_text();
            return nullptr;
        }
        return server;
    }
    // Lets the game run until `done` holds; a generous real-time guard keeps a broken run from
    // hanging.
    bool runUntil(const std::function<bool()>& done) {
        auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(90);
        while (!done()) {
            if (std::chrono::steady_clock::now() > giveUp) return false;
            game_->h.advance(50);
        }
        return true;
    }
    // Finds the question by its type among the root's direct children. It gives null while none is
    // there, which the test waits out before it answers.
    QuestionScreen* question() {
        for (auto& child : game_->root().children())
            if (auto* s = dynamic_cast<QuestionScreen*>(child.get())) return s;
        return nullptr;
    }
    // Every tile on its own slot, or the first two swapped.
    void answer(bool right) {
        QuestionScreen* s = question();
        ASSERT_TRUE(s);
        for (int k = 1; k <= s->objNumber; ++k) {
            // For a wrong answer, tile 1 goes to slot 3 - 1 = 2 and tile 2 to slot 3 - 2 = 1,
            // while tiles from 3 on keep their own slot. Every slot is filled either way, so the
            // round can go on.
            int slot = right || k > 2 ? k : 3 - k;
            ASSERT_TRUE(game_->h.drag(s->tile(k)->name, s->slot(slot)->name));
        }
    }
    // Each call opens the file anew, so it sees what the server has committed by then and can be
    // polled.
    std::string accounts(const std::string& sql) {
        return queryText(dir_.file("accounts.db"), sql);
    }
    std::string scores(const std::string& sql) { return queryText(dir_.file("scores.db"), sql); }

    TempDirectory dir_;
    std::unique_ptr<ServerProcess> accounts_, scores_;
    std::unique_ptr<Session> game_;
};

TEST_F(ReportsJourneyTest, AWholeRoundReachesBothServersDatabases) {
    Session& s = *game_;
    AppRoot& root = s.root();
    ASSERT_TRUE(runUntil([&] { return root.currentFrame() == 9; }))
        << "the remembered login's gate";
    // Latitude is given first here, while the last check of this test reads longitude first.
    s.h.headless().location().report({52.520008, 13.404954});
    // The sign-in record went out before the first position: it carries none.
    ASSERT_TRUE(runUntil([&] { return !accounts("SELECT id FROM login_history").empty(); }));
    // This leaves the gate through its close button, without answering the sum.
    ASSERT_TRUE(s.h.tap("parent_close_mc1"));
    ASSERT_TRUE(runUntil([&] { return s.currentLabel() == "playfrm"; }));
    ASSERT_TRUE(s.h.tap("playBtn"));

    int right = 0;
    for (int asked = 0; asked < 30; ++asked) {
        // Both conditions are needed: the question object must exist and the current label must
        // begin with "qus".
        ASSERT_TRUE(runUntil(
            [&] { return question() != nullptr && s.currentLabel().rfind("qus", 0) == 0; }));
        // The label is copied before the answer, because a change from it is the sign that the
        // game has moved on.
        const std::string label = s.currentLabel();
        // Every third question is answered wrong: asked = 2, 5, 8 and so on up to 29. Of the 30
        // questions 10 are wrong and 20 right, so a score that counted all answers or none would
        // be noticed.
        const bool answerRight = asked % 3 != 2;
        answer(answerRight);
        right += answerRight;
        ASSERT_TRUE(runUntil([&] { return s.currentLabel() != label; })) << "on from " << label;
    }
    ASSERT_EQ(s.currentLabel(), "totalScore");
    EXPECT_EQ(root.countScore, right);
    // The two reports go to different servers and may arrive in either order, so both rows must be
    // there before anything is compared.
    ASSERT_TRUE(runUntil([&] {
        return !accounts("SELECT id FROM sessions").empty() &&
               !scores("SELECT id FROM scores").empty();
    })) << "the round's reports arrive";

    // Joining the columns checks them in one comparison. In SQL a single NULL makes the whole
    // joined text NULL, which queryText() turns into an empty string, so a missing value fails the
    // check as well. The user is 0 here, although login 7 was remembered.
    EXPECT_EQ(accounts("SELECT product_id || '|' || device_token || '|' || os_platform || '|' || "
                       "os_version || '|' ||"
                       " app_version || '|' || device_name || '|' || push_badge || push_alert || "
                       "push_sound || '|' ||"
                       " user_id FROM devices"),
              "18|e2e-tablet-1|Android|14|1.1.1|Acme & Co|enabledenabledenabled|0");
    EXPECT_EQ(accounts("SELECT count(*) FROM devices"), "1") << "registered once per run";
    // The position columns are NULL in this record, so ifnull() turns them into "-". Without it
    // the whole joined text would be lost.
    EXPECT_EQ(
        accounts("SELECT product_id || '|' || device_token || '|' || user_id || '|' || os_platform "
                 "|| '|' ||"
                 " os_version || '|' || app_version || '|' || ifnull(longitude, '-') || '|' ||"
                 " ifnull(latitude, '-') FROM login_history"),
        "18|e2e-tablet-1|7|Android|14|1.1.1|-|-");
    // The date is written month first and without leading zeros, as set on the device's clock.
    // With 20 right answers the score part reads 20|30.
    EXPECT_EQ(
        accounts(
            "SELECT device_token || '|' || user_id || '|' || product_id || '|' || score || '|' ||"
            " total_score || '|' || played_date || '|' || session_length FROM sessions"),
        "e2e-tablet-1|7|18|" + std::to_string(right) + "|30|3-7-2026|" + root.sessionlength);
    // The hardware address is the one given to the wifi interface in SetUp(), and the time is
    // compared with the value the root still holds.
    EXPECT_EQ(scores("SELECT game_name || '|' || level_sequence || '|' || difficulty || '|' || "
                     "score || '|' ||"
                     " total_score || '|' || hardware_address || '|' || time_taken || '|' || "
                     "lives_used || '|' || os"
                     " FROM scores"),
              "Tavora|1|1|" + std::to_string(right) + "|30|02:00:5E:00:53:01|" +
                  std::to_string(root.fl_SecondsToCountDown_datanew) + "|0|android");
    // The comparison above would also hold if both sides were 0, so the time is checked on its
    // own.
    EXPECT_GT(root.fl_SecondsToCountDown_datanew, 0);
    EXPECT_EQ(s.currentLabel(), "totalScore") << "no reply moves the result screen";

    // The next sign-in record carries the position that has arrived since, longitude first.
    root.gotoAndPlay("logicalquestion");
    ASSERT_TRUE(runUntil([&] { return accounts("SELECT count(*) FROM login_history") == "2"; }));
    // queryText() reads only the first row, so the descending order is what selects the new record
    // over the first one, which has no position.
    EXPECT_EQ(accounts("SELECT longitude || '|' || latitude FROM login_history ORDER BY id DESC"),
              "13.404954|52.520008");
}

}  // namespace
}  // namespace tavora::testing
