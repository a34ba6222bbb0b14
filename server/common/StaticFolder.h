#pragma once
// A folder of files served read-only under a path (the browser build at /play/): nothing
// outside the folder is ever read, neither through ".." nor through a symbolic link.

#include <filesystem>
#include <string>
#include <string_view>

#include "server/common/Reply.h"

namespace tavora::server {

class Router;
struct HttpRequest;

class StaticFolder {
  public:
    // Throws std::runtime_error with a readable reason when the folder cannot be served.
    explicit StaticFolder(const std::filesystem::path& root);

    // The file at this path below the folder ("" and "x/" mean their index.html); 404 for
    // anything that is not a plain file inside it. A gzip copy ("app.wasm.gz") is sent
    // instead when the client takes gzip; an ETag lets a client keep what it has.
    Reply serve(std::string_view relative, const HttpRequest& request) const;

    const std::filesystem::path& root() const { return root_; }

  private:
    std::filesystem::path root_;  // canonical
};

// The Content-Type for a file name, by its extension.
std::string content_type_for(std::string_view file_name);
// Whether an If-None-Match header names the tag (or is "*"); weak tags compare by value.
bool etag_matches(std::string_view if_none_match, std::string_view etag);
// Whether an Accept-Encoding header accepts gzip.
bool accepts_gzip(std::string_view accept_encoding);

// Serves the folder at prefix ("/play/"), and redirects the prefix without its slash to it.
void mount_static_folder(Router& router, const std::string& prefix, StaticFolder folder);

}  // namespace tavora::server
