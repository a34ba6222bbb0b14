// Launch roads, the preload bar and the store after a first launch.
#include <unistd.h>

#include "ShellFixture.h"
#include "platform/core/TextBox.h"

namespace tavora::testing {
namespace {

// Launches a headless game and checks what its first timeline positions show, play and store. A
// test builds a game, calls start, moves the clock on with advance, then reads the outcome from
// the stage, the store, the event list or the root's own fields. Anything preset has to be in
// place before start. The storage tests launch twice on one temporary directory, so the second
// game meets what the first left there.
TEST(StartUp, PreloadCompleteAtTheFirstFrameFillsTheBarAndMovesOn) {
    auto h = makeGame();
    ASSERT_TRUE(h->start());
    AppRoot& root = rootOf(*h);
    EXPECT_EQ(root.currentFrame(), 1);
    h->advance(tv::Runtime::frameTime(1));  // the first frame runs the preload callback
    auto* bar = h->find("bar_mc");
    ASSERT_NE(bar, nullptr);
    EXPECT_DOUBLE_EQ(bar->scaleX, 1.0);
    EXPECT_EQ(h->text("loader_txt"), "100%");
    // advance takes a span, so the clock now stands at tick 4. The list still ends at 3 because
    // the intro holds the timeline there.
    h->advance(tv::Runtime::frameTime(3));
    EXPECT_EQ(positionsEntered(*h), (std::vector<int>{1, 2, 3}));
}

TEST(StartUp, TheLoadingScreenStaysUntilTheIntroReplacesIt) {
    // Position 2 draws nothing of its own: a frame drawn while it is entered must still show the
    // loading screen, never an empty stage.
    auto h = makeGame();
    ASSERT_TRUE(h->start());
    AppRoot& root = rootOf(*h);
    for (int frame = 1; frame <= 6; ++frame) {
        // Subtracting now() turns the tick's absolute time into the span advance expects, so each
        // pass lands exactly on its tick.
        h->advance(tv::Runtime::frameTime(frame) - h->now());
        SCOPED_TRACE("position " + std::to_string(root.currentFrame()));
        // Two booleans that differ mean exactly one of the screens is on stage; both together fail
        // just as an empty stage does.
        EXPECT_NE(h->find("loadingScreen") != nullptr, h->find("Tavora_Intro") != nullptr);
    }
    // Without this check, six ticks stuck on the loading screen would pass the loop.
    EXPECT_EQ(root.currentFrame(), 3);
}

struct LaunchRoad {
    // No value means the key is left out of the store altogether.
    std::optional<std::string> keepMc;
    std::vector<int> positions;
};

// GoogleTest finds this printer by argument-dependent lookup, so it has to stay in LaunchRoad's
// namespace.
void PrintTo(const LaunchRoad& road, std::ostream* os) {
    *os << "keepMc " << road.keepMc.value_or("absent");
}

class LaunchRoads : public ::testing::TestWithParam<LaunchRoad> {};

TEST_P(LaunchRoads, KeepMcDecidesBetweenLoginAndTheSumGate) {
    auto h = makeGame();
    if (GetParam().keepMc) {
        ASSERT_TRUE(h->preset("keepMc", *GetParam().keepMc));
    }
    ASSERT_TRUE(h->start());
    h->advance(kThroughIntro);
    EXPECT_EQ(positionsEntered(*h), GetParam().positions);
}

// Among these cases just "2" leads to positions 8 and 9; the unknown value "yes" takes the same
// road as "1" and as no key.
INSTANTIATE_TEST_SUITE_P(
    Shell, LaunchRoads,
    ::testing::Values(LaunchRoad{std::nullopt, {1, 2, 3, 4, 5}}, LaunchRoad{"1", {1, 2, 3, 4, 5}},
                      LaunchRoad{"yes", {1, 2, 3, 4, 5}}, LaunchRoad{"2", {1, 2, 3, 4, 8, 9}}),
    [](const auto& info) { return "keepMc_" + info.param.keepMc.value_or("absent"); });

TEST(StartUp, IntroSoundStartsAtItsSeventhFrameOnTheNarrationChannel) {
    auto h = makeGame();
    ASSERT_TRUE(h->start());
    h->advance(kThroughIntro);
    // -1 stands for an event that never came, which no expected tick time equals.
    tv::Millis introEntered = -1, soundAt = -1;
    for (auto& e : h->events()) {
        if (e.kind == tv::Event::Kind::Enter && e.position == 3) introEntered = e.t;
        if (e.kind == tv::Event::Kind::Sound && e.name == "intro") {
            soundAt = e.t;
            EXPECT_EQ(e.channel, "Snd");
        }
    }
    // Position 3 is entered at the third tick and shows the intro's frame 1; frame 7 is six ticks
    // on.
    EXPECT_EQ(introEntered, tv::Runtime::frameTime(3));
    // Entered at tick 3 with frame 1 showing, frame 7 comes at 3 + 6 = 9.
    EXPECT_EQ(soundAt, tv::Runtime::frameTime(9));
}

TEST(StartUp, FirstLaunchWritesItsDefaultsAndCommitsOnlyFirstplay) {
    TempDir dir;
    {
        // The inner block destroys this game before the second one opens the same directory.
        auto h = makeGame(optionsIn(dir.path.string()));
        ASSERT_TRUE(h->start());
        h->advance(100);
        EXPECT_TRUE(h->stored("firstplay").has_value());
        EXPECT_EQ(h->stored("tUsername"), tv::StoreValue(std::string()));
        EXPECT_EQ(h->stored("keepMc"), tv::StoreValue(std::string("1")));
        EXPECT_FALSE(h->stored("tPassword").has_value())
            << "the password never goes to the plain store";
        EXPECT_EQ(h->headless().credentials().get("tPassword"), std::string());
        // A phone may end the app without a normal close: drop what was not committed.
        h->headless().stores().discardUncommitted();
    }
    auto again = makeGame(optionsIn(dir.path.string()));
    EXPECT_TRUE(again->stored("firstplay").has_value());
    EXPECT_FALSE(again->stored("keepMc").has_value())
        << "defaults other than firstplay wait for a commit";
}

TEST(StartUp, FirstplayIsWrittenOnceAcrossLaunches) {
    TempDir dir;
    std::optional<tv::StoreValue> first;
    {
        auto h = makeGame(optionsIn(dir.path.string()));
        ASSERT_TRUE(h->start());
        h->advance(100);
        first = h->stored("firstplay");
    }
    auto h = makeGame(optionsIn(dir.path.string()));
    // The second launch runs at another local time, so a firstplay stamped again from this clock
    // would no longer equal the kept value.
    h->headless().clock().setLocal({2031, 1, 2, 3, 4, 5});
    ASSERT_TRUE(h->start());
    h->advance(100);
    EXPECT_EQ(h->stored("firstplay"), first);
}

TEST(StartUp, ServerAddressesComeFromTheBuild) {
    auto h = makeGame();
    ASSERT_TRUE(h->start());
    AppRoot& root = rootOf(*h);
    EXPECT_EQ(root.strURL1, std::string(TAVORA_ACCOUNT_SERVER) + "/Product/Vorlo-StaticApps/");
    EXPECT_EQ(root.strURL, TAVORA_SCORE_SERVER);
    EXPECT_TRUE(root.isSignout);
}

}  // namespace
}  // namespace tavora::testing
