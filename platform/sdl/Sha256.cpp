#include "platform/sdl/Sha256.h"

#include <sodium.h>

namespace tv {

namespace {

const unsigned char* bytesOf(const std::string& s) {
    return reinterpret_cast<const unsigned char*>(s.data());
}

// Once, before the first use, as the library asks; hashing needs nothing it could fail to set up.
void startSodium() {
    static const int started = sodium_init();
    (void)started;
}

}  // namespace

std::array<std::uint8_t, 32> sha256(const std::string& data) {
    static_assert(crypto_hash_sha256_BYTES == 32);
    startSodium();
    std::array<std::uint8_t, 32> out{};
    crypto_hash_sha256(out.data(), bytesOf(data), data.size());
    return out;
}

std::array<std::uint8_t, 32> hmacSha256(const std::string& key, const std::string& message) {
    startSodium();
    // The streaming form takes a key of any length, as HMAC defines it.
    crypto_auth_hmacsha256_state state;
    crypto_auth_hmacsha256_init(&state, bytesOf(key), key.size());
    crypto_auth_hmacsha256_update(&state, bytesOf(message), message.size());
    std::array<std::uint8_t, 32> out{};
    crypto_auth_hmacsha256_final(&state, out.data());
    sodium_memzero(&state, sizeof state);
    return out;
}

std::string toHex(const std::uint8_t* bytes, std::size_t count) {
    std::string out(count * 2 + 1, '\0');
    sodium_bin2hex(out.data(), out.size(), bytes, count);
    out.pop_back();
    return out;
}

}  // namespace tv
