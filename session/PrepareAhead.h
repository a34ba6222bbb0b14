#pragma once
// The window of art and sound the platform keeps ready ahead of the child: the question on
// screen, the next ones in the round's order with their rewards, the result screen once the
// round nears its end, and the tutorial before a round that shows it. What the round has passed
// leaves the window, so the platform can let it go (what is on the screen stays whatever the
// window says).
#include "platform/services/Preparation.h"

namespace tavora {

class AppRoot;
struct QuestionData;

// Questions prepared after the one on screen (or after the round's start, at home).
constexpr int kQuestionsAhead = 1;
// The window's position on the result screen.
constexpr int kOnResultScreen = -1;

// What one question screen shows and plays: the backdrop and clock every question shows, its
// scene, slots and tiles, its reward's sprites, its sentence, its tiles' words, its reward's
// sound and the sounds every question plays.
tv::AssetWindow questionAssets(const QuestionData& question);

// The window at question `onScreen` of the round (0: at home, before the round's first question;
// kOnResultScreen).
tv::AssetWindow roundWindow(const AppRoot& root, int onScreen);

// Tells the platform, when it prepares ahead (the desktop does).
void prepareRoundAhead(AppRoot& root, int onScreen);

}  // namespace tavora
