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

}  // namespace
}  // namespace tavora::server
