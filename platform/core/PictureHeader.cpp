/*
 * Recognises PNG, JPEG and WebP by their signature bytes and reads the stored size without
 * decoding pixels. readPictureHeader tries one reader after another; a reader gives nullopt for
 * bytes of another kind, so the first answer is taken. PNG and WebP keep their sizes at fixed
 * offsets, while JPEG needs a walk over its segments, which also picks up the Exif orientation.
 * looksWhole repeats that walk to know where the search for the end marker may begin.
 */
#include "platform/core/PictureHeader.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace tv {

namespace {

// Checks no bounds, and neither does littleEndian: the caller must know that n bytes exist from
// `at`.
std::uint32_t bigEndian(const Bytes& b, std::size_t at, int n) {
    std::uint32_t v = 0;
    for (int i = 0; i < n; ++i) v = (v << 8) | b[at + std::size_t(i)];
    return v;
}

std::uint32_t littleEndian(const Bytes& b, std::size_t at, int n) {
    std::uint32_t v = 0;
    for (int i = n - 1; i >= 0; --i) v = (v << 8) | b[at + std::size_t(i)];
    return v;
}

std::optional<PictureHeader> sized(PictureKind kind, std::uint32_t w, std::uint32_t h) {
    // Zero sizes are refused here for all three formats, and the upper limit keeps the conversion
    // to int in range.
    if (w == 0 || h == 0 || w > 0x7fffffff || h > 0x7fffffff) return std::nullopt;
    return PictureHeader{kind, int(w), int(h)};
}

std::optional<PictureHeader> png(const Bytes& b) {
    // The signature, then IHDR first of all chunks: its width and height.
    static const std::uint8_t signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // 24 bytes cover the signature (8), the chunk's length and type (4 and 4), and the width and
    // height (4 and 4).
    if (b.size() < 24) return std::nullopt;
    for (std::size_t i = 0; i < 8; ++i)
        if (b[i] != signature[i]) return std::nullopt;
    if (b[12] != 'I' || b[13] != 'H' || b[14] != 'D' || b[15] != 'R') return std::nullopt;
    return sized(PictureKind::Png, bigEndian(b, 16, 4), bigEndian(b, 20, 4));
}

bool isStartOfFrame(std::uint8_t marker) {
    // SOF0..SOF15 except DHT (C4), JPG (C8) and DAC (CC).
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// The orientation tag of an Exif segment's first directory; 1 when it has none or is damaged.
int exifOrientation(const Bytes& b, std::size_t at, std::size_t length) {
    // A segment may claim more bytes than the file holds, so reads are held to whichever ends
    // first.
    std::size_t end = std::min(b.size(), at + length);
    static const char kExif[] = {'E', 'x', 'i', 'f', 0, 0};
    // 14 is the 6-byte identifier plus the 8-byte TIFF header, so the byte order mark can be read
    // directly after this test.
    if (at + 14 > end || !std::equal(kExif, kExif + 6, b.begin() + long(at))) return 1;
    std::size_t tiff = at + 6;
    bool little = b[tiff] == 'I' && b[tiff + 1] == 'I';
    if (!little && !(b[tiff] == 'M' && b[tiff + 1] == 'M')) return 1;
    // Offsets count from the byte order mark, not from the segment, and are read in the order that
    // mark names. An offset leading past the end gives nullopt.
    auto read = [&](std::size_t offset, int n) -> std::optional<std::uint32_t> {
        if (tiff + offset + std::size_t(n) > end) return std::nullopt;
        return little ? littleEndian(b, tiff + offset, n) : bigEndian(b, tiff + offset, n);
    };
    auto directory = read(4, 4);
    if (!directory) return 1;
    auto entries = read(*directory, 2);
    for (std::uint32_t i = 0; entries && i < *entries; ++i) {
        // Entries of 12 bytes follow a 2-byte count: with the directory at 8, entry 1 starts at
        // 22.
        std::size_t entry = *directory + 2 + 12 * std::size_t(i);
        auto tag = read(entry, 2);
        if (!tag) return 1;
        if (*tag != 0x0112) continue;
        // The value field starts 8 bytes into the entry, and a 16-bit value fills its first two
        // bytes in either byte order.
        auto value = read(entry + 8, 2);
        return value && *value >= 1 && *value <= 8 ? int(*value) : 1;
    }
    return 1;
}

// The frame header (its marker's offset), walking the segments before it by their lengths, so
// that an Exif thumbnail's own frame is never taken for the picture's.
struct JpegFrame {
    std::size_t at = 0;
    int orientation = 1;
};

std::optional<JpegFrame> findJpegFrame(const Bytes& b) {
    if (b.size() < 4 || b[0] != 0xFF || b[1] != 0xD8) return std::nullopt;
    std::size_t at = 2;
    int orientation = 1;
    while (at + 4 <= b.size()) {
        if (b[at] != 0xFF) return std::nullopt;
        std::uint8_t marker = b[at + 1];
        if (marker == 0xFF) {  // fill byte
            ++at;
            continue;
        }
        // No frame header came before the scan or the end, so there is no size to give. Scan data
        // has no segment lengths to walk by.
        if (marker == 0xD8 || marker == 0xD9 || marker == 0xDA) return std::nullopt;
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {  // no length
            at += 2;
            continue;
        }
        std::size_t length = bigEndian(b, at + 2, 2);
        // The length counts its own two bytes, so less than 2 is damage. It leaves out the marker:
        // a segment at 2 with length 16 is followed by one at 20.
        if (length < 2) return std::nullopt;
        // Other metadata can use the same marker, so later segments are still tried while the
        // orientation is 1.
        if (marker == 0xE1 && orientation == 1)
            orientation = exifOrientation(b, at + 4, length - 2);
        if (isStartOfFrame(marker)) return JpegFrame{at, orientation};
        at += 2 + length;
    }
    return std::nullopt;
}

std::optional<PictureHeader> jpeg(const Bytes& b) {
    auto frame = findJpegFrame(b);
    // The size ends 9 bytes after the marker's start: marker 2, length 2, precision 1, height 2,
    // width 2. The length covers all but the marker, hence at least 7.
    if (!frame || frame->at + 9 > b.size() || bigEndian(b, frame->at + 2, 2) < 7)
        return std::nullopt;
    // JPEG stores the height before the width, so the later field is passed first.
    auto header =
        sized(PictureKind::Jpeg, bigEndian(b, frame->at + 7, 2), bigEndian(b, frame->at + 5, 2));
    if (header) header->orientation = frame->orientation;
    return header;
}

std::optional<PictureHeader> webp(const Bytes& b) {
    auto tag = [&](std::size_t at, const char* t) {
        return b[at] == t[0] && b[at + 1] == t[1] && b[at + 2] == t[2] && b[at + 3] == t[3];
    };
    // The size test must come first, as `tag` checks no bounds. 30 bytes also cover the furthest
    // read below, which ends at byte 29.
    if (b.size() < 30 || !tag(0, "RIFF") || !tag(8, "WEBP")) return std::nullopt;
    if (tag(12, "VP8 ")) {
        // A key frame's start code, then 14-bit width and height.
        if (b[23] != 0x9d || b[24] != 0x01 || b[25] != 0x2a) return std::nullopt;
        // The top two bits of both fields hold a scaling hint and are masked off.
        return sized(PictureKind::WebP, littleEndian(b, 26, 2) & 0x3fff,
                     littleEndian(b, 28, 2) & 0x3fff);
    }
    if (tag(12, "VP8L")) {
        if (b[20] != 0x2f) return std::nullopt;
        std::uint32_t bits = littleEndian(b, 21, 4);
        // Width and height are packed as 14 bits apiece, less one: a width of 300 is stored as
        // 299.
        return sized(PictureKind::WebP, (bits & 0x3fff) + 1, ((bits >> 14) & 0x3fff) + 1);
    }
    if (tag(12, "VP8X")) {
        // The canvas size, in 24-bit fields that are also stored less one.
        return sized(PictureKind::WebP, littleEndian(b, 24, 3) + 1, littleEndian(b, 27, 3) + 1);
    }
    return std::nullopt;
}

}  // namespace

bool looksWhole(const Bytes& b, const PictureHeader& header) {
    switch (header.kind) {
        case PictureKind::Png: {
            static const char kEnd[] = {'I', 'E', 'N', 'D'};
            // A PNG's closing chunk is 12 bytes: an empty length, the type and a checksum. Looking
            // only there keeps the same letters elsewhere in the file from counting.
            return b.size() >= 12 && std::search(b.end() - 12, b.end(), kEnd, kEnd + 4) != b.end();
        }
        case PictureKind::Jpeg: {
            // Scan data stuffs every FF with a 00, so FF D9 after the frame header is the end.
            static const std::uint8_t kFrameEnd[] = {0xFF, 0xD9};
            auto frame = findJpegFrame(b);
            return frame && std::search(b.begin() + long(frame->at), b.end(), kFrameEnd,
                                        kFrameEnd + 2) != b.end();
        }
        case PictureKind::WebP:
            // The container's size leaves out its first 8 bytes: a stated 100 needs a file of 108.
            // Extra bytes after it are accepted.
            return b.size() >= 8 && std::size_t(littleEndian(b, 4, 4)) + 8 <= b.size();
    }
    return false;
}

std::optional<PictureHeader> readPictureHeader(const Bytes& file) {
    if (auto h = png(file)) return h;
    if (auto h = jpeg(file)) return h;
    return webp(file);
}

}  // namespace tv
