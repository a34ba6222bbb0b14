/*
 * Turns a request path into a reply carrying a file from one folder, or a 404. A path passes a
 * check of its text, is resolved to a canonical path, must still lie below the canonical root, and
 * is then opened; type, size and tag follow from that. The header helpers choose between the plain
 * file and its gzip copy and between a full reply and a 304. The root is fixed when the folder
 * object is built, and mounting moves that object into the route's handler.
 */
#include "server/common/StaticFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>
#include <optional>
#include <stdexcept>
#include <system_error>

#include "server/common/FileBody.h"
#include "server/common/Router.h"

namespace tavora::server {

namespace {

namespace fs = std::filesystem;

// Plain names only: no "..", ".", empty pieces, hidden files or backslashes.
bool is_plain_relative_path(std::string_view relative) {
    // The path later reaches open() as a C string, which would end at an embedded NUL and name a
    // different file from the one checked.
    if (relative.find('\0') != std::string_view::npos) return false;
    if (relative.find('\\') != std::string_view::npos) return false;
    while (!relative.empty()) {
        const auto slash = relative.find('/');
        const auto piece = relative.substr(0, slash);
        // An empty first piece is how a leading slash shows up. It has to be refused because
        // joining an absolute path to the root with operator/ would discard the root.
        if (piece.empty() || piece.front() == '.') return false;
        if (slash == std::string_view::npos) break;
        relative.remove_prefix(slash + 1);  // a trailing slash leaves nothing: its index.html
    }
    return true;
}

bool is_inside(const fs::path& root, const fs::path& canonical) {
    const auto [in_root, in_path] =
        std::mismatch(root.begin(), root.end(), canonical.begin(), canonical.end());
    return in_root == root.end() && in_path != canonical.end();
}

// The file's canonical path when it lies inside the root, symbolic links resolved.
std::optional<fs::path> resolve(const fs::path& root, std::string_view relative) {
    if (!is_plain_relative_path(relative)) return std::nullopt;
    fs::path path = root / fs::path(std::string(relative));
    if (relative.empty() || relative.back() == '/') path /= "index.html";
    std::error_code ec;
    // canonical() needs the file to exist, so a missing file ends here with an error code, and
    // links are followed before the containment test sees the path.
    const fs::path canonical = fs::canonical(path, ec);
    if (ec || !is_inside(root, canonical)) return std::nullopt;
    return canonical;
}

struct OpenedFile {
    std::shared_ptr<const FileBody> body;
    std::string etag;
};

// Opens a plain file, to be sent as the client reads it; the last piece of the path must not be
// a link (the path is canonical, so only a link put there since would be).
std::optional<OpenedFile> open_plain_file(const fs::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat info {};
    // Size, time and file type are read from the open descriptor, not from the path, so they
    // describe the very file that will be sent even if the name is replaced meanwhile. A directory
    // asked for without its slash is turned away here.
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    const auto size = static_cast<std::uint64_t>(info.st_size);
    char tag[64];
    // The tag is the size and the modification time in nanoseconds, both in hex within quotes: 255
    // bytes modified at 1 s gives "ff-3b9aca00". Two 64-bit values need at most 36 bytes with the
    // terminator, so the buffer suffices.
    std::snprintf(tag, sizeof tag, "\"%llx-%llx\"", static_cast<unsigned long long>(size),
                  static_cast<unsigned long long>(info.st_mtim.tv_sec) * 1000000000ull +
                      static_cast<unsigned long long>(info.st_mtim.tv_nsec));
    return OpenedFile{std::make_shared<const FileBody>(fd, size), tag};
}

}  // namespace

bool etag_matches(std::string_view if_none_match, std::string_view etag) {
    if (if_none_match == "*") return true;
    // A list of tags, weak ones ("W/...") compared by their value.
    while (!if_none_match.empty()) {
        const auto comma = if_none_match.find(',');
        auto tag = if_none_match.substr(0, comma);
        while (!tag.empty() && tag.front() == ' ') tag.remove_prefix(1);
        while (!tag.empty() && tag.back() == ' ') tag.remove_suffix(1);
        // The quotes stay part of the comparison, so W/"ff-1" is compared as "ff-1", quotes
        // included.
        if (tag.rfind("W/", 0) == 0) tag.remove_prefix(2);
        if (tag == etag) return true;
        if (comma == std::string_view::npos) break;
        if_none_match.remove_prefix(comma + 1);
    }
    return false;
}

std::string content_type_for(std::string_view file_name) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 24> kTypes{{
        {".html", "text/html; charset=utf-8"},
        {".js", "text/javascript; charset=utf-8"},
        {".mjs", "text/javascript; charset=utf-8"},
        {".wasm", "application/wasm"},
        {".webmanifest", "application/manifest+json"},
        {".json", "application/json"},
        {".map", "application/json"},
        {".css", "text/css; charset=utf-8"},
        {".txt", "text/plain; charset=utf-8"},
        {".xml", "application/xml"},
        {".png", "image/png"},
        {".jpg", "image/jpeg"},
        {".jpeg", "image/jpeg"},
        {".svg", "image/svg+xml"},
        {".ico", "image/x-icon"},
        {".webp", "image/webp"},
        {".ogg", "audio/ogg"},
        {".mp3", "audio/mpeg"},
        {".m4a", "audio/mp4"},
        {".wav", "audio/wav"},
        {".ttf", "font/ttf"},
        {".otf", "font/otf"},
        {".woff2", "font/woff2"},
        {".woff", "font/woff"},
    }};
    const auto dot = file_name.rfind('.');
    if (dot != std::string_view::npos) {
        // The extension keeps its dot and is matched case-sensitively; "app.wasm.gz" would give
        // ".gz" and fall through to the generic type.
        const auto extension = file_name.substr(dot);
        for (const auto& [known, type] : kTypes)
            if (extension == known) return std::string(type);
    }
    return "application/octet-stream";
}

bool accepts_gzip(std::string_view accept_encoding) {
    while (!accept_encoding.empty()) {
        const auto comma = accept_encoding.find(',');
        auto item = accept_encoding.substr(0, comma);
        while (!item.empty() && item.front() == ' ') item.remove_prefix(1);
        const auto semicolon = item.find(';');
        auto coding = item.substr(0, semicolon);
        while (!coding.empty() && coding.back() == ' ') coding.remove_suffix(1);
        // The first gzip entry decides the answer; later entries are not looked at.
        if (coding == "gzip" || coding == "x-gzip") {
            // "q=0" (or 0.0, 0.00 ...) refuses it.
            if (semicolon == std::string_view::npos) return true;
            auto parameters = item.substr(semicolon + 1);
            // With nothing but spaces the search returns npos, and removing more than the view
            // holds is undefined, hence the clamp to its size.
            parameters.remove_prefix(
                std::min(parameters.find_first_not_of(' '), parameters.size()));
            if (parameters.rfind("q=", 0) != 0) return true;
            const auto value = parameters.substr(2);
            // Any character other than zero, dot or space makes the weight non-zero: "0.5" accepts
            // because of the 5, "0.000" refuses.
            return value.find_first_not_of("0. ") != std::string_view::npos;
        }
        if (comma == std::string_view::npos) break;
        accept_encoding.remove_prefix(comma + 1);
    }
    return false;
}

StaticFolder::StaticFolder(const fs::path& root) {
    std::error_code ec;
    // Must be canonical, since is_inside compares it piece by piece with canonical file paths; a
    // root reached through a link would otherwise match none of them.
    root_ = fs::canonical(root, ec);
    if (ec)
        throw std::runtime_error("cannot serve the folder " + root.string() + ": " + ec.message());
    if (!fs::is_directory(root_, ec))
        throw std::runtime_error("cannot serve " + root.string() + ": it is not a folder");
}

Reply StaticFolder::serve(std::string_view relative, const HttpRequest& request) const {
    // The uncompressed file must resolve even when a gzip copy would be sent, so a lone
    // "app.js.gz" does not make "app.js" available.
    const auto path = resolve(root_, relative);
    if (!path) return {404, {}, {}};
    std::optional<OpenedFile> file;
    bool gzipped = false;
    if (accepts_gzip(request.accept_encoding)) {
        // The copy must lie inside the folder too.
        if (const auto copy = resolve(
                root_, std::string(relative) +
                           (relative.empty() || relative.back() == '/' ? "index.html.gz" : ".gz")))
            file = open_plain_file(*copy);
        gzipped = file.has_value();
    }
    // Also the fallback when the client takes gzip but the copy is absent or cannot be opened.
    if (!file) file = open_plain_file(*path);
    if (!file) return {404, {}, {}};

    // The type comes from the uncompressed name, so a gzip copy of app.wasm is still announced as
    // application/wasm, with the compression stated in Content-Encoding.
    Reply reply{200, content_type_for(path->filename().string()), {}};
    // The names do not change with the content, so a client asks again each time and gets a
    // 304 while its copy is current.
    reply.headers = {{"Cache-Control", "no-cache"},
                     {"ETag", file->etag},
                     {"Vary", "Accept-Encoding"},
                     {"X-Content-Type-Options", "nosniff"}};
    if (gzipped) reply.headers.emplace_back("Content-Encoding", "gzip");
    // The tag belongs to whichever file was opened, copy or plain. The 304 leaves with the same
    // headers but without a body.
    if (etag_matches(request.if_none_match, file->etag)) {
        reply.status = 304;
        return reply;
    }
    reply.file = std::move(file->body);
    return reply;
}

void mount_static_folder(Router& router, const std::string& prefix, StaticFolder folder) {
    std::string without_slash = prefix;
    // "/play/" becomes "/play", the address to redirect from. The empty check comes first because
    // back() on an empty string is undefined.
    if (!without_slash.empty() && without_slash.back() == '/') without_slash.pop_back();
    router.redirect(without_slash, prefix);
    // Everything below the prefix; the regular expression sees the decoded path.
    router.get(prefix + "(.*)", [folder = std::move(folder)](const HttpRequest& request) {
        // The first group is what follows the prefix: "/play/js/app.js" yields "js/app.js", and
        // "/play/" yields the empty path that stands for index.html.
        return folder.serve(request.matches[1], request);
    });
}

}  // namespace tavora::server
