#pragma once
// The real game under the headless harness, taken straight to the home screen, with helpers to
// play question screens the way a child would.
#include <functional>
#include <memory>
#include <string>

#include "app/AppRoot.h"
#include "app/GameEntry.h"
#include "exercise/QuestionScreen.h"
#include "platform/headless/Harness.h"

namespace tavora::testing {

struct RoundOptions {
    bool shuffled = false;
    bool tutorialOff = true;  // trainingFlag true: Play opens the first question at once
    double secondsPerQuestion = 60;
    std::uint64_t seed = 1;
    // The additions of the settings panel, off unless a test turns them on, so that every round
    // test also shows that a game with them off plays as it always did.
    bool speaker = false;
    bool tileWords = false;
    bool progress = false;
    bool missedFirst = false;
    std::string dataDir =
        {};  // where the store lives; empty: a folder of its own, removed at the end
};

class RoundHarness {
  public:
    explicit RoundHarness(RoundOptions options = {});

    tv::Harness h;

    AppRoot& root();
    // The label of the position the root is on ("qus7", "totalScore", "playfrm"...).
    std::string label();
    QuestionScreen* screen();
    // Goes straight to question n's screen and runs one step: the screen, set up.
    QuestionScreen& enter(int n);
    int question();  // the number of the question on screen, 0 when none

    void home();
    void play();
    // Moves virtual time on in steps until the label changes (or `limitMs` passes); true if it did.
    bool advanceUntilMoved(tv::Millis limitMs = 10000);
    // Drags tile k of the question on screen onto slot `slot`.
    bool place(int tile, int slot);
    // Places every tile on its own slot.
    void answerRight();
    // The first two tiles swapped, the rest right.
    void answerWrong();
    int soundsNamed(const std::string& name, tv::Millis from = 0);
    std::string text(const std::string& name);

  private:
    RoundOptions options_;
};

}  // namespace tavora::testing
