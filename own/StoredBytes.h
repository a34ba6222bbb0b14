#pragma once
// Pictures and recordings kept as text in the store, which holds text on every platform (the
// browser's store goes through JSON): base64, with a checksum kept beside it so that a damaged
// value is found on loading rather than shown or played.
#include <cstdint>
#include <optional>
#include <string>

namespace tavora {

std::string toBase64(const std::string& bytes);
// nullopt for text that is not whole base64.
std::optional<std::string> fromBase64(const std::string& text);

// FNV-1a over the bytes, as 16 hex digits.
std::string checksumOf(const std::string& bytes);

// Whether the bytes start as the format says: a PNG or JPEG picture, an Ogg stream.
bool looksLikePicture(const std::string& bytes);
bool looksLikeOgg(const std::string& bytes);

}  // namespace tavora
