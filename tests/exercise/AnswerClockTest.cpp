// The answer clock: the face counts up with a tick a second, time-over shows "0" with the last
// tick and reveals; a sentence finished early leaves the face as it was.
#include <gtest/gtest.h>

#include "exercise/AnswerClock.h"
#include "platform/core/Runtime.h"
#include "platform/core/TextBox.h"
#include "tests/exercise/RoundHarness.h"

namespace tavora::testing {
namespace {

class AnswerClockTest : public ::testing::Test {
  protected:
    RoundHarness r;

    // The seconds go in before the jump, so the question is entered with its limit already in
    // place. advance(0) then runs the pending step without moving time, after which screen() finds
    // the new question.
    QuestionScreen& enter(int n, int seconds = 60) {
        r.root().inTimeset = seconds;
        r.root().gotoAndStop(questionLabel(n));
        r.h.advance(0);
        return *r.screen();
    }
    std::string face() { return clockText(r.root())->text(); }
    double hand() { return clockHand(r.root())->rotation; }
};

TEST_F(AnswerClockTest, CountsUpOnceASecondWithATickAndSixDegrees) {
    enter(1);
    EXPECT_EQ(face(), "0");
    EXPECT_EQ(hand(), 0);
    // Each second is split into 999 ms and 1 ms, so the face is read on both sides of the tick: at
    // 999 ms it still shows "0", at 1000 ms "1". The loop ends at 59, one tick short of the limit,
    // which is why no time-over sound may be heard after it.
    for (int n = 1; n <= 59; ++n) {
        r.h.advance(999);
        EXPECT_EQ(face(), std::to_string(n - 1)) << "before tick " << n;
        r.h.advance(1);
        EXPECT_EQ(face(), std::to_string(n));
        EXPECT_DOUBLE_EQ(hand(), 6.0 * n);
        EXPECT_EQ(r.soundsNamed("Clock"), n);
    }
    EXPECT_EQ(r.soundsNamed("TmOver"), 0);
}

TEST_F(AnswerClockTest, TimeOverShowsZeroWithTheLastTickAndStartsTheReveal) {
    QuestionScreen& s = enter(1);
    const tv::Millis start = r.h.now();
    r.h.advance(60000);
    EXPECT_EQ(face(), "0");
    EXPECT_DOUBLE_EQ(hand(), 360);  // one whole turn: the hand is back at its start
    // -1 stands for a sound that never came. The loop runs through the whole log, so lastTick ends
    // as the time of the latest tick.
    tv::Millis lastTick = -1, timeOver = -1;
    for (const tv::Event& e : r.h.events()) {
        if (e.kind != tv::Event::Kind::Sound) continue;
        if (e.name == "Clock") lastTick = e.t;
        if (e.name == "TmOver") timeOver = e.t;
    }
    EXPECT_EQ(lastTick, start + 60000);
    EXPECT_EQ(timeOver, start + 60000);
    EXPECT_EQ(r.soundsNamed("Clock"), 60);
    EXPECT_EQ(r.soundsNamed("WrongANS_Audio"), 0);
    EXPECT_FALSE(r.root().fl_CountDownTimerInstance->running());
    // No tile was dropped, yet none is free any more: time-over locks them all before they start
    // to glide.
    for (int k = 1; k <= s.objNumber; ++k) EXPECT_FALSE(s.isFree(*s.tile(k)));
    r.h.advance(2000);
    for (int k = 1; k <= s.objNumber; ++k) EXPECT_EQ(s.tile(k)->x, s.slot(k)->x) << k;
    // The reveal has put every tile on its own slot, but that earns no point.
    EXPECT_EQ(r.root().countScore, 0);
    EXPECT_EQ(r.soundsNamed("Clock"), 60);  // no tick after time-over
}

TEST_F(AnswerClockTest, TheLastTickShowsTheLimitThenZeroInTheSameStep) {
    enter(1);
    // Leaves exactly one tick, the 60th, for the step under observation.
    r.h.advance(59000);
    // What the face shows as each sound of the 60th tick starts.
    std::vector<std::pair<std::string, std::string>> seen;
    // The handler runs while the step is still in progress, so it catches the "60" that is
    // replaced by "0" before advance() returns. It holds a reference to a local, so it is taken
    // off again below.
    r.h.onEvent = [&](const tv::Event& e) {
        if (e.kind == tv::Event::Kind::Sound) seen.emplace_back(e.name, face());
    };
    r.h.advance(1000);
    r.h.onEvent = nullptr;
    ASSERT_GE(seen.size(), 2u);
    EXPECT_EQ(seen[0], std::make_pair(std::string("Clock"), std::string("60")));
    EXPECT_EQ(seen[1], std::make_pair(std::string("TmOver"), std::string("60")));
    EXPECT_EQ(face(), "0");
}

TEST_F(AnswerClockTest, TwoMinutesTurnTheHandTwice) {
    enter(1, 120);
    // 119 ticks of 6 degrees make 714; the last one brings the hand to 720. The angle adds up and
    // does not wrap at 360.
    r.h.advance(119000);
    EXPECT_EQ(face(), "119");
    r.h.advance(1000);
    EXPECT_EQ(face(), "0");
    EXPECT_DOUBLE_EQ(hand(), 720);
    EXPECT_EQ(r.soundsNamed("TmOver"), 1);
}

TEST_F(AnswerClockTest, FinishedEarlyTheFaceKeepsItsLastSecond) {
    enter(1);
    r.h.advance(37000);
    r.answerRight();
    // Long enough for at least one more tick if the clock still ran. The hand stays at 37 * 6 =
    // 222 degrees.
    r.h.advance(1500);
    EXPECT_EQ(face(), "37");
    EXPECT_DOUBLE_EQ(hand(), 222);
    EXPECT_EQ(r.soundsNamed("Clock"), 37);
}

TEST_F(AnswerClockTest, FinishedBeforeTheFirstTickTheFaceShowsZero) {
    enter(2);
    // A wrong sentence stops the clock too: three seconds later, with the reveal still on screen,
    // there has been no tick.
    r.answerWrong();
    r.h.advance(3000);
    EXPECT_EQ(face(), "0");
    EXPECT_EQ(hand(), 0);
}

TEST_F(AnswerClockTest, NextQuestionResetsTheFace) {
    enter(1);
    r.h.advance(12000);
    r.answerWrong();
    ASSERT_TRUE(r.advanceUntilMoved());
    EXPECT_EQ(r.label(), "qus2");
    EXPECT_EQ(face(), "0");
    EXPECT_EQ(hand(), 0);
}

TEST_F(AnswerClockTest, ADragInProgressAtTimeOverEndsAndTheTileGlidesHome) {
    QuestionScreen& s = enter(1);
    tv::DisplayObject& tile = *s.tile(2);
    // Half a second before the limit, so the tile is in the hand when time runs out.
    r.h.advance(59500);
    r.h.press({tile.x + tile.width() / 2, tile.y + tile.height() / 2});
    r.h.move({500, 250});
    ASSERT_EQ(r.root().runtime.input().dragging(), &tile);
    r.h.advance(500);  // time over
    EXPECT_EQ(r.root().runtime.input().dragging(), nullptr);
    // The pointer moves on after the drag was ended; the tile must glide to its slot and not
    // follow it.
    r.h.move({700, 300});
    r.h.advance(2000);
    EXPECT_EQ(tile.x, s.slot(2)->x);
    EXPECT_EQ(tile.y, s.slot(2)->y);
    r.h.release({700, 300});
    EXPECT_EQ(tile.x, s.slot(2)->x);
    EXPECT_EQ(s.dropCount, 0);  // the release found the tile locked
}

}  // namespace
}  // namespace tavora::testing
