/*
 * Keeps each sentence in the platform store as one JSON text, with the bytes of a photo or
 * recording under keys of their own, in base64. The "ids" key lists the sentences and gives their
 * order; "nextId" numbers new ones. A save or delete writes its keys through a Change, which notes
 * the old values, and then commits once; if the commit is refused, the Change puts them back
 * before the caller is told. Loading goes the other way: sentenceFrom() rebuilds the text and
 * board, then readBytes() checks the photo and recording against the checksums in the JSON and
 * marks the damage.
 */
#include "own/OwnStore.h"

#include <algorithm>
#include <sstream>

#include "own/SentenceRules.h"
#include "own/StoredBytes.h"
#include "platform/core/Json.h"

namespace tavora {

namespace {

constexpr const char* kIdsKey = "ids";  // the ids in the order they were added, space-separated
// Deleting does not lower this number, so an id is not given again to a later sentence.
constexpr const char* kNextIdKey = "nextId";

// For id "7" the three keys are "s.7", "s.7.photo" and "s.7.recording".
std::string sentenceKey(const std::string& id) { return "s." + id; }
std::string photoKey(const std::string& id) { return "s." + id + ".photo"; }
std::string recordingKey(const std::string& id) { return "s." + id + ".recording"; }

// A store without the key gives an empty list, so a new device needs no setting up.
std::vector<std::string> idsIn(const tv::Store& store) {
    std::vector<std::string> ids;
    std::istringstream in(store.readText(kIdsKey).value_or(""));
    for (std::string id; in >> id;) ids.push_back(id);
    return ids;
}

std::string idsText(const std::vector<std::string>& ids) {
    std::string text;
    for (const std::string& id : ids) text += (text.empty() ? "" : " ") + id;
    return text;
}

// The order x, y, width, height is part of the stored format; boxOf() reads it by position.
tv::JsonValue boxJson(const Rect& r) { return {r.x, r.y, r.width, r.height}; }

// Anything but four whole numbers gives an empty box. Callers tell a bad tile or slot by its zero
// width, so nothing has to be thrown.
Rect boxOf(const tv::JsonValue& j) {
    if (!j.is_array() || j.size() != 4) return {};
    for (const auto& v : j)
        if (!v.is_number_integer()) return {};
    return {j[0].get<int>(), j[1].get<int>(), j[2].get<int>(), j[3].get<int>()};
}

// Everything of a sentence but its picture's and its recording's bytes, which are kept apart.
std::string describe(const OwnSentence& s) {
    tv::JsonValue tiles = tv::JsonValue::array(), slots = tv::JsonValue::array();
    for (const TileData& t : s.board.tiles) tiles.push_back(boxJson(t.home()));
    for (const SlotData& slot : s.board.slots) slots.push_back(boxJson(slot.rect()));
    tv::JsonValue subjects = tv::JsonValue::array();
    for (const Rect& r : s.subjects) subjects.push_back(boxJson(r));
    tv::JsonValue j;
    j["text"] = s.text;
    j["words"] = s.words;
    j["tiles"] = tiles;
    j["slots"] = slots;
    j["pair"] = {s.board.interchangeablePair.first, s.board.interchangeablePair.second};
    j["speaker"] = boxJson(s.board.speaker);
    j["subjects"] = subjects;
    j["library"] = s.picture.libraryId;
    j["subject"] = boxJson(s.picture.subject);
    // The checksum is taken from the bytes in s, so s must carry them here. It ties this text to
    // the bytes under the other key, and loading compares the two.
    j["photo"] = s.picture.isPhoto() ? checksumOf(s.picture.photo) : "";
    j["voice"] = s.voice.kind == VoiceKind::Recording ? "recording" : "speech";
    j["recording"] = s.voice.kind == VoiceKind::Recording ? checksumOf(s.voice.recording) : "";
    j["reward"] = s.reward;
    return tv::jsonText(j);
}

// A missing member and one of the wrong type both give nullopt, so a caller handles damaged JSON
// and absent fields in one way.
template <class T>
std::optional<T> member(const tv::JsonValue& j, const char* name) {
    auto it = j.find(name);
    if (it == j.end()) return std::nullopt;
    try {
        return it->template get<T>();
    } catch (const tv::JsonValue::exception&) {
        return std::nullopt;
    }
}

// The sentence as stored, its board set up as the question screen reads one; nullopt when its
// text or board cannot be read.
std::optional<OwnSentence> sentenceFrom(const std::string& id, const std::string& text) {
    // With false as the last argument a parse error gives a discarded value instead of an
    // exception, and that is not an object either.
    tv::JsonValue j = tv::JsonValue::parse(text, nullptr, false);
    if (!j.is_object()) return std::nullopt;
    OwnSentence s;
    s.id = id;
    auto sentence = member<std::string>(j, "text");
    auto words = member<std::vector<std::string>>(j, "words");
    auto tiles = member<tv::JsonValue>(j, "tiles"), slots = member<tv::JsonValue>(j, "slots");
    auto pair = member<std::vector<int>>(j, "pair");
    // Each word needs its own tile and slot, so four words with three tiles are refused. The loop
    // below indexes all three lists by k and relies on this test.
    if (!sentence || !words || !tiles || !slots || !pair || pair->size() != 2 || words->empty() ||
        tiles->size() != words->size() || slots->size() != words->size())
        return std::nullopt;
    s.text = *sentence;
    s.words = *words;
    s.board.sentence = s.text;
    for (std::size_t k = 0; k < words->size(); ++k) {
        Rect home = boxOf((*tiles)[k]), slot = boxOf((*slots)[k]);
        if (home.width <= 0 || slot.width <= 0) return std::nullopt;
        // Tiles and slots are numbered from 1 in word order; the numbers are not stored but follow
        // from the position.
        s.board.tiles.push_back(
            {int(k + 1), "", (*words)[k], home.x, home.y, home.width, home.height});
        s.board.slots.push_back({int(k + 1), "", slot.x, slot.y, slot.width, slot.height});
    }
    s.board.interchangeablePair = {(*pair)[0], (*pair)[1]};
    // From here on a missing or unreadable member falls back to a default rather than costing the
    // family the whole sentence.
    s.board.speaker = boxOf(j.value("speaker", tv::JsonValue()));
    for (const auto& box : j.value("subjects", tv::JsonValue::array()))
        s.subjects.push_back(boxOf(box));
    s.picture.libraryId = member<std::string>(j, "library").value_or("");
    s.picture.subject = boxOf(j.value("subject", tv::JsonValue()));
    s.board.scene = s.picture.libraryId;
    // Anything but "recording" is read by the speech engine, which needs no stored bytes.
    s.voice.kind = member<std::string>(j, "voice").value_or("") == "recording"
                       ? VoiceKind::Recording
                       : VoiceKind::SpeechEngine;
    // Held to the range wellFormed() accepts, so a stray stored number does not keep the sentence
    // from being saved again.
    s.reward = std::clamp(member<int>(j, "reward").value_or(kSurpriseReward), 0, kRewardKinds);
    s.board.animationKind = s.reward;
    return s;
}

// Bytes kept under `key` whose checksum is `expected`; nullopt when missing or damaged.
std::optional<std::string> storedBytes(const tv::Store& store, const std::string& key,
                                       const std::string& expected) {
    // Three things end in nullopt alike: no such key, text that is not base64, and bytes that
    // differ from those described.
    auto text = store.readText(key);
    if (!text) return std::nullopt;
    auto bytes = fromBase64(*text);
    if (!bytes || checksumOf(*bytes) != expected) return std::nullopt;
    return bytes;
}

std::optional<std::string> photoOf(const tv::Store& store, const std::string& id,
                                   const tv::JsonValue& j) {
    auto photo = storedBytes(store, photoKey(id), member<std::string>(j, "photo").value_or(""));
    // A matching checksum shows the bytes are the ones saved; this asks besides whether they look
    // like a picture at all.
    if (!photo || !looksLikePicture(*photo)) return std::nullopt;
    return photo;
}

std::optional<std::string> recordingOf(const tv::Store& store, const std::string& id,
                                       const tv::JsonValue& j) {
    auto recording =
        storedBytes(store, recordingKey(id), member<std::string>(j, "recording").value_or(""));
    if (!recording || !looksLikeOgg(*recording)) return std::nullopt;
    return recording;
}

// Checks the sentence's photo and recording, and keeps them in it when `keep` says so.
void readBytes(const tv::Store& store, const tv::JsonValue& j, OwnSentence& s, bool keep) {
    // A library picture has no bytes in this store, so there is nothing to check for it here.
    if (s.picture.isPhoto()) {
        auto photo = photoOf(store, s.id, j);
        if (!photo)
            s.damage = OwnDamage::Picture;
        else if (keep)
            s.picture.photo = std::move(*photo);
    }
    if (s.voice.kind == VoiceKind::Recording) {
        auto recording = recordingOf(store, s.id, j);
        // The damage field holds one value and the picture goes first: with both gone, only the
        // picture is reported.
        if (!recording && s.damage == OwnDamage::None)
            s.damage = OwnDamage::Voice;
        else if (recording && keep)
            s.voice.recording = std::move(*recording);
    }
}

// A missing text gives a null value and an unreadable one a discarded value; member() finds
// nothing in either.
tv::JsonValue describedIn(const tv::Store& store, const std::string& id) {
    auto text = store.readText(sentenceKey(id));
    return text ? tv::JsonValue::parse(*text, nullptr, false) : tv::JsonValue();
}

bool wellFormed(const OwnSentence& s) {
    // Only a photo brings bytes to examine. The voice line works the same way: a sentence read by
    // the speech engine passes without a recording.
    bool picture = s.picture.isPhoto() ? looksLikePicture(s.picture.photo) : true;
    bool voice = s.voice.kind == VoiceKind::SpeechEngine || looksLikeOgg(s.voice.recording);
    return !sentenceProblem(s.text) && !s.board.tiles.empty() &&
           s.board.tiles.size() == s.words.size() && s.board.slots.size() == s.words.size() &&
           picture && voice && s.reward >= 0 && s.reward <= kRewardKinds;
}

// The values of the keys a change writes, as they were before it, to put back if the device
// refuses the commit.
struct Change {
    tv::StorePtr store;
    // nullopt marks a key that did not exist, so that taking back removes it instead of leaving an
    // empty value.
    std::vector<std::pair<std::string, std::optional<tv::StoreValue>>> before;

    // The first value noted for a key stays. If a change wrote the key twice, a second note would
    // hold the change's own value and the original would be lost.
    void remember(const std::string& key) {
        for (const auto& [k, v] : before)
            if (k == key) return;
        before.emplace_back(key, store->read(key));
    }
    void write(const std::string& key, tv::StoreValue value) {
        remember(key);
        store->write(key, std::move(value));
    }
    void remove(const std::string& key) {
        remember(key);
        store->remove(key);
    }
    // Puts the values back through plain writes and removals; it does not commit.
    void takeBack() const {
        for (const auto& [key, value] : before) {
            if (value)
                store->write(key, *value);
            else
                store->remove(key);
        }
    }
};

// Writes without committing; the caller commits and keeps the Change until the answer is in. A new
// sentence gets its id here, in s itself.
Change writeWhole(const tv::StorePtr& store, OwnSentence& s) {
    Change change{store, {}};
    std::vector<std::string> ids = idsIn(*store);
    // In an empty store nextId counts as 1: the sentence becomes "1", nextId 2 and ids "1". A
    // sentence that has an id skips this and so keeps its place in the order.
    if (s.id.empty()) {
        double next = std::max(1.0, store->readNumber(kNextIdKey).value_or(1));
        s.id = std::to_string(static_cast<long long>(next));
        change.write(kNextIdKey, next + 1);
        ids.push_back(s.id);
        change.write(kIdsKey, idsText(ids));
    }
    change.write(sentenceKey(s.id), describe(s));
    // The key is removed when there is no photo, so changing from a photo to a library picture
    // leaves no old bytes taking up room. The recording below is treated alike.
    if (s.picture.isPhoto())
        change.write(photoKey(s.id), toBase64(s.picture.photo));
    else
        change.remove(photoKey(s.id));
    if (s.voice.kind == VoiceKind::Recording)
        change.write(recordingKey(s.id), toBase64(s.voice.recording));
    else
        change.remove(recordingKey(s.id));
    return change;
}

// Takes the id out of the order and removes all three keys, whether or not the sentence had a
// photo or recording. An id that is not in the list leaves the order as it was.
Change writeRemoval(const tv::StorePtr& store, const std::string& id) {
    Change change{store, {}};
    std::vector<std::string> ids = idsIn(*store);
    ids.erase(std::remove(ids.begin(), ids.end(), id), ids.end());
    change.write(kIdsKey, idsText(ids));
    for (const std::string& key : {sentenceKey(id), photoKey(id), recordingKey(id)})
        change.remove(key);
    return change;
}

}  // namespace

OwnStore::OwnStore(tv::StorePtr store) : store_(std::move(store)) {}

std::vector<OwnSentence> OwnStore::loadAll() const {
    std::vector<OwnSentence> all;
    for (const std::string& id : idsIn(*store_))
        if (auto s = load(id)) all.push_back(std::move(*s));
    return all;
}

std::vector<OwnSentence> OwnStore::loadPlayable(bool withBytes) const {
    std::vector<OwnSentence> playable;
    for (const std::string& id : idsIn(*store_))
        if (auto s = load(id, withBytes)) playable.push_back(std::move(*s));
    // The filter comes after loading because damage is known only once the bytes have been read
    // and checked, which happens even when they are not kept.
    playable.erase(std::remove_if(playable.begin(), playable.end(),
                                  [](const OwnSentence& s) { return !s.playable(); }),
                   playable.end());
    return playable;
}

std::optional<OwnSentence> OwnStore::load(const std::string& id, bool withBytes) const {
    auto text = store_->readText(sentenceKey(id));
    if (!text) return std::nullopt;
    auto s = sentenceFrom(id, *text);
    if (!s) return std::nullopt;
    // The text is parsed a second time because the checksums are in the JSON only; OwnSentence has
    // no place for them.
    readBytes(*store_, tv::JsonValue::parse(*text, nullptr, false), *s, withBytes);
    return s;
}

std::optional<std::string> OwnStore::loadPhoto(const std::string& id) const {
    // Needs only the checksum from the JSON, so the board is not rebuilt for it.
    return photoOf(*store_, id, describedIn(*store_, id));
}

std::optional<std::string> OwnStore::loadRecording(const std::string& id) const {
    return recordingOf(*store_, id, describedIn(*store_, id));
}

OwnStoreResult OwnStore::save(OwnSentence& sentence) {
    // Where the answer comes later (the browser), this says Saved once the commit is handed on;
    // saveThen hears of a late refusal.
    auto result = std::make_shared<OwnStoreResult>(OwnStoreResult::Saved);
    // Both answers live in shared memory because the callback may run after this call has
    // returned, when its local variables are gone.
    auto saved = std::make_shared<std::optional<OwnSentence>>();
    saveThen(sentence, [result, saved](OwnStoreResult r, OwnSentence s) {
        *result = r;
        *saved = std::move(s);
    });
    // Filled when the answer came within the call; the caller's sentence then takes the id it was
    // given, or its former one after a refusal.
    if (*saved) sentence = std::move(**saved);
    return *result;
}

void OwnStore::saveThen(OwnSentence sentence,
                        std::function<void(OwnStoreResult, OwnSentence)> done) {
    // Checked before the first write, so Invalid has nothing to take back, and it is told inside
    // the call.
    if (!wellFormed(sentence)) {
        done(OwnStoreResult::Invalid, std::move(sentence));
        return;
    }
    // writeWhole() fills in an empty id. After a refusal the empty one is put back, or the next
    // try would pass for a change of a sentence that is not in the ids.
    std::string idBefore = sentence.id;
    Change change = writeWhole(store_, sentence);
    // The callback owns the Change, and with it a pointer to the store, so this OwnStore need not
    // live until the answer. It is mutable because it resets the id and moves the sentence out.
    store_->commitThen([change, idBefore, sentence = std::move(sentence),
                        done = std::move(done)](bool kept) mutable {
        if (!kept) {
            change.takeBack();
            sentence.id = idBefore;
        }
        done(kept ? OwnStoreResult::Saved : OwnStoreResult::NoRoom, std::move(sentence));
    });
}

OwnStoreResult OwnStore::remove(const std::string& id) {
    auto result = std::make_shared<OwnStoreResult>(OwnStoreResult::Saved);
    removeThen(id, [result](OwnStoreResult r) { *result = r; });
    return *result;
}

void OwnStore::removeThen(const std::string& id, std::function<void(OwnStoreResult)> done) {
    Change change = writeRemoval(store_, id);
    store_->commitThen([change, done = std::move(done)](bool kept) {
        // Taken back before done runs, so a caller that reads the store from there finds the
        // sentence in it again.
        if (!kept) change.takeBack();
        done(kept ? OwnStoreResult::Saved : OwnStoreResult::NoRoom);
    });
}

// Loads and checks each sentence with its bytes to count them, so the cost grows with the photos
// and recordings kept.
std::size_t OwnStore::playableCount() const { return loadPlayable().size(); }

std::string messageOf(OwnStoreResult result) {
    // There is no default case, so a compiler that checks switches can point out a new result
    // without a message.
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
