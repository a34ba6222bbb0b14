/*
 * Checks the order in which a round visits its questions and how Play starts it. Some tests follow
 * the labels from the first question to the result without playing, others press Play and look at
 * where the game lands. The order lives in the root's shuffledLetters, and a draw can be fed fixed
 * numbers to make its outcome predictable. The last test puts the tutorial between Play and the
 * first question.
 */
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

TEST(RoundOrder, DrawUsesExactlyThirtyNumbersPlacingEachInAFreePosition) {
    RoundHarness r;
    AppRoot& root = r.root();
    // Always the first free position: the order comes out as it went in.
    int draws = 0;
    drawShuffledOrder(root, [&] {
        ++draws;
        return 0.0;
    });
    // One number is drawn for each question, even for the last one, which has a single position
    // left.
    EXPECT_EQ(draws, 30);
    for (int k = 0; k < 30; ++k) EXPECT_EQ(root.shuffledLetters[k], std::to_string(k + 1));
    // Always the last free position: reversed.
    drawShuffledOrder(root, [] { return 0.999999; });
    // Questions are placed in rising order, so question 1 takes position 30, question 2 position
    // 29, and the first position is left for 30.
    for (int k = 0; k < 30; ++k) EXPECT_EQ(root.shuffledLetters[k], std::to_string(30 - k));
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
