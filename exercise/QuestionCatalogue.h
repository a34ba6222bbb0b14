#pragma once
// The 30 questions as the game plays them, read once from the question data compiled in.
#include "exercise/QuestionData.h"

namespace tavora {

constexpr int kQuestionCount = 30;

// The question data file's text, compiled into the game.
const char* embeddedQuestionsXml();

// Question `number` (1 to 30); nullptr for any other number or when the data could not be read.
const QuestionData* questionData(int number);

}  // namespace tavora
