#include <gtest/gtest.h>

#include <set>

#include "app/Modules.h"
#include "platform/core/TextBox.h"
#include "session/RoundOrder.h"
#include "tests/exercise/RoundHarness.h"

namespace tavora::testing {
namespace {

// The labels visited from the first question on, following nextQusLable.
std::vector<std::string> chain(AppRoot& root) {
    // The number after "qus" is the key to the next label. The size limit ends the walk if the
    // labels ever form a loop; a proper round gives 31 entries, well below it.
    std::vector<std::string> visited{root.firstQuestionLabel()};
    while (visited.back() != "totalScore" && visited.size() <= 40)
        visited.push_back(nextLabelOf(root, std::stoi(visited.back().substr(3))));
    return visited;
}

TEST(RoundOrder, NumberOrderRunsFromOneToThirtyThenTheResult) {
    RoundHarness r;
    auto visited = chain(r.root());
    ASSERT_EQ(visited.size(), 31u);
    for (int n = 1; n <= 30; ++n) EXPECT_EQ(visited[n - 1], questionLabel(n));
    EXPECT_EQ(visited.back(), "totalScore");
}

TEST(RoundOrder, ShuffledOrderVisitsEveryQuestionOnceAndEachDrawIsNew) {
    RoundHarness r({.shuffled = true});
    AppRoot& root = r.root();
    auto first = chain(root);
    ASSERT_EQ(first.size(), 31u);
    // The last entry is the result screen, so it is left out of the count of questions.
    std::set<std::string> distinct(first.begin(), first.end() - 1);
    EXPECT_EQ(distinct.size(), 30u);
    EXPECT_EQ(first.front(), "qus" + root.shuffledLetters[0]);
    EXPECT_EQ(nextLabelOf(root, std::stoi(root.shuffledLetters[29])), "totalScore");
    EXPECT_TRUE(root.emptySlots.empty());
    root.rdmQus();
    EXPECT_NE(chain(root), first);
}

// The draw as it went in, before it is kept apart by reward.
std::vector<int> keptApart(std::vector<int> order) { return keepApart(order, rewardOf); }

std::vector<int> numbers(const std::vector<std::string>& letters) {
    std::vector<int> out;
    for (const std::string& l : letters) out.push_back(std::stoi(l));
    return out;
}

TEST(RoundOrder, DrawUsesExactlyThirtyNumbersPlacingEachInAFreePosition) {
    RoundHarness r;
    AppRoot& root = r.root();
    // Always the first free position: the order 1..30 as it went in, kept apart by reward.
    std::vector<int> ascending(30), descending(30);
    for (int k = 0; k < 30; ++k) ascending[k] = k + 1, descending[k] = 30 - k;
    int draws = 0;
    drawShuffledOrder(root, [&] {
        ++draws;
        return 0.0;
    });
    EXPECT_EQ(draws, 30);
    EXPECT_EQ(numbers(root.shuffledLetters), keptApart(ascending));
    // Always the last free position: reversed.
    drawShuffledOrder(root, [] { return 0.999999; });
    EXPECT_EQ(numbers(root.shuffledLetters), keptApart(descending));
}

// Letters stand for items, their key the letter itself.
std::string apart(const std::string& order) {
    std::vector<int> items(order.begin(), order.end());
    std::string out;
    for (int c : keepApart(items, [](int item) { return item; })) out += static_cast<char>(c);
    return out;
}

TEST(KeepApart, MovesAsLittleAsItCanAndLeavesWhatCannotBeApart) {
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},
        {"a", "a"},
        {"abcab", "abcab"},  // already apart: unchanged
        {"aab", "aba"},      // the next differing item steps in
        {"abbbcc", "abcbcb"},
        {"aabbb", "babab"},    // starting with a would strand two b's together
        {"aabbcc", "abacbc"},  // one look ahead at a time
        {"ccbbaa", "cbcaba"},
        {"aaab", "aaba"},  // a on more than half the places: apart as soon as it can be
        {"aaaaa", "aaaaa"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(apart(in), out) << in;
}

// Twenty seeded rounds: every question once, and no reward twice in a row.
TEST(RoundOrder, ShuffledRoundsNeverPlayTheSameRewardTwiceInARow) {
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE(seed);
        RoundHarness r({.shuffled = true, .seed = seed});
        r.root().rdmQus();
        const std::vector<int> order = numbers(r.root().shuffledLetters);
        EXPECT_EQ(std::set<int>(order.begin(), order.end()).size(), 30u);
        for (std::size_t k = 1; k < order.size(); ++k)
            EXPECT_NE(rewardOf(order[k]), rewardOf(order[k - 1]))
                << "questions " << order[k - 1] << " and " << order[k];
    }
}

// Questions missed lately still come first, kept apart by reward.
TEST(RoundOrder, MissedFirstOrderIsKeptApartToo) {
    RoundHarness r;
    AppRoot& root = r.root();
    // Questions 2, 10 and 14 share the hearts; all three missed in the last round.
    drawMissedFirstOrder(root, [] { return 0.0; }, {{2, 10, 14}});
    const std::vector<int> order = numbers(root.shuffledLetters);
    for (std::size_t k = 1; k < order.size(); ++k)
        EXPECT_NE(rewardOf(order[k]), rewardOf(order[k - 1]));
    EXPECT_EQ(order.front(), 2);
}

TEST(RoundOrder, PlayFixesTheSecondsAndOpensTheFirstQuestion) {
    RoundHarness r({.secondsPerQuestion = 180});
    // The chosen 180 seconds are not taken over until Play; before that the root still has 60.
    EXPECT_EQ(r.root().inTimeset, 60);
    r.play();
    EXPECT_EQ(r.root().inTimeset, 180);
    EXPECT_EQ(r.label(), "qus1");
    EXPECT_EQ(r.root().fl_SecondsToCountDown, 180);
}

TEST(RoundOrder, ShuffledPlayOpensTheFirstOfTheOrderDrawnAtPlay) {
    RoundHarness r({.shuffled = true});
    r.play();
    EXPECT_EQ(r.label(), "qus" + r.root().shuffledLetters[0]);
}

}  // namespace
}  // namespace tavora::testing

namespace tavora::testing {
namespace {

// The tutorial over the home screen: the real one when its panel is built, else a stand-in with
// the parts Play and skip use.
tv::Clip& tutorial(RoundHarness& r) {
    // A real tutorial is used as it is; the rest of this helper runs only when none is there.
    if (auto* t = r.root().itemAs<tv::Clip>("mainTrainingMc")) return *t;
    auto* home = r.root().itemAs<tv::Container>("homeScreen");
    auto t = std::make_shared<tv::Clip>("mainTrainingMc", 3);
    t->addChild(std::make_shared<tv::TextBox>("nextfrm", tv::Size{10, 10}));
    auto skip = std::make_shared<tv::RectShape>("skipBtn", tv::Size{50, 50}, tv::Color::rgb(0));
    skip->x = 900;
    skip->y = 700;
    t->addChild(skip);
    t->visible = false;
    home->addChild(t);
    // Wiring comes after the clip and its parts are in the home screen, so that they can be found
    // there. The home screen also keeps the clip alive, which keeps the returned reference valid
    // after the local pointer is gone.
    wirePlayAndSkip(r.root(), *home);
    return *t;
}

TEST(RoundStart, WithTheTutorialOnPlayShowsItAndSkipLeadsToTheSameFirstQuestion) {
    RoundHarness r({.shuffled = true, .tutorialOff = false});
    tv::Clip& t = tutorial(r);
    r.play();
    EXPECT_TRUE(t.visible);
    EXPECT_EQ(t.currentFrame(), 2);
    const std::string first = "qus" + r.root().shuffledLetters[0];
    // Play leaves the label of the first question in this text box, and skip must lead to that
    // same question rather than to a new draw.
    EXPECT_EQ(t.child<tv::TextBox>("nextfrm")->text(), first);
    EXPECT_EQ(r.root().currentFrame(), AppRoot::kHomePosition);
    t.stop();
    r.h.tap("skipBtn");
    EXPECT_EQ(r.label(), first);
}

}  // namespace
}  // namespace tavora::testing
