#pragma once
// The rounds played on this device, kept in the local store for the parents' progress page and
// the "missed first" order: the last kMaxRounds, oldest first. Nothing of it leaves the device.
#include <optional>
#include <string>
#include <vector>

namespace tv {
class Store;
}

namespace tavora {

class AppRoot;

struct RoundRecord {
    std::string date;  // local date and time the round ended, "YYYY-MM-DDTHH:MM:SS"
    int right = 0;     // questions answered right
    int questions = 0;
    int seconds = 0;                      // play time
    std::vector<int> missed;              // question numbers not answered right, in play order
    std::vector<std::string> wrongDrops;  // tiles placed on a slot not their own ("Qus32")
    // The family's own sentences not answered right, by their text, and the words of their
    // tiles placed on a slot not their own (their question numbers name nothing once the round
    // is over).
    std::vector<std::string> missedOwn{};
    std::vector<std::string> wrongOwnWords{};
    bool operator==(const RoundRecord&) const = default;
};

constexpr std::size_t kMaxRounds = 200;
// The store key holding the history, one round a line.
inline constexpr const char* kRoundHistoryKey = "roundHistory";

// One round as a line, and back; a line that does not read as a round gives nullopt. A round
// with own sentences has two more fields: their missed texts and their misplaced words.
std::string roundLine(const RoundRecord& round);
std::optional<RoundRecord> parseRoundLine(const std::string& line);

// The rounds kept in the store, oldest first; lines that cannot be read are skipped.
std::vector<RoundRecord> readRoundHistory(const tv::Store& store);
// Appends a round, drops the oldest beyond kMaxRounds, and commits it to the device.
void appendRound(tv::Store& store, const RoundRecord& round);

// The missed questions of the last few rounds kept, the last round first.
std::vector<std::vector<int>> missedLately(const AppRoot& root);

// On the result screen: the round just played goes into the history, when the progress page
// or the "missed first" order is on.
void keepRound(AppRoot& root);

}  // namespace tavora
