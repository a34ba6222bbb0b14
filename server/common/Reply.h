#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tavora::server {

class FileBody;

// What a handler answers; the HTTP layer copies it into the response.
struct Reply {
    int status = 200;
    std::string content_type;
    std::string body;
    // Seconds the client should wait before it tries again; above 0 it is sent as Retry-After
    // with the statuses that may carry it (503, 429 and redirects).
    int retry_after = 0;
    // Further header fields, sent as they are (Cache-Control, ETag ...).
    std::vector<std::pair<std::string, std::string>> headers = {};
    // When set, the body is this file, sent as the client reads it; `body` is then empty.
    std::shared_ptr<const FileBody> file = {};
};

}  // namespace tavora::server
