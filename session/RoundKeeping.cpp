// The round history's ties to the game: what the result screen keeps, and what "missed first"
// reads back.
#include "app/AppRoot.h"
#include "own/OwnRound.h"
#include "platform/core/Runtime.h"
#include "session/RoundHistory.h"

namespace tavora {

namespace {

// How many of the last rounds "missed first" looks back on.
constexpr std::size_t kMissedRoundsBack = 3;

// "Qus184" as 18: the tile's question, its last digit being its place.
int questionOfTile(const std::string& tile) {
    if (tile.size() < 5 || tile.rfind("Qus", 0) != 0) return 0;
    int n = 0;
    for (char c : tile.substr(3, tile.size() - 4)) {
        if (c < '0' || c > '9') return 0;
        n = n * 10 + (c - '0');
    }
    return n;
}

const TileData* tileNamed(const QuestionData& question, const std::string& name) {
    for (const TileData& t : question.tiles)
        if (t.name == name) return &t;
    return nullptr;
}

// A word as the progress page lists it: the end mark left off ("ball!" is "ball").
std::string lettersOf(std::string word) {
    while (!word.empty() && (word.back() == '.' || word.back() == '!' || word.back() == '?'))
        word.pop_back();
    return word;
}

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
    // An own sentence's number means nothing after the round: it is kept by its text.
    for (int n : root.missedThisRound) {
        if (const OwnQuestion* own = ownQuestion(root, n))
            round.missedOwn.push_back(own->data.sentence);
        else
            round.missed.push_back(n);
    }
    for (const std::string& tile : root.wrongDropsThisRound) {
        const OwnQuestion* own = ownQuestion(root, questionOfTile(tile));
        const TileData* t = own ? tileNamed(own->data, tile) : nullptr;
        if (t)
            round.wrongOwnWords.push_back(lettersOf(t->word));
        else if (!own)
            round.wrongDrops.push_back(tile);
    }
    appendRound(*root.ScoreDetails, round);
}

}  // namespace tavora
