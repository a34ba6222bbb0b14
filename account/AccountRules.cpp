/*
 * Checks an e-mail address and a password character by character, without regular expressions. The
 * address is cut at its first "@" and at the dots of its domain, and each piece goes through the
 * small ASCII tests at the top; the password is first split into UTF-8 characters. Nothing is
 * stored, so the calls are independent of each other.
 */
#include "account/AccountRules.h"

#include <string_view>

#include "platform/core/TextBox.h"

namespace tavora {

namespace {

bool isLower(char c) { return c >= 'a' && c <= 'z'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isUpper(char c) { return c >= 'A' && c <= 'Z'; }

// A first character from [a-z0-9], then any number of [a-z0-9] or one of `more`.
bool isWord(std::string_view s, std::string_view more) {
    if (s.empty() || !(isLower(s[0]) || isDigit(s[0]))) return false;
    for (char c : s.substr(1))
        if (!(isLower(c) || isDigit(c) || more.find(c) != std::string_view::npos)) return false;
    return true;
}

bool isTopLevel(std::string_view s) {
    if (s.size() < 2 || s.size() > 6) return false;
    for (char c : s)
        if (!isLower(c)) return false;
    return true;
}

bool isLineBreak(const std::string& ch) {
    return ch == "\n" || ch == "\r" || ch == "\u2028" || ch == "\u2029";
}

}  // namespace

// A second "@" lands in the domain, where no piece allows it. For the domain "x.y.org" the last
// dot leaves "org" as the ending and "x.y" as labels, so the loop tests "x", then "y", and
// accepts. An empty label, as in "x..org", fails in isWord.
bool isValidEmailAddress(const std::string& address) {
    std::string_view text = address;
    auto at = text.find('@');
    if (at == std::string_view::npos || !isWord(text.substr(0, at), "-._")) return false;
    // Labels cannot hold a ".", so the domain splits at its dots unambiguously.
    std::string_view domain = text.substr(at + 1);
    auto lastDot = domain.rfind('.');
    if (lastDot == std::string_view::npos || !isTopLevel(domain.substr(lastDot + 1))) return false;
    std::string_view labels = domain.substr(0, lastDot);
    while (true) {
        auto dot = labels.find('.');
        // At the last label dot is npos, and substr then takes all that remains.
        if (!isWord(labels.substr(0, dot), "-_")) return false;
        if (dot == std::string_view::npos) return true;
        labels = labels.substr(dot + 1);
    }
}

bool isValidPassword(const std::string& password) {
    auto characters = tv::utf8Characters(password);
    // Counts characters, not bytes, so an accented letter counts once.
    if (characters.size() < 8) return false;
    bool lower = false, digit = false, other = false;
    for (const std::string& ch : characters) {
        if (isLineBreak(ch)) return false;
        char c = ch[0];
        // A character of several bytes is never an ASCII word character, so it counts as the
        // required other one. "abcdefg1" and "Abcdef_1" both fail for want of such a character,
        // while "abc def1" passes through its space.
        bool asciiWord = ch.size() == 1 && (isLower(c) || isUpper(c) || isDigit(c) || c == '_');
        lower = lower || (ch.size() == 1 && isLower(c));
        digit = digit || (ch.size() == 1 && isDigit(c));
        other = other || !asciiWord;
    }
    return lower && digit && other;
}

}  // namespace tavora
