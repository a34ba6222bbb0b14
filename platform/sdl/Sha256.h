#pragma once
// SHA-256 and HMAC-SHA-256 (libsodium), to derive the app's device identifier.
#include <array>
#include <cstdint>
#include <string>

namespace tv {

std::array<std::uint8_t, 32> sha256(const std::string& data);
std::array<std::uint8_t, 32> hmacSha256(const std::string& key, const std::string& message);
std::string toHex(const std::uint8_t* bytes, std::size_t count);

}  // namespace tv
