#pragma once
// The score line of the question screens: right answers so far against the round's questions.
#include <string>

namespace tavora {

class AppRoot;

// countScore, " / ", perCategaryScore: "7 / 30".
std::string scoreLineText(const AppRoot& root);
// Writes it into perCategaryScoreTxt, when that is on screen.
void writeScoreLine(AppRoot& root);

}  // namespace tavora
