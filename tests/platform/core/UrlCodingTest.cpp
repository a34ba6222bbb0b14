// Percent-encoding, decoding and URL-encoded variables.
#include <gtest/gtest.h>

#include "platform/core/UrlCoding.h"

namespace {

// Checks percent-coding in both directions, and the variables that parse a query into ordered
// pairs and write it out again. Each case in the table is encoded, then decoded with and without
// the flag that reads a plus as a space. Both ways of decoding agree on encoded text because a
// space is written as %20 and a plus as %2B.
struct CodingCase {
    const char* text;
    const char* encoded;
};

void PrintTo(const CodingCase& c, std::ostream* os) { *os << '"' << c.encoded << '"'; }

class PercentEncoding : public ::testing::TestWithParam<CodingCase> {};

TEST_P(PercentEncoding, EncodesAndDecodesBack) {
    const CodingCase& c = GetParam();
    EXPECT_EQ(tv::percentEncode(c.text), c.encoded);
    EXPECT_EQ(tv::percentDecode(c.encoded), c.text);
    EXPECT_EQ(tv::percentDecode(c.encoded, true), c.text);
}

INSTANTIATE_TEST_SUITE_P(Cases, PercentEncoding,
                         ::testing::Values(CodingCase{"", ""}, CodingCase{"Az09-._~", "Az09-._~"},
                                           CodingCase{"a&b=c+d#e f", "a%26b%3Dc%2Bd%23e%20f"},
                                           CodingCase{"100% /?:@", "100%25%20%2F%3F%3A%40"},
                                           CodingCase{"Zoë", "Zo%C3%AB"},
                                           CodingCase{"日", "%E6%97%A5"},
                                           CodingCase{"\x01\x7F\xFF", "%01%7F%FF"}));

// A percent sign without two hex digits after it is kept, and reading goes on at the next
// character. In %%41 the first sign stays and %41 then becomes A.
TEST(PercentDecoding, TakesLowerCaseAndKeepsMalformedEscapes) {
    struct Case {
        const char* encoded;
        const char* text;
    } cases[] = {{"%c3%ab", "ë"},  {"%", "%"},     {"%4", "%4"},   {"a%G1", "a%G1"},
                 {"100%", "100%"}, {"%%41", "%A"}, {"%41%", "A%"}, {"a+b", "a+b"}};
    for (auto& c : cases) EXPECT_EQ(tv::percentDecode(c.encoded), c.text) << c.encoded;
    // The plus that was written as %2B is not turned into a space, so the two stay distinct.
    EXPECT_EQ(tv::percentDecode("a+b%2B", true), "a b+");
}

TEST(UrlVariables, ParsesPairsAndDecodesThem) {
    auto vars =
        tv::UrlVariables::parse("type=S&msg=Hello+world%21&name=Zo%C3%AB&empty=&bare&&last=%26");
    EXPECT_EQ(vars.get("type"), "S");
    EXPECT_EQ(vars.get("msg"), "Hello world!");
    EXPECT_EQ(vars.get("name"), "Zoë");
    EXPECT_EQ(vars.get("empty"), "");
    EXPECT_EQ(vars.get("bare"), "");
    EXPECT_EQ(vars.get("last"), "&");
    EXPECT_EQ(vars.get("missing"), std::nullopt);
    // The && leaves an empty piece that makes no pair, while bare, with no equals sign, counts as
    // a name with an empty value.
    EXPECT_EQ(vars.pairs().size(), 6u);
    EXPECT_TRUE(tv::UrlVariables::parse("").pairs().empty());
    // The split is at the first equals sign, and later ones belong to the value.
    EXPECT_EQ(tv::UrlVariables::parse("a=1=2").get("a"), "1=2");
}

TEST(UrlVariables, EncodeKeepsOrderAndEmptyValuesAndRoundTrips) {
    tv::UrlVariables vars;
    vars.set("user", "Ann & Bob");
    vars.set("pass", "p=w+#1 ü");
    vars.set("note", "");
    vars.set("user", "Ann");  // replaces in place
    EXPECT_EQ(vars.encode(), "user=Ann&pass=p%3Dw%2B%231%20%C3%BC&note=");
    auto back = tv::UrlVariables::parse(vars.encode());
    EXPECT_EQ(back.pairs(), vars.pairs());
}

TEST(UrlVariables, BuildQueryEncodesEveryValueInTheOrderGiven) {
    // Names are encoded like values, and the pairs are not sorted.
    EXPECT_EQ(tv::buildQuery({{"b", "2"}, {"a", ""}, {"c d", "x&y"}}), "b=2&a=&c%20d=x%26y");
    EXPECT_EQ(tv::buildQuery({}), "");
}

}  // namespace
