// Text boxes: typing through the restriction and the length limit, masking, notifications.
#include <gtest/gtest.h>

#include "platform/core/TextBox.h"

namespace {

// Types into text boxes and checks the stored text, the displayed text and how often onChange
// fires. A table drives the typing cases: each one sets a restriction, a limit and a starting
// text, then sends a single piece of typing. Lengths, bullets and deletions go by whole UTF-8
// characters, and text set from code does not notify.
struct TypingCase {
    const char* what;
    const char* restrict;
    // Zero means no limit. Otherwise it counts characters, not bytes: a limit of 3 lets in é日本,
    // which takes 8 bytes.
    std::size_t maxChars;
    bool multiline;
    const char* before;
    const char* typed;
    const char* after;
    // One call of type() notifies once however many characters get in, and not at all when none
    // do.
    int notifications;
};

// Found by googletest, which then prints the case's short name in its messages in place of the
// struct's raw bytes.
void PrintTo(const TypingCase& c, std::ostream* os) { *os << '"' << c.what << '"'; }

class Typing : public ::testing::TestWithParam<TypingCase> {};

TEST_P(Typing, GoesThroughTheRestrictionAndTheLimit) {
    const TypingCase& c = GetParam();
    tv::TextBox box("box", {200, 30});
    box.editable = true;
    box.restrict = c.restrict;
    box.maxChars = c.maxChars;
    box.multiline = c.multiline;
    box.setText(c.before);
    int notified = 0;
    box.onChange = [&](tv::TextBox& b) {
        EXPECT_EQ(&b, &box);
        ++notified;
    };
    box.type(c.typed);
    EXPECT_EQ(box.text(), c.after) << c.what;
    EXPECT_EQ(notified, c.notifications) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Typing,
    ::testing::Values(
        TypingCase{"anything", "", 0, false, "", "Ab 1!", "Ab 1!", 1},
        TypingCase{"digits only", "0123456789", 0, false, "", "1a2 b3", "123", 1},
        TypingCase{"nothing allowed typed", "0123456789", 0, false, "12", "abc", "12", 0},
        TypingCase{"limit", "", 4, false, "ab", "cdef", "abcd", 1},
        TypingCase{"limit reached", "", 4, false, "abcd", "e", "abcd", 0},
        TypingCase{"digits and limit", "0123456789", 2, false, "", "x1y2z3", "12", 1},
        TypingCase{"limit counts characters", "", 3, false, "é", "日本語", "é日本", 1},
        TypingCase{"restricted to non-ASCII", "äöü", 0, false, "", "aäoöü", "äöü", 1},
        TypingCase{"single line drops breaks", "", 0, false, "", "a\nb\r", "ab", 1},
        TypingCase{"multiline keeps breaks", "", 0, true, "", "a\nb", "a\nb", 1}));

TEST(TextBox, MaskedTextShowsOneBulletACharacter) {
    tv::TextBox box("Password", {200, 30});
    // These characters take 1, 2, 3 and 4 bytes, so counting bytes would show 10 bullets where 4
    // are expected.
    box.setText("aé€😀");
    EXPECT_EQ(box.displayText(), "aé€😀");
    box.masked = true;
    EXPECT_EQ(box.displayText(), "\u2022\u2022\u2022\u2022");
    EXPECT_EQ(box.text(), "aé€😀");
    box.setText("");
    EXPECT_EQ(box.displayText(), "");
}

TEST(TextBox, EveryEditNotifiesButCodeDoesNot) {
    tv::TextBox box("box", {200, 30});
    std::vector<std::string> seen;
    box.onChange = [&](tv::TextBox& b) { seen.push_back(b.text()); };
    box.setText("by code");
    box.clear();
    box.clear();  // nothing left to remove
    box.type("a");
    box.type("€");
    box.deleteBackward();  // a whole character, not a byte
    box.deleteBackward();
    box.deleteBackward();
    // Five edits changed something: one clear, two typed characters and two deletions. The second
    // clear and the third deletion found an empty box and stay silent.
    EXPECT_EQ(seen, (std::vector<std::string>{"", "a", "a€", "a", ""}));
}

TEST(TextBox, Utf8Helpers) {
    EXPECT_EQ(tv::utf8Length(""), 0u);
    EXPECT_EQ(tv::utf8Length("abc"), 3u);
    EXPECT_EQ(tv::utf8Length("né€😀"), 4u);
    EXPECT_EQ(tv::utf8Characters("a€"), (std::vector<std::string>{"a", "€"}));
    // Broken input still splits into pieces that add up to the whole.
    std::string broken = "a\xE2\x82";
    std::string joined;
    // The text ends two bytes into a three-byte character. The test leaves open how that is split
    // and asks only that no byte is lost or added.
    for (auto& piece : tv::utf8Characters(broken)) joined += piece;
    EXPECT_EQ(joined, broken);
}

}  // namespace
