#pragma once
// The one request form of the account web service: an HTTP GET of
// base + "VorloStaticApps.asmx/" + method + "?" + name=value pairs, in the method's own order,
// every value percent-encoded and empty values still sent. One completion, one failure, no retry.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Owner.h"
#include "platform/services/Http.h"

namespace tavora {

class AppRoot;

using ServiceParams = std::vector<std::pair<std::string, std::string>>;

// The app's product number at the account service.
inline constexpr const char* kProductNumber = "18";

std::string serviceUrl(const std::string& baseUrl, const std::string& method,
                       const ServiceParams& params);

// Sends the request to the service under root.strURL1. The callbacks run only while `owner` lives;
// nothing is sent (and 0 returned) when the platform has no HTTP client.
tv::RequestId callService(AppRoot& root, const std::string& method, const ServiceParams& params,
                          tv::Owner owner, std::function<void(const std::string& body)> done,
                          std::function<void()> failed);

}  // namespace tavora
