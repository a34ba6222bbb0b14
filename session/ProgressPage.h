#pragma once
// The parents' progress page, reached from the settings panel behind a sum question (two new
// numbers each time): the last rounds of this device as a small bar chart of right answers,
// the sentences missed most often and the words most often put on a wrong slot. It shows only
// what the round history keeps on the device, and sends nothing anywhere.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "session/RoundHistory.h"

namespace tv {
class Container;
}

namespace tavora {

class AppRoot;

// Shows the sum question "progressGate" over `panel`; the right sum opens "progressPage".
void openProgressGate(AppRoot& root, tv::Container& panel);

// A page for grown-ups behind the same sum question: what the question says, what a wrong sum
// says, and what the right one opens over the panel.
struct GrownUpPage {
    std::string hint;
    std::string wrongSum;
    std::function<void(AppRoot&, tv::Container&)> open;
};
void openGrownUpGate(AppRoot& root, tv::Container& panel, GrownUpPage page);

// The bars show at most this many rounds, the latest on the right.
constexpr std::size_t kChartRounds = 20;

// Question numbers by how many kept rounds missed them, most first (ties in number order).
std::vector<std::pair<int, int>> mostMissed(const std::vector<RoundRecord>& rounds);
// The sentences missed, the game's and the family's own, by their text, most often first.
std::vector<std::pair<std::string, int>> mostMissedSentences(
    const std::vector<RoundRecord>& rounds);
// Words by how many times their tile was put on a wrong slot, most first, "The" and "the" as one,
// each written as its first wrong placing wrote it ("I", not "i").
std::vector<std::pair<std::string, int>> mostMisplaced(const std::vector<RoundRecord>& rounds);

}  // namespace tavora
