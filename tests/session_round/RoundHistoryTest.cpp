// The rounds kept on this device, and the "missed first" order drawn from them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "session/RoundHistory.h"
#include "session/RoundOrder.h"
#include "tests/exercise/RoundHarness.h"

namespace tavora::testing {
namespace {

// The score follows from the misses: {9, 5, 6} gives 27 right of 30. The seconds and the one wrong
// drop are fixed filler.
RoundRecord roundMissing(std::vector<int> missed, std::string date = "2026-12-01T10:00:00") {
    RoundRecord r{std::move(date), 30 - int(missed.size()), 30, 900, missed, {"Qus32"}};
    return r;
}

TEST(RoundLine, ReadsBackWhatItWrites) {
    // Covers both lists filled, both empty and only the last empty, since an empty field must
    // still keep its place in the line. The third round has 0 right but three misses, so the
    // reader does not require the two to add up to 30.
    const RoundRecord rounds[] = {
        {"2026-12-23T17:05:09", 28, 30, 754, {2, 17}, {"Qus21", "Qus22", "Qus184"}},
        {"2026-12-23T17:05:09", 30, 30, 61, {}, {}},
        {"2026-12-23T17:05:09", 0, 30, 1950, {1, 2, 3}, {}},
    };
    for (const RoundRecord& r : rounds) EXPECT_EQ(parseRoundLine(roundLine(r)), r) << roundLine(r);
}

// A line needs six fields, a date, a score from 0 to 30, missed questions from 1 to 30 and drops
// that are "Qus" with a number that fits. Nearly every line here breaks just one of these rules,
// so a failure points at the check that let it through.
TEST(RoundLine, ALineThatIsNotARoundIsRefused) {
    for (const char* line :
         {"", "2026-12-23;28;30;754;2,17", "2026-12-23;28;30;754;2,17;Qus21;extra", ";28;30;754;;",
          "2026-12-23;31;30;754;;", "2026-12-23;-1;30;754;;", "2026-12-23;28;30;754;0;",
          "2026-12-23;28;30;754;31;", "2026-12-23;28;30;754;x;", "2026-12-23;28;30;754;;Ans21",
          "2026-12-23;28;30;754;;Qus", "2026-12-23;28;30;754;;Qus99999999999",
          "2026-12-23;2 8;30;754;;"})
        EXPECT_FALSE(parseRoundLine(line)) << '"' << line << '"';
}

TEST(RoundHistory, KeepsTheLastTwoHundredRoundsAndSkipsDamagedLines) {
    RoundHarness r;
    tv::Store& store = *r.root().ScoreDetails;
    // Five more than the limit: round1 to round5 fall out at the old end, leaving round6 to
    // round205, which is 200.
    for (int i = 1; i <= 205; ++i)
        appendRound(store, roundMissing({}, "round" + std::to_string(i)));
    auto rounds = readRoundHistory(store);
    ASSERT_EQ(rounds.size(), kMaxRounds);
    EXPECT_EQ(rounds.front().date, "round6");
    EXPECT_EQ(rounds.back().date, "round205");
    // Replaces the whole stored history with one good line between two damaged ones; the good one
    // must come through alone.
    store.write(kRoundHistoryKey,
                std::string("garbage\n") + roundLine(roundMissing({4})) + "\n;;;\n");
    rounds = readRoundHistory(store);
    ASSERT_EQ(rounds.size(), 1u);
    EXPECT_EQ(rounds[0].missed, std::vector<int>{4});
}

// A data folder shared by two launches of the game, removed at the end of the test.
struct Folder {
    // The process id keeps test runs side by side apart. Anything left under the same name is
    // cleared first, because an old history would add to the count of rounds.
    Folder()
        : path((std::filesystem::temp_directory_path() /
                ("tavora-history-" + std::to_string(::getpid())))
                   .string()) {
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~Folder() { std::filesystem::remove_all(path); }
    std::string path;
};

// Question 1 right, 2 wrong (its first two tiles swapped), 3 out of time, the rest right.
void playOneRound(RoundHarness& r) {
    // An assertion that fails in here returns from this helper only, so the calling test carries
    // on with its own checks.
    r.play();
    while (r.label().rfind("qus", 0) == 0) {
        const int n = r.question();
        if (n == 2)
            r.answerWrong();
        else if (n != 3)
            r.answerRight();
        // The limit has to cover question 3, which is left unanswered: its 60 seconds and the
        // pause before the next question fit within 70.
        ASSERT_TRUE(r.advanceUntilMoved(70000));
    }
    ASSERT_EQ(r.label(), "totalScore");
}

TEST(RoundHistory, ARoundLandsInTheStoreWithItsMissesAndSurvivesTheAppBeingEnded) {
    // Declared before both harnesses so that it is destroyed last, once no game uses the folder
    // any more.
    Folder folder;
    {
        // The inner block ends the first game before the second opens the same folder, so the
        // round can reach the second only through the files.
        RoundHarness r({.progress = true, .dataDir = folder.path});
        playOneRound(r);
        // Ended without a normal close, as a phone may end an app: only what was committed stays.
        r.h.headless().stores().discardUncommitted();
    }
    RoundHarness r({.progress = true, .dataDir = folder.path});
    const auto rounds = readRoundHistory(*r.root().ScoreDetails);
    ASSERT_EQ(rounds.size(), 1u);
    const RoundRecord& round = rounds[0];
    EXPECT_EQ(round.right, 28);
    EXPECT_EQ(round.questions, 30);
    EXPECT_EQ(round.missed, (std::vector<int>{2, 3}));
    // Swapping two tiles of question 2 leaves two wrong drops. Question 3 counts as missed, but
    // running out of time adds no drop.
    EXPECT_EQ(round.wrongDrops, (std::vector<std::string>{"Qus21", "Qus22"}));
    // Question 3 alone used up its full minute.
    EXPECT_GT(round.seconds, 60);
    EXPECT_EQ(round.date.size(), 19u);
}

TEST(RoundHistory, NothingIsKeptWithTheProgressPageAndMissedFirstOff) {
    RoundHarness r;
    playOneRound(r);
    EXPECT_FALSE(r.h.stored(kRoundHistoryKey));
}

// The drawn order is held as question numbers in text form; this turns it into numbers for
// comparing.
std::vector<int> order(const AppRoot& root) {
    std::vector<int> out;
    for (const std::string& letter : root.shuffledLetters) out.push_back(std::stoi(letter));
    return out;
}

TEST(MissedFirstOrder, LastRoundsMissesComeFirstAndEveryQuestionOnce) {
    RoundHarness r({.shuffled = true, .seed = 5, .missedFirst = true});
    // History is appended oldest first, so the order of these two calls decides which misses lead
    // the round.
    appendRound(*r.root().ScoreDetails, roundMissing({9, 5, 6}));    // two rounds ago
    appendRound(*r.root().ScoreDetails, roundMissing({12, 3, 20}));  // the last round
    r.play();
    const auto played = order(r.root());
    ASSERT_EQ(played.size(), 30u);
    // Compared as sets: the rounds fix which group comes first, but the draw decides the order
    // inside a group.
    EXPECT_EQ(std::set<int>(played.begin(), played.begin() + 3), (std::set<int>{3, 12, 20}));
    EXPECT_EQ(std::set<int>(played.begin() + 3, played.begin() + 6), (std::set<int>{5, 6, 9}));
    EXPECT_EQ(std::set<int>(played.begin(), played.end()).size(), 30u);
    // The round follows that order, from its first question to the result screen.
    EXPECT_EQ(r.question(), played[0]);
    std::string label = r.root().firstQuestionLabel();
    for (int k = 0; k < 30; ++k) {
        EXPECT_EQ(label, "qus" + std::to_string(played[k]));
        label = nextLabelOf(r.root(), played[k]);
    }
    EXPECT_EQ(label, "totalScore");
}

// The order is drawn exactly as "Mixed up" draws it, with the same random numbers; only the
// missed questions move to the front.
TEST(MissedFirstOrder, DrawsLikeMixedUpAndMovesOnlyTheMissed) {
    // All three games use the same seed, so they draw the same random numbers and any difference
    // comes from the history alone.
    RoundHarness mixed({.shuffled = true, .seed = 9});
    mixed.play();
    RoundHarness missed({.shuffled = true, .seed = 9, .missedFirst = true});
    missed.play();
    EXPECT_EQ(order(missed.root()), order(mixed.root()))
        << "no history: the same order as mixed up";

    RoundHarness again({.shuffled = true, .seed = 9, .missedFirst = true});
    appendRound(*again.root().ScoreDetails, roundMissing({7, 30}));
    again.play();
    auto expected = order(mixed.root());
    // A stable partition keeps the drawn order inside both groups: a draw of 12, 30, 4, 7 would
    // become 30, 7, 12, 4.
    std::ranges::stable_partition(expected, [](int q) { return q == 7 || q == 30; });
    EXPECT_EQ(order(again.root()), expected);
}

}  // namespace
}  // namespace tavora::testing
