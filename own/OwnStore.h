#pragma once
// The family's own sentences on this device. A sentence is saved whole or not at all: its text,
// board, picture and voice reach the device in one commit of the platform store.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "own/OwnSentence.h"
#include "platform/services/Store.h"

namespace tavora {

// What a save or a delete says when the device refused it.
inline constexpr const char* kNoRoomMessage = "There is no room left on this device.";

enum class OwnStoreResult { Saved, NoRoom, Invalid };

class OwnStore {
  public:
    // The store named "OwnSentences" of the provider (its own file or database, apart from the
    // settings).
    explicit OwnStore(tv::StorePtr store);

    // Every stored sentence in the order they were added. One whose picture or recording is
    // damaged is in the list with its damage set (rounds leave it out); one whose text or board
    // cannot be read at all is left out.
    std::vector<OwnSentence> loadAll() const;
    // The sound ones only, as rounds take them. `withBytes` false: their pictures and recordings
    // are checked but not kept (a round reads them one at a time, loadPhoto and loadRecording).
    std::vector<OwnSentence> loadPlayable(bool withBytes = true) const;
    // One sentence's photo or recording, checked; nullopt when it has none or it is damaged.
    std::optional<std::string> loadPhoto(const std::string& id) const;
    std::optional<std::string> loadRecording(const std::string& id) const;
    std::optional<OwnSentence> load(const std::string& id, bool withBytes = true) const;

    // Saves `sentence` whole (a new one when its id is empty, which then receives its id) in
    // one commit. A refused commit (a full device) takes every change back and leaves the store
    // as it was: NoRoom. A sentence that breaks a rule or has no board: Invalid, nothing written.
    OwnStoreResult save(OwnSentence& sentence);
    // The same, told once the device has kept the commit or refused it: the browser's storage
    // answers later than the call (its quota error included), the desktop's at once. On NoRoom
    // every change is taken back, as with save(). `done` may run inside the call (the desktop
    // answers at once); a caller whose screen may be gone by then guards it (tv::guarded).
    void saveThen(OwnSentence sentence, std::function<void(OwnStoreResult, OwnSentence)> done);
    void removeThen(const std::string& id, std::function<void(OwnStoreResult)> done);
    // Deletes one sentence in one commit; NoRoom when the commit was refused (it stays).
    OwnStoreResult remove(const std::string& id);

    std::size_t playableCount() const;

  private:
    tv::StorePtr store_;
};

// The name of the store the sentences live in.
inline constexpr const char* kOwnStoreName = "OwnSentences";

// The message for a save or delete result ("" for Saved).
std::string messageOf(OwnStoreResult result);

}  // namespace tavora
