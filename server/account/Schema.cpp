/*
 * Keeps the account database's tables as one SQL script and hands it to the shared Database class
 * with a version number and a seed row. Only password_reset_requests refers to users by a foreign
 * key. The devices, login_history and sessions tables hold user_id as a plain integer, so a report
 * with user 0, sent before anyone has signed in, still fits. Times default to UTC text such as
 * 2000-01-31T08:05:00Z, which sorts in time order as plain text.
 */
#include "server/account/Schema.h"

#include "server/common/Database.h"

namespace tavora::server::account {

namespace {

// Goes to install_schema with both scripts. CREATE TABLE IF NOT EXISTS skips a table that is
// already there, so a column edited in kSchema alone does not reach an existing database.
constexpr int kSchemaVersion = 1;

// User names are unique without regard to the case of ASCII letters
// (SQLite's NOCASE); other letters compare exactly.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS users (
  id                 INTEGER PRIMARY KEY,
  user_name          TEXT NOT NULL UNIQUE COLLATE NOCASE,
  email              TEXT NOT NULL DEFAULT '',
  password_hash      TEXT NOT NULL,
  role_id            INTEGER NOT NULL,
  product_id         INTEGER NOT NULL,
  profile_image_path TEXT NOT NULL DEFAULT '',
  created_at         TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%SZ', 'now')),
  last_login_at      TEXT
);
CREATE TABLE IF NOT EXISTS password_reset_requests (
  id           INTEGER PRIMARY KEY,
  user_name    TEXT NOT NULL,
  user_id      INTEGER REFERENCES users(id),
  client       TEXT NOT NULL DEFAULT '',
  status       TEXT NOT NULL,
  requested_at TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%SZ', 'now'))
);
CREATE TABLE IF NOT EXISTS devices (
  id           INTEGER PRIMARY KEY,
  product_id   INTEGER NOT NULL,
  device_token TEXT NOT NULL,
  os_platform  TEXT NOT NULL,
  os_version   TEXT NOT NULL,
  app_version  TEXT NOT NULL,
  device_name  TEXT NOT NULL,
  push_badge   TEXT NOT NULL,
  push_alert   TEXT NOT NULL,
  push_sound   TEXT NOT NULL,
  user_id      INTEGER NOT NULL,
  first_seen   TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%SZ', 'now')),
  last_seen    TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%SZ', 'now')),
  UNIQUE (product_id, device_token)
);
CREATE TABLE IF NOT EXISTS login_history (
  id           INTEGER PRIMARY KEY,
  product_id   INTEGER NOT NULL,
  device_token TEXT NOT NULL,
  user_id      INTEGER NOT NULL,
  os_platform  TEXT NOT NULL,
  os_version   TEXT NOT NULL,
  app_version  TEXT NOT NULL,
  longitude    TEXT,
  latitude     TEXT,
  recorded_at  TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%SZ', 'now'))
);
CREATE TABLE IF NOT EXISTS sessions (
  id             INTEGER PRIMARY KEY,
  device_token   TEXT NOT NULL,
  user_id        INTEGER NOT NULL,
  product_id     INTEGER NOT NULL,
  score          INTEGER NOT NULL,
  total_score    INTEGER NOT NULL,
  played_date    TEXT NOT NULL,
  session_length TEXT NOT NULL,
  recorded_at    TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%SZ', 'now'))
);
CREATE TABLE IF NOT EXISTS announcements (
  id         INTEGER PRIMARY KEY,
  product_id INTEGER NOT NULL,
  url        TEXT NOT NULL,
  active     INTEGER NOT NULL DEFAULT 1,
  created_at TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%SZ', 'now'))
);
)sql";

// A fresh database starts with one home-screen announcement: the service's
// own news page (a path, completed with the server's public address).
constexpr const char* kSeed = R"sql(
INSERT INTO announcements (product_id, url) VALUES (18, '/site/news.html');
)sql";

}  // namespace

// The seed's INSERT has no guard of its own and announcements has no unique column besides its id,
// so running the seed twice would leave two equal announcements. The server and the operator
// commands both use this function, and so agree on the tables.
void prepare_schema(Database& db) { db.install_schema(kSchemaVersion, kSchema, kSeed); }

}  // namespace tavora::server::account
