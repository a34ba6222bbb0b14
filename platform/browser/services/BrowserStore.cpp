/*
 * Keeps the stores and secrets in memory, where reads are answered at once, and sends changes to
 * the browser's storage through the glue. write and remove mark keys as dirty; a commit sends
 * those keys as JSON and gets a ticket, or 0 when refused. deliverCommits later asks for each
 * waiting ticket's outcome and tells whoever asked through commitThen.
 */
#include "platform/browser/services/BrowserStore.h"

#include "platform/browser/services/JsText.h"

extern "C" {
void tavora_store_start();
int tavora_store_ready();
int tavora_store_persists();
int tavora_store_snapshot_size();
void tavora_store_snapshot_copy(char* into);
int tavora_store_commit(const char* json);
int tavora_store_outcome(int ticket);
int tavora_credentials_set(const char* key, const char* secret);
void tavora_credentials_remove(const char* key);
}

namespace tv::browser {

bool storagePersists() { return tavora_store_persists() != 0; }

void startStorageLoad() { tavora_store_start(); }
bool storageReady() { return tavora_store_ready() != 0; }
StoreSnapshot loadedSnapshot() {
    return parseSnapshot(takeJsText(tavora_store_snapshot_size, tavora_store_snapshot_copy));
}

std::optional<StoreValue> BrowserStore::read(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

void BrowserStore::write(const std::string& key, StoreValue value) {
    values_[key] = std::move(value);
    dirty_.insert(key);
}

void BrowserStore::remove(const std::string& key) {
    values_.erase(key);
    // The key stays marked though its value is gone, so the next commit covers the removal as
    // well.
    dirty_.insert(key);
}

int BrowserStore::send() {
    // Refused storage keeps the changes here; a transaction that fails later keeps them in the
    // glue, which sends them again with the next commit of this store.
    int ticket = tavora_store_commit(commitJson(name_, values_, dirty_).c_str());
    // From here the glue answers for these changes. Without a ticket the keys stay dirty and go
    // out with the next commit.
    if (ticket) dirty_.clear();
    return ticket;
}

// True means there was nothing to send or the glue took the changes, not that they are written
// yet; commitThen tells that.
bool BrowserStore::commit() { return dirty_.empty() || send() != 0; }

void BrowserStore::commitThen(std::function<void(bool kept)> done) {
    // With nothing to send, or when refused, done runs before this function returns. Only a commit
    // with a ticket waits for deliverCommits.
    if (dirty_.empty()) {
        done(true);
        return;
    }
    int ticket = send();
    if (!ticket) {
        done(false);
        return;
    }
    waiting_.emplace_back(ticket, std::move(done));
}

void BrowserStore::deliverCommits() {
    // Taken out first: a callback may commit again and add to the list.
    std::vector<std::pair<int, std::function<void(bool)>>> answered;
    for (auto it = waiting_.begin(); it != waiting_.end();) {
        // 0 is still pending, a positive outcome means kept and a negative one means failed.
        int outcome = tavora_store_outcome(it->first);
        if (outcome == 0) {
            ++it;
            continue;
        }
        answered.emplace_back(outcome, std::move(it->second));
        it = waiting_.erase(it);
    }
    for (auto& [outcome, done] : answered) done(outcome > 0);
}

StorePtr BrowserStoreProvider::open(const std::string& name) {
    // Every open of one name shares a single store, so all holders see the same values and unsent
    // changes.
    auto& slot = stores_[name];
    if (!slot) {
        auto loaded = loaded_.find(name);
        slot = std::make_shared<BrowserStore>(
            name, loaded == loaded_.end() ? StoreValues{} : std::move(loaded->second));
        // Its values have moved into the store, which alone holds them now.
        if (loaded != loaded_.end()) loaded_.erase(loaded);
    }
    return slot;
}

void BrowserStoreProvider::commitAll() {
    for (auto& [name, store] : stores_) store->commit();
}

void BrowserStoreProvider::deliverCommits() {
    for (auto& [name, store] : stores_) store->deliverCommits();
}

std::optional<std::string> BrowserCredentials::get(const std::string& key) {
    auto it = secrets_.find(key);
    if (it == secrets_.end()) return std::nullopt;
    return it->second;
}

bool BrowserCredentials::set(const std::string& key, const std::string& secret) {
    // Memory changes first, so get returns the new secret even when the glue reports failure; the
    // result speaks only for the glue.
    secrets_[key] = secret;
    return tavora_credentials_set(key.c_str(), secret.c_str()) != 0;
}

void BrowserCredentials::remove(const std::string& key) {
    // The glue is asked only when the key was known in memory.
    if (secrets_.erase(key)) tavora_credentials_remove(key.c_str());
}

}  // namespace tv::browser
