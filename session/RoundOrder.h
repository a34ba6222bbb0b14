#pragma once
// The order of a round's 30 questions, and the two ways into its first question: Play on the
// home screen and the tutorial's skip button.
#include <functional>
#include <string>
#include <vector>

namespace tavora {

class AppRoot;

// Fills nextQusLable (and, shuffled, shuffledLetters) for the order in force, drawing each
// question's place uniformly among those still free with `random` (uniform in [0, 1)); a
// shuffled order is then kept apart by reward, so the same reward never plays twice in a row.
void drawNumberOrder(AppRoot& root);
void drawShuffledOrder(AppRoot& root, const std::function<double()>& random);
// A shuffled order drawn the same way, with the questions of `missedLately` brought to the
// front: first those missed in the last round, then those missed only in the one before, and
// so on; each group keeps the drawn order, and so does the rest behind them (then kept apart by
// reward, which may move a question a place or two).
// `missedLately` holds the missed questions of each recent round, the last round first.
void drawMissedFirstOrder(AppRoot& root, const std::function<double()>& random,
                          const std::vector<std::vector<int>>& missedLately);
// The second half of that: reorders the shuffled order already drawn, drawing nothing.
void bringMissedToFront(AppRoot& root, const std::vector<std::vector<int>>& missedLately);

// Reorders `order` so that no two neighbours share a key, moving as little as it can: each place
// takes the first item left whose key differs from the one before it and behind which the rest
// can still be kept apart. An order already apart comes back as it was; where no order can keep
// the keys apart (one key on more than half the places), items keep their order until what is
// left can be kept apart.
std::vector<int> keepApart(const std::vector<int>& order, const std::function<int(int)>& keyOf);
// The reward of question `number` (its answer animation kind), 0 when there is none.
int rewardOf(int number);

// The label that follows question `number` ("" when no order has been drawn).
std::string nextLabelOf(const AppRoot& root, int number);

// Play: fixes the round's order and seconds per question, then opens the tutorial or the first
// question.
void ply_click(AppRoot& root);
// The tutorial's skip button: straight into the first question.
void skipBtnClick1(AppRoot& root);

}  // namespace tavora
