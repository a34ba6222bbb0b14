#pragma once
// Playing the family's own sentences: which sentences a round takes (the settings row
// "Sentences"), a new board laid out for a typed sentence, the round's own questions as the
// question screens read them, and "Try it", one own sentence as a round of one question.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "own/OwnSentence.h"

namespace tv {
class Store;
}

namespace tavora {

class AppRoot;

// The settings row "Sentences", kept in the store key "sentenceSet" ("tmpsentenceSet" while the
// panel's choice is pending).
enum class SentenceSet : int { Tavoras = 0, Ours = 1, Both = 2 };
constexpr std::size_t kMinOwnForRounds = 3;  // "Ours" and "Both" are offered from 3 sound ones
constexpr std::size_t kMaxOwnInBoth = 15;    // "Both": at most half of the 30 are own

std::string sentenceSetName(SentenceSet set);           // "tavoras", "ours", "both"
SentenceSet sentenceSetNamed(const std::string& name);  // Tavora's for anything else

// Lays out the board of `sentence` (its words, its picture's subject box, seeded by its text),
// filling sentence.text (its words one space apart), words, board and subjects. False when the
// words do not fit the tray in two rows or no home point keeps off the subject (nothing is
// changed then).
bool layOutBoard(OwnSentence& sentence);

// One own sentence playing as question `number` of the round.
struct OwnQuestion {
    OwnSentence sentence;
    QuestionData data;  // its board as the question screen reads one, named for its number
};

// The own sentences of a round, by question number.
struct OwnRoundTable {
    std::map<int, OwnQuestion> questions;
};

// The question data of `number` as the round plays it: an own sentence's, else the game's.
const QuestionData* roundQuestion(const AppRoot& root, int number);
// The own sentence playing as `number`; nullptr for one of the game's.
const OwnQuestion* ownQuestion(const AppRoot& root, int number);

// The sound own sentences of this device, and those of the class sets it holds, as rounds take
// them: the family's without their photos' and recordings' bytes, which ownPhoto and
// ownRecording read when their question needs them (the sentence's own when it carries them, as
// "Try it" gives it before it is saved and a class set's sentences do).
std::vector<OwnSentence> playableOwnSentences(AppRoot& root);
std::optional<std::string> ownPhoto(AppRoot& root, const OwnSentence& sentence);
std::optional<std::string> ownRecording(AppRoot& root, const OwnSentence& sentence);

// At Play: the questions of the round for the sentences setting in force. Sets perCategaryScore
// (30, or as many own sentences as there are, up to 30 drawn at random, for "Ours", whose order
// is always mixed up) and root.ownRound ("Both": up to 15 of them, drawn at random, take the
// places of as many of the game's, drawn at random too). With fewer than 3 sound own sentences
// the round is Tavora's whatever the setting.
void fixRoundQuestions(AppRoot& root);
// The same from sentences already loaded; `random` is uniform in [0, 1) (which of the game's
// questions "Both" gives up, and the surprise rewards).
void fixRoundQuestions(AppRoot& root, std::vector<OwnSentence> own,
                       const std::function<double()>& random);

// Plays `sentence` as a round of one question, with no tutorial, as the child will see it; when
// the question is over (right or revealed), `back` runs. The home screen's round state is left
// as a new entry to the home screen sets it.
void playOne(AppRoot& root, const OwnSentence& sentence, std::function<void()> back);

}  // namespace tavora
