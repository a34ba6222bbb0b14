#include "own/OwnRound.h"

#include "own/TileFont.h"
#include "platform/core/BoardLayout.h"

namespace tavora {

namespace {

Rect rectOf(const tv::BoardBox& b) { return {b.x, b.y, b.width, b.height}; }

std::string joined(const std::vector<std::string>& words) {
    std::string text;
    for (const std::string& w : words) text += (text.empty() ? "" : " ") + w;
    return text;
}

}  // namespace

bool layOutBoard(OwnSentence& sentence) {
    std::vector<std::string> words = wordsOf(sentence.text);
    std::string text = joined(words);
    tv::BoardRequest request;
    request.words = words;
    request.pair = interchangeablePairOf(words);
    request.seed = tv::boardSeedOf(text);
    const Rect& s = sentence.picture.subject;
    if (s.width > 0 && s.height > 0)
        request.subjects.push_back(
            {kPictureFrame.x + s.x, kPictureFrame.y + s.y, s.width, s.height});
    tv::BoardResult laid = tv::layOutBoard(request, tileFont());
    if (laid.problem != tv::BoardProblem::None) return false;

    QuestionData board;
    board.sentence = text;
    board.scene = sentence.picture.libraryId;
    board.animationKind = sentence.reward;
    board.interchangeablePair = request.pair;
    for (std::size_t k = 0; k < words.size(); ++k) {
        const tv::BoardBox& home = laid.board.homes[k];
        board.tiles.push_back({int(k + 1), "", words[k], home.x, home.y, home.width, home.height});
        const tv::BoardBox& slot = laid.board.slots[k];
        board.slots.push_back({int(k + 1), "", slot.x, slot.y, slot.width, slot.height});
    }
    board.speaker = rectOf(laid.board.speaker);
    sentence.text = text;
    sentence.words = words;
    sentence.board = std::move(board);
    sentence.subjects.clear();
    for (const tv::BoardBox& b : request.subjects) sentence.subjects.push_back(rectOf(b));
    return true;
}

void playOne(AppRoot&, const OwnSentence&, std::function<void()> back) {
    if (back) back();
}

}  // namespace tavora
