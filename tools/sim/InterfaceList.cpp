/*
 * Parses JSON text into network interface records with a small forward-moving reader.
 * parseInterfaceList takes the outer brackets and calls interfaceObject for each element; both
 * work on one Reader, so each picks up where the other stopped. A failure comes back as nullopt
 * with a reason in `error`, and the reader does not go back, so a failed parse has to be dropped
 * as a whole.
 */
#include "tools/sim/InterfaceList.h"

namespace tavora::sim {

namespace {

// Reads the few JSON forms the list is made of: strings, lists of them, objects of those.
class Reader {
  public:
    explicit Reader(const std::string& text) : s_(text) {}

    bool done() {
        skipSpace();
        return at_ == s_.size();
    }
    // Moves past the character on a match; otherwise just white space is consumed, so callers can
    // try ']' first and then go on to read an item.
    bool take(char c) {
        skipSpace();
        if (at_ < s_.size() && s_[at_] == c) {
            ++at_;
            return true;
        }
        return false;
    }
    // Returns the decoded text without its quotes. Text that ends before the closing quote gives
    // nullopt.
    std::optional<std::string> string() {
        if (!take('"')) return std::nullopt;
        std::string out;
        while (at_ < s_.size()) {
            char c = s_[at_++];
            if (c == '"') return out;
            // The cast matters where char is signed: the bytes of UTF-8 text from 0x80 up would be
            // negative and be refused as control characters.
            if (static_cast<unsigned char>(c) < 0x20) return std::nullopt;
            if (c != '\\') {
                out += c;
                continue;
            }
            if (at_ >= s_.size()) return std::nullopt;
            char e = s_[at_++];
            switch (e) {
                case '"':
                case '\\':
                case '/':
                    out += e;
                    break;
                case 'n':
                    out += '\n';
                    break;
                case 't':
                    out += '\t';
                    break;
                case 'r':
                    out += '\r';
                    break;
                case 'b':
                    out += '\b';
                    break;
                case 'f':
                    out += '\f';
                    break;
                case 'u': {
                    auto code = hex4();
                    // With surrogates refused, a character above U+FFFF has to stand in the text
                    // as plain UTF-8.
                    if (!code || (*code >= 0xD800 && *code <= 0xDFFF))
                        return std::nullopt;  // no surrogates
                    appendUtf8(out, *code);
                    break;
                }
                default:
                    return std::nullopt;
            }
        }
        return std::nullopt;
    }
    // An item must follow each comma, so [] is accepted and ["a",] is not.
    std::optional<std::vector<std::string>> strings() {
        std::vector<std::string> out;
        if (!take('[')) return std::nullopt;
        if (take(']')) return out;
        do {
            auto item = string();
            if (!item) return std::nullopt;
            out.push_back(*item);
        } while (take(','));
        if (!take(']')) return std::nullopt;
        return out;
    }

  private:
    void skipSpace() {
        while (at_ < s_.size() &&
               (s_[at_] == ' ' || s_[at_] == '\t' || s_[at_] == '\n' || s_[at_] == '\r'))
            ++at_;
    }
    std::optional<unsigned> hex4() {
        // Checked once here so that the loop can read four characters without looking for the end.
        if (at_ + 4 > s_.size()) return std::nullopt;
        unsigned v = 0;
        for (int i = 0; i < 4; ++i) {
            char c = s_[at_++];
            int d = c >= '0' && c <= '9'   ? c - '0'
                    : c >= 'a' && c <= 'f' ? c - 'a' + 10
                    : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                           : -1;
            if (d < 0) return std::nullopt;
            v = v * 16 + unsigned(d);
        }
        return v;
    }
    // Three bytes are enough because hex4 gives at most 0xFFFF. Example: 0xE9 becomes C3 A9, and
    // 0x20AC becomes E2 82 AC.
    static void appendUtf8(std::string& out, unsigned code) {
        if (code < 0x80) {
            out += char(code);
        } else if (code < 0x800) {
            out += char(0xC0 | (code >> 6));
            out += char(0x80 | (code & 0x3F));
        } else {
            out += char(0xE0 | (code >> 12));
            out += char(0x80 | ((code >> 6) & 0x3F));
            out += char(0x80 | (code & 0x3F));
        }
    }

    // A reference, so the text must outlive the reader.
    const std::string& s_;
    std::size_t at_ = 0;
};

// Members may come in any order, and a repeated one replaces the earlier value. Just the name is
// required.
std::optional<tv::NetworkInterface> interfaceObject(Reader& in, std::string& error) {
    if (!in.take('{')) {
        error = "each interface is an object";
        return std::nullopt;
    }
    tv::NetworkInterface ni;
    bool named = false;
    if (in.take('}')) {
        error = "an interface needs a \"name\"";
        return std::nullopt;
    }
    do {
        auto key = in.string();
        if (!key || !in.take(':')) {
            error = "an interface's members are \"name\": value";
            return std::nullopt;
        }
        if (*key == "addresses") {
            auto list = in.strings();
            if (!list) {
                error = "\"addresses\" is a list of texts";
                return std::nullopt;
            }
            ni.addresses = *list;
            // In a do-while, continue goes to the condition, so the comma after the list is still
            // taken.
            continue;
        }
        auto text = in.string();
        if (!text || (*key != "name" && *key != "mac")) {
            error = "unknown or malformed member \"" + *key + "\" (name, mac, addresses)";
            return std::nullopt;
        }
        if (*key == "name") {
            ni.name = ni.displayName = *text;
            named = true;
        } else {
            ni.hardwareAddress = *text;
        }
    } while (in.take(','));
    // If the name is missing, that is the error given, whether or not the object was closed.
    if (!in.take('}') || !named) {
        error = named ? "an interface object is not closed" : "an interface needs a \"name\"";
        return std::nullopt;
    }
    // Not read from the JSON: an interface counts as active when it has at least one address.
    ni.active = !ni.addresses.empty();
    return ni;
}

}  // namespace

std::optional<std::vector<tv::NetworkInterface>> parseInterfaceList(const std::string& json,
                                                                    std::string& error) {
    Reader in(json);
    std::vector<tv::NetworkInterface> out;
    if (!in.take('[')) {
        error = "interfaces are a JSON list";
        return std::nullopt;
    }
    if (!in.take(']')) {
        do {
            auto ni = interfaceObject(in, error);
            // interfaceObject has already filled in `error`.
            if (!ni) return std::nullopt;
            out.push_back(*ni);
        } while (in.take(','));
        if (!in.take(']')) {
            error = "the list is not closed";
            return std::nullopt;
        }
    }
    if (!in.done()) {
        error = "text after the list";
        return std::nullopt;
    }
    return out;
}

}  // namespace tavora::sim
