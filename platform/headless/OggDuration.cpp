#include "platform/headless/OggDuration.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>

namespace tv {

namespace {

std::uint64_t littleEndian(const std::string& b, std::size_t at, int bytes) {
    std::uint64_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[at + i]);
    return v;
}

constexpr std::size_t kPageHeader = 27;

}  // namespace

std::optional<Millis> oggDurationMs(const std::string& b) {
    if (b.size() < kPageHeader || b.compare(0, 4, "OggS") != 0) return std::nullopt;
    std::size_t segments = static_cast<unsigned char>(b[26]);
    std::size_t packet = kPageHeader + segments;
    std::uint32_t serial = static_cast<std::uint32_t>(littleEndian(b, 14, 4));

    std::uint64_t rate = 0, preSkip = 0;
    if (b.size() >= packet + 16 && b.compare(packet, 7, "\x01vorbis") == 0) {
        rate = littleEndian(b, packet + 12, 4);
    } else if (b.size() >= packet + 16 && b.compare(packet, 8, "OpusHead") == 0) {
        preSkip = littleEndian(b, packet + 10, 2);
        rate = 48000;  // Opus granules always count at 48 kHz
    }
    if (rate == 0) return std::nullopt;

    // The last page of the stream that ends a packet carries the total sample count.
    for (std::size_t at = b.rfind("OggS"); at != std::string::npos && at > 0; at = b.rfind("OggS", at - 1)) {
        if (at + kPageHeader > b.size()) continue;
        if (static_cast<std::uint32_t>(littleEndian(b, at + 14, 4)) != serial) continue;
        std::uint64_t granule = littleEndian(b, at + 6, 8);
        if (granule == ~std::uint64_t(0)) continue;
        if (granule < preSkip) return 0;
        return static_cast<Millis>((granule - preSkip) * 1000 / rate);
    }
    return std::nullopt;
}

std::optional<Millis> oggFileDurationMs(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return oggDurationMs(bytes);
}

}  // namespace tv
