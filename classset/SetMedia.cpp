#include <algorithm>

#include "classset/SetFormat.h"

namespace tavora::classset {

namespace {

bool startsWith(std::string_view bytes, std::string_view head) {
    return bytes.substr(0, head.size()) == head;
}

// The first Ogg page of a stream carries the codec's identification header right after its
// one-segment lacing: 27 header bytes and one byte of segment table.
bool isOggVoice(std::string_view bytes) {
    if (!startsWith(bytes, "OggS") || bytes.size() < 28 + 8) return false;
    const std::string_view packet = bytes.substr(28);
    return startsWith(packet, "\x01vorbis") || startsWith(packet, "OpusHead");
}

}  // namespace

MediaType sniffMedia(std::string_view bytes) {
    if (startsWith(bytes, "\x89PNG\r\n\x1a\n")) return MediaType::kPng;
    if (startsWith(bytes, "\xFF\xD8\xFF")) return MediaType::kJpeg;
    if (isOggVoice(bytes)) return MediaType::kOgg;
    return MediaType::kNone;
}

std::string_view contentType(MediaType type) {
    switch (type) {
        case MediaType::kPng:
            return "image/png";
        case MediaType::kJpeg:
            return "image/jpeg";
        case MediaType::kOgg:
            return "audio/ogg";
        case MediaType::kNone:
            break;
    }
    return "application/octet-stream";
}

std::optional<MediaType> mediaTypeNamed(std::string_view content_type) {
    for (MediaType type : {MediaType::kPng, MediaType::kJpeg, MediaType::kOgg})
        if (content_type == contentType(type)) return type;
    return std::nullopt;
}

bool isClassCode(std::string_view text) {
    if (text.size() != kCodeLength) return false;
    for (char c : text)
        if (kCodeAlphabet.find(c) == std::string_view::npos) return false;
    return true;
}

namespace {

constexpr std::string_view kBase64 =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int base64Value(char c) {
    const auto at = kBase64.find(c);
    return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

}  // namespace

std::string toBase64(std::string_view bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t n = std::min<std::size_t>(3, bytes.size() - i);
        std::uint32_t group = 0;
        for (std::size_t k = 0; k < 3; ++k)
            group = group << 8 | (k < n ? static_cast<unsigned char>(bytes[i + k]) : 0u);
        for (std::size_t k = 0; k < 4; ++k)
            out += k <= n ? kBase64[group >> (18 - 6 * k) & 0x3F] : '=';
    }
    return out;
}

std::optional<std::string> fromBase64(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    std::string out;
    out.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        const std::size_t padding = last ? (text[i + 3] == '=') + (text[i + 2] == '=') : 0;
        if (padding == 1 && text[i + 2] == '=') return std::nullopt;  // "x=y=" is no padding
        std::uint32_t group = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            const int value = k >= 4 - padding ? 0 : base64Value(text[i + k]);
            if (value < 0) return std::nullopt;
            group = group << 6 | static_cast<std::uint32_t>(value);
        }
        for (std::size_t k = 0; k < 3 - padding; ++k)
            out += static_cast<char>(group >> (16 - 8 * k) & 0xFF);
    }
    return out;
}

}  // namespace tavora::classset
