/*
 * Keeps the finished rounds as text under one store key, one line a round, oldest first. roundLine
 * writes a line and parseRoundLine reads it back, so a change to one needs the same change in the
 * other. appendRound reads the whole history, adds the round, cuts to kMaxRounds and writes
 * everything again; a line that does not parse is skipped on reading and so is gone after the next
 * append.
 */
#include "session/RoundHistory.h"

#include <charconv>
#include <sstream>

#include "platform/services/Store.h"

namespace tavora {

namespace {

// Fields are parted by ';', list entries by ','; none of the values can hold either.
std::vector<std::string> split(const std::string& text, char by) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, by)) parts.push_back(part);
    // std::getline gives no empty part after a closing separator, so it is added here: "a;" is two
    // parts. Without it a line with no wrong drops would come out one field short. Empty text
    // gives no parts, which reads as an empty list.
    if (!text.empty() && text.back() == by) parts.emplace_back();
    return parts;
}

std::optional<int> number(const std::string& text) {
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be one number from 0 up: "", "12a", "-3" and a value too large for int
    // are refused.
    if (error != std::errc{} || end != text.data() + text.size() || value < 0) return std::nullopt;
    return value;
}

// "Qus" and a question number of one or two digits, then the tile's position.
bool isTileName(const std::string& name) {
    if (name.size() < 5 || name.size() > 6 || name.rfind("Qus", 0) != 0) return false;
    for (std::size_t i = 3; i < name.size(); ++i)
        if (name[i] < '0' || name[i] > '9') return false;
    return true;
}

template <class T, class F>
std::string joined(const std::vector<T>& list, F text) {
    std::string out;
    for (std::size_t i = 0; i < list.size(); ++i) out += (i ? "," : "") + text(list[i]);
    return out;
}

}  // namespace

std::string roundLine(const RoundRecord& r) {
    auto same = [](const std::string& s) { return s; };
    std::string line = r.date + ';' + std::to_string(r.right) + ';' + std::to_string(r.questions) +
                       ';' + std::to_string(r.seconds) + ';' +
                       joined(r.missed, [](int n) { return std::to_string(n); }) + ';' +
                       joined(r.wrongDrops, same);
    // Both own fields are written or neither, so a line has six or eight fields: 2 right of 3 in
    // 95 seconds may read "2026-12-23T17:05:09;2;3;95;2;Qus21".
    if (!r.missedOwn.empty() || !r.wrongOwnWords.empty())
        line += ';' + joined(r.missedOwn, same) + ';' + joined(r.wrongOwnWords, same);
    return line;
}

std::optional<RoundRecord> parseRoundLine(const std::string& line) {
    const auto fields = split(line, ';');
    // One bad field refuses the whole line, so no half-filled record gets out.
    if ((fields.size() != 6 && fields.size() != 8) || fields[0].empty() ||
        fields[0].find(',') != std::string::npos)
        return std::nullopt;
    RoundRecord r;
    r.date = fields[0];
    auto right = number(fields[1]), questions = number(fields[2]), seconds = number(fields[3]);
    if (!right || !questions || !seconds || *right > *questions) return std::nullopt;
    r.right = *right;
    r.questions = *questions;
    r.seconds = *seconds;
    for (const std::string& n : split(fields[4], ',')) {
        auto q = number(n);
        if (!q || *q < 1 || *q > r.questions) return std::nullopt;
        r.missed.push_back(*q);
    }
    for (const std::string& tile : split(fields[5], ',')) {
        if (!isTileName(tile)) return std::nullopt;
        r.wrongDrops.push_back(tile);
    }
    if (fields.size() == 8) {
        r.missedOwn = split(fields[6], ',');
        r.wrongOwnWords = split(fields[7], ',');
        // Game and own misses together cannot outnumber the round's questions.
        if (r.missed.size() + r.missedOwn.size() > std::size_t(r.questions)) return std::nullopt;
    }
    return r;
}

std::vector<RoundRecord> readRoundHistory(const tv::Store& store) {
    std::vector<RoundRecord> rounds;
    const auto text = store.readText(kRoundHistoryKey);
    if (!text) return rounds;
    for (const std::string& line : split(*text, '\n'))
        if (auto round = parseRoundLine(line)) rounds.push_back(std::move(*round));
    // The oldest stand at the front, so the newest kMaxRounds stay.
    if (rounds.size() > kMaxRounds) rounds.erase(rounds.begin(), rounds.end() - kMaxRounds);
    return rounds;
}

void appendRound(tv::Store& store, const RoundRecord& round) {
    auto rounds = readRoundHistory(store);
    rounds.push_back(round);
    if (rounds.size() > kMaxRounds) rounds.erase(rounds.begin(), rounds.end() - kMaxRounds);
    std::string text;
    for (const RoundRecord& r : rounds) text += roundLine(r) + '\n';
    store.write(kRoundHistoryKey, text);
    // A round is worth keeping even if the app is ended before it next closes normally.
    store.commit();
}

}  // namespace tavora
