// What the browser build gives emscripten's libc++ in place of the pieces it lacks, held beside
// this machine's own standard library, which has them.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "platform/browser/compat/LibraryGaps.h"

namespace {

// The buffer has to hold the longest fixed form: the largest double has 309 digits, and 5e-324
// written out takes 326 characters. to_chars writes no closing zero, so the returned pointer marks
// where the text ends.
std::string standard(double v, bool fixed) {
    char buf[400];
    auto r = fixed ? std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed)
                   : std::to_chars(buf, buf + sizeof buf, v);
    return {buf, r.ptr};
}

// Built exactly like standard above, so a difference between the two results comes from the
// conversion alone.
std::string ours(double v, bool fixed) {
    char buf[400];
    auto r = fixed ? tv::compat::shortestFixed(buf, buf + sizeof buf, v)
                   : tv::compat::shortest(buf, buf + sizeof buf, v);
    return {buf, r.ptr};
}

// Compares text and not numbers, so the sign of -0.0 and the choice between plain and exponent
// form count too. The listed values sit at the extremes, at zero and at large and small powers of
// ten.
TEST(LibraryGaps, FloatingPointTextIsTheStandardLibrarysShortestForm) {
    std::vector<double> values = {0.0,
                                  -0.0,
                                  1.0,
                                  0.5,
                                  1.0 / 60,
                                  1.5,
                                  100.0,
                                  0.1,
                                  -51.5,
                                  1e16,
                                  1e21,
                                  1e22,
                                  1e-7,
                                  5e-324,
                                  1.7976931348623157e308,
                                  123456789012345678.0,
                                  47.37482719};
    // A fixed seed repeats the same values from run to run, so a failure can be reproduced.
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> degrees(-180, 180);
    for (int i = 0; i < 5000; ++i) {
        values.push_back(degrees(random));
        // The remainder is 0 to 159, so the power of two runs from -80 to 79 and covers magnitudes
        // far outside the range of degrees.
        values.push_back(std::ldexp(degrees(random), int(random() % 160) - 80));
    }
    for (double v : values) {
        EXPECT_EQ(ours(v, false), standard(v, false)) << v;
        EXPECT_EQ(ours(v, true), standard(v, true)) << v;
    }
}

TEST(LibraryGaps, FloatingPointTextSaysWhenItDoesNotFit) {
    // 1.25 takes four characters and there is room for three. As with std::to_chars, the error
    // comes with a pointer to the end of the buffer.
    char small[3];
    auto r = tv::compat::shortest(small, small + sizeof small, 1.25);
    EXPECT_EQ(r.ec, std::errc::value_too_large);
    EXPECT_EQ(r.ptr, small + sizeof small);
}

TEST(LibraryGaps, RangeFindFindIfAndStableSortWithProjections) {
    std::vector<int> numbers = {4, 8, 15, 16, 23, 42};
    EXPECT_EQ(tv::compat::Find{}(numbers, 16), numbers.begin() + 3);
    EXPECT_EQ(tv::compat::Find{}(numbers, 5), numbers.end());
    auto odd = [](int n) { return n % 2 == 1; };
    // Both 15 and 23 are odd; the earlier one, at index 2, has to be returned.
    EXPECT_EQ(tv::compat::FindIf{}(numbers, odd), numbers.begin() + 2) << "the first of two";
    // The projection is applied before the test: every doubled number is even, so nothing is
    // found.
    EXPECT_EQ(tv::compat::FindIf{}(numbers, odd, [](int n) { return n * 2; }), numbers.end());

    std::vector<std::pair<std::string, int>> words = {{"b", 2}, {"a", 1}, {"c", 2}, {"d", 1}};
    // Sorts by the number alone. Equal numbers keep their order, so a stays before d and b before
    // c. The empty braces stand for the default comparison.
    tv::compat::StableSort{}(words, {}, [](const auto& w) { return w.second; });
    EXPECT_EQ(words,
              (std::vector<std::pair<std::string, int>>{{"a", 1}, {"d", 1}, {"b", 2}, {"c", 2}}));
    // Here the comparison sees whole pairs and puts the larger letter first.
    tv::compat::StableSort{}(words, [](const auto& x, const auto& y) { return x.first > y.first; });
    EXPECT_EQ(words.front().first, "d");
}

}  // namespace
