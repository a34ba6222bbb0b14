// Whole rounds from Play to replay, as a child plays them.
#include <gtest/gtest.h>

#include <set>

#include "session/PlayTimeClock.h"
#include "tests/exercise/RoundHarness.h"

namespace tavora::testing {
namespace {

// Plays every question with `answer`, returning the questions in the order they came.
std::vector<int> playRound(RoundHarness& r, const std::function<void()>& answer,
                           tv::Millis perQuestionLimit) {
    std::vector<int> visited;
    while (r.label().rfind("qus", 0) == 0 && visited.size() <= 30) {
        visited.push_back(r.question());
        answer();
        if (!r.advanceUntilMoved(perQuestionLimit)) break;
    }
    return visited;
}

TEST(WholeRound, AllRightInNumberOrderScoresThirtyAndWins) {
    RoundHarness r;
    r.play();
    const tv::Millis start = r.h.now();
    auto visited = playRound(
        r, [&] { r.answerRight(); }, 10000);
    ASSERT_EQ(visited.size(), 30u);
    for (int n = 1; n <= 30; ++n) EXPECT_EQ(visited[n - 1], n);
    EXPECT_EQ(r.label(), "totalScore");
    EXPECT_EQ(r.root().countScore, 30);
    EXPECT_EQ(r.text("resultScoreTxt"), "30 / 30");
    EXPECT_TRUE(r.root().item("winMc")->visible);
    EXPECT_DOUBLE_EQ(r.root().item("starRateMsk")->scaleX, 1.0);
    EXPECT_EQ(r.soundsNamed("WrongANS_Audio"), 0);
    // To the second: the last step may pass a whole second before its tick.
    EXPECT_NEAR(r.root().fl_SecondsToCountDown_datanew, (r.h.now() - start) / 1000, 1);
    ASSERT_TRUE(r.h.tap("replayMc"));
    EXPECT_EQ(r.root().currentFrame(), AppRoot::kHomePosition);
    EXPECT_EQ(r.root().countScore, 0);
}

TEST(WholeRound, AllTimedOutScoresNothingAndLoses) {
    RoundHarness r;
    r.play();
    auto visited = playRound(
        r, [] {}, 70000);
    ASSERT_EQ(visited.size(), 30u);
    EXPECT_EQ(r.label(), "totalScore");
    EXPECT_EQ(r.root().countScore, 0);
    EXPECT_EQ(r.soundsNamed("TmOver"), 30);
    EXPECT_EQ(r.soundsNamed("Clock"), 30 * 60);
    EXPECT_TRUE(r.root().item("lossMc")->visible);
    EXPECT_FALSE(r.root().item("winMc")->visible);
    // 30 questions of 60 s and 5 s each; the last second ends as the result screen stops the clock.
    EXPECT_NEAR(r.root().fl_SecondsToCountDown_datanew, 30 * 65, 1);
    EXPECT_EQ(r.root().sessionlength, convertToHHMMSS(r.root().fl_SecondsToCountDown_datanew));
}

TEST(WholeRound, ShuffledRoundVisitsEveryQuestionOnceAndTimesTheWholeRound) {
    RoundHarness r({.shuffled = true, .seed = 7});
    r.play();
    const tv::Millis start = r.h.now();
    const tv::TimerPtr playTime = r.root().fl_CountDownTimerInstance_datanew;
    ASSERT_TRUE(playTime);
    int played = 0;
    auto visited = playRound(
        r,
        [&] {
            ++played % 2 ? r.answerRight() : r.answerWrong();
            // One play-time timer for the whole round, also when question 1 comes up later.
            EXPECT_EQ(r.root().fl_CountDownTimerInstance_datanew, playTime)
                << "question " << r.question();
        },
        10000);
    ASSERT_EQ(visited.size(), 30u);
    EXPECT_EQ(std::set<int>(visited.begin(), visited.end()).size(), 30u);
    EXPECT_NE(visited.front(), 1);  // this seed does not start with question 1
    EXPECT_EQ(r.label(), "totalScore");
    EXPECT_EQ(r.root().countScore, 15);
    EXPECT_TRUE(r.root().item("winMc")->visible);
    // The play-time clock ran from the first question of the round, not from question 1 (to
    // the second: the last step may pass a whole second before its tick).
    EXPECT_NEAR(r.root().fl_SecondsToCountDown_datanew, (r.h.now() - start) / 1000, 1);
}

}  // namespace
}  // namespace tavora::testing
