#pragma once
// Password hashing: Argon2id strings from libsodium, verified in constant time.

#include <semaphore>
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

// At most `concurrent` hashes and checks run at once (0: one per processor core); each holds
// its cost's memory while it runs, so this bounds the memory of a burst of sign-ins.
class PasswordHasher {
  public:
    explicit PasswordHasher(HashCost cost = HashCost::interactive(), unsigned concurrent = 0);

    // An encoded Argon2id string (algorithm, cost, salt and hash together).
    std::string hash(std::string_view password) const;
    bool verify(const std::string& stored_hash, std::string_view password) const;
    // Burns the same work as a real check, for user names that do not exist.
    void verify_nothing(std::string_view password) const;

    unsigned concurrent_limit() const { return limit_; }
    static constexpr std::ptrdiff_t kMostConcurrent = 4096;
    using Slots = std::counting_semaphore<kMostConcurrent>;

  private:
    unsigned limit_;
    mutable Slots slots_;
    HashCost cost_;
    std::string decoy_hash_;
};

}  // namespace tavora::server::account
