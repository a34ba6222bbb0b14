/*
 * Reads HTML as a flat run of tags, without building a tree, to find a refresh to another page, to
 * tally what a page would cost to lay out, and to limit how deep its elements nest. These jobs
 * share one walker, eachTag, which gets its tags from readTag and hands them to a visitor that
 * keeps its state in captured variables. Given an output string, the walker also copies the page,
 * minus the tags the visitor turns down. A stop flag shared by visitor and walker ends the walk
 * early. Apart from that, the code tests web addresses and resolves links against the address of
 * their page.
 */
#include "platform/sdl/web/PageSource.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <vector>

namespace tv {

namespace {

char lower(char c) { return char(std::tolower(static_cast<unsigned char>(c))); }

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(),
                      [](char a, char b) { return lower(a) == lower(b); });
}

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

std::string_view trim(std::string_view s) {
    while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
    return s;
}

// The characters before the first ':' must be ones a scheme may have, so "mailto:x" has a scheme
// while "page?t=1:2" has none, because of its '?'.
bool hasScheme(std::string_view url) {
    auto colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0 ||
        !std::isalpha(static_cast<unsigned char>(url[0])))
        return false;
    return std::all_of(url.begin(), url.begin() + long(colon), [](unsigned char c) {
        return std::isalnum(c) || c == '+' || c == '-' || c == '.';
    });
}

// One tag of the page: its lower-case name, its attribute text, and where it ends.
struct Tag {
    std::size_t start = 0;  // at '<'
    std::string name;
    bool closing = false;
    bool selfClosing = false;
    // A view into the page's own text, valid only as long as that text. It stays empty when the
    // page ends inside the tag.
    std::string_view attributes;
    std::size_t end = 0;  // just past '>'
};

// The tag starting at `at` ('<'): nullopt when '<' starts no tag there; a tag with no end
// when the page ends inside it (then all that follows belongs to it, as the HTML parser reads it).
std::optional<Tag> readTag(std::string_view html, std::size_t at) {
    std::size_t i = at + 1;
    Tag tag;
    tag.start = at;
    if (i < html.size() && html[i] == '/') tag.closing = true, ++i;
    // Without a letter here the '<' is plain text, as in "a < b".
    if (i >= html.size() || !std::isalpha(static_cast<unsigned char>(html[i]))) return std::nullopt;
    for (; i < html.size() && !isSpace(html[i]) && html[i] != '/' && html[i] != '>'; ++i)
        tag.name += lower(html[i]);
    // Up to the first '>' outside a quoted attribute value.
    std::size_t attrStart = i;
    // A quote opens a value only after '=' (spaces between are fine). The apostrophe in <p it's>
    // therefore does not hide the '>' that ends the tag.
    bool afterEquals = false;
    for (; i < html.size() && html[i] != '>'; ++i) {
        char c = html[i];
        if (afterEquals && (c == '"' || c == '\'')) {
            std::size_t close = html.find(c, i + 1);
            if (close == std::string_view::npos) {
                i = html.size();
                break;
            }
            // Jumps to the closing quote, so a '>' inside the value is passed over. `c` still
            // holds the opening quote, so the test below clears afterEquals.
            i = close;
        }
        if (c == '=')
            afterEquals = true;
        else if (!isSpace(c))
            afterEquals = false;
    }
    if (i >= html.size()) {
        tag.end = html.size();
        return tag;
    }
    tag.attributes = html.substr(attrStart, i - attrStart);
    tag.selfClosing = !tag.attributes.empty() && tag.attributes.back() == '/';
    tag.end = i + 1;
    return tag;
}

// The value of attribute `name` (lower case) in a tag's attribute text.
std::optional<std::string> attribute(std::string_view attrs, std::string_view name) {
    std::size_t i = 0;
    while (i < attrs.size()) {
        while (i < attrs.size() && (isSpace(attrs[i]) || attrs[i] == '/')) ++i;
        std::size_t keyStart = i;
        while (i < attrs.size() && !isSpace(attrs[i]) && attrs[i] != '=' && attrs[i] != '/') ++i;
        std::string_view key = attrs.substr(keyStart, i - keyStart);
        while (i < attrs.size() && isSpace(attrs[i])) ++i;
        std::string value;
        if (i < attrs.size() && attrs[i] == '=') {
            ++i;
            while (i < attrs.size() && isSpace(attrs[i])) ++i;
            if (i < attrs.size() && (attrs[i] == '"' || attrs[i] == '\'')) {
                char quote = attrs[i++];
                std::size_t end = attrs.find(quote, i);
                if (end == std::string_view::npos) end = attrs.size();
                value = attrs.substr(i, end - i);
                // With the closing quote missing, `end` is the end of the text, and the min keeps
                // `i` from passing it.
                i = std::min(attrs.size(), end + 1);
            } else {
                std::size_t start = i;
                while (i < attrs.size() && !isSpace(attrs[i])) ++i;
                value = attrs.substr(start, i - start);
            }
        }
        if (key.empty()) {
            if (i < attrs.size()) ++i;  // a stray '=' or quote
            continue;
        }
        // Equal lengths turn the prefix test into a whole-name match without regard to case. The
        // first attribute of that name wins, and one without a value gives an empty string, not
        // nullopt.
        if (key.size() == name.size() && startsWithNoCase(key, name)) return value;
    }
    return std::nullopt;
}

// Where the text of a raw-text element (script, style...) that starts at `from` ends: at its
// closing tag, or at the end of the page.
std::size_t rawTextEnd(std::string_view html, std::size_t from, const std::string& name) {
    // The result is the position of the closing tag's '<', not of what follows it, so the walker
    // goes on to read that tag like any other.
    for (std::size_t i = html.find("</", from); i != std::string_view::npos;
         i = html.find("</", i + 2))
        if (startsWithNoCase(html.substr(i + 2), name)) return i;
    return html.size();
}

bool isRawText(const std::string& name) {
    return name == "script" || name == "style" || name == "textarea" || name == "title" ||
           name == "xmp" || name == "noscript" || name == "iframe" || name == "noembed" ||
           name == "noframes" || name == "plaintext";
}

// These elements have no closing tag. Were they put on the list of open elements, nothing would
// take them off and they would use up the allowed depth.
bool isVoid(const std::string& name) {
    static const std::array<const char*, 16> kVoid = {
        "area", "base", "br",    "col",    "embed", "hr",  "img",    "input",
        "link", "meta", "param", "source", "track", "wbr", "keygen", "basefont"};
    return std::any_of(kVoid.begin(), kVoid.end(), [&](const char* v) { return name == v; });
}

// Elements that a new one of the same name closes, as HTML's parser does (<p>, <li>...).
bool closesItsSibling(const std::string& name) {
    return name == "p" || name == "li" || name == "dt" || name == "dd" || name == "tr" ||
           name == "td" || name == "th" || name == "option";
}

// Walks the page's tags, skipping comments, declarations and raw text; `visit` may keep or
// leave out each tag.
template <typename Visit>
void eachTag(std::string_view html, Visit visit, std::string* out, const bool* stop = nullptr) {
    // `i` is where reading goes on; `copied` is where the part of the page not yet written out
    // begins.
    std::size_t i = 0, copied = 0;
    auto copyTo = [&](std::size_t end) {
        if (out) out->append(html.substr(copied, end - copied));
        copied = end;
    };
    // The flag is looked at between tags, so the tag whose visit sets it is still handled in full.
    while ((i = html.find('<', i)) != std::string_view::npos && !(stop && *stop)) {
        std::string_view rest = html.substr(i);
        if (rest.substr(0, 4) == "<!--") {
            std::size_t end = html.find("-->", i + 4);
            i = end == std::string_view::npos ? html.size() : end + 3;
            continue;
        }
        if (rest.size() > 1 && (rest[1] == '!' || rest[1] == '?')) {
            std::size_t end = html.find('>', i);
            i = end == std::string_view::npos ? html.size() : end + 1;
            continue;
        }
        auto tag = readTag(html, i);
        if (!tag) {
            ++i;
            continue;
        }
        bool keep = visit(*tag);
        // The text before the tag is written whether or not the tag is kept. In "a<b>c" with <b>
        // turned down, "a" is written, `copied` moves to 4, just past the tag, and "c" follows
        // with the next copy.
        copyTo(i);
        if (!keep) copied = tag->end;
        i = tag->end;
        // Script or style text may hold a '<' that starts no tag, so reading resumes at the
        // closing tag.
        if (!tag->closing && !tag->selfClosing && isRawText(tag->name))
            i = rawTextEnd(html, i, tag->name);
    }
    // Writes what is left after the last tag. After an early stop that includes the part of the
    // page that was not visited.
    copyTo(html.size());
}

}  // namespace

bool isWebAddress(std::string_view url) {
    return startsWithNoCase(url, "http://") || startsWithNoCase(url, "https://");
}

std::string resolveUrl(const std::string& base, const std::string& url) {
    std::string_view u = trim(url);
    if (u.empty() || hasScheme(u)) return std::string(u);
    auto schemeEnd = base.find("://");
    if (schemeEnd == std::string::npos || !isWebAddress(base)) return std::string(u);
    if (u.substr(0, 2) == "//") return base.substr(0, schemeEnd + 1) + std::string(u);
    auto hostEnd = base.find_first_of("/?#", schemeEnd + 3);
    std::string origin = base.substr(0, hostEnd);
    if (u[0] == '/') return origin + std::string(u);
    std::string path = hostEnd == std::string::npos ? "/" : base.substr(hostEnd);
    path = path.substr(0, path.find_first_of("?#"));
    if (path.empty()) path = "/";
    if (u[0] == '?' || u[0] == '#') return origin + path + std::string(u);
    return origin + path.substr(0, path.rfind('/') + 1) + std::string(u);
}

bool isUnreadableDocument(std::string_view body) {
    // One zero byte anywhere is enough; an empty body passes as readable.
    return body.find('\0') != std::string_view::npos;
}

std::optional<PageRedirect> pageRedirect(std::string_view html) {
    std::optional<PageRedirect> found;
    eachTag(
        html,
        [&](const Tag& tag) {
            // The first refresh with a usable target wins, and later tags return here at once. The
            // target is handed back as the page wrote it, not resolved.
            if (found || tag.closing || tag.name != "meta") return true;
            auto equiv = attribute(tag.attributes, "http-equiv");
            auto content = attribute(tag.attributes, "content");
            if (!equiv || !content || !startsWithNoCase(trim(*equiv), "refresh") ||
                trim(*equiv).size() != 7)
                return true;
            // "5; url=/next", "0;URL='/next'", "0, /next"
            std::string_view c = trim(*content);
            int seconds = 0;
            // Reads only the leading whole number. Content that starts with something else, or a
            // number too big for an int, makes the tag count as no redirect.
            auto [end, error] = std::from_chars(c.data(), c.data() + c.size(), seconds);
            if (error != std::errc() || seconds < 0) return true;
            std::string_view rest = c.substr(std::size_t(end - c.data()));
            // Drops a fraction: "2.5; url=/a" waits 2 seconds, and ".5" is skipped here.
            while (!rest.empty() &&
                   (isdigit(static_cast<unsigned char>(rest.front())) || rest.front() == '.'))
                rest.remove_prefix(1);
            rest = trim(rest);
            // A bare "5" only reloads the same page, so it is no redirect.
            if (rest.empty() || (rest.front() != ';' && rest.front() != ',')) return true;
            rest = trim(rest.substr(1));
            if (startsWithNoCase(rest, "url")) {
                std::string_view after = trim(rest.substr(3));
                // "url" is taken off only when '=' follows it, so a target such as "urls.html"
                // stays whole.
                if (!after.empty() && after.front() == '=') rest = trim(after.substr(1));
            }
            if (!rest.empty() && (rest.front() == '\'' || rest.front() == '"')) {
                char quote = rest.front();
                rest.remove_prefix(1);
                // Without a closing quote, find() gives npos and the rest of the text is the
                // target.
                rest = rest.substr(0, rest.find(quote));
            }
            if (!rest.empty()) found = PageRedirect{seconds, std::string(trim(rest))};
            return true;
        },
        nullptr);
    return found;
}

namespace {

// "float: left", "float:right" and the like: a declaration that takes a box out of the flow.
bool declaresFloat(std::string_view css) {
    for (std::size_t at = css.find("float"); at != std::string_view::npos;
         at = css.find("float", at + 5)) {
        std::string_view rest = trim(css.substr(at + 5));
        // The word also turns up in names such as ".floaty"; only one followed by ':' is a
        // declaration.
        if (rest.empty() || rest.front() != ':') continue;
        rest = trim(rest.substr(1));
        // Other values, such as "none", do not count, and the search goes on to the next
        // declaration. "inline-" covers both inline-start and inline-end.
        if (startsWithNoCase(rest, "left") || startsWithNoCase(rest, "right") ||
            startsWithNoCase(rest, "inline-"))
            return true;
    }
    return false;
}

// The words of a run of text, and the letters of its long words beyond their first 32.
void countWords(std::string_view text, PageCost& cost) {
    std::size_t length = 0;
    auto endWord = [&] {
        // A word of 40 bytes adds 8. Lengths are in bytes, so a letter that takes several in UTF-8
        // counts as several.
        if (length > 32) cost.longWordBytes += length - 32;
        length = 0;
    };
    for (char c : text) {
        if (isSpace(c)) {
            endWord();
            continue;
        }
        if (length++ == 0) ++cost.words;
    }
    // The last word may have no space after it. Each call starts afresh, so a word split by a tag
    // counts as two.
    endWord();
}

}  // namespace

PageCost pageCost(std::string_view html, std::size_t stopAfterElements) {
    PageCost cost;
    bool sheetFloats = false, stop = false;
    std::size_t textFrom = 0;  // where the text after the last tag starts
    eachTag(
        html,
        [&](const Tag& tag) {
            // Words are counted in the gap between the previous tag and this one. After a raw-text
            // element textFrom already stands at its closing tag, so that gap is empty.
            if (tag.start > textFrom) countWords(html.substr(textFrom, tag.start - textFrom), cost);
            textFrom = tag.end;
            if (!tag.closing && !tag.selfClosing && isRawText(tag.name))
                textFrom = rawTextEnd(html, tag.end, tag.name);  // not laid out as words
            if (tag.closing) return true;
            // Stops at the first element over the limit: with a limit of 100 the walk ends at the
            // 101st, and a caller can tell from `elements` that the limit was passed.
            stop = ++cost.elements > stopAfterElements;
            if (tag.name == "td" || tag.name == "th") ++cost.cells;
            if (auto style = attribute(tag.attributes, "style")) {
                cost.styleBytes += style->size();
                if (declaresFloat(*style)) ++cost.floats;
            }
            if (tag.name == "style" && !tag.selfClosing) {
                std::string_view sheet = html.substr(
                    tag.end, rawTextEnd(html, tag.end, tag.name) - std::min(tag.end, html.size()));
                cost.styleBytes += sheet.size();
                // Sheet bytes go into both sums, so sheetBytes is a part of styleBytes and must
                // not be added to it.
                cost.sheetBytes += sheet.size();
                sheetFloats = sheetFloats || declaresFloat(sheet);
            }
            return true;
        },
        nullptr, &stop);
    if (textFrom < html.size()) countWords(html.substr(textFrom), cost);
    // Which elements a sheet's rule matches is not worked out here, so each one counts as floated.
    // This replaces the inline count, and has to wait until the walk has finished counting
    // elements.
    if (sheetFloats) cost.floats = cost.elements;
    return cost;
}

namespace {

// The page with nesting bounded; stops (setting `stopped`) once more than `maxElements`
// elements stay.
std::string boundNestingUpTo(std::string_view html, int maxDepth, std::size_t maxElements,
                             bool& stopped) {
    std::string out;
    out.reserve(html.size());
    // Names of the elements now open, outermost first; its size is the current depth.
    std::vector<std::string> open;
    std::size_t kept = 0;
    stopped = false;
    eachTag(
        html,
        [&](const Tag& tag) {
            if (tag.closing) {
                auto it = std::find(open.rbegin(), open.rend(), tag.name);
                // Closing an element also closes what is still open inside it: with div, p, b
                // open, "</p>" leaves only div. std::next(it).base() is the forward iterator to
                // the very element `it` found. A closing tag that matches nothing open leaves the
                // list alone.
                if (it != open.rend()) open.erase(std::next(it).base(), open.end());
                return true;
            }
            // These add no depth, so they are kept even at the limit, but they do count as
            // elements.
            if (tag.selfClosing || isVoid(tag.name)) {
                stopped = ++kept > maxElements;
                return true;
            }
            // This has to come before the depth test: a list of 500 unclosed <li> then stays one
            // level deep instead of reaching the limit.
            if (closesItsSibling(tag.name) && !open.empty() && open.back() == tag.name)
                open.pop_back();
            // Only the tag itself is dropped, and the text after it stays. With maxDepth 2,
            // "<div><div><div>x" becomes "<div><div>x".
            if (int(open.size()) >= maxDepth) return false;
            open.push_back(tag.name);
            stopped = ++kept > maxElements;
            return true;
        },
        &out, &stopped);
    return out;
}

}  // namespace

std::string boundNesting(std::string_view html, int maxDepth) {
    bool stopped = false;
    // No count can exceed SIZE_MAX, so this walk does not stop early and the flag needs no check.
    return boundNestingUpTo(html, maxDepth, SIZE_MAX, stopped);
}

std::optional<std::string> boundNestingWithin(std::string_view html, std::size_t maxElements,
                                              int maxDepth) {
    bool stopped = false;
    std::string out = boundNestingUpTo(html, maxDepth, maxElements, stopped);
    // After a stop, the tail of `out` was copied without any limit on nesting, so the text must
    // not be used. A page with exactly maxElements elements still passes.
    if (stopped) return std::nullopt;
    return out;
}

}  // namespace tv
