#pragma once
// The game under the headless harness, brought to the home screen.
#include <gtest/gtest.h>

#include <string>

#include "app/AppRoot.h"
#include "platform/headless/Harness.h"

namespace tavora::testing {

// An action's outcome as a test assertion, with the reason when it failed.
inline ::testing::AssertionResult ok(const tv::Outcome& outcome) {
    if (outcome) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << outcome.error;
}

class HomeGame {
  public:
    explicit HomeGame(tv::HeadlessOptions options = {});

    tv::Harness h;
    AppRoot& root();
    // Runs start-up and the intro, then enters the home screen.
    void toHome();
    // Back to the home screen, as the result screen's replay goes.
    void backHome();
    // Advances by whole timeline frames (24 a second).
    void advanceFrames(int frames);

    // Labels of the positions entered since the last clearEvents().
    std::vector<std::string> enteredLabels() const;
    // Sounds started on a channel field since the last clearEvents().
    std::vector<std::string> soundsOn(const std::string& channel) const;
    int stopsOf(const std::string& channel) const;

    template <class T>
    T* item(const std::string& name) {
        return dynamic_cast<T*>(h.find(name));
    }
    bool shown(const std::string& name) { return h.visible(name).value_or(false); }
};

}  // namespace tavora::testing
