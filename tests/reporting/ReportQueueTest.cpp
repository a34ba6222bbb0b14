// The score report and the round's details wait in the store while their servers are down and go
// out, oldest first and at most once each, when they answer again.
#include <gtest/gtest.h>

#include "platform/headless/Headless.h"
#include "platform/headless/RecordingHttp.h"
#include "reporting/ReportQueue.h"
#include "support/TempDirectory.h"
#include "tests/exercise/RoundHarness.h"

namespace tavora::testing {
namespace {

// Plays rounds on a headless game, settles the two servers' requests by hand and reads what the
// queue keeps in the store. A round's result screen sends a score report and the session details;
// failAll and answerAll end the pending requests whose address holds a given part, then step the
// game by zero time so that the queue reacts. The stored list is decoded anew at each look, so it
// shows what a later run would find. One test starts a second game on the first one's data
// directory, and the last checks the stored text form by itself.
constexpr const char* kScorePage = "Save_Game_Score.aspx?";
constexpr const char* kSessionMethod = "AddSessionDetails?";

struct Game {
    explicit Game(const std::string& dataDir = "") : r(options(dataDir)) {}
    // Static, because the result is the argument that builds r, before any member exists.
    static RoundOptions options(const std::string& dataDir) {
        RoundOptions o;
        o.dataDir = dataDir;
        return o;
    }
    // The result screen of a round with that score: both reports go out.
    void finishRound(int score) {
        r.play();
        r.h.advance(1000);
        // The score goes in before the jump, since entering the result screen is what builds the
        // reports.
        r.root().countScore = score;
        r.root().gotoAndStop("totalScore");
        // A step of zero lets the game act on the jump without using up any of a retry wait.
        r.h.advance(0);
    }
    // Pending requests whose address holds `part`, oldest first.
    std::vector<tv::RecordingHttp::Request> pending(const std::string& part) {
        // The matches are copied out, so failAll and answerAll can end requests while they loop,
        // whatever that does to the harness's own list.
        std::vector<tv::RecordingHttp::Request> out;
        for (auto& q : r.h.requests())
            if (q.url.find(part) != std::string::npos) out.push_back(q);
        return out;
    }
    // Takes the matches once, before the first failure: a request sent in answer to a failure is
    // not failed in the same call and stays pending.
    void failAll(const std::string& part, const std::string& reason) {
        for (auto& q : pending(part)) r.h.headless().http().fail(q.id, reason);
        r.h.advance(0);
    }
    void answerAll(const std::string& part, const std::string& body) {
        for (auto& q : pending(part)) r.h.reply(q.id, 200, body);
        r.h.advance(0);
    }
    // A key that was never written gives an empty list, so a test sees no difference between that
    // and a queue that ran empty.
    std::vector<ReportQueue::Report> kept() {
        auto text = r.h.stored(ReportQueue::kStoreKey);
        return text ? decodeReports(std::get<std::string>(*text))
                    : std::vector<ReportQueue::Report>{};
    }
    RoundHarness r;
};

TEST(ReportQueue, ReportsOfRoundsPlayedWhileTheServersWereDownGoOutOldestFirstWhenTheyAreBack) {
    Game g;
    for (int score : {11, 12}) {
        g.finishRound(score);
        g.failAll(kScorePage, "Couldn't connect to server");
        g.failAll(kSessionMethod, "Couldn't connect to server");
    }
    // Two rounds with two reports each make the four.
    ASSERT_EQ(g.kept().size(), 4u) << "both rounds' reports are kept in the store";
    EXPECT_TRUE(g.pending(kScorePage).empty());

    // The retry wait is over, the servers are back: one report a server at a time, oldest first.
    g.r.h.advance(ReportQueue::kRetryWait);
    // Answering the pair for 11 is what releases the pair for 12, so each pass finds a single
    // request per server.
    for (int score : {11, 12}) {
        auto scores = g.pending(kScorePage), sessions = g.pending(kSessionMethod);
        ASSERT_EQ(scores.size(), 1u);
        ASSERT_EQ(sessions.size(), 1u);
        // The signs on both sides pin the whole value: 11 would not match a score of 110.
        EXPECT_NE(scores[0].url.find("&score=" + std::to_string(score) + "&"), std::string::npos)
            << scores[0].url;
        EXPECT_NE(sessions[0].url.find("GetScore=" + std::to_string(score) + "&"),
                  std::string::npos)
            << sessions[0].url;
        g.answerAll(kScorePage, "score=5&status=saved");
        g.answerAll(kSessionMethod, "<string>1</string>");
    }
    EXPECT_TRUE(g.kept().empty());
    // Three more waits would bring out a report that was still due for another try.
    g.r.h.advance(3 * ReportQueue::kRetryWait);
    EXPECT_TRUE(g.pending(kScorePage).empty()) << "each went out once";
    EXPECT_TRUE(g.pending(kSessionMethod).empty());
}

TEST(ReportQueue, AnAnswerFromTheServerSendsWhatWaitsWithoutWaitingForTheRetry) {
    Game g;
    g.finishRound(9);
    g.failAll(kScorePage, "Couldn't connect to server");
    ASSERT_TRUE(g.pending(kScorePage).empty());
    // The popup request goes to the same server as the score report. Its reply alone frees the
    // waiting report, as answerAll moves the clock by nothing.
    g.answerAll("app_PopupAnnouncement.aspx?", "aurl=0");  // the score server answers again
    EXPECT_EQ(g.pending(kScorePage).size(), 1u);
}

// Only a failure that shows the server never had the report sends it again; a report that may
// have been saved (its reply lost) is never sent twice.
TEST(ReportQueue, OnlyAReportTheServerNeverHadIsSentAgain) {
    struct Case {
        const char* reason;
        bool sentAgain;
    };
    // A connection never made and a 5xx status lead to another try. A 404, a timeout or a lost
    // connection does not, since the request may have arrived or was refused for good.
    for (const Case& c :
         {Case{"Couldn't connect to server", true}, Case{"Couldn't resolve host name", true},
          Case{"HTTP 503", true}, Case{"HTTP 500", true}, Case{"HTTP 404", false},
          Case{"Timeout was reached", false}, Case{"Connection timed out", false},
          Case{"Transfer stalled", false}, Case{"Connection lost", false}}) {
        SCOPED_TRACE(c.reason);
        Game g;
        g.finishRound(3);
        g.failAll(kScorePage, c.reason);
        g.r.h.advance(ReportQueue::kRetryWait);
        EXPECT_EQ(g.pending(kScorePage).size(), c.sentAgain ? 1u : 0u);
        // The session details are neither answered nor failed here, so they count for one in each
        // case. The score report adds the second while it is kept, even though it is in flight
        // again by now.
        EXPECT_EQ(g.kept().size(), c.sentAgain ? 2u : 1u) << "the round's details wait as well";
    }
}

TEST(ReportQueue, ANewRunSendsWhatWaitedButNeverWhatTheLastRunHadSent) {
    server::testing::TempDirectory dir;
    {
        // The inner scope ends the first game before the second opens the same directory.
        Game first(dir.path());
        first.finishRound(21);
        first.failAll(kScorePage, "Couldn't connect to server");
        // The round's details are in flight when the app is closed: they may have been saved.
        ASSERT_EQ(first.pending(kSessionMethod).size(), 1u);
    }
    Game second(dir.path());
    auto scores = second.pending(kScorePage);
    ASSERT_EQ(scores.size(), 1u) << "the waiting score goes out once loading is done";
    EXPECT_NE(scores[0].url.find("&score=21&"), std::string::npos);
    // The details left marked as sent by the first run are dropped, not sent a second time.
    EXPECT_TRUE(second.pending(kSessionMethod).empty());
    // What is left is the score report, which stays in the store until its reply comes.
    EXPECT_EQ(second.kept().size(), 1u);
}

TEST(ReportQueue, KeepsTheNewestWhenTheServerStaysAway) {
    Game g;
    g.finishRound(1);
    g.failAll(kScorePage, "Couldn't connect to server");
    g.failAll(kSessionMethod, "Couldn't connect to server");
    // With the round's two reports already waiting, kMaxKept more make two too many, and the two
    // oldest have to go.
    for (std::size_t i = 0; i < ReportQueue::kMaxKept; ++i)
        g.r.root().reportQueue->send(ReportQueue::Server::Score,
                                     "Save_Game_Score.aspx?n=" + std::to_string(i));
    auto kept = g.kept();
    ASSERT_EQ(kept.size(), ReportQueue::kMaxKept);
    EXPECT_EQ(kept.front().request, "Save_Game_Score.aspx?n=0")
        << "the round's two, the oldest, went";
    EXPECT_EQ(kept.back().request,
              "Save_Game_Score.aspx?n=" + std::to_string(ReportQueue::kMaxKept - 1));
}

TEST(ReportQueue, StoredFormReadsBackAndSkipsWhatItCannotRead) {
    std::vector<ReportQueue::Report> reports = {
        {ReportQueue::Server::Score, "Save_Game_Score.aspx?score=3&os=android", false},
        {ReportQueue::Server::Account, "VorloStaticApps.asmx/AddSessionDetails?UserId=7", true}};
    std::string text = encodeReports(reports);
    // Three bad lines come first: no fields, an unknown state, and no request. The last is cut off
    // after its state. It is added straight behind the encoded text, so the second report reads
    // back whole only if the encoder ends it with a line break.
    auto back = decodeReports("junk\nscore maybe x?y\naccount waiting \n" + text + "score sent");
    ASSERT_EQ(back.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(back[i].server, reports[i].server);
        EXPECT_EQ(back[i].request, reports[i].request);
        EXPECT_EQ(back[i].sent, reports[i].sent);
    }
}

}  // namespace
}  // namespace tavora::testing
