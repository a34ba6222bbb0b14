/*
 * Turns a CSS font-family list into a font file and keeps the opened fonts for reuse.
 * SystemFonts::match splits the list, asks fontconfig name by name and remembers the answer;
 * SystemFonts::open then loads that answer at a pixel size through SDL_ttf. Both caches are
 * emptied whole when full, so what they handed out can become invalid on a later call. SDL_ttf
 * must be initialised before open is called and stay so until the SystemFonts object is destroyed,
 * since its destructor closes the fonts.
 */
#include "platform/sdl/web/WebFonts.h"

#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>
#include <optional>
#include <vector>

namespace tv {

namespace {

// Counts entries of open_: the same file at another size, style or underline takes a further
// place.
constexpr std::size_t kMaxOpenFonts = 32;

std::string lowerCase(std::string s) {
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Strips spaces and quotes from each name and drops empty ones, keeping the order: "'Trebuchet
// MS', Arial,, serif" gives Trebuchet MS, Arial, serif.
std::vector<std::string> familyNames(const std::string& list) {
    std::vector<std::string> names;
    std::size_t start = 0;
    while (start <= list.size()) {
        std::size_t end = std::min(list.find(',', start), list.size());
        std::string name = list.substr(start, end - start);
        auto first = name.find_first_not_of(" \t\r\n\"'");
        auto last = name.find_last_not_of(" \t\r\n\"'");
        if (first != std::string::npos) names.push_back(name.substr(first, last - first + 1));
        start = end + 1;
    }
    return names;
}

bool meansAndika(const std::string& lowered) {
    return lowered == "andika" || lowered == "sans-serif" || lowered == "system-ui" ||
           lowered == "inherit" || lowered == "initial";
}

bool isGeneric(const std::string& lowered) {
    return lowered == "serif" || lowered == "monospace" || lowered == "cursive" ||
           lowered == "fantasy";
}

// fontconfig's best font for one family; `exact` tells whether it is that family itself.
SystemFont fontconfigMatch(const std::string& family, bool bold, bool italic, bool& exact) {
    exact = false;
    SystemFont found;
    FcPattern* pattern = FcPatternCreate();
    if (!pattern) return found;
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    // FcFontMatch needs both substitutions done first: they apply the configured aliases and fill
    // in unset properties.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    if (FcPattern* match = FcFontMatch(nullptr, pattern, &result)) {
        FcChar8* file = nullptr;
        FcChar8* matchedFamily = nullptr;
        // These defaults stand when the matched font does not state the property.
        int index = 0, weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN;
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file) {
            // Copied here because the string belongs to the match, which is destroyed below.
            found.path = reinterpret_cast<const char*>(file);
            FcPatternGetInteger(match, FC_INDEX, 0, &index);
            FcPatternGetInteger(match, FC_WEIGHT, 0, &weight);
            FcPatternGetInteger(match, FC_SLANT, 0, &slant);
            found.index = index;
            // Bold or slant is synthesised only when the face lacks it: a demibold face passes as
            // bold, and an oblique one as italic.
            if (bold && weight < FC_WEIGHT_DEMIBOLD) found.style |= TTF_STYLE_BOLD;
            if (italic && slant == FC_SLANT_ROMAN) found.style |= TTF_STYLE_ITALIC;
            if (FcPatternGetString(match, FC_FAMILY, 0, &matchedFamily) == FcResultMatch &&
                matchedFamily)
                exact =
                    lowerCase(reinterpret_cast<const char*>(matchedFamily)) == lowerCase(family);
        }
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return found;
}

// fontconfig's configuration is read once, at the first named family, and let go at exit.
struct FontconfigSession {
    bool ready = FcInit() == FcTrue;
    ~FontconfigSession() {
        if (ready) FcFini();
    }
};

bool fontconfigReady() {
    static FontconfigSession session;
    return session.ready;
}

}  // namespace

SystemFont matchSystemFont(const std::string& families, bool bold, bool italic) {
    std::optional<SystemFont> firstNamedChoice;
    for (const std::string& name : familyNames(families)) {
        std::string lowered = lowerCase(name);
        // Ends the list even after a missing family: "Tahoma, sans-serif" without Tahoma installed
        // gives Andika, not fontconfig's substitute for Tahoma.
        if (meansAndika(lowered)) return {};
        if (!fontconfigReady()) return {};
        bool exact = false;
        SystemFont font = fontconfigMatch(name, bold, italic, exact);
        // fontconfig answers a generic name with a concrete family, so exact would be false; its
        // answer is taken as it is.
        if (isGeneric(lowered)) return font;
        if (exact) return font;
        if (!firstNamedChoice) firstNamedChoice = font;
    }
    return firstNamedChoice.value_or(SystemFont{});
}

SystemFonts::~SystemFonts() { closeAll(); }

void SystemFonts::closeAll() {
    for (auto& [key, font] : open_)
        if (font) TTF_CloseFont(font);
    open_.clear();
}

// The reference points into matches_ and lasts until a call that clears the map, so copy the
// result to keep it across further calls.
const SystemFont& SystemFonts::match(const std::string& families, bool bold, bool italic) {
    auto key = std::make_tuple(families, bold, italic);
    auto it = matches_.find(key);
    if (it != matches_.end()) return it->second;
    if (matches_.size() > 256) matches_.clear();
    return matches_[key] = matchSystemFont(families, bold, italic);
}

// The cache owns the returned font; callers must not close it, nor hold it across another open,
// which may close every cached font to make room.
TTF_Font* SystemFonts::open(const SystemFont& font, int pixelSize, bool underline) {
    auto key = std::make_tuple(font.path, font.index, font.style, pixelSize, underline);
    auto it = open_.find(key);
    if (it != open_.end()) return it->second;
    if (open_.size() >= kMaxOpenFonts) closeAll();
    TTF_Font* opened = TTF_OpenFontIndex(font.path.c_str(), pixelSize, font.index);
    // The style is set on the font object itself, which is why style and underline are part of the
    // key.
    if (opened) TTF_SetFontStyle(opened, font.style | (underline ? TTF_STYLE_UNDERLINE : 0));
    // A failed open is stored as nullptr too, so the file is not tried again until the cache is
    // emptied.
    return open_[key] = opened;
}

}  // namespace tv
