#include "platform/sdl/store/SqliteStore.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace tv {

namespace fs = std::filesystem;

namespace {

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS entries (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value)";

std::string columnText(sqlite3_stmt* st, int col) {
    const unsigned char* p = sqlite3_column_text(st, col);
    return p ? std::string(reinterpret_cast<const char*>(p), sqlite3_column_bytes(st, col))
             : std::string();
}

// A stored row as a value; absent for a NULL value or a type this version does not know.
std::optional<StoreValue> rowValue(sqlite3_stmt* st) {
    std::string type = columnText(st, 1);
    int kind = sqlite3_column_type(st, 2);
    if (kind == SQLITE_NULL) return std::nullopt;
    if (type == "text") return StoreValue(columnText(st, 2));
    if (type == "flag") return StoreValue(sqlite3_column_int64(st, 2) != 0);
    if (type == "number") {
        // SQLite has no NaN: it is kept as the text "nan".
        if (kind == SQLITE_TEXT) {
            if (columnText(st, 2) == "nan") return StoreValue(std::nan(""));
            return std::nullopt;
        }
        return StoreValue(sqlite3_column_double(st, 2));
    }
    if (type == "datetime") {
        if (auto t = parseDateTime(columnText(st, 2))) return StoreValue(*t);
    }
    return std::nullopt;
}

void bindValue(sqlite3_stmt* st, const StoreValue& v) {
    struct Binder {
        sqlite3_stmt* st;
        void operator()(const std::string& s) const {
            sqlite3_bind_text(st, 2, "text", -1, SQLITE_STATIC);
            sqlite3_bind_text(st, 3, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
        }
        void operator()(bool b) const {
            sqlite3_bind_text(st, 2, "flag", -1, SQLITE_STATIC);
            sqlite3_bind_int(st, 3, b ? 1 : 0);
        }
        void operator()(double d) const {
            sqlite3_bind_text(st, 2, "number", -1, SQLITE_STATIC);
            if (std::isnan(d))
                sqlite3_bind_text(st, 3, "nan", -1, SQLITE_STATIC);
            else
                sqlite3_bind_double(st, 3, d);
        }
        void operator()(const LocalDateTime& t) const {
            sqlite3_bind_text(st, 2, "datetime", -1, SQLITE_STATIC);
            sqlite3_bind_text(st, 3, dateTimeText(t).c_str(), -1, SQLITE_TRANSIENT);
        }
    };
    std::visit(Binder{st}, v);
}

// A path as the path part of an SQLite file URI: '?', '#' and '%' would end or change it.
std::string percentEncodePath(const std::string& path) {
    std::string out;
    for (char c : path) {
        if (c == '?' || c == '#' || c == '%') {
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", static_cast<unsigned char>(c));
            out += buf;
        } else {
            out += c;
        }
    }
    return out;
}

bool exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

}  // namespace

SqliteStore::SqliteStore(std::string path) : path_(std::move(path)) {
    if (isEmptyFile()) {
        std::fprintf(stderr, "store: %s is empty; starting from defaults\n", path_.c_str());
        putAside();
    }
    if (openFile()) {
        if (!writable_) cannotWrite("the file is read-only");
        return;
    }
    std::string reason = db_ ? sqlite3_errmsg(db_) : "cannot open";
    int code = db_ ? sqlite3_errcode(db_) & 0xff : SQLITE_CANTOPEN;
    closeFile();
    values_.clear();
    // A file in use by another copy of the app, or a folder we may not write, is not damaged:
    // read what it holds and keep this session's changes in memory until they can be written.
    bool damaged = code == SQLITE_NOTADB || code == SQLITE_CORRUPT || code == SQLITE_ERROR ||
                   code == SQLITE_OK || code == SQLITE_ROW || code == SQLITE_DONE;
    if (!damaged) {
        if (!openForReading()) values_.clear();
        closeFile();
        cannotWrite(reason);
        return;
    }
    std::fprintf(stderr, "store: %s cannot be read (%s); starting from defaults\n", path_.c_str(),
                 reason.c_str());
    putAside();
    if (!openFile()) {
        closeFile();
        values_.clear();
        cannotWrite(reason);
    }
}

SqliteStore::~SqliteStore() { closeFile(); }

bool SqliteStore::isEmptyFile() const {
    std::error_code ec;
    if (!fs::is_regular_file(path_, ec) || fs::file_size(path_, ec) != 0 || ec) return false;
    // A log beside it may hold the commits of a file that was never folded back.
    auto wal = fs::file_size(path_ + "-wal", ec);
    return ec || wal == 0;
}

bool SqliteStore::openFile() {
    if (!openWritable()) return false;
    return loadAll();
}

// Opens the file for writing; a file the system lets us read but not write opens too, with
// writable_ false.
bool SqliteStore::openWritable() {
    matchLogFilesToTheFile();
    if (sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK)
        return false;
    sqlite3_busy_timeout(db_, 2000);
    sqlite3_stmt* st = nullptr;
    bool ok = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &st, nullptr) == SQLITE_OK &&
              sqlite3_step(st) == SQLITE_ROW && columnText(st, 0) == "ok";
    sqlite3_finalize(st);
    if (!ok) return false;
    writable_ = sqlite3_db_readonly(db_, "main") == 0;
    if (!writable_) return true;
    return exec(db_, "PRAGMA journal_mode=WAL") && exec(db_, "PRAGMA synchronous=FULL") &&
           exec(db_, kSchema);
}

// SQLite makes the log files beside the store with the store file's mode: a read-only file gets
// read-only log files, which would keep the store read-only after the file itself can be written
// again. They take the file's mode once more.
void SqliteStore::matchLogFilesToTheFile() const {
    struct stat file {};
    if (::stat(path_.c_str(), &file) != 0 || ::access(path_.c_str(), W_OK) != 0) return;
    for (const char* suffix : {"-wal", "-shm"}) {
        std::string log = path_ + suffix;
        if (::access(log.c_str(), F_OK) == 0 && ::access(log.c_str(), W_OK) != 0)
            ::chmod(log.c_str(), file.st_mode & 07777);
    }
}

// The file opened only to read it, when it cannot be opened for writing (a read-only folder
// cannot take the log files beside it; then the file is read as it stands).
bool SqliteStore::openForReading() {
    for (const char* query : {"?mode=ro", "?immutable=1"}) {
        closeFile();
        std::string uri = "file:" + percentEncodePath(path_) + query;
        if (sqlite3_open_v2(uri.c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) !=
            SQLITE_OK)
            continue;
        values_.clear();
        if (loadAll()) return true;
    }
    return false;
}

void SqliteStore::cannotWrite(const std::string& reason) {
    writable_ = false;
    if (complained_) return;
    complained_ = true;
    std::fprintf(stderr, "store: %s cannot be written (%s); changes are kept until it can be\n",
                 path_.c_str(), reason.c_str());
}

bool SqliteStore::loadAll() {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT key, type, value FROM entries", -1, &st, nullptr) !=
        SQLITE_OK)
        return false;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        if (auto v = rowValue(st)) values_[columnText(st, 0)] = std::move(*v);
    }
    sqlite3_finalize(st);
    return rc == SQLITE_DONE;
}

// Keeps the unreadable file (and its log) next to the new one, under the first free number.
void SqliteStore::putAside() {
    std::error_code ec;
    if (!fs::exists(path_, ec)) return;
    std::string aside;
    for (int n = 1;; ++n) {
        aside = path_ + ".damaged-" + std::to_string(n);
        if (!fs::exists(aside, ec)) break;
    }
    fs::rename(path_, aside, ec);
    if (ec) {
        std::fprintf(stderr, "store: cannot move %s aside: %s\n", path_.c_str(),
                     ec.message().c_str());
        return;
    }
    if (fs::exists(path_ + "-wal", ec)) fs::rename(path_ + "-wal", aside + "-wal", ec);
    fs::remove(path_ + "-shm", ec);
    std::fprintf(stderr, "store: the unreadable file is kept as %s\n", aside.c_str());
}

void SqliteStore::closeFile() {
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

std::optional<StoreValue> SqliteStore::read(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

void SqliteStore::write(const std::string& key, StoreValue value) {
    values_[key] = std::move(value);
    dirty_.insert(key);
}

void SqliteStore::remove(const std::string& key) {
    values_.erase(key);
    dirty_.insert(key);
}

bool SqliteStore::commit() {
    if (dirty_.empty()) return true;
    if (discarded_) return false;
    if (!writable_ || !db_) {
        // The folder or file may have become writable since: try again at every commit.
        closeFile();
        if (!openWritable() || !writable_) {
            std::string reason = db_ ? sqlite3_errmsg(db_) : "cannot open";
            closeFile();
            cannotWrite(reason);
            return false;
        }
    }
    sqlite3_stmt* put = nullptr;
    sqlite3_stmt* del = nullptr;
    bool ok = exec(db_, "BEGIN IMMEDIATE") &&
              sqlite3_prepare_v2(
                  db_, "INSERT OR REPLACE INTO entries (key, type, value) VALUES (?1, ?2, ?3)", -1,
                  &put, nullptr) == SQLITE_OK &&
              sqlite3_prepare_v2(db_, "DELETE FROM entries WHERE key = ?1", -1, &del, nullptr) ==
                  SQLITE_OK;
    for (auto it = dirty_.begin(); ok && it != dirty_.end(); ++it) {
        auto v = values_.find(*it);
        sqlite3_stmt* st = v == values_.end() ? del : put;
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
        sqlite3_bind_text(st, 1, it->data(), static_cast<int>(it->size()), SQLITE_TRANSIENT);
        if (v != values_.end()) bindValue(st, v->second);
        ok = sqlite3_step(st) == SQLITE_DONE;
    }
    sqlite3_finalize(put);
    sqlite3_finalize(del);
    ok = ok && exec(db_, "COMMIT");
    if (!ok) {
        std::string reason = sqlite3_errmsg(db_);
        exec(db_, "ROLLBACK");
        cannotWrite(reason);
        return false;
    }
    dirty_.clear();
    return true;
}

void SqliteStore::discardUncommitted() {
    dirty_.clear();
    discarded_ = true;
    closeFile();
}

SqliteStoreProvider::SqliteStoreProvider(std::string dir) : dir_(std::move(dir)) {
    std::error_code ec;
    fs::create_directories(dir_, ec);
    if (ec)
        std::fprintf(stderr, "store: cannot create %s: %s\n", dir_.c_str(), ec.message().c_str());
}

SqliteStoreProvider::~SqliteStoreProvider() { commitAll(); }

std::string SqliteStoreProvider::safeFileName(const std::string& name) {
    std::string out;
    for (char c : name.substr(0, 64)) {
        bool safe = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                    c == '_' || c == '-';
        out += safe ? c : '_';
    }
    return out.empty() ? "_" : out;
}

StorePtr SqliteStoreProvider::open(const std::string& name) {
    std::string file = safeFileName(name);
    auto& slot = stores_[file];
    if (!slot) slot = std::make_shared<SqliteStore>((fs::path(dir_) / (file + ".db")).string());
    return slot;
}

void SqliteStoreProvider::commitAll() {
    for (auto& [name, store] : stores_) store->commit();
}

void SqliteStoreProvider::discardUncommitted() {
    for (auto& [name, store] : stores_) store->discardUncommitted();
}

}  // namespace tv
