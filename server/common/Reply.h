#pragma once

#include <string>

namespace tavora::server {

// What a handler answers; the HTTP layer copies it into the response.
struct Reply {
    int status = 200;
    std::string content_type;
    std::string body;
};

}  // namespace tavora::server
