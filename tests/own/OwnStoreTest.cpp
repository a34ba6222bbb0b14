// The family's sentences on the device, through the desktop's real store (SQLite in a folder of
// the test's own): a sentence comes back whole after the game is closed and opened again; one
// whose picture or recording was damaged is listed with its mark and left out of rounds; and a
// device that refuses the commit (its file may not grow) leaves nothing of the sentence behind,
// in memory or on disk.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "own/OwnRound.h"
#include "own/OwnStore.h"
#include "platform/sdl/store/SqliteStore.h"
#include "tests/platform/store/FileSizeLimit.h"
#include "tests/platform/store/StoreTestSupport.h"

namespace tavora {
namespace {

// Saves sentences through an OwnStore, then mostly judges them through the one Device::reopen()
// opens anew over the same folder, so those comparisons meet what was written, not what was
// remembered. Saving gives a sentence its id, which the later lookups and key names need. Beneath
// OwnStore the tests also use Device::raw, where a sentence lies under "s." and its id, and its
// photo and recording under that key plus ".photo" or ".recording".
const std::string kPng = std::string("\x89PNG\r\n\x1a\n", 8) + std::string(3000, '\0') + "end";
// The length 6 is given because the literal holds a zero byte; without it the string would stop
// after the 4 letters.
const std::string kOgg = std::string("OggS\0\x02", 6) + std::string(2000, '\x7f');

OwnSentence photoSentence(const std::string& text, std::string photo = kPng) {
    OwnSentence s;
    s.text = text;
    s.picture.photo = std::move(photo);
    s.picture.subject = {200, 40, 180, 160};
    s.voice = {VoiceKind::Recording, kOgg};
    s.reward = 7;
    // The text must be set before this. EXPECT and not ASSERT, because a failing ASSERT returns no
    // value and would not compile in a function that must return one.
    EXPECT_TRUE(layOutBoard(s)) << text;
    return s;
}

OwnSentence librarySentence(const std::string& text) {
    OwnSentence s;
    s.text = text;
    s.picture.libraryId = "scene2";
    s.picture.subject = {140, 130, 310, 160};
    EXPECT_TRUE(layOutBoard(s)) << text;
    return s;
}

// The store as the game opens it, afresh from the folder each time (a new start of the game).
struct Device {
    // Declared first and so destroyed last: raw and provider are let go before the folder object.
    TempDir dir;
    std::unique_ptr<tv::SqliteStoreProvider> provider;
    tv::StorePtr raw;

    OwnStore reopen() {
        // Without this line make_unique would build the new provider while the old one still
        // stood, and both would be on the folder at once.
        provider.reset();
        provider = std::make_unique<tv::SqliteStoreProvider>(dir.path());
        raw = provider->open(kOwnStoreName);
        return OwnStore(raw);
    }
};

// Takes pointers so that the ids given by save reach the caller's own sentences. The tests rely on
// this order of saving when they index loadAll().
void saveAll(Device& device, std::initializer_list<OwnSentence*> sentences) {
    OwnStore store = device.reopen();
    for (OwnSentence* s : sentences) ASSERT_EQ(store.save(*s), OwnStoreResult::Saved) << s->text;
}

void expectSame(const OwnSentence& a, const OwnSentence& b) {
    EXPECT_EQ(a.id, b.id);
    EXPECT_EQ(a.text, b.text);
    EXPECT_EQ(a.words, b.words);
    // Stops here when the counts differ, since the loop indexes both boards by the tiles of a. It
    // also reads slot k beside tile k, so it needs a slot for each tile.
    ASSERT_EQ(a.board.tiles.size(), b.board.tiles.size());
    for (std::size_t k = 0; k < a.board.tiles.size(); ++k) {
        EXPECT_EQ(a.board.tiles[k].word, b.board.tiles[k].word);
        EXPECT_EQ(a.board.tiles[k].home().x, b.board.tiles[k].home().x);
        EXPECT_EQ(a.board.tiles[k].home().y, b.board.tiles[k].home().y);
        EXPECT_EQ(a.board.tiles[k].width, b.board.tiles[k].width);
        EXPECT_EQ(a.board.slots[k].x, b.board.slots[k].x);
        EXPECT_EQ(a.board.slots[k].y, b.board.slots[k].y);
    }
    EXPECT_EQ(a.board.interchangeablePair, b.board.interchangeablePair);
    EXPECT_EQ(a.board.speaker.x, b.board.speaker.x);
    EXPECT_EQ(a.board.speaker.y, b.board.speaker.y);
    ASSERT_EQ(a.subjects.size(), b.subjects.size());
    EXPECT_EQ(a.picture.libraryId, b.picture.libraryId);
    EXPECT_EQ(a.picture.photo, b.picture.photo);
    EXPECT_EQ(a.picture.subject.width, b.picture.subject.width);
    EXPECT_EQ(a.voice.kind, b.voice.kind);
    EXPECT_EQ(a.voice.recording, b.voice.recording);
    EXPECT_EQ(a.reward, b.reward);
}

TEST(OwnStore, ASentenceComesBackWholeAfterTheGameStartsAgain) {
    Device device;
    OwnSentence photo = photoSentence("Max has a red ball!");
    OwnSentence library = librarySentence("I see a dog and a cat.");
    saveAll(device, {&photo, &library});
    EXPECT_NE(photo.id, library.id);
    OwnStore store = device.reopen();
    auto all = store.loadAll();
    ASSERT_EQ(all.size(), 2u);
    expectSame(all[0], photo);
    expectSame(all[1], library);
    // Places count from 1: I 1, see 2, a 3, dog 4, and 5, a 6, cat 7. The word standing twice is
    // "a", hence 3 and 6.
    EXPECT_EQ(all[1].board.interchangeablePair, (std::pair<int, int>{3, 6}));
    EXPECT_EQ(store.playableCount(), 2u);
    // As a round takes them: checked, their bytes left in the store until a question needs them.
    auto light = store.loadPlayable(false);
    ASSERT_EQ(light.size(), 2u);
    EXPECT_TRUE(light[0].picture.photo.empty());
    EXPECT_TRUE(light[0].voice.recording.empty());
    EXPECT_EQ(store.loadPhoto(photo.id), photo.picture.photo);
    EXPECT_EQ(store.loadRecording(photo.id), photo.voice.recording);
    EXPECT_FALSE(store.loadPhoto(library.id)) << "a library picture has no photo";

    // Changed and saved again under its id; then deleted.
    all[0].reward = kSurpriseReward;
    // all[0] carries the id it was loaded with, so this replaces the stored sentence instead of
    // adding one; after the removal below a single sentence is left.
    ASSERT_EQ(store.save(all[0]), OwnStoreResult::Saved);
    EXPECT_EQ(device.reopen().loadAll().at(0).reward, kSurpriseReward);
    ASSERT_EQ(device.reopen().remove(photo.id), OwnStoreResult::Saved);
    auto left = device.reopen().loadAll();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].text, "I see a dog and a cat.");
    EXPECT_FALSE(device.raw->read("s." + photo.id + ".photo")) << "its picture went with it";
}

TEST(OwnStore, ADamagedPictureOrRecordingIsListedWithItsMarkAndLeftOutOfRounds) {
    struct Damage {
        const char* what;
        std::function<void(tv::Store&, const std::string& id)> harm;
        OwnDamage expected;  // None: the sentence is left out of the list altogether
    };
    auto flipped = [](tv::Store& store, const std::string& key) {
        std::string text = store.readText(key).value();
        // The new character always differs and is still a base64 letter, so the damage does not
        // show as a stray character. The middle of kPng is zero bytes, which base64 writes as 'A',
        // so there 'B' is put; writing 'A' regardless would change nothing.
        text[text.size() / 2] = text[text.size() / 2] == 'A' ? 'B' : 'A';
        store.write(key, text);
    };
    const Damage damages[] = {
        {"a changed byte in the photo",
         [&](tv::Store& s, const std::string& id) { flipped(s, "s." + id + ".photo"); },
         OwnDamage::Picture},
        {"the photo gone",
         [](tv::Store& s, const std::string& id) { s.remove("s." + id + ".photo"); },
         OwnDamage::Picture},
        {"the photo not base64",
         [](tv::Store& s, const std::string& id) { s.write("s." + id + ".photo", "%%%"); },
         OwnDamage::Picture},
        {"a changed byte in the recording",
         [&](tv::Store& s, const std::string& id) { flipped(s, "s." + id + ".recording"); },
         OwnDamage::Voice},
        {"the recording a number",
         [](tv::Store& s, const std::string& id) { s.write("s." + id + ".recording", 4.0); },
         OwnDamage::Voice},
        {"the sentence itself unreadable",
         [](tv::Store& s, const std::string& id) { s.write("s." + id, "{\"text\": 3"); },
         OwnDamage::None},
    };
    for (const Damage& d : damages) {
        // A new folder for each row, so one row's harm cannot reach the next.
        Device device;
        OwnSentence sound = librarySentence("The sun is hot.");
        OwnSentence harmed = photoSentence("Max has a red ball!");
        saveAll(device, {&sound, &harmed});
        d.harm(*device.raw, harmed.id);
        // The harm goes in beneath OwnStore, so it must be committed here to be in the folder when
        // the next reopen reads it.
        ASSERT_TRUE(device.raw->commit());
        OwnStore store = device.reopen();
        auto all = store.loadAll();
        auto playable = store.loadPlayable();
        ASSERT_EQ(playable.size(), 1u) << d.what;
        // Leaving the bytes out of the result must not leave out their check.
        EXPECT_EQ(store.loadPlayable(false).size(), 1u) << d.what << ", its bytes not kept";
        EXPECT_EQ(playable[0].text, "The sun is hot.") << d.what;
        // With its own record unreadable the harmed sentence has no entry to carry a mark, so
        // all[1] does not exist and the checks below must be skipped.
        if (d.expected == OwnDamage::None) {
            EXPECT_EQ(all.size(), 1u) << d.what;
            continue;
        }
        ASSERT_EQ(all.size(), 2u) << d.what;
        EXPECT_EQ(all[1].damage, d.expected) << d.what;
        EXPECT_EQ(all[1].text, "Max has a red ball!") << d.what;
    }
    EXPECT_EQ(damageMessage(OwnDamage::Picture), "This sentence's picture is missing");
    EXPECT_EQ(damageMessage(OwnDamage::Voice), "This sentence's voice is missing");
}

TEST(OwnStore, AFullDeviceKeepsNothingOfTheSentence) {
    Device device;
    OwnSentence first = librarySentence("The sun is hot.");
    ASSERT_EQ(device.reopen().save(first), OwnStoreResult::Saved);
    OwnStore store = device.reopen();

    // The photo is 3011 + 400000 = 403011 bytes, more than the 262144 a file may reach under the
    // limit below, so the save cannot fit.
    OwnSentence big = photoSentence("Max has a red ball!", kPng + std::string(400000, 'x'));
    OwnStoreResult refused;
    {
        FileSizeLimit full(256 * 1024);
        refused = store.save(big);
    }
    EXPECT_EQ(refused, OwnStoreResult::NoRoom);
    EXPECT_EQ(messageOf(refused), "There is no room left on this device.");
    EXPECT_TRUE(big.id.empty()) << "a refused sentence gets no id";
    ASSERT_EQ(store.loadAll().size(), 1u) << "nothing of it in memory";
    // The first sentence took id 1, so 2 is the id the refused one would have had. The key is
    // sought in the same store that refused it, where a write left pending would show.
    EXPECT_FALSE(device.raw->read("s.2.photo"));

    // Room again: the next save keeps only itself (it takes the id the refused one had),
    // never the refused one's picture or recording.
    OwnSentence next = librarySentence("A frog is green.");
    // Saved through the same store, not a reopened one: anything left pending from the refusal
    // would be committed along with this sentence.
    ASSERT_EQ(store.save(next), OwnStoreResult::Saved);
    auto all = device.reopen().loadAll();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].text, "The sun is hot.");
    EXPECT_EQ(all[1].text, "A frog is green.");
    // This sentence has a library picture and no recording, so either key could only come from the
    // refused one.
    EXPECT_FALSE(device.raw->read("s." + all[1].id + ".photo"));
    EXPECT_FALSE(device.raw->read("s." + all[1].id + ".recording"));
}

}  // namespace
}  // namespace tavora
