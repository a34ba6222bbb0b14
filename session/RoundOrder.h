#pragma once
// The order of a round's 30 questions, and the two ways into its first question: Play on the
// home screen and the tutorial's skip button.
#include <functional>
#include <string>

namespace tavora {

class AppRoot;

// Fills nextQusLable (and, shuffled, shuffledLetters) for the order in force, drawing each
// question's place uniformly among those still free with `random` (uniform in [0, 1)).
void drawNumberOrder(AppRoot& root);
void drawShuffledOrder(AppRoot& root, const std::function<double()>& random);

// The label that follows question `number` ("" when no order has been drawn).
std::string nextLabelOf(const AppRoot& root, int number);

// Play: fixes the round's order and seconds per question, then opens the tutorial or the first
// question.
void ply_click(AppRoot& root);
// The tutorial's skip button: straight into the first question.
void skipBtnClick1(AppRoot& root);

}  // namespace tavora
