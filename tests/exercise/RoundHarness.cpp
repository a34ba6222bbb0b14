/*
 * Drives the whole game without a window, turning short test steps into taps, drags and virtual
 * time. The constructor writes the settings, starts the game and leaves it at home; from there
 * play() or enter() leads on, and place() and the two answer helpers drop tiles with the pointer.
 * root() and screen() search the display tree anew on each call, so a screen fetched earlier
 * should not be used after the game has moved on.
 */
#include "tests/exercise/RoundHarness.h"

#include "platform/core/TextBox.h"

namespace tavora::testing {

namespace {
tv::HeadlessOptions headlessOptions(const RoundOptions& options) {
    tv::HeadlessOptions o;
    o.seed = options.seed;
    o.dataDir = options.dataDir;
    return o;
}
}  // namespace

RoundHarness::RoundHarness(RoundOptions options)
    : h(
          [](tv::Runtime& r) {
              registerAssets(r);
              startGame(r);
          },
          headlessOptions(options)),
      options_(options) {
    // All settings go in before start(), so that they are there when the game begins.
    h.preset("trainingFlag", options.tutorialOff);
    h.preset("rendomflag", options.shuffled);
    h.preset("timerSet", options.secondsPerQuestion);
    h.preset("speakerFlag", options.speaker);
    h.preset("tileWordsFlag", options.tileWords);
    h.preset("progressFlag", options.progress);
    h.preset("missedFirstFlag", options.missedFirst);
    h.start();
    h.advance(100);
    home();
}

AppRoot& RoundHarness::root() {
    for (auto& child : h.stage().children())
        if (auto* r = dynamic_cast<AppRoot*>(child.get())) return *r;
    // Throws instead of returning null, so that callers can use the reference without a check.
    throw std::logic_error("no application root on the stage");
}

std::string RoundHarness::label() { return root().labelOfPosition(root().currentFrame()); }

QuestionScreen* RoundHarness::screen() {
    for (auto& child : root().children())
        if (auto* s = dynamic_cast<QuestionScreen*>(child.get())) return s;
    return nullptr;
}

QuestionScreen& RoundHarness::enter(int n) {
    root().gotoAndStop(questionLabel(n));
    h.advance(0);
    // Not checked for null: n has to be a question that exists.
    return *screen();
}

int RoundHarness::question() {
    QuestionScreen* s = screen();
    return s ? s->number() : 0;
}

void RoundHarness::home() {
    root().gotoAndStop("home");
    h.advance(0);
}

void RoundHarness::play() {
    h.tap("playBtn");
    h.advance(0);
}

// Watches the root's frame in steps of 20 ms, so it may return up to 20 ms after the move. Tests
// of an exact moment advance the time themselves.
bool RoundHarness::advanceUntilMoved(tv::Millis limitMs) {
    const int before = root().currentFrame();
    for (tv::Millis waited = 0; waited < limitMs; waited += 20) {
        h.advance(20);
        if (root().currentFrame() != before) return true;
    }
    return false;
}

bool RoundHarness::place(int tile, int slot) {
    QuestionScreen* s = screen();
    if (!s || !s->tile(tile) || !s->slot(slot)) return false;
    // True means that the drag took place, not that the slot was the right one.
    return static_cast<bool>(h.drag(s->tile(tile)->name, s->slot(slot)->name));
}

void RoundHarness::answerRight() {
    QuestionScreen* s = screen();
    // The last of these drops ends the question, so nothing is left to place on it afterwards.
    for (int k = 1; s && k <= s->objNumber; ++k) place(k, k);
}

void RoundHarness::answerWrong() {
    QuestionScreen* s = screen();
    if (!s) return;
    // Needs a question with at least two tiles. Every tile still lands on a slot, so the sentence
    // is complete and gets judged.
    place(1, 2);
    place(2, 1);
    for (int k = 3; k <= s->objNumber; ++k) place(k, k);
}

int RoundHarness::soundsNamed(const std::string& name, tv::Millis from) {
    int n = 0;
    for (const tv::Event& e : h.events())
        if (e.kind == tv::Event::Kind::Sound && e.name == name && e.t >= from) ++n;
    return n;
}

std::string RoundHarness::text(const std::string& name) {
    auto* box = dynamic_cast<tv::TextBox*>(root().item(name));
    return box ? box->text() : std::string("<none>");
}

}  // namespace tavora::testing
