// The pipe between the game and its page renderer, read as outside input.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/sdl/page/PageMessages.h"

namespace {

using tv::page::Fields;
using tv::page::Kind;
using tv::page::MessageReader;

// Builds only the front of a message, one kind byte and the length in four bytes, lowest first:
// 4097 becomes 01 10 00 00. With no payload behind it, a test can announce a length it never
// sends.
std::string header(int kind, std::uint32_t length) {
    std::string out(1, char(kind));
    for (int i = 0; i < 4; ++i) out += char((length >> (8 * i)) & 0xFF);
    return out;
}

TEST(PageMessages, ArriveWholeHoweverThePipeCutsThem) {
    std::string bytes = tv::page::encode(Kind::Painted, Fields().u32(7).i32(640).i32(480).bytes()) +
                        tv::page::encode(Kind::Title, Fields().text("Hello").bytes()) +
                        tv::page::encode(Kind::Loaded, "");
    MessageReader reader(true, 1024);
    std::vector<tv::page::Message> got;
    // next() is drained after every byte, so it must return nothing until a message is whole and
    // must not lose the part already fed.
    for (char c : bytes) {  // a byte at a time
        ASSERT_TRUE(reader.feed(std::string_view(&c, 1)));
        while (auto m = reader.next()) got.push_back(*m);
    }
    ASSERT_EQ(got.size(), 3u);
    tv::page::FieldReader painted(got[0].payload);
    EXPECT_EQ(painted.u32(), 7u);
    EXPECT_EQ(painted.i32(), 640);
    EXPECT_EQ(painted.i32(), 480);
    EXPECT_TRUE(painted.done());
    tv::page::FieldReader title(got[1].payload);
    EXPECT_EQ(title.text(), "Hello");
    EXPECT_TRUE(title.done());
    EXPECT_EQ(got[2].kind, Kind::Loaded);
    // Nothing may be left in the buffer once the last message has been taken.
    EXPECT_EQ(reader.held(), 0u);
}

// The reader's first argument says which side is talking, so a kind that is valid one way breaks
// the talk the other way. The bound here is 4096, and 4097 must fail on the header alone.
TEST(PageMessages, AHostileStreamBreaksTheTalkBeforeItIsHeld) {
    struct Case {
        const char* what;
        bool fromRenderer;
        std::string bytes;
    };
    const Case cases[] = {
        {"a kind the game never hears", true, header(int(Kind::Load), 0)},
        {"a kind the renderer never hears", false, header(int(Kind::Painted), 0)},
        {"an unknown kind", true, header(200, 0)},
        {"kind zero", false, header(0, 0)},
        {"a length past the bound, before its bytes come", true, header(int(Kind::Title), 4097)},
        {"the largest length", false, header(int(Kind::Body), 0xFFFFFFFF)},
        {"a good message, then a bad one", true,
         tv::page::encode(Kind::Loaded, "") + header(int(Kind::Title), 1u << 30)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MessageReader reader(c.fromRenderer, 4096);
        EXPECT_FALSE(reader.feed(c.bytes));
        EXPECT_TRUE(reader.broken());
        // In the last case a good message came in the same feed as the bad one, and it is not
        // handed out either.
        EXPECT_FALSE(reader.next());
        EXPECT_EQ(reader.held(), 0u);
        EXPECT_FALSE(reader.feed(tv::page::encode(Kind::Loaded, "")));  // stays broken
    }
}

TEST(PageMessages, APayloadThatDoesNotReadAsItsKindIsBad) {
    struct Case {
        const char* what;
        std::string payload;
    };
    // Each payload is read as a number and then a text. In the third, 4 bytes of number, 4 of
    // length and 3 of text are cut to 9, leaving one letter where three are promised.
    const Case cases[] = {
        {"empty", ""},
        {"a number cut short", "\x01\x02"},
        {"a text longer than its payload", Fields().u32(1).text("abc").bytes().substr(0, 9)},
        {"a text claiming 4 GiB", Fields().u32(1).u32(0xFFFFFFFF).bytes() + "ab"},
        {"bytes left over", Fields().u32(1).text("x").bytes() + "!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tv::page::FieldReader in(c.payload);
        // The reads themselves give no sign of failure. done() tells of it afterwards, so a caller
        // must ask it before using the values.
        in.u32();
        in.text();
        EXPECT_FALSE(in.done());
    }
    // A double that is not finite reads as 0 and spoils the payload, although all its eight bytes
    // are there.
    for (double bad : {std::nan(""), std::numeric_limits<double>::infinity()}) {
        std::string payload = Fields().f64(bad).bytes();
        tv::page::FieldReader in(payload);
        EXPECT_EQ(in.f64(), 0);
        EXPECT_FALSE(in.done());
    }
}

}  // namespace
