/*
 * Checks how play time is written out, how the play-time clock counts and what the score line
 * says. The two formatters are called directly with numbers, while the other tests drive the game
 * through RoundHarness, move its clock by hand and then read the root's fields and text boxes.
 */
#include <gtest/gtest.h>

#include "session/PlayTimeClock.h"
#include "tests/exercise/RoundHarness.h"

namespace tavora::testing {
namespace {

TEST(ConvertToHHMMSS, FormatsMinutesAndSecondsWithHoursFromOneHourOn) {
    // The pairs sit on both sides of each change of form: 3599 still has two parts, 3600 gains the
    // hours, and 360000 shows that hours may grow to three digits.
    const std::pair<long long, const char*> cases[] = {
        {0, "00:00"},        {9, "00:09"},         {59, "00:59"},         {60, "01:00"},
        {75, "01:15"},       {3599, "59:59"},      {3600, "01:00:00"},    {3725, "01:02:05"},
        {35999, "09:59:59"}, {359999, "99:59:59"}, {360000, "100:00:00"},
    };
    for (auto [seconds, text] : cases) EXPECT_EQ(convertToHHMMSS(seconds), text) << seconds;
}

TEST(DoubleDigitFormat, PadsBelowTenOnly) {
    EXPECT_EQ(doubleDigitFormat(0), "00");
    EXPECT_EQ(doubleDigitFormat(7), "07");
    EXPECT_EQ(doubleDigitFormat(10), "10");
    EXPECT_EQ(doubleDigitFormat(123), "123");
}

TEST(PlayTimeClock, AfterSixtyOneTicksShowsSixtyAndCountsSixtyOne) {
    RoundHarness r;
    r.play();
    ASSERT_EQ(r.label(), "qus1");
    r.h.advance(61000);
    EXPECT_EQ(r.root().fl_SecondsToCountDown_datanew, 61);
    // The text box runs one behind the counter, 60 against 61, while sessionlength is already
    // written from 61.
    EXPECT_EQ(r.text("timer_txt"), "60");
    EXPECT_EQ(r.root().sessionlength, "01:01");
}

TEST(ScoreLine, EnteringAQuestionWritesTheScoreSoFar) {
    RoundHarness r;
    r.root().countScore = 4;
    r.root().gotoAndStop("qus5");
    r.h.advance(0);
    EXPECT_EQ(r.text("perCategaryScoreTxt"), "4 / 30");
}

}  // namespace
}  // namespace tavora::testing
