/*
 * Splits typed text into words, finds a repeated word and words the damage messages, without any
 * shared state.
 */
#include "own/OwnSentence.h"

namespace tavora {

std::vector<std::string> wordsOf(const std::string& text) {
    std::vector<std::string> words;
    std::string word;
    for (char c : text) {
        if (c == ' ') {
            if (!word.empty()) words.push_back(std::move(word));
            // A moved-from string has no guaranteed content, so it is cleared before the next word
            // is gathered.
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.empty()) words.push_back(std::move(word));
    return words;
}

// Words must match exactly, capitals and end mark included: "the cat saw the dog" gives {1, 4},
// but "ball" and "ball." are no pair.
std::pair<int, int> interchangeablePairOf(const std::vector<std::string>& words) {
    for (std::size_t i = 0; i < words.size(); ++i)
        for (std::size_t j = i + 1; j < words.size(); ++j)
            if (words[i] == words[j]) return {int(i + 1), int(j + 1)};
    return {0, 0};
}

std::string damageMessage(OwnDamage damage) {
    switch (damage) {
        case OwnDamage::Picture:
            return "This sentence's picture is missing";
        case OwnDamage::Voice:
            return "This sentence's voice is missing";
        case OwnDamage::None:
            break;
    }
    return "";
}

}  // namespace tavora
