// A child's device joining a class set, refreshing it and dropping it once withdrawn, and a
// grown-up's device sharing sentences: the requests go through the headless HTTP, answered here
// as the service answers; the sets are kept in the desktop's real store in a folder of the
// test's own, opened afresh as a new start of the game would.
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>

#include "classset/ClassSetClient.h"
#include "classset/ClassSetShelf.h"
#include "own/OwnRound.h"
#include "platform/headless/RecordingHttp.h"
#include "platform/sdl/store/SqliteStore.h"
#include "tests/platform/store/StoreTestSupport.h"

namespace tavora {
namespace {

using classset::MediaType;
using Json = nlohmann::json;

// Plays the service by hand: a test starts a fetch, a refresh or a share, answers the requests the
// client makes, and checks the result or what reached the store. `join` goes from the set's
// document to its two files and yields a `FetchResult`, which `keep` puts on a shelf; a refresh
// then starts from that kept copy and its tag. The order of answers matters, because the client
// asks for the files only once it has the document. `reopen` shows what was really stored.
const std::string kPng = std::string("\x89PNG\r\n\x1a\n", 8) + std::string(300, 'p');
// The zero bytes are made by count, since a zero inside a plain literal would end the string
// there.
const std::string kOgg = std::string("OggS") + std::string(24, '\0') + "\x01vorbis" + "vvvv";
// The client puts these ids into the media paths just as the document gives them.
const std::string kPngId(64, 'a');
const std::string kOggId(64, 'b');

// `words` must equal the number of words in `text`, as it sets how many tiles and slots there are.
// They stand 120 apart and are 100 wide, so five words run from x 40 to 620, well left of the
// speaker at 866.
Json sentenceJson(const std::string& text, int words) {
    Json tiles = Json::array(), slots = Json::array();
    for (int i = 0; i < words; ++i) {
        tiles.push_back({40 + i * 120, 60, 100, 64});
        slots.push_back({40 + i * 120, 500, 100, 64});
    }
    return {{"text", text},
            {"tiles", tiles},
            {"slots", slots},
            {"subject", {380, 200, 200, 200}},
            {"speaker", {866, 620, 96, 96}},
            {"picture", "scene7"},
            {"reward", 3}};
}

// Version `version` of set K7QF3M: a library picture, and a photo with a recording.
std::string document(int version, const std::string& name = "Week 3 words") {
    Json photo = sentenceJson("Mia has a red hat!", 5);
    // A sentence has either a library picture or a photo, so the one goes before the other is
    // added.
    photo.erase("picture");
    // The sizes are taken from the real bytes, because the client refuses a file whose length
    // differs from the one announced.
    photo["photo"] = {{"id", kPngId}, {"type", "image/png"}, {"bytes", kPng.size()}};
    photo["recording"] = {{"id", kOggId}, {"type", "audio/ogg"}, {"bytes", kOgg.size()}};
    // The inner braces around the two sentences make a JSON array; nlohmann builds an object only
    // from pairs that begin with a string.
    return Json{{"code", "K7QF3M"},
                {"version", version},
                {"name", name},
                {"sentences", {sentenceJson("The dog runs.", 3), photo}}}
        .dump();
}

// The quotes belong to the tag itself, as HTTP writes it, and must come back unchanged in
// If-None-Match.
std::string etagOf(int version) { return "\"K7QF3M-" + std::to_string(version) + "\""; }

class ClassSetDevice : public ::testing::Test {
  protected:
    ClassSetShelf reopen() {
        // The old provider is closed before the new one opens the same folder, so the new shelf
        // can only know what is on disk. Shelves from earlier calls should not be used after this,
        // as the provider behind their store is gone.
        provider_.reset();
        provider_ = std::make_unique<tv::SqliteStoreProvider>(dir_.path());
        return ClassSetShelf(provider_->open(kClassSetStoreName));
    }

    // The one pending request for `path` under the service.
    tv::RecordingHttp::Request asked(const std::string& path) {
        for (const auto& r : http_.pending())
            if (r.url == "http://service.test" + path) return r;
        // A non-fatal failure, because gtest's fatal checks cannot be used in a function that
        // returns a value.
        ADD_FAILURE() << "nobody asked for " << path;
        return {};
    }
    void answer(const std::string& path, int status, const std::string& body,
                const std::string& etag = {}) {
        // Once this has returned, the client has dealt with the reply and made its follow-up
        // requests, which the next `answer` looks for.
        http_.reply(asked(path).id, status, body, etag);
        http_.deliver();
    }
    // The set's document, then its two files, as the service answers a join.
    FetchResult join(int version, const std::string& etag = {}) {
        FetchResult result;
        // The code goes in as a person might type it, in small letters with a space; the path
        // answered next shows it tidied to K7QF3M.
        client_.fetch("k7q f3m", etag, {}, [&](FetchResult r) { result = std::move(r); });
        answer("/sets/K7QF3M", 200, document(version), etagOf(version));
        answer("/sets/K7QF3M/media/" + kPngId, 200, kPng);
        answer("/sets/K7QF3M/media/" + kOggId, 200, kOgg);
        return result;
    }
    void keep(ClassSetShelf& shelf, const FetchResult& result) {
        // Guards the dereference below: `joined` is empty when a fetch fails.
        ASSERT_EQ(result.outcome, Fetched::kNew) << result.problem;
        bool kept = false;
        shelf.keepThen(*result.joined, [&](bool k) { kept = k; });
        ASSERT_TRUE(kept);
    }

    // The order of these members matters: each of the next three is built on the one before it,
    // and `dir_` precedes `provider_` so that the store is closed before its folder object is
    // destroyed.
    tv::Millis now_ = 0;
    tv::Recorder recorder_{[this] { return now_; }};
    tv::RecordingHttp http_{recorder_};
    ClassSetClient client_{http_, "http://service.test"};
    TempDir dir_;
    std::unique_ptr<tv::SqliteStoreProvider> provider_;
};

TEST_F(ClassSetDevice, AJoinedSetIsKeptWholeAndPlaysFromTheDeviceAlone) {
    ClassSetShelf shelf = reopen();
    keep(shelf, join(1));
    ClassSetShelf later = reopen();  // the game started again, with no network
    const auto sets = later.loadAll();
    ASSERT_EQ(sets.size(), 1u);
    EXPECT_EQ(sets[0].set.name, "Week 3 words");
    EXPECT_EQ(sets[0].etag, etagOf(1));
    const auto sentences = later.playableSentences();
    ASSERT_EQ(sentences.size(), 2u);
    EXPECT_EQ(sentences[0].picture.libraryId, "scene7");
    // A sentence without a recording falls back to the game's speech engine.
    EXPECT_EQ(sentences[0].voice.kind, VoiceKind::SpeechEngine);
    EXPECT_EQ(sentences[1].picture.photo, kPng);
    EXPECT_EQ(sentences[1].voice.recording, kOgg);
    EXPECT_EQ(sentences[1].board.tiles.size(), 5u);
    EXPECT_EQ(sentences[1].board.tiles[4].word, "hat!");
    EXPECT_EQ(sentences[1].reward, 3);
}

TEST_F(ClassSetDevice, ARefreshAsksWithItsTagAndAnUnchangedSetCostsOneSmallReply) {
    ClassSetShelf shelf = reopen();
    keep(shelf, join(1));
    bool refreshed = false;
    refreshClassSets(client_, shelf, {}, [&] { refreshed = true; });
    const auto request = asked("/sets/K7QF3M");
    ASSERT_EQ(request.headers.size(), 1u);
    EXPECT_EQ(request.headers[0].first, "If-None-Match");
    EXPECT_EQ(request.headers[0].second, etagOf(1));
    answer("/sets/K7QF3M", 304, "", etagOf(1));
    EXPECT_TRUE(refreshed);
    EXPECT_TRUE(http_.pending().empty());  // no file asked for again
    EXPECT_EQ(reopen().loadAll().size(), 1u);
}

TEST_F(ClassSetDevice, AChangedSetReplacesTheCopyAndACutDownloadKeepsTheOldOneWhole) {
    ClassSetShelf shelf = reopen();
    keep(shelf, join(1));
    // Version 2 comes, but its photo never arrives.
    refreshClassSets(client_, shelf, {}, [] {});
    answer("/sets/K7QF3M", 200, document(2, "Week 4 words"), etagOf(2));
    http_.fail(asked("/sets/K7QF3M/media/" + kPngId).id, "connection reset");
    http_.deliver();
    // The second file was still being waited for; its arrival must not complete a set that lacks
    // its photo.
    answer("/sets/K7QF3M/media/" + kOggId, 200, kOgg);
    auto held = reopen().load("K7QF3M");
    ASSERT_TRUE(held);
    EXPECT_EQ(held->set.name, "Week 3 words");
    EXPECT_EQ(held->etag, etagOf(1));
    // The bytes are compared as well as the name, so a half-replaced copy would show.
    EXPECT_EQ(held->set.sentences[1].photo.data, kPng);

    ClassSetShelf again = reopen();
    refreshClassSets(client_, again, {}, [] {});
    answer("/sets/K7QF3M", 200, document(2, "Week 4 words"), etagOf(2));
    answer("/sets/K7QF3M/media/" + kPngId, 200, kPng);
    // The recording had already arrived in the first try, yet it is asked for again: nothing of a
    // cut download is reused.
    answer("/sets/K7QF3M/media/" + kOggId, 200, kOgg);
    held = reopen().load("K7QF3M");
    ASSERT_TRUE(held);
    EXPECT_EQ(held->set.name, "Week 4 words");
    EXPECT_EQ(held->etag, etagOf(2));
}

TEST_F(ClassSetDevice, AWithdrawnSetIsDroppedWithALineForTheParents) {
    ClassSetShelf shelf = reopen();
    keep(shelf, join(1));
    refreshClassSets(client_, shelf, {}, [] {});
    answer("/sets/K7QF3M", 410, R"({"error":"This class set was withdrawn by its owner."})");
    ClassSetShelf later = reopen();
    EXPECT_TRUE(later.loadAll().empty());
    EXPECT_TRUE(later.playableSentences().empty());
    ASSERT_EQ(later.withdrawnLines().size(), 1u);
    // The name comes from the kept copy, as the 410 reply does not carry it.
    EXPECT_EQ(later.withdrawnLines()[0],
              "The class set \"Week 3 words\" was withdrawn by its teacher, so it is no longer on "
              "this device.");
}

TEST_F(ClassSetDevice, ASetWhoseFileFailsItsCheckIsRefusedWholeWithTheReason) {
    // Each case breaks one rule only. The page is 6 + 302 = 308 bytes, just the announced size, so
    // its content must give it away; the second starts as a proper PNG but has 312 bytes.
    const struct {
        const char* what;
        std::string photo;
        std::string reason;
    } cases[] = {
        {"a page in place of the photo", "<html>" + std::string(kPng.size() - 6, 'x'),
         "A photo of the set is not the picture it should be."},
        {"a photo of another size", kPng + "more",
         "A photo of the set is not the picture it should be."},
    };
    for (const auto& c : cases) {
        FetchResult result;
        client_.fetch("K7QF3M", {}, {}, [&](FetchResult r) { result = std::move(r); });
        answer("/sets/K7QF3M", 200, document(1), etagOf(1));
        // The recording comes first here, so the photo is the last file and decides the outcome.
        answer("/sets/K7QF3M/media/" + kOggId, 200, kOgg);
        answer("/sets/K7QF3M/media/" + kPngId, 200, c.photo);
        EXPECT_EQ(result.outcome, Fetched::kFailed) << c.what;
        EXPECT_EQ(result.problem, c.reason) << c.what;
        EXPECT_FALSE(result.joined) << c.what;
    }
}

TEST_F(ClassSetDevice, TheServicesRefusalIsToldByItsOwnText) {
    FetchResult result;
    client_.fetch("ABCDE2", {}, {}, [&](FetchResult r) { result = std::move(r); });
    answer(
        "/sets/ABCDE2", 429,
        R"({"error":"Too many wrong class codes came from this network. Please try again in an hour."})");
    EXPECT_EQ(result.outcome, Fetched::kRefused);
    EXPECT_EQ(result.problem,
              "Too many wrong class codes came from this network. Please try again in an hour.");
    client_.fetch("NOT A CODE", {}, {}, [&](FetchResult r) { result = std::move(r); });
    // Nothing is answered or delivered before this check: a malformed code is refused inside
    // `fetch`, without a request.
    EXPECT_EQ(result.problem, "A class code has six letters and numbers.");
    EXPECT_TRUE(http_.pending().empty());
    client_.fetch("ABCDE3", {}, {}, [&](FetchResult r) { result = std::move(r); });
    http_.fail(asked("/sets/ABCDE3").id);
    http_.deliver();
    EXPECT_EQ(result.problem, kOffline);
}

OwnSentence ownSentence(const std::string& text, bool photo) {
    OwnSentence s;
    s.text = text;
    if (photo) {
        s.picture.photo = kPng;
        s.picture.subject = {200, 40, 180, 160};
        s.voice = {VoiceKind::Recording, kOgg};
    } else {
        s.picture.libraryId = "scene2";
        s.picture.subject = {140, 130, 310, 160};
    }
    // Comes last, as the board is laid out from the text and subject set above.
    EXPECT_TRUE(layOutBoard(s)) << text;
    return s;
}

TEST_F(ClassSetDevice, PhotosAndVoicesLeaveTheDeviceOnlyWhenTheBoxIsTicked) {
    const std::vector<OwnSentence> ours = {ownSentence("Max has a red ball.", false),
                                           ownSentence("Our cat naps.", true)};
    std::string problem;
    // One photo is enough to refuse the whole set; the sentence is not silently left out.
    EXPECT_FALSE(setOf("Ours", ours, false, problem));
    EXPECT_EQ(problem,
              "\"Our cat naps.\" has a photo of yours: tick \"Share our photos and "
              "voices\", or leave it out.");
    const auto libraryOnly = setOf("Ours", {ours[0]}, false, problem);
    ASSERT_TRUE(libraryOnly);
    EXPECT_FALSE(libraryOnly->sentences[0].photo.present());

    Shared shared;
    client_.share("Ours", ours, true, {}, "teacher", "sun&moon=42!", {},
                  [&](Shared s) { shared = std::move(s); });
    // The password's "&", "=" and "!" must be escaped, or the "&" would end the parameter after
    // "sun".
    const auto request = asked("/sets?UserName=teacher&Password=sun%26moon%3D42%21");
    EXPECT_EQ(request.method, "POST");
    const classset::ReadSet sent = classset::readPublication(request.body);
    ASSERT_TRUE(sent.set) << sent.problem;
    EXPECT_EQ(sent.set->sentences[1].photo.data, kPng);
    EXPECT_EQ(sent.set->sentences[1].recording.data, kOgg);
    EXPECT_EQ(sent.set->sentences[0].libraryPicture, "scene2");
    answer("/sets?UserName=teacher&Password=sun%26moon%3D42%21", 201,
           R"({"code":"K7QF3M","version":1})");
    EXPECT_EQ(shared.code, "K7QF3M");
    EXPECT_TRUE(shared.problem.empty());
}

}  // namespace
}  // namespace tavora
