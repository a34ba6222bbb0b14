#include "own/SentenceRules.h"

#include "own/OwnSentence.h"
#include "own/TileFont.h"
#include "platform/core/BoardLayout.h"

namespace tavora {

namespace {

bool isEndMark(char32_t c) { return c == U'.' || c == U'!' || c == U'?'; }
bool isJoiner(char32_t c) { return c == U'\'' || c == U'\u2019' || c == U'-'; }
// Accents typed as a mark of their own after the letter.
bool isCombiningMark(char32_t c) { return c >= 0x0300 && c <= 0x036F; }

bool isUpperLatin(char32_t c) {
    if (c >= U'A' && c <= U'Z') return true;
    if (c >= 0xC0 && c <= 0xDE) return c != 0xD7;
    // Latin Extended-A pairs a capital with its small letter: even capitals, then odd ones from
    // U+0139 to U+0148, even again to U+0177, then U+0178 and the odd ones up to U+017E.
    if (c >= 0x0100 && c <= 0x0137) return c % 2 == 0;
    if (c >= 0x0139 && c <= 0x0148) return c % 2 == 1;
    if (c >= 0x014A && c <= 0x0177) return c % 2 == 0;
    if (c == 0x0178) return true;
    if (c >= 0x0179 && c <= 0x017E) return c % 2 == 1;
    if (c >= 0x1E00 && c <= 0x1EFF) return c % 2 == 0;  // Latin Extended Additional
    return false;
}

bool isLatinLetter(char32_t c) {
    if ((c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z')) return true;
    if (c >= 0xC0 && c <= 0xFF) return c != 0xD7 && c != 0xF7;
    return (c >= 0x0100 && c <= 0x024F) || (c >= 0x1E00 && c <= 0x1EFF);
}

// The letters of a word, its end mark left aside; -1 when it holds anything but letters, with
// an apostrophe or a hyphen only between two letters.
int lettersOf(const std::u32string& word) {
    int letters = 0;
    for (std::size_t i = 0; i < word.size(); ++i) {
        char32_t c = word[i];
        if (isLatinLetter(c)) {
            ++letters;
        } else if (isCombiningMark(c)) {
            if (i == 0 || !isLatinLetter(word[i - 1])) return -1;
        } else if (isJoiner(c)) {
            bool between =
                i > 0 && i + 1 < word.size() && !isJoiner(word[i - 1]) && !isJoiner(word[i + 1]);
            if (!between) return -1;
        } else {
            return -1;
        }
    }
    return letters > 0 ? letters : -1;
}

}  // namespace

std::optional<std::string> sentenceProblem(const std::string& text, const tv::FontAdvances& font) {
    std::vector<std::string> words = wordsOf(text);
    if (words.empty()) return "Type a sentence.";
    if (words.size() < std::size_t(kMinWords) || words.size() > std::size_t(kMaxWords))
        return "Use 2 to 8 words.";
    std::vector<std::u32string> decoded;
    for (const std::string& w : words) decoded.push_back(tv::decodeUtf8(w));
    bool endMarked = isEndMark(decoded.back().back());
    if (endMarked) decoded.back().pop_back();
    std::vector<int> letters;
    for (const std::u32string& w : decoded) letters.push_back(lettersOf(w));
    for (int count : letters)
        if (count > kMaxLetters) return "A word can have at most 14 letters.";
    for (int count : letters)
        if (count < 0) return "Use only letters. ' and - go inside a word.";
    if (!isUpperLatin(decoded.front().front())) return "Start with a capital letter.";
    if (!endMarked) return "End with a full stop, ! or ?.";
    // The board has room for one interchangeable pair: a second one, or a word standing three
    // times, would show tiles alike that are judged apart.
    if (auto pair = interchangeablePairOf(words); pair.first) {
        std::vector<std::string> rest = words;
        rest.erase(rest.begin() + (pair.second - 1));
        if (interchangeablePairOf(rest).first) return "Only one word may stand twice.";
    }
    if (!tv::fitsTray(words, font)) return "That sentence is too long for the board.";
    return std::nullopt;
}

std::optional<std::string> sentenceProblem(const std::string& text) {
    return sentenceProblem(text, tileFont());
}

}  // namespace tavora
