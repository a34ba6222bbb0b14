#include <gtest/gtest.h>

#include "server/common/AccessLog.h"

namespace tavora::server {
namespace {

struct RedactionCase {
    const char* query;
    const char* logged;
};

void PrintTo(const RedactionCase& c, std::ostream* out) { *out << '"' << c.query << '"'; }

class RedactQuery : public ::testing::TestWithParam<RedactionCase> {};

TEST_P(RedactQuery, HidesPasswordValuesAndKeepsTheRest) {
    EXPECT_EQ(redact_query(GetParam().query), GetParam().logged);
}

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
    EXPECT_EQ(access_log_line("", "GET", "/health", 404, 0), "- \"GET /health\" 404 0");
}

TEST(AccessLogLine, NeverCarriesThePasswordInAnyEncoding) {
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

INSTANTIATE_TEST_SUITE_P(
    Cases, RedactTarget,
    ::testing::Values(TargetCase{"/m/LoginUser&UserName=mia&Password=hunter2",
                                 "/m/LoginUser&UserName=mia&Password=***"},
                      TargetCase{"/m/LoginUser;Password=hunter2/x", "/m/LoginUser;Password=***/x"},
                      TargetCase{"/m/Pwd=a?Password=b&c=d", "/m/Pwd=***?Password=***&c=d"},
                      TargetCase{"/site/a=b/news.html", "/site/a=b/news.html"},
                      TargetCase{"/", "/"}, TargetCase{"", ""}));

TEST(AccessLogLine, EscapesControlBytesSoOneRequestIsOneLine) {
    const std::string line =
        access_log_line("127.0.0.1", "GET", "/x\x1B[2J\r\n127.0.0.1 \"GET /forged\" 200 1", 404, 0);
    EXPECT_EQ(line.find_first_of("\r\n\x1B"), std::string::npos) << line;
    EXPECT_EQ(line,
              "127.0.0.1 \"GET /x\\x1B[2J\\x0D\\x0A127.0.0.1 \\x22GET /forged\\x22 200 1\" 404 0");
    EXPECT_EQ(escape_for_log("Zo\xC3\xAB\x7F\\"), "Zo\\xC3\\xAB\\x7F\\x5C");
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
