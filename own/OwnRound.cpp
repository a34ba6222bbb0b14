/*
 * Turns own sentences into numbered questions and decides which of them a round holds. layOutBoard
 * fills a sentence's board; questionOf later copies that board under a question number, so the
 * layout must have succeeded before a sentence enters a round. fixRoundQuestions and playOne each
 * build a table of such questions and put it in root.ownRound, where ownQuestion and roundQuestion
 * look numbers up. A number that is not in the table plays the game's own question.
 */
#include "own/OwnRound.h"

#include <algorithm>

#include "app/AppRoot.h"
#include "classset/ClassSetShelf.h"
#include "exercise/QuestionCatalogue.h"
#include "own/OwnStore.h"
#include "own/TileFont.h"
#include "platform/core/BoardLayout.h"
#include "platform/core/Runtime.h"

namespace tavora {

namespace {

Rect rectOf(const tv::BoardBox& b) { return {b.x, b.y, b.width, b.height}; }

std::string joined(const std::vector<std::string>& words) {
    std::string text;
    for (const std::string& w : words) text += (text.empty() ? "" : " ") + w;
    return text;
}

int drawn(const std::function<double()>& random, int count) {
    return std::min(count - 1, static_cast<int>(random() * count));
}

// The board of `s` as the question screen reads question `number`.
OwnQuestion questionOf(OwnSentence s, int number, const std::function<double()>& random) {
    OwnQuestion q;
    q.data = s.board;
    q.data.number = number;
    q.data.sentence = s.text;
    q.data.ownSentence = true;
    // A surprise is settled here, once per question, so the reward stays the same for as long as
    // the table lives. A draw of 0.5 gives 1 + 7 = 8, and the range is 1 to 15.
    q.data.animationKind = s.reward == kSurpriseReward ? 1 + drawn(random, kRewardKinds) : s.reward;
    const std::string n = std::to_string(number);
    // The board is laid out with blank names because the number is known only now. In question 12
    // the tile at position 3 becomes "Qus123" and its slot "Ans123".
    for (TileData& t : q.data.tiles) t.name = "Qus" + n + std::to_string(t.position);
    for (SlotData& slot : q.data.slots) slot.name = "Ans" + n + std::to_string(slot.position);
    // Moved last, since the lines above still read from `s`.
    q.sentence = std::move(s);
    return q;
}

// The numbers of the 30 that own sentences take in "Both": `count` of them, drawn at random.
std::vector<int> drawnNumbers(std::size_t count, const std::function<double()>& random) {
    // Each number drawn leaves this list, so none can be taken twice.
    std::vector<int> free;
    for (int n = 1; n <= kQuestionCount; ++n) free.push_back(n);
    std::vector<int> taken;
    for (std::size_t i = 0; i < count && !free.empty(); ++i) {
        auto at = free.begin() + drawn(random, static_cast<int>(free.size()));
        taken.push_back(*at);
        free.erase(at);
    }
    // Sorting keeps the sentences in their list order within the round: draws of 17, 4 and 9 give
    // the first sentence 4, the second 9 and the third 17.
    std::sort(taken.begin(), taken.end());
    return taken;
}

}  // namespace

std::string sentenceSetName(SentenceSet set) {
    switch (set) {
        case SentenceSet::Ours:
            return "ours";
        case SentenceSet::Both:
            return "both";
        case SentenceSet::Tavoras:
            break;
    }
    return "tavoras";
}

SentenceSet sentenceSetNamed(const std::string& name) {
    if (name == "ours") return SentenceSet::Ours;
    if (name == "both") return SentenceSet::Both;
    return SentenceSet::Tavoras;
}

bool layOutBoard(OwnSentence& sentence) {
    std::vector<std::string> words = wordsOf(sentence.text);
    std::string text = joined(words);
    tv::BoardRequest request;
    request.words = words;
    request.pair = interchangeablePairOf(words);
    // The seed comes from the joined words, so extra spaces in the typed text do not change it.
    request.seed = tv::boardSeedOf(text);
    const Rect& s = sentence.picture.subject;
    // A subject without a size puts no limit on the layout. Otherwise its box is shifted from
    // picture to stage units: (10, 20) becomes (178, 76).
    if (s.width > 0 && s.height > 0)
        request.subjects.push_back(
            {kPictureFrame.x + s.x, kPictureFrame.y + s.y, s.width, s.height});
    tv::BoardResult laid = tv::layOutBoard(request, tileFont());
    if (laid.problem != tv::BoardProblem::None) return false;

    QuestionData board;
    board.sentence = text;
    board.scene = sentence.picture.libraryId;
    // May still be kSurpriseReward (0) here; questionOf replaces it with a real kind when the
    // sentence joins a round.
    board.animationKind = sentence.reward;
    board.interchangeablePair = request.pair;
    board.ownSentence = true;
    for (std::size_t k = 0; k < words.size(); ++k) {
        const tv::BoardBox& home = laid.board.homes[k];
        // homes[k] and slots[k] both belong to words[k], while positions count from 1, so a tile
        // and its own slot share the position k + 1.
        board.tiles.push_back({int(k + 1), "", words[k], home.x, home.y, home.width, home.height});
        const tv::BoardBox& slot = laid.board.slots[k];
        board.slots.push_back({int(k + 1), "", slot.x, slot.y, slot.width, slot.height});
    }
    board.speaker = rectOf(laid.board.speaker);
    sentence.text = text;
    sentence.words = words;
    sentence.board = std::move(board);
    // Emptied first, so that laying out the same sentence again does not pile up old boxes.
    sentence.subjects.clear();
    for (const tv::BoardBox& b : request.subjects) sentence.subjects.push_back(rectOf(b));
    return true;
}

// The pointer reaches into the table held by root.ownRound. Do not keep it across
// fixRoundQuestions or playOne, which replace that table.
const OwnQuestion* ownQuestion(const AppRoot& root, int number) {
    if (!root.ownRound) return nullptr;
    auto found = root.ownRound->questions.find(number);
    return found == root.ownRound->questions.end() ? nullptr : &found->second;
}

const QuestionData* roundQuestion(const AppRoot& root, int number) {
    if (const OwnQuestion* own = ownQuestion(root, number)) return &own->data;
    return questionData(number);
}

std::optional<std::string> ownPhoto(AppRoot& root, const OwnSentence& s) {
    if (!s.picture.photo.empty()) return s.picture.photo;  // "Try it": not saved yet
    tv::StoreProvider* stores = root.runtime.services().stores;
    // A sentence without an id has no stored entry to look up.
    if (!stores || s.id.empty()) return std::nullopt;
    return OwnStore(stores->open(kOwnStoreName)).loadPhoto(s.id);
}

std::optional<std::string> ownRecording(AppRoot& root, const OwnSentence& s) {
    if (!s.voice.recording.empty()) return s.voice.recording;
    tv::StoreProvider* stores = root.runtime.services().stores;
    if (!stores || s.id.empty()) return std::nullopt;
    return OwnStore(stores->open(kOwnStoreName)).loadRecording(s.id);
}

std::vector<OwnSentence> playableOwnSentences(AppRoot& root) {
    tv::StoreProvider* stores = root.runtime.services().stores;
    if (!stores) return {};
    // Their photos and recordings stay in the store until their question is on screen.
    std::vector<OwnSentence> own = OwnStore(stores->open(kOwnStoreName)).loadPlayable(false);
    // The class sets this tablet holds play as the family's own do.
    for (OwnSentence& s : ClassSetShelf(stores->open(kClassSetStoreName)).playableSentences())
        own.push_back(std::move(s));
    return own;
}

void fixRoundQuestions(AppRoot& root) {
    tv::Random* random = root.runtime.services().random;
    // Without a random service each draw is 0: a surprise becomes reward 1, and "Both" takes the
    // numbers 1, 2, 3 and so on.
    auto uniform = [random] { return random ? random->next() : 0.0; };
    std::vector<OwnSentence> own;
    // The stores are read only when the setting asks for own sentences; otherwise the empty list
    // leads to the early return in the overload below.
    if (root.sentenceSet != SentenceSet::Tavoras) own = playableOwnSentences(root);
    fixRoundQuestions(root, std::move(own), uniform);
}

void fixRoundQuestions(AppRoot& root, std::vector<OwnSentence> own,
                       const std::function<double()>& random) {
    // Both are reset before the early return, so a round of the game's own questions keeps neither
    // the length nor the table of an earlier round.
    root.perCategaryScore = kQuestionCount;
    root.ownRound = nullptr;
    if (root.sentenceSet == SentenceSet::Tavoras || own.size() < kMinOwnForRounds) return;
    auto table = std::make_shared<OwnRoundTable>();
    // Drops sentences at random until `count` are left: of 40 with a limit of 30, ten go. A
    // shorter list stays as it is.
    auto keepAtMost = [&](std::size_t count) {
        while (own.size() > count) own.erase(own.begin() + drawn(random, int(own.size())));
    };
    if (root.sentenceSet == SentenceSet::Ours) {
        keepAtMost(kQuestionCount);
        // Mixed up whatever the order setting: the numbers they take are the round's order.
        for (std::size_t i = own.size(); i-- > 1;)
            std::swap(own[i], own[std::size_t(drawn(random, int(i + 1)))]);
        // Read after the trimming above. The numbers run from 1 to this size without gaps, so a
        // round of 12 plays only own sentences and never falls back to the game's.
        root.perCategaryScore = static_cast<int>(own.size());
        for (std::size_t i = 0; i < own.size(); ++i)
            table->questions.emplace(int(i + 1), questionOf(std::move(own[i]), int(i + 1), random));
    } else {
        keepAtMost(kMaxOwnInBoth);  // the game's own keep half the round
        // perCategaryScore stays at 30 here: 5 own sentences take 5 numbers and the other 25 play
        // the game's questions.
        std::vector<int> numbers = drawnNumbers(own.size(), random);
        for (std::size_t i = 0; i < own.size(); ++i)
            table->questions.emplace(numbers[i], questionOf(std::move(own[i]), numbers[i], random));
    }
    root.ownRound = std::move(table);
}

void playOne(AppRoot& root, const OwnSentence& sentence, std::function<void()> back) {
    auto table = std::make_shared<OwnRoundTable>();
    // The sentence is copied into the table, so the caller's draft is untouched by the numbering
    // and by the reward drawn for a surprise.
    table->questions.emplace(1, questionOf(sentence, 1, [&root] {
                                 tv::Random* random = root.runtime.services().random;
                                 return random ? random->next() : 0.0;
                             }));
    root.ownRound = std::move(table);
    root.perCategaryScore = 1;
    root.countScore = 0;
    root.inTimeset = root.timerSet;
    // The one question leads back home, where `back` takes the grown-up to the list again.
    root.nextQusLable.assign(2, "");
    // Indexed by question number, so entry 0 is only a filler.
    root.nextQusLable[1] = "home";
    root.shuffledLetters = {"1"};
    root.afterOwnTry = std::move(back);
    // Comes last: the table, the labels and `back` have to be in place by the time question 1 is
    // shown.
    root.gotoAndPlay(questionLabel(1));
}

}  // namespace tavora
