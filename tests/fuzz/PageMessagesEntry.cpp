// The pipe between the game and its page renderer, read from either side.
#include <string>

#include "platform/sdl/page/PageMessages.h"
#include "tests/fuzz/FuzzEntries.h"

namespace tavora::fuzz {

namespace {

// Reads `bytes` cut into pieces of the sizes the input's first byte picks; the messages' bytes
// again, and whether the talk broke.
std::pair<std::string, bool> readBack(bool fromRenderer, std::string_view bytes, std::size_t cut,
                                      std::string& broken) {
    constexpr std::size_t kBound = 4096;
    tv::page::MessageReader reader(fromRenderer, kBound);
    std::string again;
    bool ok = true;
    for (std::size_t at = 0; at < bytes.size(); at += cut) {
        ok = reader.feed(bytes.substr(at, cut)) && ok;
        if (reader.held() > kBound + 5 + cut) broken = "more than a message's bound was held";
        while (auto m = reader.next()) {
            if (m->payload.size() > kBound) broken = "a payload past its bound came through";
            again += tv::page::encode(m->kind, m->payload);
            // Every field reader stays inside its payload, whatever it is asked.
            tv::page::FieldReader fields(m->payload);
            for (std::size_t i = 0; i < 8 && !fields.done(); ++i) fields.text(), fields.f64();
        }
    }
    if (!ok && reader.feed(tv::page::encode(tv::page::Kind::Loaded, "")))
        broken = "a broken talk took more";
    return {again, ok};
}

}  // namespace

std::string pageMessages(std::string_view input) {
    if (input.empty()) return {};
    std::size_t cut = 1 + static_cast<unsigned char>(input[0]) % 64;
    std::string_view bytes = input.substr(1);
    std::string broken;
    for (bool fromRenderer : {true, false}) {
        auto [again, ok] = readBack(fromRenderer, bytes, cut, broken);
        if (!broken.empty()) return broken;
        // What was read is a beginning of the input, byte for byte.
        if (bytes.substr(0, again.size()) != again) return "a message read back as other bytes";
        // Cut otherwise, the same messages.
        auto [whole, wholeOk] = readBack(fromRenderer, bytes, bytes.size() + 1, broken);
        if (!broken.empty()) return broken;
        if (wholeOk != ok) return "cutting the bytes otherwise changed whether the talk broke";
        if (ok && whole != again) return "cutting the bytes otherwise changed the messages";
    }
    return {};
}

}  // namespace tavora::fuzz
