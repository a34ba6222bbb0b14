#pragma once
// Playing the family's own sentences: which sentences a round takes (the settings row
// "Sentences"), a new board laid out for a typed sentence, and "Try it", one own sentence as a
// round of one question.
#include <functional>
#include <string>
#include <vector>

#include "own/OwnSentence.h"

namespace tavora {

class AppRoot;

// The settings row "Sentences": kept in the store key "sentenceSet".
enum class SentenceSet { Tavoras, Ours, Both };
constexpr std::size_t kMinOwnForRounds = 3;  // "Ours" and "Both" are offered from 3 sound ones

// Lays out the board of `sentence` (its words, its picture's subject box, seeded by its text),
// filling sentence.words, sentence.board and sentence.subjects. False when the words do not fit
// the tray in two rows or no home point keeps off the subject (nothing is changed then).
bool layOutBoard(OwnSentence& sentence);

// Plays `sentence` as a round of one question, with no tutorial, as the child will see it; when
// the question is over (right, revealed or left with the back key), `back` runs and the game is
// where it was before.
void playOne(AppRoot& root, const OwnSentence& sentence, std::function<void()> back);

}  // namespace tavora
