// The rules a typed sentence keeps before it is saved, as one table: each row a sentence and
// the message shown at the field (empty: every rule holds). The first rule broken is the one
// shown, so several rows break two rules at once.
#include <gtest/gtest.h>

#include <string>

#include "own/SentenceRules.h"

namespace tavora {
namespace {

struct Case {
    const char* text;
    const char* message;
};

constexpr const char* kWords = "Use 2 to 8 words.";
constexpr const char* kLong = "A word can have at most 14 letters.";
constexpr const char* kLetters = "Use only letters. ' and - go inside a word.";
constexpr const char* kCapital = "Start with a capital letter.";
constexpr const char* kEnd = "End with a full stop, ! or ?.";
constexpr const char* kTwice = "Only one word may stand twice.";
constexpr const char* kBoard = "That sentence is too long for the board.";

const Case kCases[] = {
    {"", "Type a sentence."},
    {"   ", "Type a sentence."},
    {"Go.", kWords},
    {"Go now.", ""},
    {"  Go   now.  ", ""},
    {"One two three four five six seven eight.", ""},
    {"One two three four five six seven eight nine.", kWords},
    {"Supercalifragi is long.", ""},      // 14 letters
    {"Supercalifragil is long.", kLong},  // 15 letters
    {"Jack-in-the-box jumps.", ""},       // hyphens do not count as letters
    {"Jackinthebox's toy jumps.", ""},    // 13 letters and an apostrophe
    {"Zoë and Chloé sing.", ""},          // accented Latin letters
    {"Ørjan sees Łódź.", ""},             // capitals beyond Latin-1
    {"Éa is here.", ""},                  // an accented capital first
    {"Max’s dog runs!", ""},              // a typographic apostrophe
    {"Is it hot?", ""},
    {"I have 2 cats.", kLetters},
    {"Mum, come here.", kLetters},
    {"The dog- runs.", kLetters},
    {"The 'dog runs.", kLetters},
    {"The do--g runs.", kLetters},
    {"Hi !", kLetters},  // the end mark on a tile of its own
    {"Wow!!", kWords},
    {"Wow wow!!", kLetters},
    {"the dog runs.", kCapital},
    {"élan is nice.", kCapital},
    {"The dog runs", kEnd},
    {"The dog runs;", kLetters},
    {"A dog and a cat.", ""},                 // one word twice: a pair
    {"A dog and a cat and a bird.", kTwice},  // three times
    {"I see a dog and I see cats.", kTwice},  // two pairs
    {"Wonderful grandmothers photograph magnificent butterflies today.", ""},  // two rows
    {"Wonderfully extraordinary grandmothers photograph magnificent butterflies.", kBoard},
    {"The 12345678901234567 dog.", kLetters},
};

TEST(SentenceRules, EachSentenceGetsTheMessageOfItsFirstBrokenRule) {
    for (const Case& c : kCases) {
        auto problem = sentenceProblem(c.text);
        EXPECT_EQ(problem.value_or(""), c.message) << "\"" << c.text << "\"";
    }
}

}  // namespace
}  // namespace tavora
