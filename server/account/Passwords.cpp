/*
 * Hashes and checks passwords with libsodium while a semaphore limits how many run together. hash,
 * verify and verify_nothing each hold a Slot for the whole computation, and its destructor gives
 * the place back even when hash throws. The constructor makes a decoy hash at the configured cost,
 * which verify_nothing later checks against.
 */
#include "server/account/Passwords.h"

#include <sodium.h>

#include <algorithm>
#include <stdexcept>
#include <thread>

namespace tavora::server::account {

HashCost HashCost::interactive() {
    return {crypto_pwhash_argon2id_OPSLIMIT_INTERACTIVE,
            crypto_pwhash_argon2id_MEMLIMIT_INTERACTIVE};
}

HashCost HashCost::minimal() {
    return {crypto_pwhash_argon2id_OPSLIMIT_MIN, crypto_pwhash_argon2id_MEMLIMIT_MIN};
}

namespace {

unsigned checks_at_once(unsigned asked) {
    // The core count may be reported as 0, and a semaphore with no places would block for ever,
    // hence at least 1. An asked 5000 is cut to 4096, the semaphore's maximum.
    const unsigned chosen = asked != 0 ? asked : std::max(1u, std::thread::hardware_concurrency());
    return std::min<unsigned>(chosen, PasswordHasher::kMostConcurrent);
}

// Holds one of the hasher's slots for as long as it lives.
class Slot {
  public:
    explicit Slot(PasswordHasher::Slots& slots) : slots_(slots) { slots_.acquire(); }
    ~Slot() { slots_.release(); }
    Slot(const Slot&) = delete;
    Slot& operator=(const Slot&) = delete;

  private:
    PasswordHasher::Slots& slots_;
};

}  // namespace

PasswordHasher::PasswordHasher(HashCost cost, unsigned concurrent)
    : limit_(checks_at_once(concurrent)), slots_(limit_), cost_(cost) {
    if (sodium_init() < 0) throw std::runtime_error("libsodium could not be initialised");
    char random_password[33];
    randombytes_buf(random_password, sizeof random_password - 1);
    random_password[32] = '\0';
    // Must come last: hash needs libsodium initialised and slots_ and cost_ already set.
    decoy_hash_ = hash(std::string_view(random_password, 32));
}

std::string PasswordHasher::hash(std::string_view password) const {
    char out[crypto_pwhash_argon2id_STRBYTES];
    const Slot slot(slots_);
    if (crypto_pwhash_argon2id_str(out, password.data(), password.size(), cost_.operations,
                                   cost_.memory_bytes) != 0)
        throw std::runtime_error("password hashing ran out of memory");
    return out;
}

bool PasswordHasher::verify(const std::string& stored_hash, std::string_view password) const {
    const Slot slot(slots_);
    // The cost is read from the stored string, not from cost_, so hashes made at another cost
    // still verify. A malformed string or a failed allocation also gives false.
    return crypto_pwhash_argon2id_str_verify(stored_hash.c_str(), password.data(),
                                             password.size()) == 0;
}

void PasswordHasher::verify_nothing(std::string_view password) const {
    const Slot slot(slots_);
    const int never_matches =
        crypto_pwhash_argon2id_str_verify(decoy_hash_.c_str(), password.data(), password.size());
    static_cast<void>(never_matches);
}

}  // namespace tavora::server::account
