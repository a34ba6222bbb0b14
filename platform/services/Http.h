#pragma once
// Asynchronous HTTP GET: one completion with the body as text, or one failure. No retries.
#include <functional>
#include <string>

#include "platform/core/Owner.h"

namespace tv {

using RequestId = unsigned long;

class Http {
  public:
    using Completion = std::function<void(const std::string& body)>;
    using Failure = std::function<void(const std::string& reason)>;
    virtual ~Http() = default;
    // The callbacks run in step 2 of the loop, and only while `owner` lives.
    virtual RequestId get(const std::string& url, Owner owner, Completion done, Failure failed) = 0;
    // Delivers what has finished (loop step 2).
    virtual void deliver() = 0;
};

}  // namespace tv
