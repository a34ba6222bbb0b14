#pragma once
// Scores and the two kinds of announcement of the score server.

#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <string>

namespace tavora::server {
class Database;
}

namespace tavora::server::score {

struct ScoreReport {
    std::string game_name;
    std::int64_t level_sequence = 0;
    std::int64_t difficulty = 0;
    std::int64_t score = 0;
    std::int64_t total_score = 0;
    std::string hardware_address;
    std::int64_t time_taken = 0;
    std::int64_t lives_used = 0;
    std::string os;
};

class ScoreStore {
  public:
    explicit ScoreStore(Database& db) : db_(db) {}

    // The new row's id, or nothing when the same device sent the same report
    // within the duplicate window (seconds) before `now`. Devices without a
    // known address are never treated as duplicates.
    std::optional<std::int64_t> add_score(const ScoreReport& report, std::int64_t now,
                                          std::int64_t duplicate_window);
    // The same without waiting: saved is told on the writer's thread once the row is
    // committed (or the write has failed, with the error).
    using Saved = std::function<void(std::optional<std::int64_t> id, std::exception_ptr error)>;
    void add_score_then(const ScoreReport& report, std::int64_t now, std::int64_t duplicate_window,
                        Saved saved);
    std::optional<std::string> ticker_text(const std::string& game_name, const std::string& app_os);
    std::optional<std::string> popup_url(const std::string& game_name);

  private:
    Database& db_;
};

// Whether a hardware address names one device ("null", empty and random ids do not).
bool identifies_a_device(const std::string& hardware_address);

}  // namespace tavora::server::score
