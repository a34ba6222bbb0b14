#pragma once
// The stores and the remembered password in IndexedDB (store.lib.js). Both are read into memory
// before the game starts; writes are seen at once; a commit hands the store's changes to one
// IndexedDB transaction, which the browser keeps across a closed tab and a reload once it has
// resolved. A transaction that fails keeps its changes for the next commit. Where the browser
// refuses storage (a private window, no IndexedDB) every value stays in memory for the visit,
// commits answer false, and the console says so once.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/browser/services/StoreCodec.h"

namespace tv::browser {

// True while the browser's storage takes the writes (false in memory only).
bool storagePersists();

class BrowserStore : public Store {
  public:
    BrowserStore(std::string name, StoreValues values)
        : name_(std::move(name)), values_(std::move(values)) {}
    std::optional<StoreValue> read(const std::string& key) const override;
    void write(const std::string& key, StoreValue value) override;
    void remove(const std::string& key) override;
    bool commit() override;
    // Told once the browser's transaction has completed or failed (deliverCommits).
    void commitThen(std::function<void(bool kept)> done) override;
    // Tells the commits whose transactions have answered since the last call.
    void deliverCommits();

  private:
    // Hands the changes to one transaction: its ticket, 0 where the storage is refused.
    int send();

    std::string name_;
    StoreValues values_;
    std::set<std::string> dirty_;
    std::vector<std::pair<int, std::function<void(bool)>>> waiting_;  // by ticket
};

class BrowserStoreProvider : public StoreProvider {
  public:
    // The stores' values as they were read before the game started.
    void takeLoaded(std::map<std::string, StoreValues> loaded) { loaded_ = std::move(loaded); }
    StorePtr open(const std::string& name) override;
    void commitAll() override;
    // Once a frame: the commits that have answered are told (Store::commitThen).
    void deliverCommits();

  private:
    std::map<std::string, StoreValues> loaded_;
    std::map<std::string, std::shared_ptr<BrowserStore>> stores_;
};

// Secrets in an IndexedDB object store of their own, never with the plain stores; each change is
// written at once, as the desktop rewrites its credential file.
class BrowserCredentials : public Credentials {
  public:
    void takeLoaded(std::map<std::string, std::string> secrets) { secrets_ = std::move(secrets); }
    std::optional<std::string> get(const std::string& key) override;
    bool set(const std::string& key, const std::string& secret) override;
    void remove(const std::string& key) override;

  private:
    std::map<std::string, std::string> secrets_;
};

// Starts reading the browser's storage; `loadedSnapshot` has it once `storageReady` is true.
void startStorageLoad();
bool storageReady();
StoreSnapshot loadedSnapshot();

}  // namespace tv::browser
