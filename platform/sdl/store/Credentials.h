#pragma once
// Secrets kept apart from the plain store.
#include <map>
#include <optional>
#include <string>

#include "platform/services/Store.h"

namespace tv {

// Secrets for as long as the process lives (the headless backend).
class MemoryCredentials : public Credentials {
  public:
    std::optional<std::string> get(const std::string& key) override;
    bool set(const std::string& key, const std::string& secret) override;
    void remove(const std::string& key) override { secrets_.erase(key); }

  protected:
    std::map<std::string, std::string> secrets_;
};

// The same secrets kept in a file readable by its owner only (mode 0600), replaced atomically
// on every change.
class FileCredentials : public MemoryCredentials {
  public:
    explicit FileCredentials(std::string path);

    bool set(const std::string& key, const std::string& secret) override;
    void remove(const std::string& key) override;

    const std::string& path() const { return path_; }

  private:
    void load();
    bool save();

    std::string path_;
};

}  // namespace tv
