#include "own/OwnStore.h"

namespace tavora {

OwnStore::OwnStore(tv::StorePtr store) : store_(std::move(store)) {}

std::vector<OwnSentence> OwnStore::loadAll() const { return {}; }

std::vector<OwnSentence> OwnStore::loadPlayable() const { return {}; }

std::optional<OwnSentence> OwnStore::load(const std::string&) const { return std::nullopt; }

OwnStoreResult OwnStore::save(OwnSentence&) { return OwnStoreResult::Invalid; }

OwnStoreResult OwnStore::remove(const std::string&) { return OwnStoreResult::Saved; }

std::size_t OwnStore::playableCount() const { return 0; }

std::string messageOf(OwnStoreResult result) {
    switch (result) {
        case OwnStoreResult::NoRoom:
            return kNoRoomMessage;
        case OwnStoreResult::Invalid:
            return "This sentence cannot be saved yet.";
        case OwnStoreResult::Saved:
            break;
    }
    return "";
}

}  // namespace tavora
