#pragma once
// The key-value store on SQLite: one file a store, `<dir>/<name>.db`, in WAL mode. Writes are seen
// at once and reach the disk together at commit(), in one transaction. A damaged or empty file
// never stops the game: it is kept aside as `<name>.db.damaged-<n>` and the store starts from
// defaults. A file that can be read but not written (a read-only file or folder) is read, and the
// changes stay in memory: every commit tries to write them again; the log says once that it
// cannot.
#include <map>
#include <optional>
#include <set>
#include <string>

#include "platform/services/Store.h"

struct sqlite3;

namespace tv {

class SqliteStore : public Store {
  public:
    // Opens (or creates) the file; never fails: a file that cannot be used is put aside.
    explicit SqliteStore(std::string path);
    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    std::optional<StoreValue> read(const std::string& key) const override;
    void write(const std::string& key, StoreValue value) override;
    void remove(const std::string& key) override;
    bool commit() override;

    const std::string& path() const { return path_; }
    // Closes the file without committing, as a crash would: the file keeps only what was
    // committed. This object still answers reads from memory (uncommitted values included) but
    // never writes to the file again. For tests.
    void discardUncommitted();

    // False while the file cannot be written (the changes wait in memory for the next commit).
    bool writable() const { return writable_; }

  private:
    bool isEmptyFile() const;
    bool openFile();
    bool openWritable();
    bool openForReading();
    void matchLogFilesToTheFile() const;
    bool loadAll();
    void putAside();
    void closeFile();
    void cannotWrite(const std::string& reason);

    std::string path_;
    sqlite3* db_ = nullptr;
    std::map<std::string, StoreValue> values_;
    std::set<std::string> dirty_;
    bool writable_ = true;
    bool complained_ = false;  // the log has said that the file cannot be written
    bool discarded_ = false;
};

// One store per name, all in one folder. Names are reduced to [A-Za-z0-9_-] so that no outside
// input can point a store at another file.
class SqliteStoreProvider : public StoreProvider {
  public:
    explicit SqliteStoreProvider(std::string dir);
    ~SqliteStoreProvider() override;  // commits every open store

    StorePtr open(const std::string& name) override;
    void commitAll() override;

    const std::string& dir() const { return dir_; }
    static std::string safeFileName(const std::string& name);
    // See SqliteStore::discardUncommitted: every open store's file keeps only its commits.
    void discardUncommitted();

  private:
    std::string dir_;
    std::map<std::string, std::shared_ptr<SqliteStore>> stores_;
};

}  // namespace tv
