// The ticker: its request, the replies that end it, the text's crossing from the right edge until
// its right end is 2 units past the left one, the reload a second later, and staying on top.
#include <gtest/gtest.h>

#include "platform/core/Runtime.h"
#include "platform/core/TextBox.h"
#include "platform/core/UrlCoding.h"
#include "reporting/AnnouncementReplies.h"
#include "reporting/ScrollingAnnouncement.h"
#include "tests/exercise/RoundHarness.h"

namespace tavora::testing {
namespace {

// Follows the ticker through its life on a headless game: the request sent when loading ends, the
// reply that shows a text or ends it, the crossing, and the reload. Ticker finds its pending
// request by address, answers or fails it, and looks the clip up in the display tree. A shown text
// moves frame by frame until it has left the screen, then the clip is removed and a second later a
// new request goes out. A reply without an announcement, or a failure, stops this cycle for the
// run.
constexpr const char* kTickerRequest = "GetCurrentAnnouncement.aspx?";

class Ticker {
  public:
    RoundHarness r;

    std::vector<tv::RecordingHttp::Request> sent() {
        std::vector<tv::RecordingHttp::Request> out;
        for (auto& req : r.h.requests())
            if (req.url.find(kTickerRequest) != std::string::npos) out.push_back(req);
        return out;
    }
    // The assertions leave this helper only, so a calling test goes on after a failed one.
    void reply(const std::string& body, int status = 200) {
        auto waiting = sent();
        ASSERT_EQ(waiting.size(), 1u) << "one ticker request at a time";
        ASSERT_TRUE(r.h.reply(waiting[0].id, status, body));
        r.h.advance(0);
    }
    void fail() {
        auto waiting = sent();
        ASSERT_EQ(waiting.size(), 1u);
        ASSERT_TRUE(r.h.fail(waiting[0].id));
        r.h.advance(0);
    }
    // Looked up by name at each call, because the clip comes and goes. Null means that no ticker
    // is on screen.
    tv::Container* clip() { return r.root().child<tv::Container>("scrollingAnnouncement"); }
    tv::TextBox* text() { return clip() ? clip()->child<tv::TextBox>("txtAnnouncement") : nullptr; }
    bool ended() { return r.root().objScrollingAnnouncement->ended(); }
};

TEST(TickerTest, AsksTheScoreServerWithTheStartUpAddressAndTheAppsFacts) {
    Ticker t;
    auto waiting = t.sent();
    ASSERT_EQ(waiting.size(), 1u) << "the first request goes out when loading is complete";
    EXPECT_EQ(waiting[0].url.rfind(t.r.root().strURL + "GetCurrentAnnouncement.aspx?", 0), 0u);
    auto vars = tv::UrlVariables::parse(waiting[0].url.substr(waiting[0].url.find('?') + 1));
    // A missing start-up address is sent as the word null.
    EXPECT_EQ(vars.get("hardwareaddress"), t.r.root().strHardwareAddress.value_or("null"));
    EXPECT_EQ(vars.get("game_name"), "Tavora");
    EXPECT_EQ(vars.get("version"), "1.1.1");
    EXPECT_EQ(vars.get("apptype"), "free");
    EXPECT_EQ(vars.get("AppOS"), "android");
}

TEST(TickerTest, AReplyThatMeansNoAnnouncementOrAFailureEndsItForTheRun) {
    struct Case {
        const char* what;
        std::string body;
        int status;
    };
    // The blanks around 0.00 are escaped and must still read as zero. The oversized body is the 13
    // characters of "announcement=" more than the limit.
    for (const Case& c :
         {Case{"0", "announcement=0", 200}, Case{"empty", "announcement=", 200},
          Case{"zero written otherwise", "announcement=%200.00%20", 200},
          Case{"no announcement variable", "status=ok", 200}, Case{"unreadable reply", "", 200},
          Case{"server error", "announcement=Hi", 500},
          // Past the bound of a reply: a failure, as the network's are.
          Case{"too large", "announcement=" + std::string(tv::Http::kDefaultMaxBytes, 'x'), 200}}) {
        SCOPED_TRACE(c.what);
        Ticker t;
        t.reply(c.body, c.status);
        EXPECT_FALSE(t.clip());
        EXPECT_TRUE(t.ended());
        // Five seconds is well past the one-second wait before a reload, so a ticker that went on
        // would have asked again.
        t.r.h.advance(5000);
        EXPECT_TRUE(t.sent().empty()) << "nothing more is asked";
    }
    Ticker failed;
    failed.fail();
    EXPECT_FALSE(failed.clip());
    failed.r.h.advance(5000);
    EXPECT_TRUE(failed.sent().empty());
}

TEST(TickerTest, ReadsAsZeroLikeANumberComparedWithZero) {
    // Blank and empty texts count as zero, as do signs, extra digits and exponents. The whole text
    // has to be the number, so "0 apples" is an announcement.
    for (const char* zero : {"0", "", " ", "00", "0.0", "-0", "+0", " 0 ", "0e3"})
        EXPECT_TRUE(readsAsZero(zero)) << zero;
    for (const char* text : {"1", "0.5", "Hello", "0 apples", "zero", "O"})
        EXPECT_FALSE(readsAsZero(text)) << text;
}

TEST(TickerTest, AWideTextCrossesUntilItsRightEndIsTwoPastTheLeftEdgeThenAsksAgainASecondLater) {
    Ticker t;
    std::string line =
        "Welcome back! Thirty picture sentences are waiting, and every one of them is "
        "fun to build. Listen, drag and drop the words, and collect all the stars!";
    // Escaped, because the reply is split as URL variables and the line must come back unchanged.
    t.reply("announcement=" + tv::percentEncode(line));
    ASSERT_TRUE(t.clip());
    // The last child is the topmost one.
    EXPECT_EQ(t.r.root().children().back()->name, "scrollingAnnouncement");
    tv::TextBox* text = t.text();
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text(), line);
    EXPECT_EQ(t.r.root().objScrollingAnnouncement->announcement(), line);
    // The text starts at 1026, two units outside the right edge of a screen 1024 wide.
    EXPECT_EQ(text->x, 1024 + 2);
    EXPECT_EQ(text->y, 768 - 29);
    const double width = text->width();
    ASSERT_GT(width, 1024) << "the text is wider than the screen";
    // The box is 20 wider than its text. Without graphics to measure with, the expected width
    // comes from the box itself and the check below holds by definition.
    double expected = width - 20;
    if (auto* graphics = t.r.h.runtime().assets().graphics())
        expected = graphics->textWidth(text->format, line);
    EXPECT_DOUBLE_EQ(width, expected + 20);

    // Two units a frame until the whole text has left; then the clip goes.
    double last = text->x;
    int moves = 0;
    tv::Millis goneAt = 0;
    // Bounded by two minutes of game time, so a ticker that never leaves fails the test and does
    // not hang it.
    while (t.clip() && t.r.h.now() < 120000) {
        // Steps of one millisecond show each move by itself and give the exact time at which the
        // clip goes.
        t.r.h.advance(1);
        // Checked before the text is read again, since the clip may have gone in this very step.
        if (!t.clip()) {
            goneAt = t.r.h.now();
            break;
        }
        if (t.text()->x != last) {
            EXPECT_EQ(t.text()->x, last - 2);
            last = t.text()->x;
            ++moves;
        }
    }
    ASSERT_FALSE(t.clip());
    EXPECT_LE(last, -(width + 2)) << "its right end went past the left edge";
    EXPECT_GT(last + 2, -(width + 2)) << "and not a step further";
    // For a width of 1100 that is 2128 / 2 = 1064 moves, ending at 1026 - 2128 = -1102, which is
    // exactly -(width + 2).
    EXPECT_EQ(moves, int(std::ceil((1026 + width + 2) / 2)));

    // Stops one millisecond short of a full second after the clip went; the next step completes
    // it.
    t.r.h.advance(goneAt + 999 - t.r.h.now());
    EXPECT_TRUE(t.sent().empty()) << "the next request waits a second";
    t.r.h.advance(1);
    ASSERT_EQ(t.sent().size(), 1u);

    t.reply("announcement=" + tv::percentEncode("A new line"));
    ASSERT_TRUE(t.text());
    EXPECT_EQ(t.text()->text(), "A new line");
    EXPECT_EQ(t.text()->x, 1026);
    EXPECT_FALSE(t.ended());
}

TEST(TickerTest, StaysAboveScreensAndPiecesAddedWhileItMoves) {
    Ticker t;
    t.reply("announcement=Hello");
    ASSERT_TRUE(t.clip());
    t.r.play();  // a question screen comes in
    auto piece = std::make_shared<tv::Container>("laterPiece");
    t.r.root().addChild(piece);
    // Makes sure the new piece really covers the ticker, so the check after the step proves that
    // it was raised again.
    EXPECT_NE(t.r.root().children().back()->name, "scrollingAnnouncement");
    t.r.h.advance(50);
    EXPECT_EQ(t.r.root().children().back()->name, "scrollingAnnouncement");
    EXPECT_EQ(t.r.label(), "qus1") << "the ticker goes on across screens";
}

TEST(TickerTest, AFailedReloadTakesTheTickerAwayForTheRun) {
    Ticker t;
    t.reply("announcement=Hi");
    t.r.h.advance(30000);  // one crossing of a short line and the second's wait
    ASSERT_FALSE(t.clip());
    // The helper asserts that one request is waiting, so this also shows that the reload went out.
    t.fail();
    t.r.h.advance(5000);
    EXPECT_FALSE(t.clip());
    EXPECT_TRUE(t.sent().empty());
    EXPECT_TRUE(t.ended());
}

}  // namespace
}  // namespace tavora::testing
