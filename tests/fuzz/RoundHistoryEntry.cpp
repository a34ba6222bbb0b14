/*
 * Puts any text under the history's store key, reads it as rounds and checks each one, then
 * appends a known round and reads again. The store lives in memory and is new for each input, so
 * nothing carries over between runs.
 */
#include <map>

#include "platform/services/Store.h"
#include "session/RoundHistory.h"
#include "tests/fuzz/FuzzEntries.h"

namespace tavora::fuzz {

namespace {

// A store held in memory: the history is read from whatever text the key holds.
class MemoryStore : public tv::Store {
  public:
    std::optional<tv::StoreValue> read(const std::string& key) const override {
        auto it = values_.find(key);
        return it == values_.end() ? std::nullopt : std::optional<tv::StoreValue>(it->second);
    }
    void write(const std::string& key, tv::StoreValue value) override {
        values_[key] = std::move(value);
    }
    void remove(const std::string& key) override { values_.erase(key); }
    bool commit() override { return true; }

  private:
    std::map<std::string, tv::StoreValue> values_;
};

std::string brokenRound(const RoundRecord& r) {
    if (r.date.empty() || r.right > r.questions)
        return "a round with no date or more right than asked";
    // Questions count from 1: in a round of 30, 30 passes while 0 and 31 do not.
    for (int q : r.missed)
        if (q < 1 || q > r.questions) return "a missed question outside the round";
    for (const std::string& tile : r.wrongDrops)
        if (tile.rfind("Qus", 0) != 0 || tile.size() > 6)
            return "a wrong drop that is not a tile's name";
    if (parseRoundLine(roundLine(r)) != r) return "a round does not read back as it was written";
    return {};
}

}  // namespace

std::string roundHistory(std::string_view input) {
    MemoryStore store;
    store.write(kRoundHistoryKey, std::string(input));
    const auto rounds = readRoundHistory(store);
    if (rounds.size() > kMaxRounds) return "more rounds than are kept";
    for (const RoundRecord& r : rounds)
        if (std::string broken = brokenRound(r); !broken.empty()) return broken;
    const RoundRecord added{"2026-12-23T17:05:09", 1, 30, 5, {2}, {"Qus21"}};
    appendRound(store, added);
    const auto after = readRoundHistory(store);
    if (after.empty() || after.back() != added) return "an appended round is not the last one kept";
    // Below the limit the count grows by one; at kMaxRounds it stays, so an earlier round has to
    // make room.
    if (after.size() != std::min(rounds.size() + 1, kMaxRounds))
        return "appending lost or made up rounds";
    return {};
}

}  // namespace tavora::fuzz
