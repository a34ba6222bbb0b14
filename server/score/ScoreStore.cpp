/*
 * Saves score reports, leaving out repeats, and finds the newest active announcement for a game.
 * Both ways of adding a score run the same insert function inside a database write: one returns
 * its result, the other passes it on through shared state and a callback.
 */
#include "server/score/ScoreStore.h"

#include <memory>

#include "server/common/Database.h"

namespace tavora::server::score {

// The test for 'H' is case-sensitive. H is not a hexadecimal digit, so an address written in hex
// is not mistaken for a random id.
bool identifies_a_device(const std::string& hardware_address) {
    // The app sends "null" without a WIFI interface, and a fresh "H..." id per request
    // when it cannot list its interfaces.
    return !hardware_address.empty() && hardware_address != "null" &&
           hardware_address.front() != 'H';
}

namespace {

// The look for a duplicate and the insert share the writer's transaction, so two equal
// reports arriving together at one server cannot both be saved.
std::optional<std::int64_t> insert_score(Connection& c, const ScoreReport& r, std::int64_t now,
                                         std::int64_t duplicate_window) {
    if (identifies_a_device(r.hardware_address)) {
        // A repeat must match in every reported field and be strictly newer than the window's
        // start: with now 10000 and a window of 600, a row from 9401 counts and one from 9400 does
        // not.
        const Rows same = c.query(
            "SELECT 1 FROM scores WHERE hardware_address = ?1 AND recorded_at > ?2"
            " AND lower(game_name) = lower(CAST(?3 AS TEXT)) AND level_sequence = ?4 AND "
            "difficulty = ?5"
            " AND score = ?6 AND total_score = ?7 AND time_taken = ?8 AND lives_used = ?9"
            " AND os = ?10 LIMIT 1",
            {r.hardware_address, now - duplicate_window, r.game_name, r.level_sequence,
             r.difficulty, r.score, r.total_score, r.time_taken, r.lives_used, r.os});
        if (!same.empty()) return std::nullopt;
    }
    // RETURNING makes the new key the single cell of the result. SQLite numbers an empty table
    // from 1, which keeps ids apart from the 0 that the service answers for a duplicate.
    return c
        .query(
            "INSERT INTO scores (game_name, level_sequence, difficulty, score, total_score,"
            " hardware_address, time_taken, lives_used, os, recorded_at)"
            " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10) RETURNING id",
            {r.game_name, r.level_sequence, r.difficulty, r.score, r.total_score,
             r.hardware_address, r.time_taken, r.lives_used, r.os, now})
        .integer(0, 0);
}

}  // namespace

std::optional<std::int64_t> ScoreStore::add_score(const ScoreReport& r, std::int64_t now,
                                                  std::int64_t duplicate_window) {
    // Capturing by reference is enough because write hands back the callback's result, so it has
    // run by then.
    return db_.write([&](Connection& c) { return insert_score(c, r, now, duplicate_window); });
}

void ScoreStore::add_score_then(const ScoreReport& report, std::int64_t now,
                                std::int64_t duplicate_window, Saved saved) {
    // The write and the completion are separate callbacks that may run after this function has
    // returned. Shared ownership keeps the id alive for both, and the report is copied for the
    // same reason.
    auto id = std::make_shared<std::optional<std::int64_t>>();
    db_.write_then([report, now, duplicate_window,
                    id](Connection& c) { *id = insert_score(c, report, now, duplicate_window); },
                   [id, saved = std::move(saved)](std::exception_ptr error) { saved(*id, error); });
}

std::optional<std::string> ScoreStore::ticker_text(const std::string& game_name,
                                                   const std::string& app_os) {
    // The highest id wins, whether its row names this system or has app_os NULL.
    const Rows found = db_.query(
        "SELECT text FROM ticker_announcements WHERE active = 1 AND lower(game_name) = "
        "lower(CAST(?1 AS TEXT))"
        " AND (app_os IS NULL OR lower(app_os) = lower(CAST(?2 AS TEXT))) ORDER BY id DESC LIMIT 1",
        {game_name, app_os});
    if (found.empty()) return std::nullopt;
    return found.text(0, 0);
}

std::optional<std::string> ScoreStore::popup_url(const std::string& game_name) {
    // Popup rows have no system column, so the game name alone selects them.
    const Rows found = db_.query(
        "SELECT url FROM popup_announcements WHERE active = 1 AND lower(game_name) = lower(CAST(?1 "
        "AS TEXT))"
        " ORDER BY id DESC LIMIT 1",
        {game_name});
    if (found.empty()) return std::nullopt;
    return found.text(0, 0);
}

}  // namespace tavora::server::score
