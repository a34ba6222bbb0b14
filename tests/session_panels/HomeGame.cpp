/*
 * Drives the game through the headless harness and reads results back from its event log. toHome
 * starts the harness if needed and clears the log on arrival, so the queries below then see only
 * what the test itself caused. They filter the log without emptying it, so repeated calls count
 * the same events again.
 */
#include "HomeGame.h"

#include <gtest/gtest.h>

#include "app/GameEntry.h"

namespace tavora::testing {

HomeGame::HomeGame(tv::HeadlessOptions options)
    : h(
          [](tv::Runtime& r) {
              registerAssets(r);
              startGame(r);
          },
          std::move(options)) {}

AppRoot& HomeGame::root() {
    for (auto& child : h.stage().children())
        if (auto* root = dynamic_cast<AppRoot*>(child.get())) return *root;
    throw std::logic_error("the game has no root");
}

// A remembered login: loading, the intro, the sum gate (closed without an answer), home.
void HomeGame::toHome() {
    // The preset has to be in place before start; a harness that is already started skips both.
    if (!h.started()) {
        EXPECT_TRUE(ok(h.preset("keepMc", std::string("2"))));
        EXPECT_TRUE(ok(h.start()));
    }
    h.advance(6000);
    EXPECT_TRUE(ok(h.tap("parent_close_mc1")));
    EXPECT_EQ(root().currentFrame(), AppRoot::kHomePosition);
    h.clearEvents();
}

void HomeGame::backHome() {
    root().gotoAndStop("home");
    h.advance(0);
}

void HomeGame::advanceFrames(int frames) {
    // Rounds up to whole milliseconds: at 24 frames a second, one frame is (1000 + 23) / 24 = 42
    // ms, where plain division gives 41 and stops short of the frame.
    h.advance((frames * 1000 + tv::kFrameRate - 1) / tv::kFrameRate);
}

std::vector<std::string> HomeGame::enteredLabels() const {
    std::vector<std::string> out;
    for (auto& e : h.events())
        if (e.kind == tv::Event::Kind::Enter) out.push_back(e.label);
    return out;
}

std::vector<std::string> HomeGame::soundsOn(const std::string& channel) const {
    std::vector<std::string> out;
    for (auto& e : h.events())
        if (e.kind == tv::Event::Kind::Sound && e.channel == channel) out.push_back(e.name);
    return out;
}

int HomeGame::stopsOf(const std::string& channel) const {
    int n = 0;
    for (auto& e : h.events())
        if (e.kind == tv::Event::Kind::Stop && e.channel == channel) ++n;
    return n;
}

}  // namespace tavora::testing
