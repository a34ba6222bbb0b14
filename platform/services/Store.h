#pragma once
// A persistent key-value store with an explicit commit.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "platform/services/Clock.h"

namespace tv {

using StoreValue = std::variant<std::string, bool, double, LocalDateTime>;

class Store {
  public:
    virtual ~Store() = default;
    // Absent for a key never written (or written as nothing).
    virtual std::optional<StoreValue> read(const std::string& key) const = 0;
    // Seen at once by every reader; reaches the disk at the next commit.
    virtual void write(const std::string& key, StoreValue value) = 0;
    virtual void remove(const std::string& key) = 0;
    virtual bool commit() = 0;
    // Commits and tells `done` whether the changes were kept. Where the disk answers at once it
    // runs inside the call; the browser's storage answers when its transaction has completed or
    // failed (a full quota included), from the loop.
    virtual void commitThen(std::function<void(bool kept)> done) { done(commit()); }

    std::optional<std::string> readText(const std::string& key) const;
    std::optional<bool> readFlag(const std::string& key) const;
    std::optional<double> readNumber(const std::string& key) const;
};

using StorePtr = std::shared_ptr<Store>;

// Opens stores by name. Every open store is committed at a normal close and when the app goes to
// the background (a phone may end a background app without a normal close).
class StoreProvider {
  public:
    virtual ~StoreProvider() = default;
    virtual StorePtr open(const std::string& name) = 0;
    virtual void commitAll() = 0;
};

// A protected place for secrets by key, never the plain store.
class Credentials {
  public:
    virtual ~Credentials() = default;
    virtual std::optional<std::string> get(const std::string& key) = 0;
    virtual bool set(const std::string& key, const std::string& secret) = 0;
    virtual void remove(const std::string& key) = 0;
};

}  // namespace tv
