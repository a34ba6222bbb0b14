/*
 * Checks the result screen by entering it directly with a chosen score, so that no test has to
 * answer thirty questions first. A helper starts a round, sets the score and jumps to
 * "totalScore"; the tests then read the items on the stage, move virtual time on and look at the
 * recorded sounds, stops and opened pages. Time stands still between calls to advance, so each
 * animation is seen at a known moment.
 */
#include <gtest/gtest.h>

#include "platform/core/Runtime.h"
#include "session/ResultScreen.h"
#include "tests/exercise/RoundHarness.h"

namespace tavora::testing {
namespace {

// The order matters: play() sets the round and its play-time clock going, and the score is in
// place before the screen is entered, so whatever the entry derives from it sees the chosen value.
struct Result {
    RoundHarness r;
    explicit Result(int score) {
        r.play();
        r.root().countScore = score;
        r.root().gotoAndStop("totalScore");
        r.h.advance(0);
    }
    // An item that does not exist counts as not shown, just like a hidden one.
    bool shown(const char* name) { return r.root().item(name) && r.root().item(name)->visible; }
    tv::Clip* clip(const char* name) { return r.root().itemAs<tv::Clip>(name); }
};

TEST(ResultScreen, StarBarAndAnimationFollowTheScoreWithThirtyPercentLosing) {
    struct Case {
        int score;
        double bar;
        bool win;
    };
    // The bar is score / 30, and 9 and 10 sit on either side of the limit: 9 / 30 is exactly 0.3
    // and still loses, 10 / 30 is the first win.
    for (Case c :
         {Case{0, 0.0, false}, Case{9, 0.3, false}, Case{10, 1.0 / 3, true}, Case{30, 1.0, true}}) {
        Result res(c.score);
        EXPECT_NEAR(res.r.root().item("starRateMsk")->scaleX, c.bar, 1e-9) << c.score;
        EXPECT_EQ(res.shown("winMc"), c.win) << c.score;
        EXPECT_EQ(res.shown("lossMc"), !c.win) << c.score;
        // A finished animation rests on frame 2 as well, so the frame alone does not show that it
        // has started; isPlaying tells the two apart.
        EXPECT_EQ(res.clip(c.win ? "winMc" : "lossMc")->currentFrame(), 2);
        EXPECT_TRUE(res.clip(c.win ? "winMc" : "lossMc")->isPlaying());
    }
}

// The confetti falls behind a plate under the score, never through its strokes: the plate lies
// above both animations and below the score, under the whole of "30 / 30" (about 150 units wide
// at the score's size; 200 are asked for).
TEST(ResultScreen, TheScoreStandsOnAPlateAboveTheConfetti) {
    Result res(30);
    const tv::DisplayObject* plate = res.r.root().item("scorePlate");
    const tv::DisplayObject* score = res.r.root().item("resultScoreTxt");
    ASSERT_TRUE(plate && score && plate->parent() == score->parent());
    const auto& children = plate->parent()->children();
    // Position in the parent's child list, where a later child is drawn over an earlier one.
    auto at = [&](const char* name) {
        for (std::size_t i = 0; i < children.size(); ++i)
            if (children[i]->name == name) return static_cast<int>(i);
        return -1;
    };
    EXPECT_GT(at("scorePlate"), at("winMc"));
    EXPECT_GT(at("scorePlate"), at("lossMc"));
    EXPECT_LT(at("scorePlate"), at("resultScoreTxt"));
    // Both boxes are taken in the same space, so their edges compare directly. With the text's top
    // at 100, the plate must start at 104 or higher and reach down to at least 152.
    const tv::Rect text = score->boundsIn(nullptr), under = plate->boundsIn(nullptr);
    const double centre = text.x + text.w / 2;
    EXPECT_LE(under.x, centre - 100);
    EXPECT_GE(under.right(), centre + 100);
    EXPECT_LE(under.y, text.y + 4);
    EXPECT_GE(under.bottom(), text.y + 52);
    EXPECT_EQ(res.r.text("resultScoreTxt"), "30 / 30");
}

TEST(ResultScreen, ShareButtonsStayHiddenRateOpensTheStorePage) {
    Result res(3);
    for (const char* share : {"fshare", "btnfacebook", "btntwitter"})
        EXPECT_FALSE(res.shown(share)) << share;
    EXPECT_TRUE(res.shown("rateme"));
    ASSERT_TRUE(res.r.h.tap("rateme"));
    const auto& opened = res.r.h.headless().urls().opened();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], std::string("market://details?id=") + TAVORA_STORE_PACKAGE);
    EXPECT_EQ(res.r.label(), "totalScore");
}

TEST(ResultScreen, WinCheersAndClapsThreeTimesThenRestsOnFrameTwo) {
    Result res(20);
    res.r.h.advance(10000);
    EXPECT_EQ(res.r.soundsNamed("BoyWin"), 3);
    EXPECT_EQ(res.r.soundsNamed("Claps"), 3);
    EXPECT_EQ(res.clip("winMc")->currentFrame(), 2);
    EXPECT_FALSE(res.clip("winMc")->isPlaying());
    EXPECT_EQ(res.r.root().Sndnew->sound(), "Claps");
}

TEST(ResultScreen, LoseCheersThreeTimesWithoutClaps) {
    Result res(2);
    res.r.h.advance(10000);
    EXPECT_EQ(res.r.soundsNamed("BoyWin"), 3);
    EXPECT_EQ(res.r.soundsNamed("Claps"), 0);
    EXPECT_EQ(res.clip("lossMc")->currentFrame(), 2);
}

TEST(ResultScreen, ReplaySilencesTheClapsAndGoesHomeWithAFreshRound) {
    Result res(25);
    res.r.h.advance(200);  // past frame 3: cheer and claps started
    // Held from before the tap, so that the later check asks the very channel that was clapping,
    // whatever the root's field holds by then.
    auto claps = res.r.root().Sndnew;
    ASSERT_EQ(claps->sound(), "Claps");
    ASSERT_TRUE(claps->playing());
    ASSERT_EQ(res.r.soundsNamed("BoyWin"), 1);
    // Marks where the replay's own events begin; earlier stops do not count.
    const std::size_t before = res.r.h.events().size();
    ASSERT_TRUE(res.r.h.tap("replayMc"));
    EXPECT_FALSE(claps->playing());
    // The cheer started with the claps is held by no channel field and plays on.
    const auto& events = res.r.h.events();
    for (std::size_t i = before; i < events.size(); ++i)
        EXPECT_FALSE(events[i].kind == tv::Event::Kind::Stop && events[i].name == "BoyWin");
    EXPECT_EQ(res.r.root().currentFrame(), AppRoot::kHomePosition);
    EXPECT_EQ(res.r.root().countScore, 0);
}

TEST(ResultScreen, StopsThePlayTimeClock) {
    Result res(5);
    // Read after the screen is entered, so five more seconds would show up here if the clock still
    // ran.
    const int seconds = res.r.root().fl_SecondsToCountDown_datanew;
    res.r.h.advance(5000);
    EXPECT_EQ(res.r.root().fl_SecondsToCountDown_datanew, seconds);
    EXPECT_FALSE(res.r.root().fl_CountDownTimerInstance_datanew->running());
}

}  // namespace
}  // namespace tavora::testing
