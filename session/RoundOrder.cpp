#include "session/RoundOrder.h"

#include <algorithm>
#include <map>

#include "app/AppRoot.h"
#include "app/Modules.h"
#include "exercise/QuestionCatalogue.h"
#include "own/OwnRound.h"
#include "platform/core/TextBox.h"
#include "session/PrepareAhead.h"

namespace tavora {

void drawNumberOrder(AppRoot& root) {
    const int n = root.perCategaryScore;
    root.nextQusLable.assign(n + 1, "");
    for (int q = 1; q < n; ++q) root.nextQusLable[q] = questionLabel(q + 1);
    root.nextQusLable[n] = "totalScore";
}

namespace {

// Whether `count` (keys and how many items of each are left) can still be laid out with no two
// equal neighbours, the first of them differing from `before`: a key may hold at most every
// other place, and `before` one place less when the places left are odd.
bool canKeepApart(const std::map<int, int>& count, int places, int before) {
    for (const auto& [key, n] : count)
        if (n > (key == before ? places / 2 : (places + 1) / 2)) return false;
    return true;
}

// The shuffled order kept apart by reward.
void spreadRewards(AppRoot& root) {
    std::vector<int> order;
    for (const std::string& letter : root.shuffledLetters) order.push_back(std::stoi(letter));
    order = keepApart(order, [&root](int number) {
        const QuestionData* data = roundQuestion(root, number);
        return data ? data->animationKind : 0;
    });
    for (std::size_t k = 0; k < order.size(); ++k)
        root.shuffledLetters[k] = std::to_string(order[k]);
}

// nextQusLable from the order in shuffledLetters: each question leads to the one after it.
void labelsFromShuffledLetters(AppRoot& root) {
    const int n = root.perCategaryScore;
    root.nextQusLable.assign(n + 1, "");
    for (int k = 0; k + 1 < n; ++k)
        root.nextQusLable[std::stoi(root.shuffledLetters[k])] = "qus" + root.shuffledLetters[k + 1];
    root.nextQusLable[std::stoi(root.shuffledLetters[n - 1])] = "totalScore";
}

}  // namespace

void drawShuffledOrder(AppRoot& root, const std::function<double()>& random) {
    const int n = root.perCategaryScore;
    root.letters.assign(n, "");
    root.shuffledLetters.assign(n, "");
    root.emptySlots.clear();
    for (int k = 0; k < n; ++k) {
        root.letters[k] = std::to_string(k + 1);
        root.emptySlots.push_back(k);
    }
    for (int i = 0; i < n; ++i) {
        const double r = random();
        root.randomPos = static_cast<int>(r * static_cast<double>(root.emptySlots.size()));
        // A generator that ever returned 1 would point past the end; keep it on the last free
        // place.
        if (root.randomPos >= static_cast<int>(root.emptySlots.size()))
            root.randomPos = static_cast<int>(root.emptySlots.size()) - 1;
        root.actualSlot = root.emptySlots[root.randomPos];
        root.shuffledLetters[root.actualSlot] = root.letters[i];
        root.emptySlots.erase(root.emptySlots.begin() + root.randomPos);
    }
    spreadRewards(root);
    labelsFromShuffledLetters(root);
}

void drawMissedFirstOrder(AppRoot& root, const std::function<double()>& random,
                          const std::vector<std::vector<int>>& missedLately) {
    drawShuffledOrder(root, random);
    bringMissedToFront(root, missedLately);
}

void bringMissedToFront(AppRoot& root, const std::vector<std::vector<int>>& missedLately) {
    if (static_cast<int>(root.shuffledLetters.size()) != root.perCategaryScore) return;
    // How recently each question was missed: 0 for the last round; never missed lately goes last.
    const int never = static_cast<int>(missedLately.size());
    auto recency = [&](const std::string& letter) {
        const int question = std::stoi(letter);
        for (int back = 0; back < never; ++back)
            if (std::ranges::find(missedLately[back], question) != missedLately[back].end())
                return back;
        return never;
    };
    std::ranges::stable_sort(root.shuffledLetters, {}, recency);
    spreadRewards(root);
    labelsFromShuffledLetters(root);
}

std::vector<int> keepApart(const std::vector<int>& order, const std::function<int(int)>& keyOf) {
    std::map<int, int> count;
    for (int item : order) ++count[keyOf(item)];
    std::vector<int> left = order, out;
    out.reserve(order.size());
    while (!left.empty()) {
        const int placesBehind = static_cast<int>(left.size()) - 1;
        const bool first = out.empty();
        const int before = first ? 0 : keyOf(out.back());
        auto fits = [&](int item) {
            const int key = keyOf(item);
            if (!first && key == before) return false;
            --count[key];
            const bool apart = canKeepApart(count, placesBehind, key);
            ++count[key];
            return apart;
        };
        auto pick = std::find_if(left.begin(), left.end(), fits);
        if (pick == left.end()) pick = left.begin();
        --count[keyOf(*pick)];
        out.push_back(*pick);
        left.erase(pick);
    }
    return out;
}

int rewardOf(int number) {
    const QuestionData* data = questionData(number);
    return data ? data->animationKind : 0;
}

std::string nextLabelOf(const AppRoot& root, int number) {
    if (number < 1 || number >= static_cast<int>(root.nextQusLable.size())) return {};
    return root.nextQusLable[number];
}

void ply_click(AppRoot& root) {
    endHomeAnnouncement(root);  // no home-screen page comes up over the round
    fixRoundQuestions(root);    // 30 of the game's, or the family's own sentences too
    root.rdmQus();
    root.inTimeset = root.timerSet;
    prepareRoundAhead(root, 0);  // the order drawn anew
    const std::string first = root.firstQuestionLabel();
    if (!root.trainingFlag) {
        if (auto* training = root.itemAs<tv::Clip>("mainTrainingMc")) {
            training->visible = true;
            training->haltAt(2);
            if (auto* next = training->child<tv::TextBox>("nextfrm")) next->setText(first);
            return;
        }
    }
    // Without a tutorial on the home screen the round starts at once, as with the tutorial off.
    root.gotoAndPlay(first);
}

void skipBtnClick1(AppRoot& root) {
    root.soundtrack();
    if (auto* training = root.itemAs<tv::Clip>("mainTrainingMc")) {
        training->visible = false;
        training->haltAt(1);
    }
    root.gotoAndPlay(root.firstQuestionLabel());
}

}  // namespace tavora
