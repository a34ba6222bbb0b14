// The registration screen's address and password rules, on their edges.
#include <gtest/gtest.h>

#include "account/AccountRules.h"

namespace tavora {
namespace {

TEST(AddressRuleTest, AcceptsLowercaseAddressesWithA2To6LetterEnding) {
    for (const char* address : {"mia@example.org", "a@b.co", "0.-_x@a-b_c.d9.museum",
                                "mia@mail.example.travel", "m@example.abcdef"})
        EXPECT_TRUE(isValidEmailAddress(address)) << address;
}

TEST(AddressRuleTest, RefusesEverythingElse) {
    for (const char* address : {"",
                                "Mia@example.org",
                                "mia@Example.org",
                                "mia@example.Org",
                                "mia@example.abcdefg",
                                "mia@example.c",
                                "mia@example",
                                "mia@.org",
                                "mia@a..org",
                                "mia@-a.org",
                                ".mia@example.org",
                                "mia example@x.org",
                                "mia@example.org ",
                                " mia@example.org",
                                "mia@@example.org",
                                "mia@ex@ample.org",
                                "mia@example.org.",
                                "mia@exa.mple.o9",
                                "mi+a@example.org",
                                "zoë@example.org",
                                "@example.org",
                                "mia@example.org\n"})
        EXPECT_FALSE(isValidEmailAddress(address)) << '"' << address << '"';
}

TEST(PasswordRuleTest, NeedsEightCharactersALowercaseLetterADigitAndASign) {
    struct Case {
        const char* password;
        bool valid;
    };
    for (const Case& c : {
             Case{"abcdefg1!", true},    // lowercase, digit, punctuation
             Case{"abcdef1!", true},     // exactly eight
             Case{"abcde1!", false},     // seven, whatever it holds
             Case{"ABCdef12", false},    // capitals, lowercase, digits: no sign
             Case{"ABCDEF1!", false},    // capitals, digits, sign: no lowercase
             Case{"abcdefg!", false},    // no digit
             Case{"abc_def1", false},    // "_" is not a sign
             Case{"abc def1", true},     // a space is
             Case{"abcdefğ1", true},     // so is a non-ASCII letter
             Case{"abçde1", false},      // six characters, seven bytes
             Case{"Abcdef1!", true},     // capitals allowed
             Case{"abcd\nef1!", false},  // a line break
             Case{"abcd\ref1!", false},
             Case{"", false},
         })
        EXPECT_EQ(isValidPassword(c.password), c.valid) << '"' << c.password << '"';
}

}  // namespace
}  // namespace tavora
