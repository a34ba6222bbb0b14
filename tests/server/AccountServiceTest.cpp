// The account web service's methods, called directly with decoded parameters.

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>

#include "server/account/AccountService.h"
#include "server/account/HomeAnnouncement.h"
#include "server/account/Messages.h"
#include "server/account/Schema.h"
#include "server/common/Database.h"
#include "support/TestStore.h"
#include "support/XmlReply.h"

namespace tavora::server::account {
namespace {

using tavora::server::testing::parse_xml;
using tavora::server::testing::ParsedXml;
using tavora::server::testing::StoreTest;

// Satisfies the password rule that the refusal cases break. Its & and = would split the value if
// something on the way treated it as query text again.
constexpr const char* kGoodPassword = "sun&moon=42!";

// Gives each test a prepared store and a service on top of it, once per store kind. Tests that
// need other limits copy settings(), change the copy and replace service_, or build a second
// service on the same store.
class AccountServiceTest : public StoreTest {
  protected:
    void SetUp() override {
        StoreTest::SetUp();
        // A skip or fatal failure inside the base SetUp just returns from that function, so it has
        // to be checked here. Without this line the code below would go on with a store that may
        // never have been opened.
        if (IsSkipped() || HasFatalFailure()) return;
        // The tables must exist before the first call reaches the service.
        prepare_schema(*db_);
        service_ = std::make_unique<AccountService>(*db_, hasher_, settings());
    }
    // SetUp calls this after construction is complete, so an override in a derived fixture would
    // take effect; from a constructor it would not.
    virtual AccountSettings settings() const {
        AccountSettings settings;
        settings.public_url = "http://service.test";
        return settings;
    }

    // Keeps the raw reply in last_ for checks of status and body, and returns it parsed. The next
    // call overwrites last_, so a body needed for comparison must be copied first. Nothing guards
    // last_, which is why the tests with threads go to service_->handle directly.
    ParsedXml call(const char* method, const Params& params,
                   const std::string& client = "127.0.0.1") {
        last_ = service_->handle(method, params, client);
        return parse_xml(last_);
    }
    // Role 6 and product 18 are fixed here and read back by RegisteredDetailsAreKept, so both
    // places have to change together.
    ParsedXml register_user(const std::string& name, const std::string& password,
                            const std::string& email = "",
                            const std::string& client = "127.0.0.1") {
        return call("UserRegistration",
                    {{"UserName", name},
                     {"EmailId", email},
                     {"Password", password},
                     {"RoleID", "6"},
                     {"ProfileImagePath", ""},
                     {"ProductID", "18"}},
                    client);
    }
    ParsedXml login(const std::string& name, const std::string& password,
                    const std::string& client = "127.0.0.1") {
        return call("LoginUser", {{"UserName", name}, {"Password", password}}, client);
    }
    // The table name is joined into the SQL because a name cannot be a bound parameter; pass
    // literals from the tests.
    std::int64_t count(const char* table) {
        return db_->query(std::string("SELECT count(*) FROM ") + table).integer(0, 0);
    }
    // The placeholder makes a failed comparison tell a missing row from a row with empty text.
    std::string first_text(const char* sql) {
        const Rows rows = db_->query(sql);
        return rows.empty() ? std::string("<no row>") : rows.text(0, 0);
    }
    // Every row's first column, joined by commas.
    std::string all_texts(const char* sql) {
        // Rows come in the order of the statement, so a caller that compares the joined text of
        // several rows needs an ORDER BY. No rows give an empty string.
        const Rows rows = db_->query(sql);
        std::string joined;
        for (std::size_t r = 0; r < rows.size(); ++r) joined += (r ? "," : "") + rows.text(r, 0);
        return joined;
    }

    // Argon2id is slow by design; the lowest cost keeps tests with hundreds of sign-ins short.
    // Declared before service_, the hasher is destroyed after it, so a service that refers to it
    // never outlives it.
    PasswordHasher hasher_{HashCost::minimal()};
    std::unique_ptr<AccountService> service_;
    Reply last_;
};

// The accepted registration is a document whose root text is the new user id.
TEST_P(AccountServiceTest, RegistrationIsAcceptedWithTheUserIdAsTheWholeText) {
    const auto reply = register_user("Mia", kGoodPassword);
    ASSERT_TRUE(reply.well_formed);
    EXPECT_EQ(last_.status, 200);
    EXPECT_EQ(std::string(reply.root().name()), "int");
    EXPECT_EQ(std::string(reply.root().attribute("xmlns").value()), "urn:tavora:accounts");
    EXPECT_FALSE(reply.root().first_child().first_child());  // text only
    // stoll throws when the text does not start with a number, so a refusal text in this place
    // fails the test instead of passing as zero.
    EXPECT_GT(std::stoll(reply.root().text().get()), 0);
    EXPECT_TRUE(reply.message_type().empty());
}

TEST_P(AccountServiceTest, RegistrationRefusalsAreErrorsWithAText) {
    // Mia has to exist before the cases run, because the last two collide with her name.
    register_user("Mia", kGoodPassword);
    struct Case {
        std::string name, password, email;
        std::string_view text;
    };
    // Where a case breaks two rules, the expected text also fixes which reply wins: name and
    // password both missing has a text of its own instead of that of either one. The cases named
    // Leo must each be refused, since an accepted one would turn the next into a taken name and
    // raise the user count.
    const std::vector<Case> cases{
        {"", "", "", catalogue_text(message_id::kNameAndPasswordMissing)},
        {"", kGoodPassword, "", catalogue_text(message_id::kNameMissing)},
        {"Leo", "", "", catalogue_text(message_id::kPasswordMissing)},
        {"Leo", "abc", "", catalogue_text(message_id::kPasswordTooWeak)},
        // The service applies the password rule even when an address is given.
        {"Leo", "abc", "leo@example.com", catalogue_text(message_id::kPasswordTooWeak)},
        {"Leo", "NoSymbol12", "", catalogue_text(message_id::kPasswordTooWeak)},
        {"Leo", kGoodPassword, "not an address", reply_text::kEmailNotAllowed},
        {"Leo\tTab", kGoodPassword, "", reply_text::kNameNotAllowed},
        {std::string(65, 'x'), kGoodPassword, "", reply_text::kNameNotAllowed},
        {"Mia", kGoodPassword, "", reply_text::kNameTaken},
        {"mIA", kGoodPassword, "", reply_text::kNameTaken},  // ASCII case does not make a new name
    };
    for (const auto& c : cases) {
        const auto reply = register_user(c.name, c.password, c.email);
        EXPECT_EQ(reply.message_type(), "E") << c.name << " / " << c.password;
        EXPECT_EQ(reply.message_text(), c.text) << c.name << " / " << c.password;
        EXPECT_FALSE(reply.message_text().empty());
    }
    EXPECT_EQ(count("users"), 1);
}

TEST_P(AccountServiceTest, NamesDifferingOnlyInNonAsciiCaseAreDifferentNames) {
    // The counterpart of Mia and mIA above: folding stops at ASCII, so ë and Ë stay distinct and
    // both registrations return an id.
    EXPECT_EQ(std::string(register_user("Zoë", kGoodPassword).root().name()), "int");
    EXPECT_EQ(std::string(register_user("ZoË", kGoodPassword).root().name()), "int");
}

TEST_P(AccountServiceTest, PasswordsAreStoredOnlyAsArgon2idHashes) {
    register_user("Mia", kGoodPassword);
    const std::string stored = first_text("SELECT password_hash FROM users");
    // Searching backwards from position 0 can match at the very start and nowhere else, so this is
    // a test for the prefix.
    EXPECT_EQ(stored.rfind("$argon2id$", 0), 0u);
    EXPECT_EQ(stored.find(kGoodPassword), std::string::npos);
}

TEST_P(AccountServiceTest, RegisteredDetailsAreKept) {
    register_user("Mia", kGoodPassword, "mia@example.com");
    // In SQL, joining with || gives null as soon as one part is null, so a single lost column
    // spoils the whole text and shows up here.
    EXPECT_EQ(first_text("SELECT email || '|' || role_id || '|' || product_id FROM users"),
              "mia@example.com|6|18");
}

TEST_P(AccountServiceTest, LoginWithTheRightPasswordGivesTheUserIdInTheFirstChild) {
    // The text pointer belongs to the parsed document, a temporary that is gone when the statement
    // ends, so the id is copied into a string at once.
    const auto id = std::string(register_user("Mia", kGoodPassword).root().text().get());
    const auto reply = login("Mia", kGoodPassword);
    EXPECT_EQ(reply.first_child_user_id(), id);
    EXPECT_EQ(reply.message_type(), "S");
    EXPECT_EQ(login("MIA", kGoodPassword).first_child_user_id(), id);
}

TEST_P(AccountServiceTest, WrongPasswordAndUnknownUserGiveTheSameAnswer) {
    register_user("Mia", kGoodPassword);
    const auto wrong_password = login("Mia", "sun&moon=43!");
    // Copied now because the next login overwrites last_. The bodies are compared byte for byte: a
    // difference of any kind between the two answers would tell a caller which names are
    // registered.
    const std::string wrong_password_body = last_.body;
    const auto unknown_user = login("Noah", kGoodPassword);
    EXPECT_EQ(wrong_password.message_type(), "E");
    EXPECT_EQ(wrong_password.first_child_user_id(), "0");
    EXPECT_EQ(last_.body, wrong_password_body);
    EXPECT_EQ(unknown_user.message_text(), std::string(reply_text::kLoginFailed));
}

TEST_P(AccountServiceTest, AwkwardCharactersSurviveRegistrationAndLogin) {
    // Separators of a query, a plus sign, spaces and letters outside ASCII all have to come back
    // unchanged, in the stored name as well as in the password check.
    const std::string name = "Zoë & Bob = +1 #2 Ünal";
    const std::string password = "p&s=w+o#rd ğü 9x";
    const auto id = std::string(register_user(name, password).root().text().get());
    ASSERT_GT(std::stoll(id), 0);
    EXPECT_EQ(login(name, password).first_child_user_id(), id);
    // The same password with ğü typed as gu must fail, which shows that the letters are not
    // reduced to ASCII before hashing.
    EXPECT_EQ(login(name, "p&s=w+o#rd gu 9x").first_child_user_id(), "0");
    EXPECT_EQ(first_text("SELECT user_name FROM users"), name);
}

TEST_P(AccountServiceTest, RepeatedFailuresForANameAreRefusedWithoutSayingWhy) {
    register_user("Mia", kGoodPassword);
    // The failures are sent as mia and the right password as Mia, so the count has to be kept
    // under the folded name. Otherwise a change of case would bring a fresh set of tries.
    for (int i = 0; i < 6; ++i)
        login("mia", "wrong-guess-1!");                // the free tries, then the first wait
    const auto refused = login("Mia", kGoodPassword);  // even the right password must wait
    EXPECT_EQ(refused.message_type(), "E");
    EXPECT_EQ(refused.first_child_user_id(), "0");
    EXPECT_EQ(refused.message_text(), std::string(reply_text::kTooManyTries));
    // Unknown names are throttled alike, so the refusal tells nothing about existence.
    for (int i = 0; i < 6; ++i) login("Noah", "wrong-guess-1!");
    // Noah was never registered, yet gets the same refusal as Mia.
    EXPECT_EQ(login("Noah", kGoodPassword).message_text(), std::string(reply_text::kTooManyTries));
}

// Every try counts when its check starts: guesses sent all at once run the free checks only.
TEST_P(AccountServiceTest, GuessesAtOnceForOneNameGetExactlyTheFreeChecks) {
    register_user("Mia", kGoodPassword);
    std::atomic<int> checked{0}, refused{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < 200; ++i)
        threads.emplace_back([&] {
            // Calls the service directly, since call() would have 200 threads writing last_ at
            // once. The counters are atomic for the same reason.
            const auto reply = parse_xml(service_->handle(
                "LoginUser", {{"UserName", "Mia"}, {"Password", "wrong-guess-1!"}}, "127.0.0.1"));
            if (reply.message_text() == reply_text::kLoginFailed) ++checked;
            if (reply.message_text() == reply_text::kTooManyTries) ++refused;
        });
    for (auto& t : threads) t.join();
    // Five and 195 add up to the 200 tries, so no guess got a third kind of answer such as busy,
    // and none slipped through between the reading and the raising of the count.
    EXPECT_EQ(checked, 5);
    EXPECT_EQ(refused, 195);
}

// A class behind one school address, each child with a few typos, gets in; a child whose
// name was never blocked gets in from the busy address.
TEST_P(AccountServiceTest, AClassroomBehindOneAddressGetsInDespiteItsTypos) {
    const std::string school = "203.0.113.80";
    std::vector<std::string> ids;
    // Thirty is also the most registrations one address may make, as
    // RegistrationsAreLimitedPerAddressWithAClearReply shows, so a larger class would fail here
    // before it reached the sign-ins.
    for (int i = 0; i < 30; ++i)
        ids.push_back(register_user("pupil" + std::to_string(i), kGoodPassword, "", school)
                          .root()
                          .text()
                          .get());
    // Four wrong tries per pupil stay one below the five free ones of a name, while the address
    // gathers 4 × 30 = 120 failures. The limit per address must therefore lie above that, or the
    // right passwords below would be refused.
    for (int typo = 0; typo < 4; ++typo)
        for (int i = 0; i < 30; ++i)
            ASSERT_EQ(login("pupil" + std::to_string(i), "sun&moon=24!", school).message_text(),
                      reply_text::kLoginFailed);
    for (int i = 0; i < 30; ++i)
        EXPECT_EQ(login("pupil" + std::to_string(i), kGoodPassword, school).first_child_user_id(),
                  ids[static_cast<std::size_t>(i)]);
}

TEST_P(AccountServiceTest, RightSignInsAreLimitedToo) {
    const auto id = std::string(register_user("Mia", kGoodPassword).root().text().get());
    // The remainder spreads the sign-ins over three addresses, ten each, and the refused one comes
    // from a fourth. No address is near thirty, so the limit that acts must belong to the name.
    for (int i = 0; i < 30; ++i)
        ASSERT_EQ(
            login("Mia", kGoodPassword, "203.0.113." + std::to_string(i % 3)).first_child_user_id(),
            id)
            << i;
    const auto refused = login("Mia", kGoodPassword, "198.51.100.7");
    EXPECT_EQ(refused.first_child_user_id(), "0");
    EXPECT_EQ(refused.message_text(), std::string(reply_text::kTooManyTries));
}

// The tablets of a class that share one account sign in at the same moment: every one is let
// in, the tries past the free ones waiting for the checks before them.
TEST_P(AccountServiceTest, RightSignInsForOneNameSentTogetherAreAllLetIn) {
    AccountSettings patient = settings();
    // However loaded the machine: a try may wait for the checks before it, and a check for a
    // thread, as long as it takes.
    patient.throttle.longest_deferral = std::chrono::minutes(1);
    patient.password_queue.longest_wait = std::chrono::minutes(1);
    // The settings are handed over at construction, so changed limits need a new service. It works
    // on the same store.
    service_ = std::make_unique<AccountService>(*db_, hasher_, patient);
    const auto id = std::string(register_user("Class4b", kGoodPassword).root().text().get());
    std::atomic<int> let_in{0};
    std::mutex refusals_mutex;
    std::string refusals;
    std::vector<std::thread> tablets;
    // Thirty is the number of right sign-ins RightSignInsAreLimitedToo grants one name, so a
    // further tablet would be refused however patient the settings are.
    for (int i = 0; i < 30; ++i)
        tablets.emplace_back([&] {
            const auto reply = parse_xml(service_->handle(
                "LoginUser", {{"UserName", "class4b"}, {"Password", kGoodPassword}},
                "203.0.113.9"));
            if (reply.first_child_user_id() == id)
                ++let_in;
            else {
                // Appending to a shared string needs the lock, unlike the atomic counter. The
                // gathered texts are printed if a tablet was turned away.
                std::lock_guard guard(refusals_mutex);
                refusals += reply.message_text() + "\n";
            }
        });
    for (auto& t : tablets) t.join();
    EXPECT_EQ(let_in, 30) << refusals;
}

// A sign-in whose check could not begin in time is answered busy: the name gets its try back,
// the client does not, so that busy replies are not free to a spray.
TEST_P(AccountServiceTest, ASignInTheQueueHasNoRoomForIsAnsweredBusyAndCountedAgainstItsClient) {
    // Registered through service_, whose queue has room, because the crowded service below is
    // meant to turn work away. Both use one store, so the account is visible to each.
    const auto id = std::string(register_user("Mia", kGoodPassword).root().text().get());
    AccountSettings crowded = settings();
    // The wait of zero milliseconds gives a check no time to get a thread, so the eight sign-ins
    // end as busy before a password is compared.
    crowded.password_queue = {1, 1, std::chrono::milliseconds(0)};
    AccountService busy_service(*db_, hasher_, crowded);
    for (int i = 0; i < 8; ++i) {
        const auto reply = parse_xml(busy_service.handle(
            "LoginUser", {{"UserName", "Mia"}, {"Password", "x"}}, "127.0.0.1"));
        EXPECT_EQ(reply.message_type(), "E");
        EXPECT_EQ(reply.message_text(), std::string(reply_text::kBusy));
    }
    // The registration's two; no sign-in kept a place in the windows.
    EXPECT_EQ(count("request_events"), 2);
    // One failure stays on the client for each busy reply, eight in total.
    EXPECT_EQ(
        first_text("SELECT failures FROM login_failures WHERE scope_key = 'address 127.0.0.1'"),
        "8");
    // Summed because the pattern may match more than one row for the name. Zero means each try was
    // given back.
    EXPECT_EQ(first_text("SELECT sum(failures) FROM login_failures WHERE scope_key LIKE 'name %'"),
              "0");
    // Eight is more than the five free tries of a name, so this sign-in would be refused if the
    // busy replies had counted against Mia. The address still has tries left, as its limit is far
    // higher.
    EXPECT_EQ(login("Mia", kGoodPassword).first_child_user_id(), id);
}

TEST_P(AccountServiceTest, WrongTriesSlowTheirAddressWhileTheRealUserGetsInFromElsewhere) {
    const auto id = std::string(register_user("Mia", kGoodPassword).root().text().get());
    // Six failures block Mia from this address, but the same name gets in from another one. The
    // count therefore belongs to name and address together, so a stranger's guesses do not lock
    // the real user out.
    for (int i = 0; i < 6; ++i) login("Mia", "wrong-guess-1!", "203.0.113.66");
    EXPECT_EQ(login("Mia", kGoodPassword, "203.0.113.66").message_text(),
              std::string(reply_text::kTooManyTries));
    EXPECT_EQ(login("Mia", kGoodPassword, "198.51.100.7").first_child_user_id(), id);
}

TEST_P(AccountServiceTest, OneAddressCannotTryPasswordsAcrossManyNames) {
    AccountSettings small = settings();
    // Lowered to 20 so that one failure for each of twenty names reaches the address limit while
    // no name comes near its own. The reply then carries the text about the address, not the one
    // about the name.
    small.throttle.per_address.free_tries = 20;
    service_ = std::make_unique<AccountService>(*db_, hasher_, small);
    for (int i = 0; i < 20; ++i) login("kid" + std::to_string(i), "wrong-guess-1!", "203.0.113.66");
    const auto refused = login("kid99", "wrong-guess-1!", "203.0.113.66");
    EXPECT_EQ(refused.message_type(), "E");
    EXPECT_EQ(refused.message_text(), std::string(reply_text::kTooManyTriesFromHere));
    // The name itself is not blocked: from a fresh address the try is checked and fails in the
    // ordinary way.
    EXPECT_EQ(login("kid99", "wrong-guess-1!", "198.51.100.7").message_text(),
              std::string(reply_text::kLoginFailed));
}

TEST_P(AccountServiceTest, RegistrationsAreLimitedPerAddressWithAClearReply) {
    // Names kid0 to kid29 use up the allowance of the address, and kid30 is the first one over it.
    for (int i = 0; i < 30; ++i)
        ASSERT_EQ(
            std::string(register_user("kid" + std::to_string(i), kGoodPassword, "", "203.0.113.5")
                            .root()
                            .name()),
            "int")
            << i;
    const auto refused = register_user("kid30", kGoodPassword, "", "203.0.113.5");
    EXPECT_EQ(refused.message_type(), "E");
    EXPECT_EQ(refused.message_text(), std::string(reply_text::kTooManyRegistrations));
    // The refusal must not have taken the name, so the same registration succeeds from elsewhere.
    // That gives the 31 users counted below.
    EXPECT_EQ(std::string(register_user("kid30", kGoodPassword, "", "198.51.100.7").root().name()),
              "int");
    EXPECT_EQ(count("users"), 31);
}

TEST_P(AccountServiceTest, ResetRequestsAreLimitedPerNameAndAddressAndTheRefusedOnesNotRecorded) {
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(call("ForgotPassword", {{"UserName", "Mia"}}, "203.0.113.9").message_type(), "S");
    // MIA is counted with Mia, so a change of case does not bring three more requests.
    const auto refused = call("ForgotPassword", {{"UserName", "MIA"}}, "203.0.113.9");
    EXPECT_EQ(refused.message_type(), "E");
    EXPECT_EQ(refused.message_text(), std::string(reply_text::kTooManyResets));
    // The stranger at .9 has not used up Mia's own requests.
    EXPECT_EQ(call("ForgotPassword", {{"UserName", "Mia"}}, "198.51.100.7").message_type(), "S");
    EXPECT_EQ(call("ForgotPassword", {{"UserName", "Leo"}}, "203.0.113.9").message_type(), "S");
    // Three for Mia, then one from the other address and one for Leo make five; the refused fourth
    // request left no row. None of these names is registered, and the accepted ones still answered
    // S.
    EXPECT_EQ(count("password_reset_requests"), 5);
}

TEST_P(AccountServiceTest, ForgotPasswordIsNeutralAndRecorded) {
    register_user("Mia", kGoodPassword);
    const auto known = call("ForgotPassword", {{"UserName", "Mia"}});
    // Kept before the second call replaces last_. The two bodies must be identical, so the reply
    // does not reveal whether the name exists; that difference is recorded in the status column
    // alone.
    const std::string known_body = last_.body;
    const auto unknown = call("ForgotPassword", {{"UserName", "Nobody"}});
    EXPECT_EQ(known.message_type(), "S");
    EXPECT_FALSE(known.message_text().empty());
    EXPECT_EQ(last_.body, known_body);
    EXPECT_EQ(count("password_reset_requests"), 2);
    // A request for an unknown name has no user id, and joining a null would make the whole text
    // null, so coalesce puts a dash there. Mia has id 1 as the first user of a fresh store.
    EXPECT_EQ(all_texts("SELECT user_name || ':' || coalesce(CAST(user_id AS TEXT), '-') || ':' ||"
                        " status FROM password_reset_requests ORDER BY id"),
              "Mia:1:recorded,Nobody:-:no-account");
}

TEST_P(AccountServiceTest, ForgotPasswordWithoutANameAsksForIt) {
    const auto reply = call("ForgotPassword", {{"UserName", ""}});
    EXPECT_EQ(reply.message_type(), "E");
    EXPECT_EQ(reply.message_text(), catalogue_text(message_id::kForgotNameMissing));
    EXPECT_EQ(count("password_reset_requests"), 0);
}

TEST_P(AccountServiceTest, CatalogueHoldsEveryMessageTheAppShows) {
    const auto reply = call("GetAllMessageList", {{"ProductID", "18"}});
    ASSERT_TRUE(reply.well_formed);
    std::map<int, std::string> texts;
    for (const auto& record : reply.root().children())
        texts[record.child("MessageID").text().as_int()] = record.child("MessageText").text().get();
    // Indexing a map adds an empty text for an id that is not there, so a missing message and a
    // blank one both fail this check.
    for (const int id : {3, 4, 5, 6, 9, 84, 86}) EXPECT_FALSE(texts[id].empty()) << id;
}

TEST_P(AccountServiceTest, CatalogueOfAnotherProductIsEmpty) {
    const auto reply = call("GetAllMessageList", {{"ProductID", "19"}});
    ASSERT_TRUE(reply.well_formed);
    // An unknown product is not an error: the reply is still a document, with a root that has no
    // children.
    EXPECT_FALSE(reply.root().first_child());
}

TEST_P(AccountServiceTest, ReportsAreRecordedAndAnswerWithTheirFirstChild) {
    const auto device = call("AddAPNSDevice", {{"ProductId", "18"},
                                               {"DeviceToken", "dev-1"},
                                               {"OSPlateform", "Android"},
                                               {"OSVersion", "14"},
                                               {"AppVersion", "1.1.1"},
                                               {"DeviceName", "Tab"},
                                               {"Pushbadge", "enabled"},
                                               {"PushAlert", "enabled"},
                                               {"PushSound", "enabled"},
                                               {"UserId", "0"}});
    EXPECT_EQ(std::string(device.root().first_child().child("ProductId").text().get()), "18");
    // Same product and token with most fields left out. It must update the row written above, not
    // add a second, which the count and the new version 15 confirm.
    call("AddAPNSDevice",
         {{"ProductId", "18"}, {"DeviceToken", "dev-1"}, {"OSVersion", "15"}, {"UserId", "0"}});
    EXPECT_EQ(count("devices"), 1);  // the same device, refreshed
    EXPECT_EQ(first_text("SELECT os_version FROM devices"), "15");

    const auto history = call("AddUserLoginHistory", {{"ProductId", "18"},
                                                      {"DeviceToken", "dev-1"},
                                                      {"UserId", "7"},
                                                      {"OSPlateform", "Android"},
                                                      {"OSVersion", "14"},
                                                      {"AppVersion", "1.1.1"}});
    EXPECT_EQ(std::string(history.root().first_child().child("ProductId").text().get()), "18");
    call("AddUserLoginHistory", {{"ProductId", "18"},
                                 {"DeviceToken", "dev-1"},
                                 {"UserId", "7"},
                                 {"Longitude", "13.4"},
                                 {"Latitude", "52.5"}});
    // The first report named no position and the second did, so the dashes stand for null columns.
    // Ordering by id keeps the two in the order they were sent.
    EXPECT_EQ(all_texts("SELECT coalesce(longitude, '-') || '/' || coalesce(latitude, '-')"
                        " FROM login_history ORDER BY id"),
              "-/-,13.4/52.5");

    const auto session = call("AddSessionDetails", {{"DeviceToken", "dev-1"},
                                                    {"UserId", "7"},
                                                    {"ProductId", "18"},
                                                    {"GetScore", "12"},
                                                    {"TotalScore", "30"},
                                                    {"PlayedDate", "3-7-2026"},
                                                    {"SessionLength", "01:02:03"}});
    EXPECT_EQ(std::string(session.root().first_child().child("DeviceToken").text().get()), "dev-1");
    // The date and length are kept as the text the client sent: 3-7-2026 is neither padded nor
    // reordered.
    EXPECT_EQ(
        first_text(
            "SELECT score || '/' || total_score || ' ' || played_date || ' ' || session_length"
            " FROM sessions"),
        "12/30 3-7-2026 01:02:03");
}

// A report answers once its row is committed; a write that fails answers with the service's
// trouble reply rather than leaving the request waiting.
TEST_P(AccountServiceTest, AReportWhoseWriteFailsIsAnsweredWithTheTroubleReply) {
    // Removing the table makes the insert itself fail after the parameters were accepted, which
    // cannot be provoked through the request.
    db_->write([](Connection& c) { c.run_script("DROP TABLE sessions"); });
    const auto session = call("AddSessionDetails", {{"DeviceToken", "d"},
                                                    {"UserId", "1"},
                                                    {"ProductId", "18"},
                                                    {"GetScore", "1"},
                                                    {"TotalScore", "2"}});
    EXPECT_EQ(last_.status, 500);
    EXPECT_EQ(std::string(session.root().name()), "Error");
    // The others still land.
    call("AddAPNSDevice", {{"ProductId", "18"}, {"DeviceToken", "d"}, {"UserId", "1"}});
    EXPECT_EQ(last_.status, 200);
    EXPECT_EQ(count("devices"), 1);
}

TEST_P(AccountServiceTest, MalformedReportsAreRefusedAndNotRecorded) {
    // In turn a product that is no number, a missing token and a user that is no number. A missing
    // token is refused, while an empty one is accepted by the test after this.
    const std::vector<Params> bad{
        {{"ProductId", "x"}, {"DeviceToken", "d"}, {"UserId", "1"}},
        {{"ProductId", "18"}, {"UserId", "1"}},
        {{"ProductId", "18"}, {"DeviceToken", "d"}, {"UserId", "one"}},
    };
    for (const auto& params : bad) {
        call("AddUserLoginHistory", params);
        EXPECT_EQ(last_.status, 400);
    }
    // The score of 31 is above the total of 30, so it is refused although both are valid numbers.
    call("AddSessionDetails", {{"DeviceToken", "d"},
                               {"UserId", "1"},
                               {"ProductId", "18"},
                               {"GetScore", "31"},
                               {"TotalScore", "30"}});
    EXPECT_EQ(last_.status, 400);
    // Counts cannot be negative, so a sum of zero proves that both tables are empty.
    EXPECT_EQ(count("login_history") + count("sessions"), 0);
}

TEST_P(AccountServiceTest, ReportsFromADeviceWithoutIdentifierOrPropertiesAreRecorded) {
    // Stored as ordinary text: a device that cannot name its platform or version is still
    // recorded, with this sentence in the column.
    const std::string notSet = "Property not set on device";
    call("AddAPNSDevice", {{"ProductId", "18"},
                           {"DeviceToken", ""},
                           {"OSPlateform", notSet},
                           {"OSVersion", notSet},
                           {"AppVersion", "1.1.1"},
                           {"DeviceName", notSet},
                           {"Pushbadge", "enabled"},
                           {"PushAlert", "enabled"},
                           {"PushSound", "enabled"},
                           {"UserId", "0"}});
    EXPECT_EQ(last_.status, 200);
    call("AddUserLoginHistory",
         {{"ProductId", "18"}, {"DeviceToken", ""}, {"UserId", ""}, {"OSPlateform", notSet}});
    EXPECT_EQ(last_.status, 200);
    call("AddSessionDetails", {{"DeviceToken", ""},
                               {"UserId", "7"},
                               {"ProductId", "18"},
                               {"GetScore", "0"},
                               {"TotalScore", "30"},
                               {"PlayedDate", "11-12-2025"},
                               {"SessionLength", "00:41"}});
    EXPECT_EQ(last_.status, 200);
    // The brackets make an empty token visible in the joined text. A null in one of these columns
    // would have emptied the whole line instead.
    EXPECT_EQ(first_text("SELECT '[' || device_token || '] ' || os_platform || ' / ' || "
                         "device_name FROM devices"),
              "[] " + notSet + " / " + notSet);
    // A blank UserId is recorded as user 0, unlike the word one in the test before, which is
    // refused.
    EXPECT_EQ(first_text("SELECT user_id || ' ' || os_platform FROM login_history"), "0 " + notSet);
    EXPECT_EQ(count("sessions"), 1);
}

TEST_P(AccountServiceTest, AnnouncementGivesAnAbsoluteUrlOrNone) {
    const auto reply =
        call("GetAnnouncement", {{"ProductId", "18"}, {"UserId", "1"}, {"DeviceToken", "d"}});
    // The stored page is a path, and the public_url from settings() is put in front of it. The
    // announcement comes from prepare_schema, as this test adds none.
    EXPECT_EQ(reply.text("URL"), "http://service.test/site/news.html");
    db_->query("UPDATE announcements SET active = 0");
    const auto none =
        call("GetAnnouncement", {{"ProductId", "18"}, {"UserId", "1"}, {"DeviceToken", "d"}});
    EXPECT_TRUE(none.well_formed);
    // With no active announcement the element is absent altogether, not present and empty.
    EXPECT_FALSE(none.root().child("URL"));
}

// Once per user, on both stores: the first request of each user gets the page, and two
// requests at once of one user get it once between them.
TEST_P(AccountServiceTest, AnAnnouncementOncePerUserIsAnsweredToEachUserOnce) {
    // The last argument turns on the once-per-user rule, replacing the page that the test above
    // gets however often it is asked for.
    set_home_announcement(*db_, 18, "/site/news.html", true);
    const auto ask = [&](const char* user) {
        return call("GetAnnouncement",
                    {{"ProductId", "18"}, {"UserId", user}, {"DeviceToken", "d"}})
            .text("URL");
    };
    // User 5 uses up the single answer in two calls one after the other. The threads below ask as
    // user 6, whose answer must still be open.
    EXPECT_EQ(ask("5"), "http://service.test/site/news.html");
    EXPECT_EQ(ask("5"), "");
    std::atomic<int> answered{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < 8; ++i)
        threads.emplace_back([&] {
            // Looking up whether the user has seen the page and then recording it as two separate
            // steps would let several of these threads get it. Exactly one answer means that the
            // store decides it in one step.
            const auto reply = parse_xml(service_->handle(
                "GetAnnouncement", {{"ProductId", "18"}, {"UserId", "6"}, {"DeviceToken", "d"}}));
            if (!reply.text("URL").empty()) ++answered;
        });
    for (auto& t : threads) t.join();
    EXPECT_EQ(answered, 1);
}

TEST_P(AccountServiceTest, UnknownMethodIsA404Document) {
    // The status is 404, yet the body must parse and carry an error message, because the app reads
    // replies as XML.
    const auto reply = call("DropAllUsers", {});
    EXPECT_EQ(last_.status, 404);
    EXPECT_TRUE(reply.well_formed);
    EXPECT_EQ(reply.message_type(), "E");
}

TEST_P(AccountServiceTest, OverlongOrBrokenValuesAreRefused) {
    // One byte over the limit, so the boundary itself is tested.
    call("LoginUser", {{"UserName", std::string(kMaxParameterBytes + 1, 'a')}, {"Password", "x"}});
    EXPECT_EQ(last_.status, 400);
    // C3 opens a two-byte UTF-8 character and nothing follows it, so the value is not valid text.
    call("LoginUser", {{"UserName", "\xC3"}, {"Password", "x"}});
    EXPECT_EQ(last_.status, 400);
}

TEST_P(AccountServiceTest, EchoedClientTextCannotBreakTheDocument) {
    const auto reply = call(
        "AddAPNSDevice", {{"ProductId", "18"}, {"DeviceToken", "</x><y>&\x01"}, {"UserId", "0"}});
    ASSERT_TRUE(reply.well_formed);
    // The markup comes back as plain text, so it was escaped on the way out. XML 1.0 does not
    // allow the byte 01 even as a reference, so it is replaced by U+FFFD, the three bytes EF BF
    // BD.
    EXPECT_EQ(std::string(reply.root().first_child().child("DeviceToken").text().get()),
              "</x><y>&\xEF\xBF\xBD");
}

// Requests arrive on many threads at once.
TEST_P(AccountServiceTest, ParallelRegistrationsOfOneNameAcceptExactlyOne) {
    std::atomic<int> accepted{0};
    std::vector<std::thread> threads;
    // The index is captured by value because the loop changes it while the threads run. Odd and
    // even threads differ in case, so the winner has to be decided on the folded name, and by the
    // store, since a lookup before the insert would let several through.
    for (int i = 0; i < 8; ++i)
        threads.emplace_back([&, i] {
            const Reply reply =
                service_->handle("UserRegistration", {{"UserName", i % 2 ? "Mia" : "MIA"},
                                                      {"EmailId", ""},
                                                      {"Password", kGoodPassword},
                                                      {"RoleID", "6"},
                                                      {"ProfileImagePath", ""},
                                                      {"ProductID", "18"}});
            if (std::string(parse_xml(reply).root().name()) == "int") ++accepted;
        });
    for (auto& t : threads) t.join();
    EXPECT_EQ(accepted, 1);
    EXPECT_EQ(count("users"), 1);
}

// Each from an address of its own: one address holds only its share of the password queue's
// places, so eight at once from one address would be answered busy whenever the checks' threads
// are slow to take them (a loaded machine, or one with few cores).
TEST_P(AccountServiceTest, ParallelSignInsOfDifferentUsersAllSucceed) {
    AccountSettings patient = settings();
    patient.password_queue.longest_wait = std::chrono::minutes(1);  // however loaded the machine
    service_ = std::make_unique<AccountService>(*db_, hasher_, patient);
    // These eight come from the default address, well within the thirty registrations it may make.
    for (int i = 0; i < 8; ++i) register_user("kid" + std::to_string(i), kGoodPassword);
    std::atomic<int> signed_in{0};
    // Sized in advance so that each thread writes its own element and no lock is needed. Growing
    // the vector from the threads would not be safe.
    std::vector<std::string> refused(8);
    std::vector<std::thread> threads;
    for (int i = 0; i < 8; ++i)
        threads.emplace_back([&, i] {
            const Reply reply = service_->handle(
                "LoginUser", {{"UserName", "kid" + std::to_string(i)}, {"Password", kGoodPassword}},
                "10.0.0." + std::to_string(i + 1));
            const std::string id = parse_xml(reply).first_child_user_id();
            if (!id.empty() && id != "0")
                ++signed_in;
            else
                refused[i] = reply.body;
        });
    for (auto& t : threads) t.join();
    EXPECT_EQ(signed_in, 8) << "refused: " << ::testing::PrintToString(refused);
}

TEST_P(AccountServiceTest, SchemaPreparationIsRepeatableAndKeepsData) {
    register_user("Mia", kGoodPassword);
    // SetUp has prepared the schema once already, so this is the second run. The announcement it
    // puts in must not be added again, and the registered user must survive.
    prepare_schema(*db_);
    EXPECT_EQ(count("users"), 1);
    EXPECT_EQ(count("announcements"), 1);
}

// Runs each test above once per store, with the store's name in the test name. SQL written in
// these tests therefore has to be understood by both.
INSTANTIATE_TEST_SUITE_P(Stores, AccountServiceTest, testing::kBothStores, testing::store_name);

}  // namespace
}  // namespace tavora::server::account
