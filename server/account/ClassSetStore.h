#pragma once
// Class sets in the account database: a grown-up's sentences shared under a class code, their
// photos and recordings beside them. Every write is one transaction of the writer and answers
// once it is committed; the reads serve children's devices fetching a set by its code.

#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "classset/SetFormat.h"

namespace tavora::server {
class Database;
}

namespace tavora::server::account {

// A code drawn from a cryptographic source: six of the 31 characters of kCodeAlphabet.
std::string new_class_code();
// The name a photo or recording is kept and served under: its SHA-256 in lower-case hex.
std::string media_id(std::string_view bytes);

struct ClassSetPolicy {
    std::int64_t most_sets_per_owner = 20;  // not counting withdrawn ones
};

class ClassSetStore {
  public:
    ClassSetStore(Database& db, ClassSetPolicy policy) : db_(db), policy_(policy) {}

    enum class Outcome { kDone, kTooManySets, kNotFound };
    struct Written {
        Outcome outcome = Outcome::kDone;
        std::string code;
        std::int64_t version = 0;
    };
    // Told on the writer's thread once the transaction is committed, or with the error.
    using Then = std::function<void(Written, std::exception_ptr)>;

    // A new set of the owner's under a new code, version 1.
    void publish(std::int64_t owner_id, classset::ClassSet set, Then then);
    // The owner's set under that code gets the sentences and the next version.
    void change(std::int64_t owner_id, const std::string& code, classset::ClassSet set, Then then);
    // The code stops working; the set's photos and recordings go.
    void withdraw(std::int64_t owner_id, const std::string& code, Then then);

    struct Listed {
        std::string code, name, updated_at;
        std::int64_t version = 0, sentences = 0;
    };
    // The owner's sets that are not withdrawn, the latest change first.
    std::vector<Listed> list(std::int64_t owner_id);

    struct Found {
        std::int64_t id = 0;
        std::int64_t version = 0;
        bool withdrawn = false;
    };
    // The set under the code, and in the same read how many events of the action the scope
    // had since since_ms, and the oldest of them: a fetch costs one statement.
    struct LookedUp {
        std::int64_t events = 0;
        std::int64_t oldest_ms = 0;
        std::optional<Found> set;
    };
    LookedUp look_up(const std::string& code, const char* action, const std::string& scope,
                     std::int64_t since_ms);
    // The set's download document as it was written for its current version.
    std::string document(std::int64_t set_id);
    // The content type of one of the set's files, when the set has it.
    std::optional<std::string> media_type(std::int64_t set_id, const std::string& id);
    std::optional<std::string> media_data(std::int64_t set_id, const std::string& id);

    const ClassSetPolicy& policy() const { return policy_; }

  private:
    Database& db_;
    ClassSetPolicy policy_;
};

}  // namespace tavora::server::account
