// Hardware keys and the quit confirmation, activate/deactivate, and the sound channels.
#include "ShellFixture.h"

namespace tavora::testing {
namespace {

// Counts the root's direct children by name, where a plain lookup would not reveal a second
// dialog. Each comparison adds 0 or 1.
int dialogsOn(AppRoot& root) {
    int n = 0;
    for (auto& c : root.children()) n += c->name == "QuitConfirmation";
    return n;
}

TEST(Keys, BackTwiceShowsOneDialogAndNoBringsItBackOnTheNextPress) {
    auto h = makeGame();
    ASSERT_TRUE(h->start());
    h->advance(500);
    AppRoot& root = rootOf(*h);
    h->key(tv::Key::Back);
    // The second press comes while the dialog is up and must not add another.
    h->key(tv::Key::Back);
    EXPECT_EQ(dialogsOn(root), 1);
    ASSERT_TRUE(h->tap("btnNo"));
    EXPECT_EQ(dialogsOn(root), 0);
    h->key(tv::Key::Back);
    EXPECT_EQ(dialogsOn(root), 1);
}

TEST(Keys, HomeAndMenuAskToo_SearchAndOthersDoNothing) {
    for (tv::Key key : {tv::Key::Home, tv::Key::Menu}) {
        // Each key gets a new game, because a dialog left open by the first key would make the
        // count 1 whatever the second one did.
        auto h = makeGame();
        ASSERT_TRUE(h->start());
        h->key(key);
        EXPECT_EQ(dialogsOn(rootOf(*h)), 1) << tv::keyName(key);
    }
    auto h = makeGame();
    ASSERT_TRUE(h->start());
    h->key(tv::Key::Search);
    h->key(tv::Key::Other);
    EXPECT_EQ(dialogsOn(rootOf(*h)), 0);
    h->key(tv::Key::Back);  // still listening after search and other keys
    EXPECT_EQ(dialogsOn(rootOf(*h)), 1);
}

TEST(Keys, AnIphoneSystemIsNotListenedTo_CaseCounts) {
    struct Case {
        const char* os;
        int dialogs;
    } cases[] = {{"iphone OS 17.2", 0}, {"iPhone OS 17.2", 1}, {"Linux 6.1.0 x86_64", 1}};
    // The comparison is case-sensitive: "iphone OS 17.2" turns the keys off, "iPhone OS 17.2" does
    // not. The system name is set before the start, so that it is in place when the game begins
    // listening.
    for (auto& c : cases) {
        auto h = makeGame();
        h->headless().device().os = c.os;
        ASSERT_TRUE(h->start());
        h->key(tv::Key::Back);
        EXPECT_EQ(dialogsOn(rootOf(*h)), c.dialogs) << c.os;
    }
}

TEST(Keys, TheDialogStaysOnTopWhileTheScreenBelowGoesOn) {
    auto h = makeGame();
    ASSERT_TRUE(h->start());
    h->advance(200);
    AppRoot& root = rootOf(*h);
    h->key(tv::Key::Back);
    // Added after the dialog, this container would normally be the last child and so lie above it.
    // The dialog is back in last place once time has advanced.
    root.addChild(std::make_shared<tv::Container>("popupAddedLater"));
    h->advance(100);
    EXPECT_EQ(root.children().back()->name, "QuitConfirmation");
    h->advance(kThroughIntro);
    EXPECT_EQ(root.labelOfPosition(root.currentFrame()), "Login")
        << "the intro ran on under the dialog";
}

TEST(Keys, YesCommitsTheStoreAndExits) {
    TempDir dir;
    {
        auto h = makeGame(optionsIn(dir.path.string()));
        ASSERT_TRUE(h->start());
        h->advance(100);
        rootOf(*h).ScoreDetails->write("rendomflag", true);
        h->key(tv::Key::Back);
        ASSERT_TRUE(h->tap("btnYes"));
        EXPECT_TRUE(h->headless().lifecycle().exited);
        // Throws away whatever was not committed, so the value found by the next game can only
        // come from the commit made by Yes.
        h->headless().stores().discardUncommitted();
    }
    auto again = makeGame(optionsIn(dir.path.string()));
    EXPECT_EQ(again->stored("rendomflag"), tv::StoreValue(true));
}

TEST(Lifecycle, OnArmDeactivateMutesAndActivateRestores) {
    auto h = makeGame();
    // Set before the start, like the system name above. Only this test changes the processor, and
    // the next one shows the volume staying at 1 without it.
    h->headless().device().cpu = "ARM";
    ASSERT_TRUE(h->start());
    h->headless().setActive(false);
    // Advancing by 0 lets the game react to the change of state before it is checked.
    h->advance(0);
    EXPECT_EQ(h->headless().audio().volume(), 0);
    EXPECT_FALSE(h->headless().lifecycle().awake());
    h->headless().setActive(true);
    h->advance(0);
    EXPECT_EQ(h->headless().audio().volume(), 1);
    EXPECT_TRUE(h->headless().lifecycle().awake());
}

TEST(Lifecycle, ElsewhereTheVolumeStaysFull) {
    auto h = makeGame();
    ASSERT_TRUE(h->start());
    h->headless().setActive(false);
    h->advance(0);
    EXPECT_EQ(h->headless().audio().volume(), 1);
}

TEST(Lifecycle, GoingToTheBackgroundCommitsTheStore) {
    TempDir dir;
    {
        auto h = makeGame(optionsIn(dir.path.string()));
        ASSERT_TRUE(h->start());
        h->advance(100);
        // 240 differs from the default of 60, so a default written by the next launch can't pass
        // for the saved value.
        rootOf(*h).ScoreDetails->write("timerSet", 240.0);
        h->headless().setActive(false);
        h->advance(0);
        // The first game never exits through the dialog here, so going inactive is the only thing
        // that can have saved the value.
        h->headless().stores().discardUncommitted();
    }
    auto again = makeGame(optionsIn(dir.path.string()));
    EXPECT_EQ(again->stored("timerSet"), tv::StoreValue(240.0));
}

TEST(Sound, SoundtrackStopsNarrationAndRewardsButNotTheTiles) {
    auto h = makeGame();
    ASSERT_TRUE(h->start());
    h->advance(200);
    AppRoot& root = rootOf(*h);
    root.playOn(root.Snd, "SntS1");
    root.playOn(root.Sndnew, "Ani_s1");
    root.playOn(root.VelcroSnd, "Velcro");
    // Keeps hold of the tile channel to check afterwards that it still plays and that the root
    // still refers to the same one, not a replacement.
    auto tile = root.VelcroSnd;
    root.soundtrack();
    // soundtrack() leaves a channel object behind for narration, so the field can still be used
    // straight after the stop.
    EXPECT_FALSE(root.Snd->playing());
    EXPECT_EQ(root.Snd->sound(), "") << "a silent channel in its place";
    EXPECT_FALSE(root.Sndnew->playing());
    EXPECT_TRUE(tile->playing());
    EXPECT_EQ(root.VelcroSnd, tile);
}

TEST(Sound, ANewSoundOnAChannelDoesNotStopTheOneBefore) {
    auto h = makeGame();
    ASSERT_TRUE(h->start());
    AppRoot& root = rootOf(*h);
    root.playOn(root.VelcroSnd, "Velcro");
    // playOn puts a new channel in the field, so the earlier one has to be held here to see that
    // it plays on. Two quick tile sounds may therefore overlap.
    auto first = root.VelcroSnd;
    root.playOn(root.VelcroSnd, "Velcro");
    EXPECT_TRUE(first->playing());
    EXPECT_NE(first, root.VelcroSnd);
}

}  // namespace
}  // namespace tavora::testing
