#pragma once
// What the game and its page renderer (tavora-page) say to each other over their pipe. A message
// is a kind byte, a payload length (4 bytes, little-endian) and the payload: numbers little-endian,
// texts as a 4-byte length and their bytes. Either side reads the other as outside input: a kind
// it does not know, a length past its bound or a payload that does not read as its kind ends the
// talk (the game then ends the renderer).
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tv::page {

enum class Kind : std::uint8_t {
    // The game to the renderer.
    Load = 1,    // text url: fetch and show it (one load in a renderer's life)
    LoadHtml,    // text html: show it, with no address
    Resize,      // f64 viewport w, h (stage units), i32 window w, h (pixels)
    Scroll,      // f64 stage units down (the wheel's notches, turned into units by the game)
    Pointer,     // u8 kind (0 down, 1 move, 2 up), f64 x, y (stage units inside the viewport):
                 // taps and drags
    Ping,        // u32 n
    Shown,       // u32 frame: the game has copied it, the buffer may be painted again
    Body,        // u32 request, text bytes: what the game fetched
    BodyFailed,  // u32 request, text reason
    // The renderer to the game.
    Painted = 64,  // u32 frame, i32 w, h: the frame buffer holds a picture of w x h pixels
    Title,         // text
    Location,      // text url of the page shown
    LinkWanted,    // text url: a link or a refresh wants to go there
    Fetch,         // u32 request, u8 what (0 page, 1 picture), text url
    Loaded,        // the load completed
    Failed,        // text reason: the load failed
    Pong,          // u32 n
};

enum class Fetching : std::uint8_t { Page = 0, Picture = 1 };

struct Message {
    Kind kind{};
    std::string payload;
};

// A message's bytes on the pipe.
std::string encode(Kind kind, std::string_view payload);

// Builds a payload field by field.
class Fields {
  public:
    Fields& u8(std::uint8_t v);
    Fields& u32(std::uint32_t v);
    Fields& i32(std::int32_t v) { return u32(std::uint32_t(v)); }
    Fields& f64(double v);
    Fields& text(std::string_view v);
    const std::string& bytes() const { return bytes_; }

  private:
    std::string bytes_;
};

// Reads a payload field by field; any read past its end, and any bytes left over at done(),
// make it bad.
class FieldReader {
  public:
    explicit FieldReader(std::string_view payload) : rest_(payload) {}
    std::uint8_t u8();
    std::uint32_t u32();
    std::int32_t i32() { return std::int32_t(u32()); }
    double f64();  // a NaN or an infinity is bad too
    std::string text();
    bool done() const { return ok_ && rest_.empty(); }

  private:
    std::string_view take(std::size_t n);
    std::string_view rest_;
    bool ok_ = true;
};

// Cuts the bytes arriving on a pipe into messages. `accepts` says which kinds may come from the
// other side; a payload longer than `maxPayload` is refused before it is held.
class MessageReader {
  public:
    MessageReader(bool fromRenderer, std::size_t maxPayload)
        : fromRenderer_(fromRenderer), maxPayload_(maxPayload) {}
    // False once the stream is broken (then it stays broken and takes nothing more).
    bool feed(std::string_view bytes);
    // The next whole message, if one has arrived.
    std::optional<Message> next();
    bool broken() const { return broken_; }
    std::size_t held() const { return buffer_.size() - start_; }

  private:
    bool acceptable(std::uint8_t kind) const;
    bool fromRenderer_;
    std::size_t maxPayload_;
    std::string buffer_;
    std::size_t start_ = 0;
    bool broken_ = false;
};

// The bounds of a payload: what the renderer may send (urls, titles, reasons) and what the game
// sends (a page or a picture the game fetched, with room for its fields).
constexpr std::size_t kMaxRendererPayload = 64 * 1024;
constexpr std::size_t kMaxGamePayload = 8 * 1024 * 1024 + 64 * 1024;

}  // namespace tv::page
