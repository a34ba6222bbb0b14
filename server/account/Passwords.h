#pragma once
// Password hashing: Argon2id strings from libsodium, verified in constant time.

#include <string>
#include <string_view>

namespace tavora::server::account {

struct HashCost {
    unsigned long long operations;
    std::size_t memory_bytes;
    // libsodium's interactive level: the normal setting of the service.
    static HashCost interactive();
    // The smallest cost Argon2id accepts; for tests only.
    static HashCost minimal();
};

class PasswordHasher {
  public:
    explicit PasswordHasher(HashCost cost = HashCost::interactive());

    // An encoded Argon2id string (algorithm, cost, salt and hash together).
    std::string hash(std::string_view password) const;
    bool verify(const std::string& stored_hash, std::string_view password) const;
    // Burns the same work as a real check, for user names that do not exist.
    void verify_nothing(std::string_view password) const;

  private:
    HashCost cost_;
    std::string decoy_hash_;
};

}  // namespace tavora::server::account
