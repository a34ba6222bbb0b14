// Every text box of every screen is tall enough for its font: the tails of "g", "p" and "y" under
// the last line lie inside the box, where the canvas would otherwise cut them off.
#include <gtest/gtest.h>

#include <functional>

#include "ShellFixture.h"
#include "platform/core/Canvas.h"
#include "platform/core/Runtime.h"
#include "platform/core/TextBox.h"
#include "platform/services/Store.h"
#include "session/RoundHistory.h"

namespace tavora::testing {
namespace {

// Drives one headless game from screen to screen by taps and label jumps, and at each stop walks
// the display tree to compare the height of every visible text box with the height the graphics
// service needs for its font. `checkShown` does the measuring; `tap`, `go` and `answerGate` move
// the game on between two checks. All steps of the test share the game in `h`, so each one counts
// on the screen that the step before it left open.
class TextBoxHeights : public ::testing::Test {
  protected:
    void SetUp() override {
        h = makeGame();
        ASSERT_TRUE(h->start());
    }

    // Checks every text box shown now; `where` names the screen in the failure.
    void checkShown(const std::string& where) {
        tv::Graphics* graphics = h->runtime().services().graphics;
        ASSERT_TRUE(graphics);
        int checked = 0;
        std::function<void(const tv::DisplayObject&)> walk = [&](const tv::DisplayObject& o) {
            // A hidden object ends the walk here with all it holds, so a box in a closed panel is
            // not measured even if its own `visible` is set.
            if (!o.visible) return;
            if (auto* box = dynamic_cast<const tv::TextBox*>(&o)) {
                const double needed = graphics->textHeightNeeded(*box);
                // A fatal check inside the lambda returns from this one call only: the box is
                // reported and not counted, and the walk goes on with the next.
                ASSERT_GT(needed, 0) << "no font to measure \"" << box->name << "\" with";
                // Half a unit of slack absorbs rounding: a box 30 high passes with 30.5 needed and
                // fails with 31.
                EXPECT_LE(needed, box->size.h + 0.5)
                    << where << ": \"" << box->name << "\" (" << box->displayText() << ", size "
                    << box->format.size << ") is " << box->size.h << " high";
                ++checked;
            }
            if (auto* c = dynamic_cast<const tv::Container*>(&o))
                for (auto& child : c->children()) walk(*child);
        };
        walk(h->stage());
        // Without this a screen that failed to open, showing no text at all, would pass.
        EXPECT_GT(checked, 0) << where << ": no text box shown";
        screens.push_back(where);
    }

    void answerGate() {
        // The sum is worked out from the numbers on show: 7 and 5 make it type "12". A box that is
        // not found counts as 0.
        const int sum = std::stoi(h->text("gateNumber1").value_or("0")) +
                        std::stoi(h->text("gateNumber2").value_or("0"));
        ASSERT_TRUE(h->type(std::to_string(sum)));
        tap("gateOkBtn");
    }

    // A failed tap is recorded but does not stop the test; the returned false lets the caller skip
    // the screens behind that button.
    bool tap(const std::string& name) {
        auto outcome = h->tap(name);
        EXPECT_TRUE(outcome) << name << ": " << outcome.error;
        h->advance(300);
        return bool(outcome);
    }
    void go(const std::string& label, tv::Millis settle = 300) {
        rootOf(*h).gotoAndPlay(label);
        h->advance(settle);
    }
    // `words` goes into the reply as it stands, so the caller must percent-encode it.
    void replyToTicker(const std::string& words) {
        for (auto& r : h->requests())
            if (r.url.find("GetCurrentAnnouncement.aspx?") != std::string::npos) {
                ASSERT_TRUE(h->reply(r.id, 200, "announcement=" + words));
            }
        h->advance(500);
    }

    std::unique_ptr<tv::Harness> h;
    std::vector<std::string> screens;
};

TEST_F(TextBoxHeights, EveryScreenLeavesRoomForTheDescent) {
    checkShown("loading");
    h->advance(kThroughIntro);
    replyToTicker("Happy%20playing%2C%20everybody%21%20Try%20the%20quiz.");
    checkShown("login, with the ticker");
    if (tap("mcLogin/forgot")) {
        checkShown("forgotten password");
        tap("mcLogin/forgetpass_mc/forgotclose");
    }
    if (tap("mcLogin/mc_Submit")) {
        checkShown("login's message");
        tap("popup_close");
    }
    if (tap("mcLogin/mc_Register")) {
        checkShown("registration");
        if (tap("mcRegister/whysignup")) {
            checkShown("why sign up");
            tap("mcRegister/whysignupscr_mc/whysignup_close");
        }
        tap("mcRegister/mc_Close");
    }
    // A real sign-in takes the login screen away; the jump to the sum gate does not, and the
    // login's buttons would lie over the settings panel's.
    if (auto* login = h->find("mcLogin")) login->parent()->removeChild(login);
    go("logicalquestion");
    checkShown("sum gate");
    tap("parent_close_mc1");
    checkShown("home");
    if (tap("infoBtn")) checkShown("info board");
    go("home");
    if (tap("signout")) {
        checkShown("sign-out question");
        tap("signout_mc/btnNo");
    }
    h->key(tv::Key::Back);
    h->advance(300);
    checkShown("quit confirmation");
    tap("QuitConfirmation/btnNo");

    tap("SettingsBtn");
    checkShown("settings");
    if (tap("progressBtn")) {
        checkShown("progress gate");
        tap("gateOkBtn");  // no sum: wrong
        checkShown("progress gate's message");
        tap("popup_close");
    }
    tv::Store& store = *rootOf(*h).ScoreDetails;
    // Integer division puts the rounds in date order with two-digit days: day 1 falls on the 10th,
    // days 2 and 3 both on the 11th, day 20 on the 20th.
    for (int day = 1; day <= 20; ++day)
        appendRound(store, {"2026-12-" + std::to_string(10 + day / 2) + "T10:00:00",
                            10 + day,
                            30,
                            900,
                            {3, 18},
                            {"Qus21", "Qus181"}});
    if (tap("progressBtn")) {
        answerGate();
        checkShown("progress page");
        tap("progressCloseBtn");
    }
    if (tap("ownSentencesBtn")) {
        answerGate();
        checkShown("our sentences, none yet");
        tap("ownAddBtn");
        ASSERT_TRUE(h->type("the dog"));
        tap("ownNextBtn");
        checkShown("a new sentence, with a rule's message");
        // The refused text is still in the field, so it has to go before a sentence that keeps the
        // rules is typed.
        ASSERT_TRUE(h->clear("ownSentenceTxt"));
        ASSERT_TRUE(h->type("The dog digs."));
        tap("ownNextBtn");
        checkShown("the picture grid");
        tap("ownPhotoChoice");
        checkShown("the photo's step");
        // Back from the photo to the library pictures, as the next tap needs the grid on show.
        tap("ownPicturesChoice");
        tap("ownPicture_scene2");
        tap("ownNextBtn");
        tap("ownVoiceRecord");
        checkShown("the voice's step, recording");
        tap("ownVoiceSpeech");
        checkShown("the voice's step, the game's voice");
        tap("ownNextBtn");
        checkShown("the reward's step");
        tap("ownSaveBtn");
        tap("ownRow1");
        checkShown("our sentences, one chosen");
        tap("ownDeleteBtn");
        checkShown("the question before a delete");
        tap("ownDeleteNo");
        tap("ownCloseBtn");
    }

    // A settle time of 0 measures each question as it stands on entry, before the clock moves.
    for (int n = 1; n <= 30; ++n) {
        go("qus" + std::to_string(n), 0);
        checkShown("question " + std::to_string(n));
    }
    go("totalScore", 4000);
    checkShown("result");
}

}  // namespace
}  // namespace tavora::testing
