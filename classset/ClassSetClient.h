#pragma once
// The device's side of class sets, over the account service's /sets routes: a child's device
// downloads a set by its code, every photo and recording with it, each checked, and asks again
// later with the ETag it holds; a signed-in grown-up's device shares chosen sentences, changes,
// lists and withdraws sets. A reply the service refuses is told by its own text.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "classset/SetFormat.h"
#include "own/OwnSentence.h"
#include "platform/services/Http.h"

namespace tavora {

// A set as the device keeps it: downloaded, its files' bytes filled in (Media::data).
struct JoinedSet {
    classset::ClassSet set;
    std::string etag;
};

enum class Fetched {
    kNew,        // the set, new or changed
    kUnchanged,  // the copy held is current
    kWithdrawn,  // the owner withdrew it: the device drops its copy
    kRefused,    // the service said no (a wrong code, too many tries ...): problem says why
    kFailed,     // no reply, or a set that failed its checks: problem says why
};

struct FetchResult {
    Fetched outcome = Fetched::kFailed;
    std::optional<JoinedSet> joined;
    std::string problem;
};

// What a grown-up's request came to: the code and version, or the service's text.
struct Shared {
    std::string code;
    std::int64_t version = 0;
    std::string problem;  // empty when it was done
};

struct ListedSet {
    std::string code, name;
    std::int64_t version = 0, sentences = 0;
};

inline constexpr const char* kOffline =
    "The class set could not be reached. Please try again later.";

class ClassSetClient {
  public:
    // service: the account service's root, e.g. "http://127.0.0.1:8765".
    ClassSetClient(tv::Http& http, std::string service)
        : http_(http), service_(std::move(service)) {}

    // The set under `code` (typed letters are taken in upper case), with every file; `etag`
    // the one of the copy held, if any. Nothing of a set is handed over unless all of it came.
    void fetch(const std::string& code, const std::string& etag, tv::Owner owner,
               std::function<void(FetchResult)> done);

    // The grown-up's own sentences as a set: each with its library picture's id or, only when
    // `shareMedia` is true, its photo and recording; a sentence with a photo that is not shared
    // cannot go (problem says so). `code` empty publishes a new set, else changes that one.
    void share(const std::string& name, const std::vector<OwnSentence>& sentences, bool shareMedia,
               const std::string& code, const std::string& user, const std::string& password,
               tv::Owner owner, std::function<void(Shared)> done);
    void withdraw(const std::string& code, const std::string& user, const std::string& password,
                  tv::Owner owner, std::function<void(Shared)> done);
    void list(const std::string& user, const std::string& password, tv::Owner owner,
              std::function<void(std::vector<ListedSet>, std::string problem)> done);

  private:
    std::string ownerQuery(const std::string& user, const std::string& password) const;

    tv::Http& http_;
    std::string service_;
};

// The set as its grown-up's device sends it; nullopt with the reason when one of the
// sentences cannot go as asked.
std::optional<classset::ClassSet> setOf(const std::string& name,
                                        const std::vector<OwnSentence>& sentences, bool shareMedia,
                                        std::string& problem);

// A downloaded sentence as the game plays an own sentence; id "class:CODE:N".
OwnSentence playableOf(const classset::SetSentence& sentence, const std::string& code,
                       std::size_t index);

// What the code box holds once the child has typed it: upper case, spaces gone.
std::string typedCode(const std::string& typed);

}  // namespace tavora
