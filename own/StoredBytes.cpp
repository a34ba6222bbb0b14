/*
 * Converts stored bytes to and from text and checks them by checksum or by format; base64 and
 * picture sniffing are handed to the class sets' code.
 */
#include "own/StoredBytes.h"

#include <cstdio>

#include "classset/SetFormat.h"

namespace tavora {

// One base64 for the whole game: the class sets' (classset/SetFormat.h).
std::string toBase64(const std::string& bytes) { return classset::toBase64(bytes); }

std::optional<std::string> fromBase64(const std::string& text) {
    return classset::fromBase64(text);
}

bool looksLikePicture(const std::string& bytes) {
    const classset::MediaType type = classset::sniffMedia(bytes);
    return type == classset::MediaType::kPng || type == classset::MediaType::kJpeg;
}

std::string checksumOf(const std::string& bytes) {
    std::uint64_t hash = 14695981039346656037ull;
    // Read as unsigned, because a byte of 0x80 or more could otherwise be sign-extended and flip
    // the hash's upper bits too.
    for (unsigned char c : bytes) hash = (hash ^ c) * 1099511628211ull;
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
    return hex;
}

bool looksLikeOgg(const std::string& bytes) { return bytes.rfind("OggS", 0) == 0; }

}  // namespace tavora
