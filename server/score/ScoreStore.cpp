#include "server/score/ScoreStore.h"

#include "server/common/Database.h"

namespace tavora::server::score {

bool identifies_a_device(const std::string& hardware_address) {
    // The app sends "null" without a WIFI interface, and a fresh "H..." id per request
    // when it cannot list its interfaces.
    return !hardware_address.empty() && hardware_address != "null" &&
           hardware_address.front() != 'H';
}

std::optional<std::int64_t> ScoreStore::add_score(const ScoreReport& r, std::int64_t now,
                                                  std::int64_t duplicate_window) {
    auto lock = db_.lock();
    if (identifies_a_device(r.hardware_address)) {
        auto same = db_.prepare(
            "SELECT 1 FROM scores WHERE hardware_address = ?1 AND recorded_at > ?2 AND game_name = "
            "?3"
            " AND level_sequence = ?4 AND difficulty = ?5 AND score = ?6 AND total_score = ?7"
            " AND time_taken = ?8 AND lives_used = ?9 AND os = ?10");
        same.bind(1, r.hardware_address).bind(2, now - duplicate_window).bind(3, r.game_name);
        same.bind(4, r.level_sequence)
            .bind(5, r.difficulty)
            .bind(6, r.score)
            .bind(7, r.total_score);
        same.bind(8, r.time_taken).bind(9, r.lives_used).bind(10, r.os);
        if (same.step()) return std::nullopt;
    }
    auto insert = db_.prepare(
        "INSERT INTO scores (game_name, level_sequence, difficulty, score, total_score, "
        "hardware_address,"
        " time_taken, lives_used, os, recorded_at) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, "
        "?10)");
    insert.bind(1, r.game_name).bind(2, r.level_sequence).bind(3, r.difficulty).bind(4, r.score);
    insert.bind(5, r.total_score)
        .bind(6, r.hardware_address)
        .bind(7, r.time_taken)
        .bind(8, r.lives_used);
    insert.bind(9, r.os).bind(10, now).run();
    return db_.last_insert_id();
}

std::optional<std::string> ScoreStore::ticker_text(const std::string& game_name,
                                                   const std::string& app_os) {
    auto lock = db_.lock();
    auto query = db_.prepare(
        "SELECT text FROM ticker_announcements WHERE active = 1 AND game_name = ?1"
        " AND (app_os IS NULL OR app_os = ?2) ORDER BY id DESC LIMIT 1");
    query.bind(1, game_name).bind(2, app_os);
    if (!query.step()) return std::nullopt;
    return query.column_text(0);
}

std::optional<std::string> ScoreStore::popup_url(const std::string& game_name) {
    auto lock = db_.lock();
    auto query = db_.prepare(
        "SELECT url FROM popup_announcements WHERE active = 1 AND game_name = ?1 ORDER BY id DESC "
        "LIMIT 1");
    query.bind(1, game_name);
    if (!query.step()) return std::nullopt;
    return query.column_text(0);
}

}  // namespace tavora::server::score
