// The desktop loop draws only what changed and prepares the package ahead, with true progress.
#include <gtest/gtest.h>

#include "CanvasSupport.h"
#include "platform/core/TextBox.h"
#include "platform/sdl/SdlApp.h"

namespace {

class SdlAppLoop : public ::testing::Test {
  protected:
    // No frame limit is set here, because these tests call turn() themselves and look at whether
    // each one drew.
    SdlAppLoop() {
        options.dataDir = data.str();
        app = std::make_unique<tv::SdlApp>(options);
    }
    // Turns until nothing is left to draw (bounded: a picture that never settles fails).
    void settle() {
        // Each drawn turn counts up to 20, and the first turn without drawing ends the loop.
        // Giving up makes no noise here; the check after it in the calling test notices a picture
        // that goes on changing.
        for (int i = 0; i < 20 && app->turn().drawn;) ++i;
    }
    tvtest::TempDir data{"tavora-loop-"};
    tv::SdlAppOptions options;
    std::unique_ptr<tv::SdlApp> app;
};

TEST_F(SdlAppLoop, AStillScreenIsDrawnOnceAndEachChangeOnceMore) {
    ASSERT_TRUE(app->ready()) << app->error();
    tv::Runtime& rt = app->runtime();
    auto box = std::make_shared<tv::RectShape>("box", tv::Size{100, 100}, tv::Color::rgb(0x3366CC));
    auto label = std::make_shared<tv::TextBox>("label", tv::Size{300, 40});
    rt.stage().addChild(box);
    rt.stage().addChild(label);

    // The first picture may take more than one turn to come to rest, so the five still turns are
    // checked only after settling.
    EXPECT_TRUE(app->turn().drawn) << "the first picture";
    settle();
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(app->turn().drawn) << "a still screen, turn " << i;

    // Two changes to the scene, and one where the scene is the same but the window system asks for
    // the picture again.
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"moved", [&] { box->x += 4; }},
        {"text", [&] { label->setText("Hello"); }},
        {"exposed",
         [] {
             SDL_Event e{};
             e.type = SDL_WINDOWEVENT;
             e.window.event = SDL_WINDOWEVENT_EXPOSED;
             SDL_PushEvent(&e);
         }},
    };
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        change();
        EXPECT_TRUE(app->turn().drawn);
        // The turn right after must draw nothing, which shows that the change was used up by a
        // single drawing.
        EXPECT_FALSE(app->turn().drawn);
    }
}

TEST_F(SdlAppLoop, ATweenIsDrawnEveryTurnWhileItRuns) {
    ASSERT_TRUE(app->ready()) << app->error();
    tv::Runtime& rt = app->runtime();
    auto box = std::make_shared<tv::RectShape>("box", tv::Size{100, 100}, tv::Color::rgb(0x3366CC));
    rt.stage().addChild(box);
    // Without this the drawing of the new box would be mixed up with that of the tween.
    settle();
    bool done = false;
    rt.scheduler().tween(
        box, 0, 500, 0.3, [b = box.get()](double v) { b->x = v; }, [&] { done = true; });
    int turns = 0, drawn = 0;
    // The limit keeps a tween that does not finish from hanging the test.
    while (!done && turns < 10000) {
        // Lets real time pass, so that the tween has moved on by the next turn and there is
        // something new to draw.
        SDL_Delay(2);
        ++turns;
        drawn += app->turn().drawn ? 1 : 0;
    }
    ASSERT_TRUE(done);
    // Both counters include the turn in which the tween ended, so the final position must be drawn
    // as well. The turn after it draws nothing.
    EXPECT_EQ(drawn, turns) << "a turn of a running tween that was not drawn";
    EXPECT_FALSE(app->turn().drawn);
}

TEST_F(SdlAppLoop, ThePackageProgressGrowsToTheWholeAsItIsPrepared) {
    ASSERT_TRUE(app->ready()) << app->error();
    tv::DeviceQueries& device = *app->runtime().services().device;
    const double total = device.packageBytesTotal();
    ASSERT_GT(total, 0) << "the build's asset folder holds the package";
    EXPECT_LT(device.packageBytesLoaded(), total) << "nothing is prepared before the loop runs";
    double last = device.packageBytesLoaded();
    // Preparation goes on inside turn(), so progress is read after each one. It may stand still
    // for a turn but must not fall, and the limit ends a run that does not reach the total.
    for (int i = 0; i < 10000 && device.packageBytesLoaded() < total; ++i) {
        app->turn();
        EXPECT_GE(device.packageBytesLoaded(), last);
        last = device.packageBytesLoaded();
    }
    EXPECT_EQ(device.packageBytesLoaded(), total);
}

TEST(SdlAppLoopOptions, WithoutThePreloadThePackageIsFullyPresent) {
    tvtest::TempDir data{"tavora-loop-"};
    tv::SdlAppOptions options;
    options.dataDir = data.str();
    // Without preloading there is nothing to wait for, so loaded equals total before a single turn
    // has run.
    options.preload = false;
    tv::SdlApp app(options);
    ASSERT_TRUE(app.ready()) << app.error();
    tv::DeviceQueries& device = *app.runtime().services().device;
    EXPECT_EQ(device.packageBytesLoaded(), device.packageBytesTotal());
}

}  // namespace
