// The home screen entry: round state reset, settings read back (defaults written), panels hidden.
#include "ShellFixture.h"

namespace tavora::testing {
namespace {

// Jumps to the home screen by label once the intro is over, so no sign-in is needed. Advancing by
// 0 lets the entry work run without time passing. EXPECT_ is used because ASSERT_ can't return
// from a function with a result.
std::unique_ptr<tv::Harness> gameAtHome(tv::HeadlessOptions options = {}) {
    auto h = makeGame(options);
    EXPECT_TRUE(h->start());
    h->advance(kThroughIntro);
    rootOf(*h).gotoAndStop("playfrm");
    h->advance(0);
    return h;
}

TEST(HomeEntry, FirstEntryWritesTheSettingsDefaults) {
    auto h = gameAtHome();
    AppRoot& root = rootOf(*h);
    EXPECT_EQ(root.currentFrame(), AppRoot::kHomePosition);
    // The stored type counts as well as the value: the flags are booleans, timerSet is a
    // floating-point number and txtchange is a string.
    EXPECT_EQ(h->stored("trainingFlag"), tv::StoreValue(false));
    EXPECT_EQ(h->stored("rendomflag"), tv::StoreValue(false));
    EXPECT_EQ(h->stored("timerSet"), tv::StoreValue(60.0));
    // The settings panel built with the home screen writes its pending values' defaults.
    EXPECT_EQ(h->stored("tmptrainingFlag"), tv::StoreValue(false));
    EXPECT_EQ(h->stored("tmprendomFlag"), tv::StoreValue(false));
    EXPECT_EQ(h->stored("txtchange"), tv::StoreValue(std::string("1")));
    EXPECT_EQ(root.perCategaryScore, 30);
    EXPECT_EQ(root.inTimeset, 60);
    EXPECT_EQ(root.tweenSecond, 2);
    EXPECT_EQ(root.tweenfinish, 5);
    EXPECT_EQ(root.ClockSound, "Clock");
    EXPECT_EQ(root.TimeOverSound, "TmOver");
    for (const char* panel : {"info_board", "settingsMc", "mainTrainingMc"})
        if (auto* p = root.item(panel)) {
            EXPECT_FALSE(p->visible) << panel;
        }
}

TEST(HomeEntry, EveryEntryResetsTheRoundAndRereadsTheSettings) {
    auto h = gameAtHome();
    AppRoot& root = rootOf(*h);
    auto firstView = root.webView;
    // Each field is set to something the entry would not leave there, so an entry that skipped its
    // reset would show.
    root.countScore = 7;
    root.inTimeset = 300;
    root.tweenSecond = 9;
    root.shuffledLetters = {"4", "2"};
    // Only the store is changed here, not the root's own fields, so the 300 and the true below
    // must have been read back on entry.
    root.ScoreDetails->write("timerSet", 300.0);
    root.ScoreDetails->write("trainingFlag", true);
    // "home" leads to the same position as "playfrm" above.
    root.gotoAndStop("home");
    h->advance(0);
    EXPECT_EQ(root.currentFrame(), AppRoot::kHomePosition);
    EXPECT_EQ(root.countScore, 0);
    // timerSet follows the stored 300, while inTimeset goes back to 60 even though it was 300
    // before the entry.
    EXPECT_EQ(root.timerSet, 300);
    EXPECT_TRUE(root.trainingFlag);
    EXPECT_EQ(root.inTimeset, 60) << "the round's seconds are fixed only when Play is pressed";
    EXPECT_EQ(root.tweenSecond, 2);
    EXPECT_TRUE(root.shuffledLetters.empty() || !root.rendomflag);
    ASSERT_NE(root.webView, nullptr);
    EXPECT_NE(root.webView, firstView) << "a new web view on every entry";
    EXPECT_EQ(root.webView->viewport().x, 22);
    EXPECT_EQ(root.webView->viewport().w, 1024 - 100);
}

TEST(HomeEntry, TheTileChannelIsSilentAgainOnEntry) {
    auto h = gameAtHome();
    AppRoot& root = rootOf(*h);
    // Started on purpose, so that the silence below comes from the entry and not from a channel
    // that never played.
    root.playOn(root.VelcroSnd, "Velcro");
    root.gotoAndStop("home");
    h->advance(0);
    // The channel must exist even when silent, so its state can be asked without a null check.
    ASSERT_NE(root.VelcroSnd, nullptr);
    EXPECT_FALSE(root.VelcroSnd->playing());
}

}  // namespace
}  // namespace tavora::testing
