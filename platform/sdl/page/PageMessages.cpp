/*
 * Turns messages into pipe bytes and pipe bytes back into messages. encode() puts a five-byte
 * header before a payload built with Fields; on the other side MessageReader gathers arriving
 * chunks, checks headers in feed() and hands out whole messages from next(), whose payloads
 * FieldReader takes apart. A failure sticks in both readers, so a caller can read a whole payload
 * and ask done() once at the end.
 */
#include "platform/sdl/page/PageMessages.h"

#include <cmath>
#include <cstring>

namespace tv::page {

namespace {

void putU32(std::string& out, std::uint32_t v) {
    // Lowest byte first, whatever the machine's own order: 258 becomes the bytes 2, 1, 0, 0.
    for (int i = 0; i < 4; ++i) out += char((v >> (8 * i)) & 0xFF);
}

std::uint32_t getU32(std::string_view bytes) {
    std::uint32_t v = 0;
    // Without the unsigned step a byte of 0x80 or more could be sign-extended over the higher
    // bytes. The caller makes sure that four bytes are there.
    for (int i = 0; i < 4; ++i) v |= std::uint32_t(static_cast<unsigned char>(bytes[i])) << (8 * i);
    return v;
}

constexpr std::size_t kHeader = 5;

}  // namespace

std::string encode(Kind kind, std::string_view payload) {
    std::string out;
    out.reserve(kHeader + payload.size());
    out += char(kind);
    putU32(out, std::uint32_t(payload.size()));
    out.append(payload);
    return out;
}

Fields& Fields::u8(std::uint8_t v) {
    bytes_ += char(v);
    return *this;
}

Fields& Fields::u32(std::uint32_t v) {
    putU32(bytes_, v);
    return *this;
}

Fields& Fields::f64(double v) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    putU32(bytes_, std::uint32_t(bits));
    putU32(bytes_, std::uint32_t(bits >> 32));
    return *this;
}

Fields& Fields::text(std::string_view v) {
    putU32(bytes_, std::uint32_t(v.size()));
    bytes_.append(v);
    return *this;
}

std::string_view FieldReader::take(std::size_t n) {
    // An empty result is also what a take of 0 bytes gives, so only ok_ tells an empty text from a
    // failed read.
    if (!ok_ || rest_.size() < n) {
        ok_ = false;
        return {};
    }
    std::string_view out = rest_.substr(0, n);
    rest_.remove_prefix(n);
    return out;
}

std::uint8_t FieldReader::u8() {
    std::string_view b = take(1);
    return b.empty() ? 0 : static_cast<unsigned char>(b[0]);
}

std::uint32_t FieldReader::u32() {
    std::string_view b = take(4);
    return b.empty() ? 0 : getU32(b);
}

double FieldReader::f64() {
    std::string_view b = take(8);
    if (b.empty()) return 0;
    std::uint64_t bits = getU32(b) | std::uint64_t(getU32(b.substr(4))) << 32;
    double v = 0;
    std::memcpy(&v, &bits, sizeof v);
    if (!std::isfinite(v)) {
        ok_ = false;
        return 0;
    }
    return v;
}

std::string FieldReader::text() {
    // A length that cannot be read comes back as 0, and the text is then empty with ok_ already
    // false.
    std::uint32_t n = u32();
    return std::string(take(n));
}

bool MessageReader::acceptable(std::uint8_t kind) const {
    if (fromRenderer_)
        return kind >= std::uint8_t(Kind::Painted) && kind <= std::uint8_t(Kind::Pong);
    return kind >= std::uint8_t(Kind::Load) && kind <= std::uint8_t(Kind::BodyFailed);
}

bool MessageReader::feed(std::string_view bytes) {
    if (broken_) return false;
    buffer_.append(bytes);
    // Each header is checked as soon as it is whole, so a bad length is never waited for.
    std::size_t at = start_;
    while (buffer_.size() - at >= kHeader) {
        auto kind = static_cast<std::uint8_t>(buffer_[at]);
        std::uint32_t length = getU32(std::string_view(buffer_).substr(at + 1, 4));
        if (!acceptable(kind) || length > maxPayload_) {
            broken_ = true;
            buffer_.clear();
            start_ = 0;
            return false;
        }
        // Subtracting from what is held keeps a large length from overflowing a sum; the loop's
        // condition has shown that the header fits.
        if (buffer_.size() - at - kHeader < length) break;
        at += kHeader + length;
    }
    return true;
}

std::optional<Message> MessageReader::next() {
    // The length read below was already checked against maxPayload_ by feed().
    if (broken_ || buffer_.size() - start_ < kHeader) return std::nullopt;
    std::string_view rest = std::string_view(buffer_).substr(start_);
    std::uint32_t length = getU32(rest.substr(1, 4));
    if (rest.size() - kHeader < length) return std::nullopt;
    Message message{static_cast<Kind>(rest[0]), std::string(rest.substr(kHeader, length))};
    start_ += kHeader + length;
    // The read part is let go of once it is most of what is held.
    if (start_ == buffer_.size()) {
        buffer_.clear();
        start_ = 0;
    } else if (start_ > 64 * 1024 && start_ * 2 > buffer_.size()) {
        // With 100 KiB read out of 150 KiB held, the last 50 KiB move to the front; smaller read
        // parts stay, to spare the copying.
        buffer_.erase(0, start_);
        start_ = 0;
    }
    return message;
}

}  // namespace tv::page
