// Addresses shown by the tools never carry a password in the clear.
#include <gtest/gtest.h>

#include "platform/core/UrlCoding.h"

namespace {

// Runs a table of addresses through tv::redactSecrets and compares each result with the exact text
// expected. Only the value after a password-like name turns into ***, so Name=pass stays as it is,
// while an empty value after Password= still gets the asterisks.
TEST(RedactSecrets, HidesPasswordValuesAndKeepsTheRest) {
    struct Case {
        const char* url;
        const char* shown;
    } cases[] = {
        {"http://h/a.asmx/LoginUser?UserName=sam&Password=s%26cret&ProductID=18",
         "http://h/a.asmx/LoginUser?UserName=sam&Password=***&ProductID=18"},
        {"http://h/x?pwd=1&strPassword=2&passcode=3",
         "http://h/x?pwd=***&strPassword=***&passcode=***"},
        {"http://h/x?Name=pass", "http://h/x?Name=pass"},
        {"http://h/x?Password", "http://h/x?Password"},
        {"http://h/no-query", "http://h/no-query"},
        {"http://h/x?Password=", "http://h/x?Password=***"},
    };
    for (auto& c : cases) EXPECT_EQ(tv::redactSecrets(c.url), c.shown) << c.url;
}

}  // namespace
