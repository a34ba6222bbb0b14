/*
 * Replaces or clears a game's active ticker line or popup page, and offers both actions as
 * operator commands. The two setters differ only in their SQL and share one helper for the write.
 * Each command pairs a check function with an action that calls its setter and returns the line to
 * report.
 */
#include "server/score/Announcements.h"

#include "server/common/AnnouncementChecks.h"
#include "server/common/Database.h"

namespace tavora::server::score {

namespace {

// Retires the game's rows of `table` and, with a value, adds it as the one active row.
void replace_active(Database& db, const char* retire, const char* insert,
                    const std::string& game_name, const std::optional<std::string>& value) {
    // One write call covers both statements, so they share the writer's transaction. Retiring has
    // to come first: run after the insert, it would also retire the new row, which starts active
    // by the column's default.
    db.write([&](Connection& c) {
        c.query(retire, {game_name});
        if (value) c.query(insert, {game_name, *value});
    });
}

}  // namespace

void set_ticker_text(Database& db, const std::string& game_name,
                     const std::optional<std::string>& text) {
    // The insert leaves app_os NULL, so the new line is for every system, and the update retires
    // lines for single systems too.
    replace_active(db,
                   "UPDATE ticker_announcements SET active = 0"
                   " WHERE lower(game_name) = lower(CAST(?1 AS TEXT)) AND active = 1",
                   "INSERT INTO ticker_announcements (game_name, text) VALUES (?1, ?2)", game_name,
                   text);
}

void set_popup_url(Database& db, const std::string& game_name,
                   const std::optional<std::string>& url) {
    // The url is stored as given; a path such as "/well-done.html" is completed only when it is
    // served.
    replace_active(db,
                   "UPDATE popup_announcements SET active = 0"
                   " WHERE lower(game_name) = lower(CAST(?1 AS TEXT)) AND active = 1",
                   "INSERT INTO popup_announcements (game_name, url) VALUES (?1, ?2)", game_name,
                   url);
}

std::vector<OperatorCommand> announcement_commands() {
    OperatorCommand announce{
        "announce", "TEXT", "sets the ticker line (one line of text), or stops the ticker",
        check_ticker_text,
        [](Database& db, const std::optional<std::string>& text, const std::vector<std::string>&) {
            set_ticker_text(db, kAnnouncedGame, text);
            return text ? "ticker: " + *text : std::string("ticker: none");
        }};
    OperatorCommand popup{
        "popup", "URL", "sets the page shown over the result screen, or shows none",
        check_page_address,
        [](Database& db, const std::optional<std::string>& url, const std::vector<std::string>&) {
            set_popup_url(db, kAnnouncedGame, url);
            return url ? "result-screen page: " + *url : std::string("result-screen page: none");
        }};
    return {announce, popup};
}

}  // namespace tavora::server::score
