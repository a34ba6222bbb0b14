#pragma once
// The rules a typed sentence must keep before anything is saved. Each has its own plain message,
// shown at the text field; the first rule that fails is the one shown.
#include <optional>
#include <string>

namespace tv {
class FontAdvances;
}

namespace tavora {

constexpr int kMinWords = 2;
constexpr int kMaxWords = 8;
constexpr int kMaxLetters = 14;  // letters of one word; apostrophes, hyphens and the end mark aside

// The message of the first rule `text` breaks, in this order: not empty, 2 to 8 words, at most
// 14 letters a word, letters only (accented Latin letters too, an apostrophe or a hyphen inside a
// word, the end mark after the last), a capital first letter, ".", "!" or "?" at the end, at
// most one word standing twice, the tiles fit the slot tray in two rows; nullopt when all hold.
// The messages are listed in docs/own-sentences.md.
std::optional<std::string> sentenceProblem(const std::string& text, const tv::FontAdvances& font);

// The same, measured with the font the tiles are drawn in.
std::optional<std::string> sentenceProblem(const std::string& text);

}  // namespace tavora
