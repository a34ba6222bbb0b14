// The settings panel as a parent uses it: open it, tick, type the minutes, save.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "HomeGame.h"
#include "reporting/ScrollingAnnouncement.h"
#include "session/PanelParts.h"
#include "session/SettingsPanel.h"

namespace tavora::testing {
namespace {

// The lookup is confined to the panel by its "settingsMc/" path. It serves the check boxes as well
// as the radio buttons.
bool ticked(HomeGame& g, const std::string& radio) {
    return isTicked(g.h.find("settingsMc/" + radio));
}

// A missing key gives nothing, while a value of another type gives "(not text)", so a failed
// comparison shows which of the two happened.
std::optional<std::string> storedText(HomeGame& g, const std::string& key) {
    auto v = g.h.stored(key);
    if (!v) return std::nullopt;
    if (auto* s = std::get_if<std::string>(&*v)) return *s;
    return "(not text)";
}

// An empty optional never equals false, so EXPECT_EQ(storedFlag(g, key), false) passes only when
// the key was really written as a bool, not when it is absent.
std::optional<bool> storedFlag(HomeGame& g, const std::string& key) {
    auto v = g.h.stored(key);
    if (!v) return std::nullopt;
    if (auto* b = std::get_if<bool>(&*v)) return *b;
    return std::nullopt;
}

// Matches a stored double alone; a value of another type reads as nothing, just like a missing
// key. That is why the tests compare with double(seconds).
std::optional<double> storedNumber(HomeGame& g, const std::string& key) {
    auto v = g.h.stored(key);
    if (!v) return std::nullopt;
    if (auto* d = std::get_if<double>(&*v)) return *d;
    return std::nullopt;
}

// Two HomeGame objects built with the same dir, one after the other, act as two launches of one
// installed app.
tv::HeadlessOptions storedIn(const std::string& dir) {
    tv::HeadlessOptions options;
    options.dataDir = dir;
    return options;
}

// Each test gets its own game, already on the home screen with the panel closed. The helpers use
// ASSERT inside void functions: a failure there ends the helper, not the test, which carries on
// with its next line.
class SettingsPanelTest : public ::testing::Test {
  protected:
    void SetUp() override { g.toHome(); }
    void openPanel() { ASSERT_TRUE(ok(g.h.tap("SettingsBtn"))); }
    // Without clearFirst the result depends on what came before: right after the panel opens, the
    // first key replaces the minutes shown, whereas in a field already being edited it is
    // appended.
    void typeMinutes(const std::string& typed, bool clearFirst) {
        ASSERT_TRUE(ok(g.h.focus("timerTxt")));
        if (clearFirst) {
            ASSERT_TRUE(ok(g.h.clear("timerTxt")));
        }
        ASSERT_TRUE(ok(g.h.type(typed)));
    }
    void save() { ASSERT_TRUE(ok(g.h.tap("settingSaveBtn"))); }
    // The "?" stands for a field that gives no text at all, which keeps that apart from an empty
    // field.
    std::string field() { return g.h.text("timerTxt").value_or("?"); }

    HomeGame g;
};

// The text must be digits throughout and come to at least 1; anything else falls back to one
// minute. So "05" gives 5 * 60 = 300, but "3a" is not read as 3, and a number too big to hold
// gives 60 instead of a wrapped value.
TEST(TimerSetFromMinutes, WholeMinutesOrOneMinute) {
    struct Case {
        const char* typed;
        int seconds;
    } cases[] = {{"3", 180},
                 {"05", 300},
                 {"99", 5940},
                 {"1", 60},
                 {"", 60},
                 {"0", 60},
                 {"00", 60},
                 {"abc", 60},
                 {"3a", 60},
                 {"-2", 60},
                 {"99999999999999", 60}};
    for (auto& c : cases)
        EXPECT_EQ(timerSetFromMinutes(c.typed), c.seconds) << '"' << c.typed << '"';
}

TEST_F(SettingsPanelTest, HiddenOnTheHomeScreenUntilItsButton) {
    EXPECT_FALSE(g.shown("settingsMc"));
    openPanel();
    EXPECT_TRUE(g.shown("settingsMc"));
    EXPECT_FALSE(g.shown("info_board"));
}

TEST_F(SettingsPanelTest, SaveIsClearOfTheTickersStrip) {
    openPanel();
    tv::DisplayObject* save = g.h.find("settingSaveBtn");
    ASSERT_TRUE(save);
    tv::Rect at = save->boundsIn(nullptr);
    // y grows downwards, so the button's bottom edge has to lie at or above the top edge of the
    // strip, which takes up the last kTickerStripHeight of the design height.
    EXPECT_LE(at.bottom(), tv::Stage::kDesignHeight - kTickerStripHeight)
        << "bottom " << at.bottom();
}

TEST_F(SettingsPanelTest, FreshInstallWritesPendingDefaultsAndShowsTheDefaultsInForce) {
    // The pending copies exist before the panel has ever been opened, so a Save without any choice
    // has values to apply.
    EXPECT_EQ(storedFlag(g, "tmptrainingFlag"), false);
    EXPECT_EQ(storedFlag(g, "tmprendomFlag"), false);
    EXPECT_EQ(storedText(g, "txtchange"), "1");
    openPanel();
    EXPECT_EQ(field(), "1");
    // The button numbers do not run parallel: trainingFlag false ticks button 1 of its pair, while
    // rendomflag false ticks button 2. A true trainingFlag means the tutorial is left out.
    EXPECT_TRUE(ticked(g, "trainingRadioBtn1"));
    EXPECT_FALSE(ticked(g, "trainingRadioBtn2"));
    EXPECT_TRUE(ticked(g, "rendomRadioBtn2"));
    EXPECT_FALSE(ticked(g, "rendomRadioBtn1"));
    save();
    EXPECT_FALSE(g.shown("settingsMc"));
    EXPECT_FALSE(g.root().trainingFlag);
    EXPECT_FALSE(g.root().rendomflag);
    EXPECT_EQ(g.root().timerSet, 60);
}

// What the parent types, what the next round gets, and what the panel shows when opened again.
TEST_F(SettingsPanelTest, MinutesTypedBecomeSecondsPerQuestion) {
    struct Case {
        const char* typed;
        bool clearFirst;
        int seconds;
        const char* shownAgain;
    } cases[] = {
        {"3", false, 180, "3"},  // the first key replaces the minutes shown
        {"3", true, 180, "3"},  {"", true, 60, "1"},     {"0", true, 60, "1"},
        {"05", true, 300, "5"}, {"05", false, 300, "5"}, {"12", false, 720, "12"},
    };
    // The cases share one game, so each starts from the minutes the one before it saved. "05"
    // without clearing meets a field showing "5": the 0 replaces it and the 5 follows, giving 300
    // seconds. Were the keys appended, the field would begin with "50".
    for (auto& c : cases) {
        SCOPED_TRACE(std::string("typed \"") + c.typed +
                     (c.clearFirst ? "\" after clearing" : "\""));
        openPanel();
        typeMinutes(c.typed, c.clearFirst);
        save();
        EXPECT_EQ(g.root().timerSet, c.seconds);
        EXPECT_EQ(storedNumber(g, "timerSet"), double(c.seconds));
        // On reopening, the field is made from the seconds in force and not from the typed text,
        // so "05" comes back as "5" and an empty entry as "1".
        openPanel();
        EXPECT_EQ(field(), c.shownAgain);
        // Closes the panel again, so that the next case can open it from the home screen.
        save();
    }
}

// A stored timerSet need not be whole minutes (an older version or another writer may have put
// 90 there): the panel shows it divided by 60 in decimal, and the first key still replaces it.
TEST(SettingsPanelMinutes, StoredSecondsShowAsDecimalMinutes) {
    struct Case {
        double stored;
        const char* shown;
    } cases[] = {{60, "1"}, {90, "1.5"}, {30, "0.5"}, {300, "5"}, {75, "1.25"}, {5940, "99"}};
    for (auto& c : cases) {
        SCOPED_TRACE("stored " + std::to_string(c.stored));
        // Checks the conversion by itself first, for example 75 / 60 = "1.25", so a failure here
        // is told apart from one in the panel.
        EXPECT_EQ(minutesOf(int(c.stored)), c.shown);
        HomeGame g;
        // Must come before toHome(), which runs start-up: that is where the stored seconds reach
        // root().timerSet.
        ASSERT_TRUE(ok(g.h.preset("timerSet", c.stored)));
        g.toHome();
        ASSERT_EQ(g.root().timerSet, int(c.stored));
        ASSERT_TRUE(ok(g.h.tap("SettingsBtn")));
        EXPECT_EQ(g.h.text("timerTxt"), c.shown);
        ASSERT_TRUE(ok(g.h.focus("timerTxt")));
        ASSERT_TRUE(ok(g.h.type("4")));
        // With 90 stored, appending would have left "1.54" or a cut-off form of it.
        EXPECT_EQ(g.h.text("timerTxt"), "4");
    }
}

TEST_F(SettingsPanelTest, OnlyTwoDigitsCanBeTyped) {
    openPanel();
    // The letters and the sign are dropped one by one and the digit among them is kept; the text
    // is not refused as a whole.
    typeMinutes("a3b!", true);
    EXPECT_EQ(field(), "3");
    // The field is still being edited, so the 7 joins the 3. The 5 typed next would be a third
    // digit and is dropped.
    typeMinutes("x7", false);
    EXPECT_EQ(field(), "37");
    typeMinutes("5", false);
    EXPECT_EQ(field(), "37");
    // The pending text follows the typing itself; no Save has happened yet.
    EXPECT_EQ(storedText(g, "txtchange"), "37");
    typeMinutes("123", true);
    EXPECT_EQ(field(), "12");
}

TEST_F(SettingsPanelTest, KeysAfterSaveDoNotReachTheMinutes) {
    openPanel();
    typeMinutes("4", true);
    // Calls save() directly instead of tapping the button, so the loss of focus has to come from
    // save() and cannot be a side effect of the tap.
    g.item<SettingsPanel>("settingsMc")->save();
    EXPECT_FALSE(g.h.type("7"));  // nothing has the focus any more
    EXPECT_EQ(storedText(g, "txtchange"), "4");
    EXPECT_EQ(g.root().timerSet, 240);
}

TEST_F(SettingsPanelTest, StepButtonsChangeTheMinutesWithinRange) {
    openPanel();
    ASSERT_TRUE(ok(g.h.tap("timerMore")));
    ASSERT_TRUE(ok(g.h.tap("timerMore")));
    EXPECT_EQ(field(), "3");
    EXPECT_EQ(storedText(g, "txtchange"), "3");
    // Two steps bring 3 down to 1 and the other three change nothing. At the top, 99 holds in the
    // same way, which keeps the value within two digits.
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(ok(g.h.tap("timerLess")));
    EXPECT_EQ(field(), "1");
    typeMinutes("99", true);
    ASSERT_TRUE(ok(g.h.tap("timerMore")));
    EXPECT_EQ(field(), "99");
    save();
    EXPECT_EQ(g.root().timerSet, 99 * 60);
}

TEST_F(SettingsPanelTest, RadioChoicesArePendingUntilSave) {
    openPanel();
    ASSERT_TRUE(ok(g.h.tap("trainingRadioBtn2")));
    ASSERT_TRUE(ok(g.h.tap("rendomRadioBtn1")));
    EXPECT_TRUE(ticked(g, "trainingRadioBtn2"));
    EXPECT_FALSE(ticked(g, "trainingRadioBtn1"));
    EXPECT_TRUE(ticked(g, "rendomRadioBtn1"));
    EXPECT_FALSE(ticked(g, "rendomRadioBtn2"));
    // A tap writes the tmp key at once. The flag in root() and the key without the prefix wait for
    // Save.
    EXPECT_EQ(storedFlag(g, "tmptrainingFlag"), true);
    EXPECT_EQ(storedFlag(g, "tmprendomFlag"), true);
    // Nothing in force yet.
    EXPECT_FALSE(g.root().trainingFlag);
    EXPECT_FALSE(g.root().rendomflag);
    EXPECT_EQ(storedFlag(g, "trainingFlag"), false);

    // Going back to the first choice overwrites the pending value, so Save applies the last tap,
    // while the order chosen earlier is still kept.
    ASSERT_TRUE(ok(g.h.tap("trainingRadioBtn1")));
    EXPECT_TRUE(ticked(g, "trainingRadioBtn1"));
    EXPECT_FALSE(ticked(g, "trainingRadioBtn2"));
    EXPECT_EQ(storedFlag(g, "tmptrainingFlag"), false);

    save();
    EXPECT_FALSE(g.root().trainingFlag);
    EXPECT_TRUE(g.root().rendomflag);
    EXPECT_EQ(storedFlag(g, "rendomflag"), true);
}

TEST_F(SettingsPanelTest, NextHomeEntryTicksTheSettingsInForce) {
    openPanel();
    ASSERT_TRUE(ok(g.h.tap("trainingRadioBtn2")));
    ASSERT_TRUE(ok(g.h.tap("rendomRadioBtn1")));
    save();
    // Entering the home screen again sets the ticks from the flags in force, without the panel
    // being opened.
    g.backHome();
    EXPECT_TRUE(g.root().trainingFlag);
    EXPECT_TRUE(g.root().rendomflag);
    EXPECT_FALSE(g.shown("settingsMc"));
    EXPECT_TRUE(ticked(g, "trainingRadioBtn2"));
    EXPECT_TRUE(ticked(g, "rendomRadioBtn1"));
}

// What was saved is what the next round plays: no tutorial, its own order, its seconds.
TEST_F(SettingsPanelTest, SavedSettingsTakeEffectAtTheNextPlay) {
    openPanel();
    ASSERT_TRUE(ok(g.h.tap("trainingRadioBtn2")));
    ASSERT_TRUE(ok(g.h.tap("rendomRadioBtn1")));
    typeMinutes("3", true);
    save();
    ASSERT_TRUE(ok(g.h.tap("playBtn")));
    EXPECT_FALSE(g.shown("mainTrainingMc"));
    // An ASSERT, because the next line reads element 0.
    ASSERT_EQ(g.root().shuffledLetters.size(), 30u);
    EXPECT_EQ(g.enteredLabels(), std::vector<std::string>{"qus" + g.root().shuffledLetters[0]});
    // 3 minutes * 60, taken over from timerSet for the round.
    EXPECT_EQ(g.root().inTimeset, 180);
}

TEST_F(SettingsPanelTest, ControlsAreBigEnoughForAFinger) {
    openPanel();
    // The sizes are those of the bounds in the coordinates the strip test above uses, and both
    // width and height must reach 60.
    for (const char* name :
         {"trainingRadioBtn1", "trainingRadioBtn2", "rendomRadioBtn1", "rendomRadioBtn2",
          "missedRadioBtn", "timerTxt", "timerLess", "timerMore", "speakerCheck", "tileWordsCheck",
          "progressCheck", "progressBtn", "settingSaveBtn", "infoDisplayMc"}) {
        tv::DisplayObject* control = g.h.find(name);
        ASSERT_TRUE(control) << name;
        tv::Rect box = control->boundsIn(nullptr);
        EXPECT_GE(box.w, 60) << name;
        EXPECT_GE(box.h, 60) << name;
    }
}

// The three helps start on, the order "missed first" off; each is pending until Save like the
// panel's other choices.
TEST_F(SettingsPanelTest, HelpsAreOnAtFirstAndPendingUntilSave) {
    for (const char* key : {"speakerFlag", "tileWordsFlag", "progressFlag", "tmpspeakerFlag",
                            "tmptileWordsFlag", "tmpprogressFlag"})
        EXPECT_EQ(storedFlag(g, key), true) << key;
    EXPECT_EQ(storedFlag(g, "missedFirstFlag"), false);
    openPanel();
    for (const char* check : {"speakerCheck", "tileWordsCheck", "progressCheck"})
        EXPECT_TRUE(ticked(g, check)) << check;
    // Two helps are switched off and tileWordsCheck is left alone, to show that Save changes no
    // more than what was tapped.
    ASSERT_TRUE(ok(g.h.tap("speakerCheck")));
    ASSERT_TRUE(ok(g.h.tap("progressCheck")));
    EXPECT_FALSE(ticked(g, "speakerCheck"));
    EXPECT_EQ(storedFlag(g, "tmpspeakerFlag"), false);
    EXPECT_TRUE(g.root().speakerFlag);  // not yet in force
    save();
    EXPECT_FALSE(g.root().speakerFlag);
    EXPECT_TRUE(g.root().tileWordsFlag);
    EXPECT_FALSE(g.root().progressFlag);
    EXPECT_EQ(storedFlag(g, "speakerFlag"), false);
    EXPECT_EQ(storedFlag(g, "progressFlag"), false);
    // A new home entry must not bring the defaults back: the help stays off and its box unticked.
    g.backHome();
    EXPECT_FALSE(g.root().speakerFlag);
    EXPECT_FALSE(ticked(g, "speakerCheck"));
    EXPECT_TRUE(ticked(g, "tileWordsCheck"));
}

// Three order choices, one tick: "missed first" is a mixed-up order that brings the missed
// sentences to the front, so it keeps rendomflag true.
TEST_F(SettingsPanelTest, OrderHasThreeChoicesWithOneTick) {
    // The order of the cases matters, as each starts from the choice before it. Going from
    // missedRadioBtn to rendomRadioBtn1 has to clear missedFirst while rendomflag stays true, and
    // the last case reaches missedRadioBtn again from the fixed order.
    struct Case {
        const char* radio;
        bool rendomflag, missedFirst;
    } cases[] = {{"missedRadioBtn", true, true},
                 {"rendomRadioBtn1", true, false},
                 {"rendomRadioBtn2", false, false},
                 {"missedRadioBtn", true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.radio);
        openPanel();
        ASSERT_TRUE(ok(g.h.tap(c.radio)));
        // Exactly one of the three may be ticked, the one just tapped.
        for (const char* radio : {"rendomRadioBtn1", "rendomRadioBtn2", "missedRadioBtn"})
            EXPECT_EQ(ticked(g, radio), std::string(radio) == c.radio) << radio;
        EXPECT_EQ(storedFlag(g, "tmprendomFlag"), c.rendomflag);
        EXPECT_EQ(storedFlag(g, "tmpmissedFirstFlag"), c.missedFirst);
        save();
        EXPECT_EQ(g.root().rendomflag, c.rendomflag);
        EXPECT_EQ(g.root().missedFirstFlag, c.missedFirst);
        g.backHome();
        // Both mixed-up choices have rendomflag true, so the right tick can come back only if
        // missedFirstFlag is taken into account too.
        for (const char* radio : {"rendomRadioBtn1", "rendomRadioBtn2", "missedRadioBtn"})
            EXPECT_EQ(ticked(g, radio), std::string(radio) == c.radio)
                << radio << " after the next home entry";
    }
}

// A data folder shared by two launches of the app, removed at the end of the test.
struct SessionsFolder {
    // The process id keeps test programs running side by side apart, and the tag keeps the tests
    // of one program apart. The folder is emptied first, since an earlier process with the same id
    // may have left one behind.
    explicit SessionsFolder(const std::string& tag)
        : path((std::filesystem::temp_directory_path() /
                ("tavora-panels-" + tag + std::to_string(::getpid())))
                   .string()) {
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~SessionsFolder() { std::filesystem::remove_all(path); }
    std::string path;
};

// Opens the panel and saves: no tutorial, mixed-up order, 3 minutes.
void saveNoTutorialMixedUpThreeMinutes(HomeGame& g) {
    ASSERT_TRUE(ok(g.h.tap("SettingsBtn")));
    ASSERT_TRUE(ok(g.h.tap("trainingRadioBtn2")));
    ASSERT_TRUE(ok(g.h.tap("rendomRadioBtn1")));
    // No clearing is needed: the panel has just been opened, so the 3 replaces the minutes shown
    // and gives 180 seconds.
    ASSERT_TRUE(ok(g.h.focus("timerTxt")));
    ASSERT_TRUE(ok(g.h.type("3")));
    ASSERT_TRUE(ok(g.h.tap("settingSaveBtn")));
}

// The app closed after choices were made but before Save: the panel opens on the settings in
// force, and a Save without touching anything applies the choices kept pending.
TEST(SettingsAcrossSessions, PendingChoicesOutliveAClose) {
    // Declared before the games, so it is destroyed after them and the folder is still there when
    // the last one closes.
    SessionsFolder folder("");
    const std::string& dir = folder.path;
    {
        // This game lives in its own block: its destructor is the first launch's normal close and
        // has to run before the second game opens the same folder.
        HomeGame g(storedIn(dir));
        g.toHome();
        ASSERT_TRUE(ok(g.h.tap("SettingsBtn")));
        ASSERT_TRUE(ok(g.h.tap("trainingRadioBtn2")));
        ASSERT_TRUE(ok(g.h.focus("timerTxt")));
        ASSERT_TRUE(ok(g.h.type("4")));
    }
    HomeGame g(storedIn(dir));
    g.toHome();
    EXPECT_FALSE(g.root().trainingFlag);
    EXPECT_EQ(g.root().timerSet, 60);
    ASSERT_TRUE(ok(g.h.tap("SettingsBtn")));
    // The pending choice is button 2 with "4", yet the panel shows button 1 and "1", the values in
    // force.
    EXPECT_TRUE(ticked(g, "trainingRadioBtn1"));
    EXPECT_FALSE(ticked(g, "trainingRadioBtn2"));
    EXPECT_EQ(g.h.text("timerTxt"), "1");
    // Save reads the pending values, not what the panel shows, so the result is no tutorial and 4
    // * 60 = 240 seconds.
    ASSERT_TRUE(ok(g.h.tap("settingSaveBtn")));
    EXPECT_TRUE(g.root().trainingFlag);
    EXPECT_EQ(g.root().timerSet, 240);
}

// Saved settings are written without a commit of their own, and still survive a normal close.
TEST(SettingsAcrossSessions, SavedSettingsSurviveANormalClose) {
    SessionsFolder folder("saved-");
    const std::string& dir = folder.path;
    {
        HomeGame g(storedIn(dir));
        g.toHome();
        saveNoTutorialMixedUpThreeMinutes(g);
    }
    HomeGame g(storedIn(dir));
    g.toHome();
    EXPECT_TRUE(g.root().trainingFlag);
    EXPECT_TRUE(g.root().rendomflag);
    EXPECT_EQ(g.root().timerSet, 180);
    // The ticks are already right before the panel is opened, as the home entry sets them.
    EXPECT_TRUE(ticked(g, "trainingRadioBtn2"));
    EXPECT_TRUE(ticked(g, "rendomRadioBtn1"));
    ASSERT_TRUE(ok(g.h.tap("SettingsBtn")));
    EXPECT_EQ(g.h.text("timerTxt"), "3");
}

// Save writes the settings without a commit: ended before any commit (as a phone may end an app
// without a normal close), the next launch is back on the defaults, pending choices included.
TEST(SettingsAcrossSessions, SaveCommitsNothingOfItsOwn) {
    SessionsFolder folder("crash-");
    const std::string& dir = folder.path;
    {
        HomeGame g(storedIn(dir));
        g.toHome();
        saveNoTutorialMixedUpThreeMinutes(g);
        // Makes sure the settings were in force in the first launch, so that their absence in the
        // second can be put down to the discard.
        ASSERT_EQ(g.root().timerSet, 180);
        // Must happen while the game is still alive: the normal close at the end of this block
        // would otherwise keep the settings, as the test above shows.
        g.h.headless().stores().discardUncommitted();
    }
    HomeGame g(storedIn(dir));
    g.toHome();
    EXPECT_FALSE(g.root().trainingFlag);
    EXPECT_FALSE(g.root().rendomflag);
    EXPECT_EQ(g.root().timerSet, 60);
    // The pending copies are back at their fresh-install values too, so a Save now would not
    // revive the lost choices.
    EXPECT_EQ(storedFlag(g, "tmptrainingFlag"), false);
    EXPECT_EQ(storedText(g, "txtchange"), "1");
}

}  // namespace
}  // namespace tavora::testing
