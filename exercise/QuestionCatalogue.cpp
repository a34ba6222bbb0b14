/*
 * Parses the compiled-in question XML at the first lookup and answers later ones from the same
 * unchanging list, so the pointers given out stay valid.
 */
#include "exercise/QuestionCatalogue.h"

#include <cstdio>

namespace tavora {

namespace {

const std::vector<QuestionData>& catalogue() {
    static const std::vector<QuestionData> questions = [] {
        auto parsed = parseQuestions(embeddedQuestionsXml());
        if (!parsed) {
            std::fprintf(stderr, "question data could not be read\n");
            // The empty list is kept too: no retry follows.
            return std::vector<QuestionData>{};
        }
        return *parsed;
    }();
    return questions;
}

}  // namespace

const QuestionData* questionData(int number) {
    for (const QuestionData& q : catalogue())
        if (q.number == number) return &q;
    return nullptr;
}

}  // namespace tavora
