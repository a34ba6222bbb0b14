// Class sets on the account service, on both stores: publishing, changing, fetching by code,
// withdrawing, every limit, and code walking refused while a whole class joining is not.

#include <gtest/gtest.h>
#include <httplib.h>

#include <future>
#include <nlohmann/json.hpp>
#include <set>
#include <thread>

#include "classset/SetFormat.h"
#include "server/account/AccountService.h"
#include "server/account/ClassSetService.h"
#include "server/account/Schema.h"
#include "server/common/Database.h"
#include "server/common/Router.h"
#include "support/ServerProcess.h"
#include "support/TempDirectory.h"
#include "support/TestStore.h"

namespace tavora::server::account {
namespace {

using classset::Box;
using classset::ClassSet;
using classset::Media;
using classset::MediaType;
using classset::SetSentence;
using Json = nlohmann::json;
using tavora::server::testing::StoreTest;

// The & and = matter: pasted raw into a query string, the & would end the Password value at "sun".
// That is why owner() percent-encodes it, and why the last test spells it with %26, %3D and %21.
constexpr const char* kPassword = "sun&moon=42!";
// Client address that fetch() uses by default. call() defaults to loopback instead, so a test on
// wrong guesses has to pass the address it means.
constexpr const char* kSchool = "198.51.100.7";

// The size is a floor, not a promise: the eight signature bytes are kept whole, so png(3) still
// gives 8 bytes. Another fill gives a file with other content at the same length.
std::string png(std::size_t size, char fill = 'p') {
    std::string bytes = "\x89PNG\r\n\x1a\n";
    bytes.resize(std::max(size, bytes.size()), fill);
    return bytes;
}

// The header is 4 + 24 + 7 = 35 bytes, so ogg(3000) is that header and 2965 filler bytes. The
// zeros come from a counted std::string because a plain literal would end at the first of them.
std::string ogg(std::size_t size) {
    std::string bytes = "OggS" + std::string(24, '\0') + "\x01vorbis";
    bytes.resize(std::max(size, bytes.size()), 'v');
    return bytes;
}

// A board for a sentence of n words: tiles across the top, slots in one row below.
SetSentence sentence(const std::string& text, int words) {
    SetSentence s;
    s.text = text;
    for (int i = 0; i < words; ++i) {
        // Boxes are 120 apart and 100 wide, which leaves gaps of 20: the fifth tile starts at 40 +
        // 4 * 120 = 520. Each slot shares its tile's x, and the two rows stay clear of the subject
        // between them.
        s.tiles.push_back({40 + i * 120, 60, 100, 64});
        s.slots.push_back({40 + i * 120, 500, 100, 64});
    }
    s.subject = {380, 200, 200, 200};
    s.speaker = {866, 620, 96, 96};
    s.libraryPicture = "scene7";
    return s;
}

// Replaces the library picture with an uploaded photo. An empty voice leaves the recording absent,
// as in the third sentence of three_sentences().
SetSentence with_photo(SetSentence s, std::string photo, std::string voice = {}) {
    s.libraryPicture.clear();
    // Braced initializers are evaluated left to right, so the bytes are sniffed before they are
    // moved away. With the move first, sniffMedia would look at an emptied string.
    s.photo = Media{classset::sniffMedia(photo), {}, 0, std::move(photo)};
    if (!voice.empty()) s.recording = Media{classset::sniffMedia(voice), {}, 0, std::move(voice)};
    return s;
}

// One sentence of each sort: library picture only, photo with recording, photo only. Tests rely on
// these positions, and on the two photos having different bytes, so that dropping the last
// sentence leaves its file without a user.
ClassSet three_sentences() {
    ClassSet set;
    set.name = "Week 3 words";
    set.sentences = {sentence("The dog runs.", 3),
                     with_photo(sentence("Mia has a red hat!", 5), png(2000), ogg(3000)),
                     with_photo(sentence("Is it hot?", 3), png(1500, 'q'))};
    return set;
}

// A reply flattened for comparison. A body that is not JSON, such as the empty one of a 304,
// leaves json in the discarded state, and calling value() on that throws.
struct Answer {
    int status = 0;
    std::string body;
    Json json;
    std::string etag;
    std::string content_type;
    int retry_after = 0;
};

// Runs the routes in process, through the router and without a socket. Members are destroyed in
// reverse order of declaration, so the router goes first and the hasher last; keep that order when
// adding one that refers to another.
class ClassSetTest : public StoreTest {
  protected:
    void SetUp() override {
        StoreTest::SetUp();
        // A skip or fatal failure in the base SetUp only leaves that function. Without this check
        // the code below would go on and use the store regardless.
        if (IsSkipped() || HasFatalFailure()) return;
        prepare_schema(*db_);
        // The order is fixed: the tables come first, the set service is built on the account
        // service, and the routes are mounted on the set service.
        accounts_ = std::make_unique<AccountService>(*db_, hasher_, AccountSettings{});
        sets_ = std::make_unique<ClassSetService>(*db_, *accounts_);
        mount_class_set_routes(router_, *sets_);
        register_user("teacher");
        register_user("other");
    }

    // Calls the account service directly, since only the class set routes are mounted on router_.
    void register_user(const std::string& name) {
        accounts_->handle("UserRegistration", {{"UserName", name},
                                               {"Password", kPassword},
                                               {"RoleID", "6"},
                                               {"ProductID", "18"},
                                               {"EmailId", ""},
                                               {"ProfileImagePath", ""}});
    }

    Answer call(const std::string& method, const std::string& target, std::string body = {},
                const std::string& client = "127.0.0.1", const std::string& if_none_match = {}) {
        HttpRequest request;
        request.method = method;
        request.target = target;
        const auto question = target.find('?');
        // Without a question mark, find gives npos and substr(0, npos) is the whole target, so
        // path is right in both cases.
        request.path = target.substr(0, question);
        if (question != std::string::npos)
            for (auto& [name, value] : parse_query(target.substr(question + 1)))
                request.params.emplace(name, value);
        request.body = std::move(body);
        request.remote_addr = client;
        request.if_none_match = if_none_match;
        // Shared with the callback because call() may give up first: a reply that comes after the
        // timeout then still finds a live promise rather than a dead stack frame.
        auto promise = std::make_shared<std::promise<Reply>>();
        auto reply = promise->get_future();
        router_.dispatch(request, Respond([promise](RoutedReply routed) {
                             promise->set_value(std::move(routed.reply));
                         }));
        // The wait is bounded so that a lost reply fails one test instead of hanging the run. The
        // empty Answer has status 0, which matches no status a test expects.
        if (reply.wait_for(std::chrono::seconds(60)) != std::future_status::ready) {
            ADD_FAILURE() << "no reply within 60 s to " << method << " " << target;
            return {};
        }
        const Reply got = reply.get();
        // The false turns off parse exceptions, so a reply without JSON can still be checked by
        // its status and body.
        Answer answer{got.status, got.body,         Json::parse(got.body, nullptr, false),
                      {},         got.content_type, got.retry_after};
        for (const auto& [name, value] : got.headers)
            if (name == "ETag") answer.etag = value;
        return answer;
    }

    // Begins with the question mark, so it must come last, after any path such as "/withdraw".
    // Only the password is encoded; names have to be plain characters.
    static std::string owner(const std::string& name = "teacher",
                             const std::string& password = kPassword) {
        return "?UserName=" + name + "&Password=" + percent_encode(password);
    }
    Answer publish(const ClassSet& set, const std::string& name = "teacher") {
        return call("POST", "/sets" + owner(name), classset::writePublication(set));
    }
    // EXPECT rather than ASSERT, because ASSERT can only be used in a function returning void.
    // After a refusal the test goes on with an empty code.
    std::string publish_code(const ClassSet& set) {
        const Answer answer = publish(set);
        EXPECT_EQ(answer.status, 201) << answer.body;
        return answer.json.value("code", "");
    }
    Answer fetch(const std::string& code, const std::string& client = kSchool,
                 const std::string& etag = {}) {
        return call("GET", "/sets/" + code, {}, client, etag);
    }
    static std::string error_of(const Answer& answer) { return answer.json.value("error", ""); }

    PasswordHasher hasher_{HashCost::minimal()};
    std::unique_ptr<AccountService> accounts_;
    std::unique_ptr<ClassSetService> sets_;
    Router router_;
};

TEST_P(ClassSetTest, APublishedSetIsFetchedByItsCodeWithItsFilesAsTheyWereSent) {
    // Kept so that the downloaded files can be compared with the very bytes that were sent.
    const ClassSet sent = three_sentences();
    const std::string code = publish_code(sent);
    ASSERT_TRUE(classset::isClassCode(code)) << code;

    const Answer got = fetch(code);
    ASSERT_EQ(got.status, 200) << got.body;
    // The tag is the quoted code and version, so it changes with every accepted change; the next
    // test expects the same code ending in -2.
    EXPECT_EQ(got.etag, "\"" + code + "-1\"");
    const classset::ReadSet read = classset::readDownload(got.body);
    ASSERT_TRUE(read.set) << read.problem;
    EXPECT_EQ(read.set->code, code);
    EXPECT_EQ(read.set->version, 1);
    EXPECT_EQ(read.set->name, "Week 3 words");
    ASSERT_EQ(read.set->sentences.size(), 3u);
    EXPECT_EQ(read.set->sentences[0].libraryPicture, "scene7");
    EXPECT_FALSE(read.set->sentences[0].recording.present());

    // Each file comes back byte for byte, typed by its bytes, with its own tag.
    const auto& photo = read.set->sentences[1].photo;
    const auto& voice = read.set->sentences[1].recording;
    // The file's id is taken from the downloaded set, the way a client learns it.
    const Answer picture = call("GET", "/sets/" + code + "/media/" + photo.id, {}, kSchool);
    ASSERT_EQ(picture.status, 200);
    EXPECT_EQ(picture.body, sent.sentences[1].photo.data);
    EXPECT_EQ(picture.content_type, "image/png");
    EXPECT_EQ(picture.etag, "\"" + photo.id + "\"");
    const Answer recording = call("GET", "/sets/" + code + "/media/" + voice.id, {}, kSchool);
    EXPECT_EQ(recording.body, sent.sentences[1].recording.data);
    EXPECT_EQ(recording.content_type, "audio/ogg");

    // An unchanged set or file costs one small reply.
    const Answer again = fetch(code, kSchool, got.etag);
    EXPECT_EQ(again.status, 304);
    EXPECT_TRUE(again.body.empty());
    EXPECT_EQ(call("GET", "/sets/" + code + "/media/" + photo.id, {}, kSchool, picture.etag).status,
              304);
}

TEST_P(ClassSetTest, AChangeKeepsTheCodeRaisesTheVersionAndDropsFilesNoLongerUsed) {
    const std::string code = publish_code(three_sentences());
    const Answer first = fetch(code);
    // Read before the change, because the next download no longer lists this file. The auto makes
    // a copy; a reference would dangle once the temporary set is gone.
    const auto old_photo = classset::readDownload(first.body).set->sentences[2].photo.id;

    ClassSet changed = three_sentences();
    changed.name = "Week 4 words";
    changed.sentences.pop_back();
    const Answer answer =
        call("POST", "/sets/" + code + owner(), classset::writePublication(changed));
    ASSERT_EQ(answer.status, 200) << answer.body;
    EXPECT_EQ(answer.json.value("code", ""), code);
    EXPECT_EQ(answer.json.value("version", 0), 2);

    // Sends the tag of version 1. Now that version 2 exists it must bring the full set, not a 304.
    const Answer now = fetch(code, kSchool, first.etag);
    ASSERT_EQ(now.status, 200);
    EXPECT_EQ(now.etag, "\"" + code + "-2\"");
    const auto read = classset::readDownload(now.body);
    ASSERT_TRUE(read.set);
    EXPECT_EQ(read.set->name, "Week 4 words");
    EXPECT_EQ(read.set->sentences.size(), 2u);
    EXPECT_EQ(call("GET", "/sets/" + code + "/media/" + old_photo).status, 404);

    const Answer listed = call("GET", "/sets" + owner());
    ASSERT_EQ(listed.status, 200);
    // This has to stop the test on failure: json is const here, so indexing element 0 of an empty
    // array would be undefined.
    ASSERT_EQ(listed.json["sets"].size(), 1u);
    EXPECT_EQ(listed.json["sets"][0]["code"], code);
    EXPECT_EQ(listed.json["sets"][0]["version"], 2);
    EXPECT_EQ(listed.json["sets"][0]["sentences"], 2);
}

TEST_P(ClassSetTest, AWithdrawnSetsCodeStopsWorkingAtOnceAndIsNeverGivenAgain) {
    const std::string code = publish_code(three_sentences());
    // The id must be fetched now, since after the withdrawal the code answers 410 and no longer
    // shows its files.
    const auto photo = classset::readDownload(fetch(code).body).set->sentences[1].photo.id;
    const Answer withdrawn = call("POST", "/sets/" + code + "/withdraw" + owner());
    ASSERT_EQ(withdrawn.status, 200) << withdrawn.body;

    const Answer gone = fetch(code);
    // 410 tells a class that the set did exist, while a code that was never given gets 404.
    EXPECT_EQ(gone.status, 410);
    EXPECT_EQ(error_of(gone), "This class set was withdrawn by its owner.");
    EXPECT_EQ(call("GET", "/sets/" + code + "/media/" + photo).status, 410);
    EXPECT_EQ(call("GET", "/sets" + owner()).json["sets"].size(), 0u);
    EXPECT_EQ(call("POST", "/sets/" + code + owner(), classset::writePublication(three_sentences()))
                  .status,
              404);
    EXPECT_EQ(db_->query("SELECT count(*) FROM class_set_media").integer(0, 0), 0);
    // Asking for a withdrawn set is no wrong guess: a class refreshing it is not refused.
    for (int i = 0; i < 30; ++i) ASSERT_EQ(fetch(code).status, 410);
    // Twenty wrong codes would bring a 429, so the 30 fetches above would have used up the limit
    // had they counted. The check is only "not 429" because the random code could itself be this
    // one.
    EXPECT_NE(fetch("ZZZZZ2").status, 429);
}

TEST_P(ClassSetTest, OnlyTheOwnerSignedInMayPublishChangeListOrWithdraw) {
    const std::string code = publish_code(three_sentences());
    const std::string body = classset::writePublication(three_sentences());
    const Answer wrong = call("POST", "/sets" + owner("teacher", "not it 1!"), body);
    EXPECT_EQ(wrong.status, 403);
    EXPECT_NE(error_of(wrong).find("do not match"), std::string::npos) << wrong.body;
    EXPECT_EQ(call("POST", "/sets", body).status, 403);
    EXPECT_EQ(call("GET", "/sets?UserName=teacher").status, 403);

    // The stranger's sign-in is valid, so the answer is 404 and not 403: the code is looked up
    // among that account's own sets.
    const Answer stranger = call("POST", "/sets/" + code + owner("other"), body);
    EXPECT_EQ(stranger.status, 404);
    EXPECT_EQ(error_of(stranger), "You have no class set with that code.");
    EXPECT_EQ(call("POST", "/sets/" + code + "/withdraw" + owner("other")).status, 404);
    EXPECT_EQ(call("GET", "/sets" + owner("other")).json["sets"].size(), 0u);
    // The set is still served, so the stranger's refused change and withdrawal took no effect.
    EXPECT_EQ(fetch(code).status, 200);
}

TEST_P(ClassSetTest, EveryLimitIsRefusedWithItsReasonAndNothingIsKept) {
    // The index is added to each photo so that no two are alike and the total cannot shrink by
    // counting one picture once.
    auto many = [](std::size_t sentences, std::string photo) {
        ClassSet set;
        set.name = "Many";
        for (std::size_t i = 0; i < sentences; ++i)
            set.sentences.push_back(photo.empty() ? sentence("The dog runs.", 3)
                                                  : with_photo(sentence("The dog runs.", 3),
                                                               photo + std::to_string(i)));
        return set;
    };
    ClassSet gif = three_sentences();
    gif.sentences[1].photo.data = "GIF89a" + std::string(100, 'g');  // sent as a photo all the same
    ClassSet html = three_sentences();
    // Holds "OggS", but six bytes in: finding the mark somewhere in the data must not be enough.
    html.sentences[1].recording.data = "<html>OggS</html>";
    ClassSet big_picture = three_sentences();
    // One byte over, 256,001 in all, with a proper signature in front, so that size is the only
    // thing wrong.
    big_picture.sentences[1].photo.data = png(250 * 1024 + 1);
    ClassSet big_voice = three_sentences();
    big_voice.sentences[1].recording.data = ogg(150 * 1024 + 1);
    ClassSet bad_board = three_sentences();
    // The first tile now has the second slot's box, {160, 500, 100, 64}, so the two cover each
    // other exactly.
    bad_board.sentences[0].tiles[0] = bad_board.sentences[0].slots[1];  // a tile at home on a slot
    ClassSet no_name = three_sentences();
    no_name.name.clear();
    // Each body breaks one rule and keeps the others, so the reason has only one source. For the
    // total: 200 photos of 112,640 bytes make 22,528,000, above 20 MB (20,971,520), while each
    // stays under 250 KB and the sentence count is just allowed.
    const struct {
        const char* what;
        std::string body;
        std::string reason;
    } cases[] = {
        {"201 sentences", classset::writePublication(many(201, {})),
         "A class set holds at most 200 sentences."},
        {"a GIF sent as a photo", classset::writePublication(gif),
         "A photo of the set is not a PNG or JPEG picture."},
        {"a page sent as a recording", classset::writePublication(html),
         "A recording of the set is not an Ogg sound."},
        {"a picture over 250 KB", classset::writePublication(big_picture),
         "A photo of the set is larger than 250 KB."},
        {"a recording over 150 KB", classset::writePublication(big_voice),
         "A recording of the set is larger than 150 KB."},
        {"over 20 MB in all", classset::writePublication(many(200, png(110 * 1024))),
         "The class set is larger than 20 MB."},
        {"a tile resting on a slot", classset::writePublication(bad_board),
         "A sentence's board does not fit its words."},
        {"no name", classset::writePublication(no_name),
         "A class set needs a name of 1 to 40 characters."},
        {"not JSON", "{\"name\": \"x\", \"sentences\": [", "The class set could not be read."},
    };
    for (const auto& c : cases) {
        const Answer answer = call("POST", "/sets" + owner(), c.body);
        EXPECT_EQ(answer.status, 400) << c.what;
        EXPECT_EQ(error_of(answer), c.reason) << c.what;
    }
    // One count after the loop covers all the cases, since nothing has been published in this test
    // so far.
    EXPECT_EQ(db_->query("SELECT count(*) FROM class_sets").integer(0, 0), 0);
    // 200 sentences are still one set.
    EXPECT_EQ(publish(many(200, {})).status, 201);
}

TEST_P(ClassSetTest, AnAccountSharesTwentySetsAtMostWithDistinctCodes) {
    // A std::set drops repeats, so a size of 20 proves that no code was given twice.
    std::set<std::string> codes;
    for (int i = 0; i < 20; ++i) codes.insert(publish_code(three_sentences()));
    EXPECT_EQ(codes.size(), 20u);
    // 409 and not 400: the same body was accepted twenty times, and it is the account that is
    // full.
    const Answer twenty_first = publish(three_sentences());
    EXPECT_EQ(twenty_first.status, 409);
    EXPECT_EQ(error_of(twenty_first),
              "You share 20 class sets already. Withdraw one before you share another.");
    // Withdrawing one makes room; another account has its own twenty.
    EXPECT_EQ(call("POST", "/sets/" + *codes.begin() + "/withdraw" + owner()).status, 200);
    EXPECT_EQ(publish(three_sentences()).status, 201);
    EXPECT_EQ(publish(three_sentences(), "other").status, 201);
}

TEST_P(ClassSetTest, TwentyWrongCodesInAnHourRefuseEveryLookupFromThatClient) {
    const std::string code = publish_code(three_sentences());
    const std::string walker = "203.0.113.9";
    for (int i = 0; i < 20; ++i) {
        // Only the fifth character changes, so the twenty guesses differ. The std::string is
        // needed because adding a char to a literal would move a pointer.
        const std::string guess = std::string("2345") + classset::kCodeAlphabet[i] + "Z";
        // The published code is random and might equal a guess; the swap keeps each of the twenty
        // a wrong one.
        const Answer wrong = fetch(guess == code ? "ZZZZZZ" : guess, walker);
        ASSERT_EQ(wrong.status, 404) << i;
        ASSERT_EQ(error_of(wrong), "There is no class set with that code.");
    }
    // The twentieth miss is still answered with 404. The refusal starts with the next lookup, even
    // though this code is right.
    const Answer refused = fetch(code, walker);
    EXPECT_EQ(refused.status, 429);
    EXPECT_EQ(error_of(refused),
              "Too many wrong class codes came from this network. Please try again in an hour.");
    // An hour is 3600 seconds; the margin of 600 allows for the time the test itself has used.
    EXPECT_GT(refused.retry_after, 3000);
    EXPECT_EQ(fetch("not a code", walker).status, 429);
    // The rest of the walker's /64 or address only; everyone else is answered.
    EXPECT_EQ(fetch(code, kSchool).status, 200);
}

// Guards against checking the count and adding to it as separate steps: forty lookups at once
// could then all see a count below the limit.
TEST_P(ClassSetTest, WrongCodesSentAllAtOnceGetNoMoreAnswersThanTheLimit) {
    // std::launch::async forces real threads. The default policy may put the work off until get(),
    // which would run the guesses one by one.
    std::vector<std::future<Answer>> guesses;
    for (int i = 0; i < 40; ++i)
        guesses.push_back(std::async(std::launch::async, [this, i] {
            // The last two characters count in base 31, so all 40 codes differ: i = 33 takes
            // alphabet entries 2 and 1. This test publishes nothing, so every one is wrong.
            return fetch(std::string("ZZZZ") + classset::kCodeAlphabet[i % 31] +
                             classset::kCodeAlphabet[i / 31],
                         "203.0.113.10");
        }));
    int answered = 0;
    for (auto& guess : guesses) answered += guess.get().status == 404;
    EXPECT_LE(answered, 20);
}

TEST_P(ClassSetTest, AClassOfThirtyBehindOneAddressJoinsInTheSameMinute) {
    const std::string code = publish_code(three_sentences());
    const auto photo = classset::readDownload(fetch(code).body).set->sentences[1].photo.id;
    // A few typed the code wrong first.
    for (int i = 0; i < 5; ++i) fetch("ABCDE" + std::to_string(i + 2));
    // Declared after code and photo on purpose: futures from std::async wait in their destructors,
    // so the threads are done before the strings they refer to go away.
    std::vector<std::future<std::pair<int, int>>> tablets;
    for (int i = 0; i < 30; ++i)
        tablets.push_back(std::async(std::launch::async, [this, &code, &photo] {
            // Braces fix the order, set first and then photo, as a tablet would ask. Sixty
            // requests come from one address, and with only five wrong codes before them none may
            // be refused.
            return std::pair{fetch(code).status,
                             call("GET", "/sets/" + code + "/media/" + photo, {}, kSchool).status};
        }));
    for (auto& tablet : tablets) EXPECT_EQ(tablet.get(), std::pair(200, 200));
    // And every refresh after that.
    for (int i = 0; i < 30; ++i) ASSERT_EQ(fetch(code, kSchool, "\"" + code + "-1\"").status, 304);
}

// Runs every TEST_P above once per store. The test below is a plain TEST and runs once, on the
// database file it names.
INSTANTIATE_TEST_SUITE_P(Stores, ClassSetTest, testing::kBothStores, testing::store_name);

// Through the real server: the publication's body may be larger than other requests', up to
// its own limit.
TEST(ClassSetBinary, APublicationMayCarryMoreThanOtherRequestsUpToItsOwnLimit) {
    // Declared before the server so that it is destroyed after it, while the database and log
    // files are no longer in use.
    testing::TempDirectory dir;
    // Port 0 lets the system pick a free port, so parallel runs do not collide; server.port()
    // tells which it was.
    testing::ServerProcess server(TAVORA_SERVER_BINARY,
                                  {"--listen", "127.0.0.1:0", "--db", dir.file("accounts.db")},
                                  dir.file("stderr.log"));
    ASSERT_TRUE(server.wait_until_ready()) << server.stderr_text();
    httplib::Client client("127.0.0.1", server.port());
    client.set_read_timeout(60, 0);
    client.Get(
        "/Product/Vorlo-StaticApps/VorloStaticApps.asmx/UserRegistration?UserName=t"
        "&EmailId=&Password=sun%26moon%3D42%21&RoleID=6&ProfileImagePath=&ProductID=18");

    ClassSet set = three_sentences();
    // 245,760 bytes: under the 250 KB a photo may have, yet far more than the 100 KB that /health
    // refuses below.
    set.sentences[1].photo.data = png(240 * 1024);
    const std::string body = classset::writePublication(set);
    // Makes sure the body really is a large one; if the set shrank, the 201 below would prove
    // nothing.
    ASSERT_GT(body.size(), 64u * 1024);
    const auto published =
        client.Post("/sets?UserName=t&Password=sun%26moon%3D42%21", body, "application/json");
    // The result is false when no reply came at all, and reading the status would then be invalid.
    ASSERT_TRUE(published);
    EXPECT_EQ(published->status, 201) << published->body;
    const std::string code = Json::parse(published->body).value("code", "");
    const auto fetched = client.Get(("/sets/" + code).c_str());
    ASSERT_TRUE(fetched);
    EXPECT_EQ(fetched->status, 200);
    EXPECT_TRUE(classset::readDownload(fetched->body).set);

    // 30u << 20 is 31,457,280 bytes. The password is wrong too, so a 413 instead of a 403 shows
    // that size is judged first.
    const auto too_large =
        client.Post("/sets?UserName=t&Password=x", std::string(30u << 20, ' '), "application/json");
    ASSERT_TRUE(too_large);
    EXPECT_EQ(too_large->status, 413);
    // Other routes keep the usual limit.
    const auto get_body = client.Post("/health", std::string(100 * 1024, ' '), "text/plain");
    ASSERT_TRUE(get_body);
    // 102,400 bytes are refused here although the larger publication passed, so the higher limit
    // belongs to its route and not to the whole server.
    EXPECT_EQ(get_body->status, 413);
    EXPECT_EQ(server.stop(), 0);
}

}  // namespace
}  // namespace tavora::server::account
