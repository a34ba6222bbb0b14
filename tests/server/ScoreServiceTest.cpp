// The score server's pages, called directly with decoded variables.

#include <gtest/gtest.h>

#include <map>

#include "server/common/Database.h"
#include "server/score/Schema.h"
#include "server/score/ScoreService.h"
#include "support/TestStore.h"

namespace tavora::server::score {
namespace {

// The variables with one of them given another value.
Params with(Params params, const std::string& name, std::string value) {
    // Erasing comes first because emplace does not replace a value that is already there. The
    // parameter is a copy, so the caller's variables stay as they were.
    params.erase(name);
    params.emplace(name, std::move(value));
    return params;
}

class ScoreServiceTest : public testing::StoreTest {
  protected:
    void SetUp() override {
        StoreTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        prepare_schema(*db_);
        // The service asks this function for the time, so a test moves the clock by changing now_.
        service_ = std::make_unique<ScoreService>(*db_, ScoreSettings{"http://scores.test"},
                                                  [this] { return now_; });
    }

    // The reply read the way the app reads it: URL-encoded variables.
    std::map<std::string, std::string> call(const char* page, const Params& params) {
        // The whole reply is kept for checks of status and content type. If a name came twice, the
        // last value would win; a missing one makes at() throw in the test, which fails it.
        last_ = service_->handle(page, params);
        std::map<std::string, std::string> variables;
        for (auto& [name, value] : parse_query(last_.body)) variables[name] = value;
        return variables;
    }
    // A valid report: 12 of 30, from a device with a real address, so that sending it twice counts
    // as a duplicate. Tests that need both saved change the address or the clock.
    Params round(std::string score = "12", std::string address = "AA:BB:CC:DD:EE:FF") {
        return {{"gamename", "Tavora"}, {"levelsequence", "1"},
                {"difficulty", "1"},    {"score", std::move(score)},
                {"totalscore", "30"},   {"hardwareaddress", std::move(address)},
                {"timetaken", "245"},   {"livesused", "0"},
                {"os", "android"}};
    }
    std::int64_t stored_scores() { return db_->query("SELECT count(*) FROM scores").integer(0, 0); }
    void run_sql(const char* sql) { db_->query(sql); }

    // Stands still unless a test adds to it, so reports sent one after another carry the same
    // time.
    std::int64_t now_ = 1'800'000'000;
    std::unique_ptr<ScoreService> service_;
    Reply last_;
};

TEST_P(ScoreServiceTest, ASavedScoreAnswersWithAPositiveScoreVariable) {
    const auto reply = call("Save_Game_Score.aspx", round());
    EXPECT_EQ(last_.status, 200);
    EXPECT_EQ(last_.content_type, std::string(kFormContentType));
    EXPECT_GT(std::stoll(reply.at("score")), 0);
    EXPECT_EQ(stored_scores(), 1);
}

TEST_P(ScoreServiceTest, ARoundWithoutCorrectAnswersIsSavedToo) {
    // The score in the reply is not the round's score: a round of 0 still gets a positive number,
    // since 0 is the answer to a duplicate.
    EXPECT_GT(std::stoll(call("Save_Game_Score.aspx", round("0")).at("score")), 0);
}

TEST_P(ScoreServiceTest, TheSameReportFromOneDeviceIsSavedOnce) {
    call("Save_Game_Score.aspx", round());
    EXPECT_EQ(call("Save_Game_Score.aspx", round()).at("score"), "0");
    now_ += 601;  // after the duplicate window it is a new round
    EXPECT_GT(std::stoll(call("Save_Game_Score.aspx", round()).at("score")), 0);
    // The first and the third report have rows; the second was answered 0 and left none.
    EXPECT_EQ(stored_scores(), 2);
}

TEST_P(ScoreServiceTest, DevicesWithoutAnAddressAreNeverTakenForDuplicates) {
    // None of these identifies a device, so the second of two equal reports at the same moment
    // must still be saved.
    for (const char* address : {"null", "H1234:2:7:2026:9:5:3", ""}) {
        call("Save_Game_Score.aspx", round("7", address));
        EXPECT_GT(std::stoll(call("Save_Game_Score.aspx", round("7", address)).at("score")), 0)
            << address;
    }
}

TEST_P(ScoreServiceTest, MalformedReportsAreRefusedWithMinusOne) {
    std::vector<Params> bad;
    for (const char* name :
         {"levelsequence", "difficulty", "score", "totalscore", "timetaken", "livesused"}) {
        // Six names with four values each make 24 reports: empty, not a number, negative and
        // fractional.
        for (const char* value : {"", "x", "-1", "1.5"}) bad.push_back(with(round(), name, value));
    }
    // One more than the total of 30, so each number is valid but the pair is not.
    bad.push_back(round("31"));
    Params no_game = round();
    no_game.erase("gamename");
    bad.push_back(no_game);
    for (const auto& params : bad)
        EXPECT_EQ(call("Save_Game_Score.aspx", params).at("score"), "-1");
    EXPECT_EQ(stored_scores(), 0);
}

TEST_P(ScoreServiceTest, TheRefusalNamesWhatIsWrongWithTheGameName) {
    EXPECT_EQ(call("Save_Game_Score.aspx", with(round(), "gamename", "")).at("error"),
              "gamename is missing");
    // 65 bytes is the shortest name over the limit.
    const auto reply =
        call("Save_Game_Score.aspx", with(round(), "gamename", std::string(65, 'g')));
    EXPECT_EQ(reply.at("score"), "-1");
    EXPECT_EQ(reply.at("error"), "gamename is longer than 64 bytes");
}

TEST_P(ScoreServiceTest, TickerGivesTheTextOrZero) {
    const Params ask{{"hardwareaddress", "null"},
                     {"game_name", "Tavora"},
                     {"version", "1.1.1"},
                     {"apptype", "free"},
                     {"AppOS", "android"}};
    const auto text = call("GetCurrentAnnouncement.aspx", ask).at("announcement");
    EXPECT_FALSE(text.empty());
    EXPECT_NE(text, "0");
    // The new row is for another system, so the android answer must not change. Its text holds &
    // and =, which would break the variable apart if the reply were not encoded.
    run_sql(
        "INSERT INTO ticker_announcements (game_name, app_os, text) VALUES ('Tavora', 'iphone', "
        "'Only & for = iPhone')");
    EXPECT_EQ(call("GetCurrentAnnouncement.aspx", ask).at("announcement"), text);
    EXPECT_EQ(call("GetCurrentAnnouncement.aspx", with(ask, "AppOS", "iphone")).at("announcement"),
              "Only & for = iPhone");
    run_sql("UPDATE ticker_announcements SET active = 0");
    EXPECT_EQ(call("GetCurrentAnnouncement.aspx", ask).at("announcement"), "0");
}

TEST_P(ScoreServiceTest, PopupGivesAnAbsoluteAddressOrZero) {
    const Params ask{
        {"gamename", "Tavora"}, {"type", "popupurl"}, {"hardwareaddress", "null"}, {"userid", "0"}};
    // The service puts the base address from its settings in front of its own page.
    EXPECT_EQ(call("app_PopupAnnouncement.aspx", ask).at("aurl"),
              "http://scores.test/well-done.html");
    EXPECT_EQ(call("app_PopupAnnouncement.aspx", with(ask, "type", "banner")).at("aurl"), "0");
    // A full address is passed on without that base. Its & must arrive encoded, or the app would
    // read the value only up to a=1.
    run_sql("UPDATE popup_announcements SET url = 'https://example.org/news?a=1&b=2'");
    EXPECT_EQ(call("app_PopupAnnouncement.aspx", ask).at("aurl"),
              "https://example.org/news?a=1&b=2");
    run_sql("UPDATE popup_announcements SET active = 0");
    EXPECT_EQ(call("app_PopupAnnouncement.aspx", ask).at("aurl"), "0");
}

TEST_P(ScoreServiceTest, UnknownPagesAndOverlongValuesAreRefused) {
    call("Delete_Scores.aspx", {});
    EXPECT_EQ(last_.status, 404);
    // One byte over the limit is refused with a status of 400, unlike a malformed number, which
    // gets a score of -1.
    call("Save_Game_Score.aspx", with(round(), "os", std::string(kMaxVariableBytes + 1, 'a')));
    EXPECT_EQ(last_.status, 400);
    EXPECT_EQ(stored_scores(), 0);
}

// Game names compare without the case of ASCII letters, in every store.
TEST_P(ScoreServiceTest, GameNamesMatchWithoutCase) {
    call("Save_Game_Score.aspx", round());
    // The answer 0 shows that the duplicate check, too, ignores case: the clock has not moved, and
    // only the spelling of the name differs.
    EXPECT_EQ(call("Save_Game_Score.aspx", with(round(), "gamename", "TAVORA")).at("score"), "0");
    const Params ask{{"gamename", "tavora"}, {"type", "popupurl"}};
    EXPECT_EQ(call("app_PopupAnnouncement.aspx", ask).at("aurl"),
              "http://scores.test/well-done.html");
}

// Both stores must meet the same expectations, so a change to a query has to hold in SQLite and
// PostgreSQL alike.
INSTANTIATE_TEST_SUITE_P(Stores, ScoreServiceTest, testing::kBothStores, testing::store_name);

}  // namespace
}  // namespace tavora::server::score
