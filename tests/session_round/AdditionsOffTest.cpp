// With every addition turned off (speaker, word voices, progress page, missed-first order) two
// whole rounds play exactly as they did before the additions existed: the same screens, the same
// sounds on the same channels, the same stops, at the same moments. The reference transcript was
// recorded from the game before the additions; sound lengths are left out of it, since the voice
// was slowed on purpose, and so are requests, which belong to the reports and not to the round.
//
// After a deliberate change to what a round does, write a new reference with
//   TAVORA_WRITE_ROUND_EVENTS=1 ctest -R AdditionsOff
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "tests/exercise/RoundHarness.h"

namespace tavora::testing {
namespace {

const char* const kReference = TAVORA_ROUND_EVENTS_FILE;

std::string line(const tv::Event& e, tv::Millis since) {
    std::ostringstream out;
    out << e.t - since << ' ';
    switch (e.kind) {
        case tv::Event::Kind::Enter:
            out << "enter " << e.position << ' ' << e.label;
            break;
        case tv::Event::Kind::Sound:
            out << "sound " << e.name << ' ' << e.channel.value_or("-");
            break;
        case tv::Event::Kind::Stop:
            out << "stop " << e.channel.value_or("-");
            break;
        default:
            return {};
    }
    return out.str();
}

// Right, wrong and timed-out questions in turn, with a missed drop now and then.
void answer(RoundHarness& r, int turn) {
    switch (turn % 4) {
        case 0:
            r.answerRight();
            break;
        case 1:
            r.answerWrong();
            break;
        case 2:
            break;  // the clock runs out
        default:
            r.h.drag(r.screen()->tile(1)->name, "scene");
            r.answerRight();
            break;
    }
}

void playRound(RoundHarness& r) {
    for (int turn = 0; r.label().rfind("qus", 0) == 0 && turn < 30; ++turn) {
        r.h.advance(1500);  // the sentence is spoken first
        answer(r, turn);
        ASSERT_TRUE(r.advanceUntilMoved(70000)) << "stuck on " << r.label();
    }
    ASSERT_EQ(r.label(), "totalScore");
    r.h.advance(8000);  // the result animation runs on
}

std::string transcript() {
    RoundHarness r({.tutorialOff = false, .seed = 11});
    r.h.clearEvents();
    const tv::Millis start = r.h.now();
    r.play();
    EXPECT_TRUE(r.advanceUntilMoved(70000)) << "the tutorial did not hand over";
    playRound(r);
    // A second round, mixed up, without the tutorial.
    r.root().ScoreDetails->write("rendomflag", true);
    r.root().ScoreDetails->write("trainingFlag", true);
    EXPECT_TRUE(r.h.tap("replayMc"));
    r.play();
    playRound(r);
    std::string out;
    for (const tv::Event& e : r.h.events())
        if (std::string l = line(e, start); !l.empty()) out += l + '\n';
    return out;
}

TEST(AllAdditionsOff, TwoRoundsGiveTheEventsOfTheGameBeforeTheAdditions) {
    const std::string now = transcript();
    if (std::getenv("TAVORA_WRITE_ROUND_EVENTS")) {
        std::ofstream(kReference) << now;
        GTEST_SKIP() << "wrote " << kReference;
    }
    std::ifstream in(kReference);
    ASSERT_TRUE(in) << "no reference transcript at " << kReference;
    std::stringstream reference;
    reference << in.rdbuf();
    // Compared line by line, so that a difference names its first event.
    std::istringstream a(reference.str()), b(now);
    int number = 0;
    for (std::string want, got; std::getline(a, want);) {
        ++number;
        ASSERT_TRUE(std::getline(b, got))
            << "the round ended early, before line " << number << ": " << want;
        ASSERT_EQ(got, want) << "line " << number;
    }
    std::string extra;
    EXPECT_FALSE(std::getline(b, extra)) << "more events than before, from: " << extra;
}

}  // namespace
}  // namespace tavora::testing
