#pragma once
// The class sets a child's device has joined, kept in a store of their own ("ClassSets") so
// that they play offline. A set is kept whole or not at all: its document, its ETag and every
// file go in one commit, so a download cut off, or a device that refused the commit, leaves the
// copy it had. A set its owner withdrew is dropped at the next refresh, and the parents' page
// gets a line saying so.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "classset/ClassSetClient.h"
#include "platform/services/Store.h"

namespace tavora {

inline constexpr const char* kClassSetStoreName = "ClassSets";

class ClassSetShelf {
  public:
    explicit ClassSetShelf(tv::StorePtr store) : store_(std::move(store)) {}

    // Every set held, in the order they were joined; one whose files are damaged is left out.
    std::vector<JoinedSet> loadAll() const;
    std::optional<JoinedSet> load(const std::string& code) const;
    // The code and ETag of every set held, without reading its files.
    std::vector<std::pair<std::string, std::string>> heldTags() const;

    // Keeps the set, replacing the copy of the same code, in one commit; `done` hears whether
    // the device kept it (on a refusal nothing has changed).
    void keepThen(const JoinedSet& joined, std::function<void(bool kept)> done);
    // Drops the set and adds the parents' page line, in one commit.
    void dropWithdrawnThen(const std::string& code, std::function<void(bool kept)> done);

    // The lines for the parents' page, oldest first.
    std::vector<std::string> withdrawnLines() const;

    // The held sets' sentences as rounds play own sentences.
    std::vector<OwnSentence> playableSentences() const;
    // What the settings row calls the sentences of the held sets: the name of the one held, or
    // of the latest joined when there are several; nothing when none is held.
    std::optional<std::string> shownName() const;

  private:
    std::vector<std::string> codes() const;
    tv::StorePtr store_;
};

// Asks the service for every set held, with its ETag, and keeps what changed: a new version is
// kept whole, an unchanged one costs one small reply, a withdrawn one is dropped with its line,
// and one that cannot be reached stays as it is. `done` runs once every set has been asked.
void refreshClassSets(ClassSetClient& client, ClassSetShelf& shelf, tv::Owner owner,
                      std::function<void()> done);

}  // namespace tavora
