#pragma once
// "Our sentences", the grown-ups' list of the family's own sentences behind the sum question:
// each with its picture, its text and a mark for its voice (or the line that says what is
// missing), and "Add", "Change", "Delete" (asked first) and "Try it" for the one chosen.
#include <cstddef>

namespace tv {
class Container;
}

namespace tavora {

class AppRoot;

// The sum question of the progress page, whose right answer opens "ownList" over `panel`.
void openOwnSentencesGate(AppRoot& root, tv::Container& panel);
// The list itself, without the question (the question's page opens it).
void openOwnSentences(AppRoot& root, tv::Container& panel);

// Rows the list shows at once; more turn into pages.
constexpr std::size_t kOwnRowsPerPage = 5;

}  // namespace tavora
