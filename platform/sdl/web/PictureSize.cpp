/*
 * Reads a picture's declared width and height straight from its header bytes, decoding no pixels.
 * pictureFormat names the format from the leading bytes, and pictureSize hands the same bytes to
 * that format's parser, which reads fixed offsets or walks the blocks up to the one with the size.
 * The byte readers do no bounds check, so a parser first compares the length with the furthest
 * byte it will read. Results pass through sized, which turns a zero or negative dimension into no
 * size. Nothing is kept between calls, and the string views point into the caller's bytes.
 */
#include "platform/sdl/web/PictureSize.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <string>

namespace tv {

namespace {

// The cast keeps bytes from 0x80 up positive: where char is signed, 0xFF would otherwise widen to
// 0xFFFFFFFF and spoil the shifts and ORs.
unsigned byteAt(std::string_view b, std::size_t i) { return static_cast<unsigned char>(b[i]); }
long bigEndian16(std::string_view b, std::size_t i) {
    return long(byteAt(b, i) << 8 | byteAt(b, i + 1));
}
// Where long has 64 bits, a value from 0x80000000 up stays a large positive number; with 32 bits
// it turns negative and sized refuses it.
long bigEndian32(std::string_view b, std::size_t i) {
    return long(std::uint32_t(byteAt(b, i)) << 24 | byteAt(b, i + 1) << 16 | byteAt(b, i + 2) << 8 |
                byteAt(b, i + 3));
}
long littleEndian16(std::string_view b, std::size_t i) {
    return long(byteAt(b, i) | byteAt(b, i + 1) << 8);
}
// Goes through int32_t to keep the sign a BMP height may carry: bytes 9C FF FF FF give -100, not
// 4294967196.
long littleEndian32(std::string_view b, std::size_t i) {
    return long(std::int32_t(byteAt(b, i) | byteAt(b, i + 1) << 8 | byteAt(b, i + 2) << 16 |
                             std::uint32_t(byteAt(b, i + 3)) << 24));
}

std::optional<PictureSize> sized(long w, long h) {
    if (w <= 0 || h <= 0) return std::nullopt;
    return PictureSize{w, h};
}

// Eight signature bytes and a four-byte chunk length come before the chunk type at 12; width and
// height follow it at 16 and 20, so 24 bytes are enough.
std::optional<PictureSize> pngSize(std::string_view b) {
    if (b.size() < 24 || b.substr(12, 4) != "IHDR") return std::nullopt;
    return sized(bigEndian32(b, 16), bigEndian32(b, 20));
}

// The first start-of-frame marker (SOF0 to SOF15, without DHT, JPG and DAC) holds the size.
std::optional<PictureSize> jpegSize(std::string_view b) {
    // Starts after the two-byte start marker that pictureFormat has already checked.
    std::size_t i = 2;
    while (i + 4 <= b.size()) {
        if (byteAt(b, i) != 0xFF) return std::nullopt;
        unsigned marker = byteAt(b, i + 1);
        if (marker == 0xFF) {
            ++i;  // fill byte
            continue;
        }
        if (marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) {
            i += 2;  // markers without a length
            continue;
        }
        long length = bigEndian16(b, i + 2);
        bool frame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            // The frame header holds length, sample precision, then height at i + 5 and width at i
            // + 7, so the height comes first in the file.
            if (i + 9 > b.size()) return std::nullopt;
            return sized(bigEndian16(b, i + 7), bigEndian16(b, i + 5));
        }
        // The length counts its own two bytes but not the marker's: a segment at 2 with length 16
        // is followed by the next marker at 20. A length below 2 cannot be true and ends the
        // search.
        if (length < 2) return std::nullopt;
        i += 2 + std::size_t(length);
    }
    return std::nullopt;
}

std::optional<PictureSize> webpSize(std::string_view b) {
    // 30 bytes reach the last byte read by any of the three layouts below.
    if (b.size() < 30) return std::nullopt;
    std::string_view chunk = b.substr(12, 4);
    // The extended header stores each dimension less one in 24 bits, so a stored 799 means 800.
    if (chunk == "VP8X")
        return sized(1 + long(byteAt(b, 24) | byteAt(b, 25) << 8 | byteAt(b, 26) << 16),
                     1 + long(byteAt(b, 27) | byteAt(b, 28) << 8 | byteAt(b, 29) << 16));
    // The low 14 bits are the dimension; the two above them are a scaling hint and are masked off.
    if (chunk == "VP8 ")
        return sized(littleEndian16(b, 26) & 0x3FFF, littleEndian16(b, 28) & 0x3FFF);
    if (chunk == "VP8L") {
        // Width and height, each less one, are packed in 14 bits apiece after the signature byte
        // at 20.
        std::uint32_t bits = std::uint32_t(littleEndian32(b, 21));
        return sized(long(bits & 0x3FFF) + 1, long((bits >> 14) & 0x3FFF) + 1);
    }
    return std::nullopt;
}

// The larger of the logical screen and the first frame: the frame is what is unpacked.
std::optional<PictureSize> gifSize(std::string_view b) {
    if (b.size() < 13) return std::nullopt;
    long w = littleEndian16(b, 6), h = littleEndian16(b, 8);
    std::size_t i = 13;
    // The low three bits n give a table of 2^(n+1) three-byte colours: n = 7 skips 3 << 8 = 768
    // bytes.
    if (byteAt(b, 10) & 0x80) i += 3u << ((byteAt(b, 10) & 7) + 1);  // the colour table
    while (i < b.size() && byteAt(b, i) == 0x21) {                   // extensions
        // Skips the introducer and label, then the sub-blocks by their length bytes, then the zero
        // that ends them. Cut-off data can carry i past the end, which the bounds test after the
        // loop catches before another read.
        i += 2;
        while (i < b.size() && byteAt(b, i) != 0) i += 1 + byteAt(b, i);
        ++i;
    }
    if (i + 9 > b.size() || byteAt(b, i) != 0x2C) return std::nullopt;
    // A 1x1 screen whose first frame is 5000x5000 is reported as 5000x5000.
    return sized(std::max(w, littleEndian16(b, i + 5)), std::max(h, littleEndian16(b, i + 7)));
}

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

// The root <svg ...> tag's attribute text; empty when there is none.
std::string_view svgTag(std::string_view b) {
    std::size_t at = 0;
    // The character after the name must end it, so a longer tag name that merely begins with
    // "<svg" is passed over.
    while ((at = b.find("<svg", at)) != std::string_view::npos) {
        std::size_t after = at + 4;
        if (after < b.size() && (std::isspace(static_cast<unsigned char>(b[after])) ||
                                 b[after] == '>' || b[after] == '/'))
            break;
        at = after;
    }
    if (at == std::string_view::npos) return {};
    std::size_t end = b.find('>', at);
    return b.substr(at + 4, end == std::string_view::npos ? std::string_view::npos : end - at - 4);
}

// Finds a quoted value by plain search. Whitespace must precede the name, so "width" does not
// match inside "stroke-width", and an equals sign must follow it. A value without quotes, or
// without a closing one, counts as absent.
std::optional<std::string_view> svgAttribute(std::string_view tag, std::string_view name) {
    std::size_t at = 0;
    while ((at = tag.find(name, at)) != std::string_view::npos) {
        bool starts = at > 0 && std::isspace(static_cast<unsigned char>(tag[at - 1]));
        std::string_view rest = trimmed(tag.substr(at + name.size()));
        at += name.size();
        if (!starts || rest.empty() || rest.front() != '=') continue;
        rest = trimmed(rest.substr(1));
        if (rest.empty() || (rest.front() != '"' && rest.front() != '\'')) return std::nullopt;
        std::size_t close = rest.find(rest.front(), 1);
        if (close == std::string_view::npos) return std::nullopt;
        return rest.substr(1, close - 1);
    }
    return std::nullopt;
}

// A length in CSS pixels: a number with no unit or an absolute one; nothing for a relative one.
std::optional<double> svgLength(std::string_view text) {
    text = trimmed(text);
    double value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars also accepts "inf" and "nan", which must not reach the rounding in svgSize.
    if (error != std::errc() || !std::isfinite(value)) return std::nullopt;
    // Whatever follows the number is the unit: "72pt" gives 72 * 96 / 72 = 96, while "100%" and
    // "2em" match no entry and give nothing.
    std::string unit(end, text.data() + text.size());
    for (char& c : unit) c = char(std::tolower(static_cast<unsigned char>(c)));
    const std::pair<const char*, double> units[] = {{"", 1},          {"px", 1},  {"pt", 96.0 / 72},
                                                    {"pc", 16},       {"in", 96}, {"cm", 96 / 2.54},
                                                    {"mm", 96 / 25.4}};
    for (auto [name, scale] : units)
        if (unit == name) return value * scale;
    return std::nullopt;
}

std::optional<PictureSize> svgSize(std::string_view b) {
    std::string_view tag = svgTag(b);
    if (tag.empty()) return std::nullopt;
    auto width = svgAttribute(tag, "width"), height = svgAttribute(tag, "height");
    std::optional<double> w = width ? svgLength(*width) : std::nullopt;
    std::optional<double> h = height ? svgLength(*height) : std::nullopt;
    // Both lengths are needed; one alone falls through to the viewBox. The cap of 1e9 keeps
    // lround's result within a 32-bit long.
    if (w && h) return sized(std::lround(std::min(*w, 1e9)), std::lround(std::min(*h, 1e9)));
    if (auto box = svgAttribute(tag, "viewBox")) {
        // All four numbers must parse, though just the last two are the size: "0 0 300 150" gives
        // 300x150.
        double v[4] = {0, 0, 0, 0};
        std::string_view rest = *box;
        for (double& number : v) {
            while (!rest.empty() &&
                   (std::isspace(static_cast<unsigned char>(rest.front())) || rest.front() == ','))
                rest.remove_prefix(1);
            auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), number);
            if (error != std::errc() || !std::isfinite(number)) return std::nullopt;
            rest.remove_prefix(std::size_t(end - rest.data()));
        }
        return sized(std::lround(std::min(v[2], 1e9)), std::lround(std::min(v[3], 1e9)));
    }
    return std::nullopt;
}

}  // namespace

std::optional<PictureFormat> pictureFormat(std::string_view b) {
    using F = PictureFormat;
    if (b.substr(0, 8) == "\x89PNG\r\n\x1a\n") return F::Png;
    if (b.substr(0, 6) == "GIF87a" || b.substr(0, 6) == "GIF89a") return F::Gif;
    if (b.size() >= 3 && byteAt(b, 0) == 0xFF && byteAt(b, 1) == 0xD8) return F::Jpeg;
    if (b.size() >= 12 && b.substr(0, 4) == "RIFF" && b.substr(8, 4) == "WEBP") return F::Webp;
    if (b.substr(0, 2) == "BM") return F::Bmp;
    // Tested last, so that a binary signature wins over "<svg" somewhere in the data. An XML
    // prolog or comment may come first, as long as the tag starts within these 4096 bytes.
    if (b.substr(0, 4096).find("<svg") != std::string_view::npos) return F::Svg;
    return std::nullopt;
}

std::optional<PictureSize> pictureSize(std::string_view b) {
    std::optional<PictureFormat> format = pictureFormat(b);
    if (!format) return std::nullopt;
    switch (*format) {
        case PictureFormat::Png:
            return pngSize(b);
        case PictureFormat::Gif:
            return gifSize(b);
        case PictureFormat::Jpeg:
            return jpegSize(b);
        case PictureFormat::Webp:
            return webpSize(b);
        case PictureFormat::Bmp:
            // The information header's own size is at 14. Headers under 40 bytes, such as the old
            // 12-byte one with 16-bit dimensions, are refused because the offsets below would not
            // fit them.
            if (b.size() < 26 || littleEndian32(b, 14) < 40) return std::nullopt;
            // A negative height marks rows stored top to bottom; its magnitude is the size.
            return sized(std::labs(littleEndian32(b, 18)), std::labs(littleEndian32(b, 22)));
        case PictureFormat::Svg:
            return svgSize(b);
    }
    return std::nullopt;
}

}  // namespace tv
