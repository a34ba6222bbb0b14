// The round history's ties to the game: what the result screen keeps, and what "missed first"
// reads back.
#include "app/AppRoot.h"
#include "platform/core/Runtime.h"
#include "session/RoundHistory.h"

namespace tavora {

namespace {

// How many of the last rounds "missed first" looks back on.
constexpr std::size_t kMissedRoundsBack = 3;

}  // namespace

std::vector<std::vector<int>> missedLately(const AppRoot& root) {
    std::vector<std::vector<int>> missed;
    if (!root.ScoreDetails) return missed;
    const auto rounds = readRoundHistory(*root.ScoreDetails);
    for (auto it = rounds.rbegin(); it != rounds.rend() && missed.size() < kMissedRoundsBack; ++it)
        missed.push_back(it->missed);
    return missed;
}

void keepRound(AppRoot& root) {
    if (!root.ScoreDetails || !(root.progressFlag || (root.rendomflag && root.missedFirstFlag)))
        return;
    RoundRecord round;
    tv::Clock* clock = root.runtime.services().clock;
    round.date = clock ? clock->localNow().iso() : "unknown";
    round.right = root.countScore;
    round.questions = root.perCategaryScore;
    round.seconds = root.fl_SecondsToCountDown_datanew;
    round.missed = root.missedThisRound;
    round.wrongDrops = root.wrongDropsThisRound;
    appendRound(*root.ScoreDetails, round);
}

}  // namespace tavora
