/*
 * Checks how a request becomes one log entry, with password values replaced by ***, awkward bytes
 * escaped and long pieces cut with a count of what was dropped. Tables of input and exact output
 * go through redact_query and redact_target, and further tests pass whole requests to
 * access_log_line and access_log_json, which must mask in the same way before they cut. The limits
 * come from the kLogged constants, so expected strings are computed from them and follow when a
 * limit changes. The tests share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include "server/common/AccessLog.h"

namespace tavora::server {
namespace {

// The expected text is compared whole, so a case also fixes what must stay untouched: separators,
// order and the sender's own percent-encoding.
struct RedactionCase {
    const char* query;
    const char* logged;
};

// GoogleTest finds this overload through the argument's namespace, so a failing case is reported
// by its query instead of as the raw bytes of two pointers.
void PrintTo(const RedactionCase& c, std::ostream* out) { *out << '"' << c.query << '"'; }

class RedactQuery : public ::testing::TestWithParam<RedactionCase> {};

TEST_P(RedactQuery, HidesPasswordValuesAndKeepsTheRest) {
    EXPECT_EQ(redact_query(GetParam().query), GetParam().logged);
}

// A bare Password, an empty one and one with a value end up with the same mask, so the log does
// not tell them apart. The name is matched decoded but written as sent: PASS%57ORD reads as
// PASSWORD, is masked, and keeps its %57.
INSTANTIATE_TEST_SUITE_P(
    Cases, RedactQuery,
    ::testing::Values(
        RedactionCase{"UserName=bob&Password=s3cr%26t", "UserName=bob&Password=***"},
        RedactionCase{"Password=a&UserName=bob", "Password=***&UserName=bob"},
        // The name is compared decoded and without case.
        RedactionCase{"PASS%57ORD=x&pwd=y&newpassword=z", "PASS%57ORD=***&pwd=***&newpassword=***"},
        RedactionCase{"Password=", "Password=***"}, RedactionCase{"Password", "Password=***"},
        RedactionCase{"Password=a&Password=b", "Password=***&Password=***"},
        RedactionCase{"UserName=Zo%C3%AB&EmailId=&RoleID=6", "UserName=Zo%C3%AB&EmailId=&RoleID=6"},
        RedactionCase{"a=1&&b=2", "a=1&&b=2"}, RedactionCase{"", ""}));

TEST(AccessLogLine, ShowsClientMethodRedactedTargetStatusAndSize) {
    EXPECT_EQ(
        access_log_line("127.0.0.1", "GET", "/x/LoginUser?UserName=bob&Password=hunter2", 200, 42),
        "127.0.0.1 \"GET /x/LoginUser?UserName=bob&Password=***\" 200 42");
    // A missing client address is written as a dash, which keeps the later fields in their places
    // for a reader that splits on spaces.
    EXPECT_EQ(access_log_line("", "GET", "/health", 404, 0), "- \"GET /health\" 404 0");
}

TEST(AccessLogLine, NeverCarriesThePasswordInAnyEncoding) {
    // The name occurs twice, once with a percent-encoded value and once with a plain one. Masking
    // just the first, or just the decoded form, would leave one of the two searched texts in the
    // line.
    const std::string line =
        access_log_line("::1", "GET", "/m?Password=%70%61%73%73+word&Password=plain", 200, 1);
    EXPECT_EQ(line.find("%70%61"), std::string::npos);
    EXPECT_EQ(line.find("plain"), std::string::npos);
}

struct TargetCase {
    const char* target;
    const char* shown;
};

void PrintTo(const TargetCase& c, std::ostream* out) { *out << '"' << c.target << '"'; }

class RedactTarget : public ::testing::TestWithParam<TargetCase> {};

// A client that types the query into the path, without its '?', still has its password masked.
TEST_P(RedactTarget, MasksSecretsInThePathAndTheQuery) {
    EXPECT_EQ(redact_target(GetParam().target), GetParam().shown);
}

// In the path a value ends at the next separator, so hunter2/x keeps its /x. The a=b case shows
// that an equals sign alone masks nothing; the name before it has to be a password name.
INSTANTIATE_TEST_SUITE_P(
    Cases, RedactTarget,
    ::testing::Values(TargetCase{"/m/LoginUser&UserName=mia&Password=hunter2",
                                 "/m/LoginUser&UserName=mia&Password=***"},
                      TargetCase{"/m/LoginUser;Password=hunter2/x", "/m/LoginUser;Password=***/x"},
                      TargetCase{"/m/Pwd=a?Password=b&c=d", "/m/Pwd=***?Password=***&c=d"},
                      TargetCase{"/site/a=b/news.html", "/site/a=b/news.html"},
                      TargetCase{"/", "/"}, TargetCase{"", ""}));

TEST(AccessLogLine, EscapesControlBytesSoOneRequestIsOneLine) {
    // The target holds a line break followed by text shaped like a second entry. With CR, LF and
    // the quote written as \x0D, \x0A and \x22, that text stays inside the quoted field of the one
    // real entry.
    const std::string line =
        access_log_line("127.0.0.1", "GET", "/x\x1B[2J\r\n127.0.0.1 \"GET /forged\" 200 1", 404, 0);
    EXPECT_EQ(line.find_first_of("\r\n\x1B"), std::string::npos) << line;
    EXPECT_EQ(line,
              "127.0.0.1 \"GET /x\\x1B[2J\\x0D\\x0A127.0.0.1 \\x22GET /forged\\x22 200 1\" 404 0");
    // Bytes above ASCII are escaped one at a time, so the two bytes of ë give two escapes. The
    // backslash is escaped as well, otherwise a sent \x0A could not be told from an escaped line
    // feed.
    EXPECT_EQ(escape_for_log("Zo\xC3\xAB\x7F\\"), "Zo\\xC3\\xAB\\x7F\\x5C");
}

// A flood of long targets writes a bounded line per request, and says what it left out.
TEST(AccessLogLine, CutsLongPiecesAndLongTargetsWithAMarkOfWhatWasLeftOut) {
    const std::string long_value(8000, 'a');
    // The cut is made per piece of the query, so &n=1 after the long value survives. The number in
    // the mark is the count of bytes dropped.
    EXPECT_EQ(access_log_line("::1", "GET", "/health?q=" + long_value + "&n=1", 200, 3),
              "::1 \"GET /health?q=" + std::string(kLoggedPieceBytes, 'a') + "\\...+" +
                  std::to_string(8000 - kLoggedPieceBytes) + "&n=1\" 200 3");
    // Escapes count as the bytes they take, and none is broken in two.
    std::string shown_bytes;
    // One \x01 byte takes four characters once escaped, so a piece has room for kLoggedPieceBytes
    // / 4 of them. The mark counts bytes of the request, 100 less that number, not escaped
    // characters.
    for (std::size_t i = 0; i < kLoggedPieceBytes / 4; ++i) shown_bytes += "\\x01";
    EXPECT_EQ(access_log_line("::1", "GET", "/?q=" + std::string(100, '\x01'), 200, 0),
              "::1 \"GET /?q=" + shown_bytes + "\\...+" +
                  std::to_string(100 - kLoggedPieceBytes / 4) + "\" 200 0");
    // Many short pieces: the whole target is cut.
    std::string many = "/health?";
    // These are 8000 bytes in pieces of three characters, none long enough to be cut by itself, so
    // it is the limit on the whole target that must act.
    for (int i = 0; i < 2000; ++i) many += "a=1&";
    const std::string line = access_log_line("127.0.0.1", "GET", many, 200, 3);
    // The extra 80 bytes leave room for the client, method, status, size and the mark itself.
    EXPECT_LT(line.size(), kLoggedTargetBytes + 80) << line.size();
    EXPECT_NE(line.find("\\...+"), std::string::npos);
    // A long method too.
    EXPECT_NE(access_log_line("::1", std::string(100, 'M'), "/", 404, 0)
                  .find(std::string(kLoggedMethodBytes, 'M') + "\\...+" +
                        std::to_string(100 - kLoggedMethodBytes) + " /"),
              std::string::npos);
    // A client sending the mark itself has its backslash escaped, so it cannot pass for one.
    EXPECT_EQ(access_log_line("::1", "GET", "/?q=\\...+5", 200, 0),
              "::1 \"GET /?q=\\x5C...+5\" 200 0");
    // The secret is masked before anything is cut.
    EXPECT_EQ(access_log_line("::1", "GET", "/?Password=" + long_value, 200, 0),
              "::1 \"GET /?Password=***\" 200 0");
}

// Every shape of a flooding target, text and JSON: the line stays within its bound and says
// that something was cut.
TEST(AccessLogLine, EveryShapeOfAFloodStaysWithinTheLineBound) {
    // The unit must not be empty or the loop would never end. The result may overshoot the asked
    // length by up to one unit less a byte.
    const auto repeated = [](std::string_view unit, std::size_t bytes) {
        std::string text;
        while (text.size() < bytes) text += unit;
        return text;
    };
    const std::string shapes[] = {
        "/health?" + repeated("&", 8000),
        "/health?" + repeated("a&", 8000),
        "/health?" + repeated("=", 8000),
        "/" + repeated("/", 8000),
        "/health?" + repeated("&=;/?", 8000),
        "/health?q=" + repeated("%00", 8000),
        "/health?" + repeated("\x01&", 8000),
        "/health?" + repeated(std::string(127, 'n') + "=", 8000),
        repeated("/\"", 8000),
    };
    for (const auto& target : shapes) {
        // Client, method and size are long here too, so the bound is tested with the other fields
        // wide at the same time as the target.
        const std::string line = access_log_line("ffff:ffff:ffff:ffff:ffff:ffff:255.255.255.255",
                                                 std::string(100, 'M'), target, 400, 4'000'000'000);
        EXPECT_LE(line.size(), kLoggedLineBytes) << target.substr(0, 40);
        EXPECT_NE(line.find("\\...+"), std::string::npos) << line;
        AccessRecord record;
        record.client = "::1";
        record.method = "GET";
        record.target = target;
        const std::string json = access_log_json(record, "2026-01-31T12:00:00.000Z");
        // JSON adds field names, a time and its own escapes, hence the wider allowance of 256
        // bytes.
        EXPECT_LE(json.size(), kLoggedLineBytes + 256) << target.substr(0, 40);
        EXPECT_NE(json.find(R"("cut":true)"), std::string::npos) << json;
    }
    // A few separators in a row are a request's own business and stay as they came.
    EXPECT_EQ(access_log_line("::1", "GET", "/a//b?x=1&&y=", 200, 0),
              "::1 \"GET /a//b?x=1&&y=\" 200 0");
}

TEST(AccessLogJson, SaysWhenItCutTheTarget) {
    AccessRecord record;
    record.client = "::1";
    record.method = "GET";
    const std::string target = "/health?q=" + std::string(300, '"');
    record.target = target;
    const std::string line = access_log_json(record, "2026-01-31T12:00:00.000Z");
    // A quote takes two bytes in JSON, so half of kLoggedPieceBytes of them fit. The mark carries
    // no backslash here; the cut field is what shows that it is real, and an uncut record leaves
    // that field out.
    EXPECT_NE(line.find(R"("target":"/health?q=)" +
                        [] {
                            std::string quotes;
                            for (std::size_t i = 0; i < kLoggedPieceBytes / 2; ++i)
                                quotes += R"(\")";
                            return quotes;
                        }() +
                        "...+" + std::to_string(300 - kLoggedPieceBytes / 2) + R"(","cut":true,)"),
              std::string::npos)
        << line;
    record.target = "/health";
    EXPECT_EQ(access_log_json(record, "t").find("cut"), std::string::npos);
}

TEST(AccessLogJson, OneObjectWithIdDurationAndTheMaskedTarget) {
    AccessRecord record;
    record.client = "::1";
    record.method = "GET";
    record.target = "/m/LoginUser?UserName=\"x\"\x01&Password=hunter2";
    record.status = 200;
    record.body_bytes = 241;
    record.request_id = "5f3a-000007";
    record.duration_ms = 1.25;
    EXPECT_EQ(access_log_json(record, "2026-01-31T12:00:00.000Z"),
              R"({"time":"2026-01-31T12:00:00.000Z","request_id":"5f3a-000007",)"
              R"("client":"::1","method":"GET",)"
              R"("target":"/m/LoginUser?UserName=\"x\"\u0001&Password=***",)"
              R"("status":200,"bytes":241,"duration_ms":1.250})");
}

}  // namespace
}  // namespace tavora::server
