/*
 * Holds the score database's tables and first rows as SQL text and hands both, with a version
 * number, to the database layer.
 */
#include "server/score/Schema.h"

#include "server/common/Database.h"

namespace tavora::server::score {

namespace {

constexpr int kSchemaVersion = 1;

// Each CREATE has IF NOT EXISTS, so running it over existing tables leaves them as they are, which
// also means that a column added here would not reach them. The index fits the duplicate search,
// which fixes hardware_address and sets a lower bound on recorded_at.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS scores (
  id               INTEGER PRIMARY KEY,
  game_name        TEXT NOT NULL COLLATE NOCASE,
  level_sequence   INTEGER NOT NULL,
  difficulty       INTEGER NOT NULL,
  score            INTEGER NOT NULL,
  total_score      INTEGER NOT NULL,
  hardware_address TEXT NOT NULL,
  time_taken       INTEGER NOT NULL,
  lives_used       INTEGER NOT NULL,
  os               TEXT NOT NULL,
  recorded_at      INTEGER NOT NULL  -- seconds since 1970, UTC
);
CREATE INDEX IF NOT EXISTS scores_by_device ON scores (hardware_address, recorded_at);
-- The ticker line; app_os NULL means every system.
CREATE TABLE IF NOT EXISTS ticker_announcements (
  id        INTEGER PRIMARY KEY,
  game_name TEXT NOT NULL COLLATE NOCASE,
  app_os    TEXT COLLATE NOCASE,
  text      TEXT NOT NULL,
  active    INTEGER NOT NULL DEFAULT 1
);
-- The page shown over the result screen; a url that starts with "/" is a page of this server.
CREATE TABLE IF NOT EXISTS popup_announcements (
  id        INTEGER PRIMARY KEY,
  game_name TEXT NOT NULL COLLATE NOCASE,
  url       TEXT NOT NULL,
  active    INTEGER NOT NULL DEFAULT 1
);
)sql";

// Nothing here guards against repetition: a second run would add another active row to each table.
// Both rows become active through the column default.
constexpr const char* kSeed = R"sql(
INSERT INTO ticker_announcements (game_name, text)
  VALUES ('Tavora', 'Welcome to Tavora! Listen to the sentence, then drag the words onto the slots.');
INSERT INTO popup_announcements (game_name, url) VALUES ('Tavora', '/well-done.html');
)sql";

}  // namespace

void prepare_schema(Database& db) { db.install_schema(kSchemaVersion, kSchema, kSeed); }

}  // namespace tavora::server::score
