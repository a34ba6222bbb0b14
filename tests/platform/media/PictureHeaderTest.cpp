// A picture's kind and size read from its first bytes, before any decoding.
#include <gtest/gtest.h>

#include <initializer_list>

#include "platform/core/PictureHeader.h"

using namespace tv;

namespace {

// Takes ints so that values above 127 and shifted sizes can be listed without narrowing errors;
// each is cut to its low byte.
Bytes bytes(std::initializer_list<int> values) {
    Bytes out;
    for (int v : values) out.push_back(std::uint8_t(v));
    return out;
}

// Overwrites in place and leaves out the terminating zero. The buffer must already reach past the
// text, since nothing here makes it grow.
void put(Bytes& b, std::size_t at, const char* text) {
    for (std::size_t i = 0; text[i]; ++i) b[at + i] = std::uint8_t(text[i]);
}

// Width and height follow the IHDR name as four bytes each, highest first: 4000 becomes 00 00 0F
// A0.
Bytes png(std::uint32_t w, std::uint32_t h) {
    Bytes b = bytes({0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'});
    for (std::uint32_t v : {w, h})
        for (int shift = 24; shift >= 0; shift -= 8) b.push_back(std::uint8_t(v >> shift));
    // 33 bytes are the 8 of the signature and the 25 of the IHDR chunk. The checksum stays zero,
    // so these files are accepted only by a reader that doesn't verify it.
    b.resize(33, 0);
    return b;
}

// SOI, an APP0 segment to walk over, then a baseline or progressive frame header.
Bytes jpeg(int w, int h, int frameMarker = 0xC0) {
    // A segment's length counts its own two bytes, so 16 means 14 more to skip before the frame
    // marker. In the frame header height comes before width, high byte first.
    Bytes b = bytes({0xFF, 0xD8,        0xFF, 0xE0, 0, 16,     'J',      'F',    'I',      'F',
                     0,    1,           1,    0,    0, 1,      0,        1,      0,        0,
                     0xFF, frameMarker, 0,    17,   8, h >> 8, h & 0xFF, w >> 8, w & 0xFF, 3});
    b.resize(b.size() + 12, 0);
    return b;
}

// The RIFF size at offset 4 stays zero; the chunk name at 12 decides how the size is stored.
Bytes riff(const char* chunk) {
    Bytes b(40, 0);
    put(b, 0, "RIFF");
    put(b, 8, "WEBP");
    put(b, 12, chunk);
    return b;
}

// The three bytes from 23 are the key frame's start code. Sizes follow low byte first: 1920 is
// 0x0780, stored as 80 07.
Bytes webpLossy(int w, int h) {
    Bytes b = riff("VP8 ");
    b[23] = 0x9d, b[24] = 0x01, b[25] = 0x2a;
    b[26] = std::uint8_t(w), b[27] = std::uint8_t(w >> 8);
    b[28] = std::uint8_t(h), b[29] = std::uint8_t(h >> 8);
    return b;
}

// Both sizes are stored less one in 14 bits each, packed into one little-endian word: 300 x 200
// gives 299 | 199 << 14 = 0x31C12B, stored as 2B C1 31 00.
Bytes webpLossless(int w, int h) {
    Bytes b = riff("VP8L");
    b[20] = 0x2f;
    std::uint32_t bits = std::uint32_t(w - 1) | (std::uint32_t(h - 1) << 14);
    for (int i = 0; i < 4; ++i) b[21 + std::size_t(i)] = std::uint8_t(bits >> (8 * i));
    return b;
}

// Each size less one takes three bytes, lowest first: 10000 is stored as 9999, or 0F 27 00.
Bytes webpExtended(int w, int h) {
    Bytes b = riff("VP8X");
    for (int i = 0; i < 3; ++i) {
        b[24 + std::size_t(i)] = std::uint8_t((w - 1) >> (8 * i));
        b[27 + std::size_t(i)] = std::uint8_t((h - 1) >> (8 * i));
    }
    return b;
}

}  // namespace

TEST(PictureHeader, ReadsTheKindAndSizeOfEachFormat) {
    // Width and height differ in each case, so a reader that swaps them fails.
    struct Case {
        const char* what;
        Bytes file;
        PictureKind kind;
        int w, h;
    } cases[] = {
        {"png", png(4000, 3000), PictureKind::Png, 4000, 3000},
        {"jpeg", jpeg(4032, 3024), PictureKind::Jpeg, 4032, 3024},
        {"progressive jpeg", jpeg(640, 480, 0xC2), PictureKind::Jpeg, 640, 480},
        {"lossy webp", webpLossy(1920, 1080), PictureKind::WebP, 1920, 1080},
        {"lossless webp", webpLossless(300, 200), PictureKind::WebP, 300, 200},
        {"extended webp", webpExtended(10000, 8000), PictureKind::WebP, 10000, 8000},
    };
    for (const auto& c : cases) {
        auto header = readPictureHeader(c.file);
        // Must be an assertion that ends the test, because the lines below dereference the header.
        ASSERT_TRUE(header) << c.what;
        EXPECT_EQ(header->kind, c.kind) << c.what;
        EXPECT_EQ(header->width, c.w) << c.what;
        EXPECT_EQ(header->height, c.h) << c.what;
    }
    // A 20000 x 20000 PNG is 400 megapixels by its header alone.
    EXPECT_DOUBLE_EQ(readPictureHeader(png(20000, 20000))->megapixels(), 400);
}

TEST(PictureHeader, RefusesWhatIsNotAPictureOrIsCutShort) {
    Bytes text(64, 'a');
    Bytes cutPng = png(10, 10);
    // 20 bytes end right after the width, so the height is missing.
    cutPng.resize(20);
    Bytes cutJpeg = jpeg(10, 10);
    cutJpeg.resize(22);  // ends inside the segment before the frame header
    // FF DA starts the scan, and no frame header has given a size by then.
    Bytes scanFirst = bytes({0xFF, 0xD8, 0xFF, 0xDA, 0, 8, 1, 2, 3, 4, 5, 6});
    Bytes badStart = webpLossy(10, 10);
    // The 10 x 10 size stays intact, so only the damaged start code can cause the refusal.
    badStart[23] = 0;
    const std::pair<const char*, Bytes> cases[] = {
        {"empty", {}},
        {"text", text},
        {"png cut short", cutPng},
        {"png of no width", png(0, 10)},
        {"jpeg cut short", cutJpeg},
        {"jpeg scan before its frame", scanFirst},
        {"jpeg of no height", jpeg(10, 0)},
        {"webp without a key frame", badStart},
        {"riff of another kind", riff("WAVE")},
    };
    for (const auto& [what, file] : cases) EXPECT_FALSE(readPictureHeader(file)) << what;
}
