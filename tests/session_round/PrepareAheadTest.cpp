// The window of art and sound kept ready ahead of the child: everything a round shows and plays
// lies in the window of the screen it shows on, and the window follows the round's order.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>

#include "exercise/QuestionCatalogue.h"
#include "platform/core/FirstScreens.h"
#include "session/PrepareAhead.h"
#include "tests/exercise/RoundHarness.h"

namespace tavora::testing {
namespace {

bool hasImage(const tv::AssetWindow& window, const std::string& name) {
    return window.has(tv::AssetKind::Image, name);
}

// Every picture on the stage now, by image name.
std::set<std::string> imagesShown(tv::Harness& h) {
    std::set<std::string> out;
    std::function<void(const tv::DisplayObject&)> walk = [&](const tv::DisplayObject& o) {
        if (auto* bitmap = dynamic_cast<const tv::Bitmap*>(&o)) out.insert(bitmap->image);
        if (auto* c = dynamic_cast<const tv::Container*>(&o))
            for (auto& child : c->children()) walk(*child);
    };
    walk(h.stage());
    return out;
}

// What the screen showed and played but its window left out. Every picture counts (a new window
// lets go of the first screens' package too); of the sounds, the intro's is the package's own.
std::vector<std::string> outsideWindow(RoundHarness& r, const tv::AssetWindow& window,
                                       std::size_t eventsFrom) {
    std::vector<std::string> out;
    for (const std::string& image : imagesShown(r.h))
        if (!hasImage(window, image)) out.push_back("image " + image);
    const auto& events = r.h.events();
    for (std::size_t i = eventsFrom; i < events.size(); ++i)
        if (events[i].kind == tv::Event::Kind::Sound &&
            !tv::neededByTheFirstScreens(tv::AssetKind::Sound, events[i].name) &&
            !window.has(tv::AssetKind::Sound, events[i].name))
            out.push_back("sound " + events[i].name);
    return out;
}

TEST(PrepareAhead, EverythingARoundShowsAndPlaysIsInTheWindowOfItsScreen) {
    RoundHarness r({.shuffled = true, .seed = 7, .speaker = true, .tileWords = true});
    r.play();
    int played = 0;
    while (r.label().rfind("qus", 0) == 0 && played < 30) {
        const int n = r.question();
        const tv::AssetWindow window = roundWindow(r.root(), n);
        const std::size_t from = r.h.events().size();
        r.h.advance(500);
        EXPECT_TRUE(r.h.tap("speakerBtn"));  // the sentence again
        ++played % 3 ? r.answerRight() : r.answerWrong();
        r.h.advance(1500);  // the reward or the reveal under way
        EXPECT_EQ(outsideWindow(r, window, from), std::vector<std::string>{}) << "question " << n;
        ASSERT_TRUE(r.advanceUntilMoved(10000));
    }
    ASSERT_EQ(r.label(), "totalScore");
    const std::size_t from = r.h.events().size();
    r.h.advance(4000);
    EXPECT_EQ(outsideWindow(r, roundWindow(r.root(), kOnResultScreen), from),
              std::vector<std::string>{});
}

TEST(PrepareAhead, TheWindowRunsAheadInTheRoundsOrderAndLeavesThePastBehind) {
    RoundHarness r({.shuffled = true, .seed = 7});
    r.play();
    std::vector<int> order{r.question()};
    for (int k = 1; k < 30; ++k)
        order.push_back(std::stoi(r.root().nextQusLable[order.back()].substr(3)));
    auto scene = [](int n) { return questionData(n)->scene; };
    for (int k = 0; k < 30; ++k) {
        const auto images = roundWindow(r.root(), order[k]);
        SCOPED_TRACE("question " + std::to_string(order[k]));
        for (int ahead = 0; ahead <= kQuestionsAhead; ++ahead)
            EXPECT_EQ(hasImage(images, scene(order[std::min(k + ahead, 29)])), true);
        if (k + kQuestionsAhead + 1 < 30) {
            EXPECT_FALSE(hasImage(images, scene(order[k + kQuestionsAhead + 1])));
        }
        if (k > 0) {
            EXPECT_FALSE(hasImage(images, scene(order[k - 1])));
        }
        EXPECT_EQ(hasImage(images, "win_character"), k + kQuestionsAhead >= 30);
    }
    const auto result = roundWindow(r.root(), kOnResultScreen);
    EXPECT_TRUE(hasImage(result, "stars_full"));
    EXPECT_FALSE(hasImage(result, scene(order[29])));
}

TEST(PrepareAhead, AtHomeTheTutorialComesFirstWhenItIsShown) {
    RoundHarness withTutorial({.tutorialOff = false});
    withTutorial.home();
    const auto window = roundWindow(withTutorial.root(), 0);
    ASSERT_FALSE(window.assets.empty());
    EXPECT_EQ(window.assets.front(), (tv::AssetRef{tv::AssetKind::Image, "scene31"}));
    EXPECT_TRUE(window.has(tv::AssetKind::Sound, "SntS31"));
    for (int n = 1; n <= 1 + kQuestionsAhead; ++n)
        EXPECT_TRUE(hasImage(window, "scene" + std::to_string(n))) << n;
    EXPECT_FALSE(hasImage(window, "scene" + std::to_string(2 + kQuestionsAhead)));

    RoundHarness without;
    without.home();
    EXPECT_EQ(roundWindow(without.root(), 0).assets.front().name, "bg_question");
}

}  // namespace
}  // namespace tavora::testing
