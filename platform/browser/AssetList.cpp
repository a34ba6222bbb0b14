/*
 * Reads the JSON list of the game's files and works out what the browser has to fetch and in which
 * order. The constructor does all the work: it takes the font's measures, keeps images and the
 * sounds in the wanted encoding, marks those the first screens need and sorts the result. The
 * lookups afterwards only read what it stored. Malformed input is passed over rather than
 * reported, so a bad list leaves defaults or fewer files.
 */
#include "platform/browser/AssetList.h"

#include <algorithm>

#include "platform/core/FirstScreens.h"
#include "platform/core/Json.h"

namespace tv::browser {

namespace {

bool startsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

bool endsWith(const std::string& s, const std::string& suffix) {
    return s.size() >= suffix.size() &&
           s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// "img/bg_home.png" -> "bg_home"
std::string stem(const std::string& path) {
    auto slash = path.rfind('/');
    std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
    // Cuts at the last dot, so "a.b.png" gives "a.b"; a name without a dot is kept whole.
    return file.substr(0, file.rfind('.'));
}

// A member of the expected type, else the fallback: the list comes from the network, and the
// browser build has no exceptions to catch a wrong type with.
double number(const nlohmann::json& object, const char* key, double fallback) {
    auto it = object.find(key);
    return it != object.end() && it->is_number() ? it->get<double>() : fallback;
}

std::string text(const nlohmann::json& object, const char* key) {
    auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

AssetList::AssetList(const std::string& json, const std::string& soundEnding) {
    // With exceptions turned off, broken text parses to a discarded value, which is not an object,
    // so the list simply stays empty.
    auto root = nlohmann::json::parse(json, nullptr, false);
    if (!root.is_object()) return;
    if (auto f = root.find("font"); f != root.end() && f->is_object()) {
        font_.unitsPerEm = number(*f, "unitsPerEm", font_.unitsPerEm);
        font_.ascender = number(*f, "ascender", font_.ascender);
        font_.descender = number(*f, "descender", font_.descender);
        font_.lineGap = number(*f, "lineGap", font_.lineGap);
    }
    auto files = root.find("files");
    if (files == root.end() || !files->is_array()) return;
    for (const auto& entry : *files) {
        if (!entry.is_object()) continue;
        AssetFile file{text(entry, "path"), number(entry, "bytes", 0), false};
        std::string name = stem(file.path);
        bool image = startsWith(file.path, "img/");
        bool sound = startsWith(file.path, "snd/");
        if (file.path.empty() || (!image && !sound)) continue;
        // Each sound is there in two encodings; this browser fetches the one it plays.
        if (sound && !endsWith(file.path, soundEnding)) continue;
        if (image) {
            Size size{number(entry, "width", 0), number(entry, "height", 0)};
            // Kept under both names, so imageSize() answers to "bg_home" as well as to
            // "img/bg_home.png".
            sizes_[name] = size;
            sizes_[file.path] = size;
        }
        file.package = neededByTheFirstScreens(image ? AssetKind::Image : AssetKind::Sound, name);
        if (file.package) packageBytes_ += file.bytes;
        files_.push_back(file);
    }
    // The loading screen's own art first, then the rest of the package, then everything else.
    auto rank = [](const AssetFile& f) {
        if (!f.package) return 2;
        std::string name = stem(f.path);
        return startsWith(name, "bg_loading") || startsWith(name, "loader_") || name == "logo" ? 0
                                                                                               : 1;
    };
    // Stable, so files of the same rank keep the order the list gave them.
    std::stable_sort(files_.begin(), files_.end(),
                     [&](const AssetFile& a, const AssetFile& b) { return rank(a) < rank(b); });
}

// An image that is not in the list gives a default Size, not an error.
Size AssetList::imageSize(const std::string& image) const {
    auto it = sizes_.find(image);
    return it == sizes_.end() ? Size{} : it->second;
}

// Gives one half of the files, in or out of the package, in fetching order with a line break after
// each path.
std::string AssetList::paths(bool package) const {
    std::string out;
    for (const AssetFile& f : files_)
        if (f.package == package) out += f.path + "\n";
    return out;
}

}  // namespace tv::browser
