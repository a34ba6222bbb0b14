#pragma once
// The score server's request form: an HTTP GET of base + page + "?" + URL-encoded variables, and
// URL-encoded variables in reply. Used by the result-screen announcement and the ticker (the score
// report goes through the report queue, reporting/ReportQueue.h). One completion, one failure,
// nothing retried.
#include <functional>
#include <optional>
#include <string>

#include "platform/core/Owner.h"
#include "platform/core/UrlCoding.h"
#include "platform/services/Http.h"

namespace tavora {

class AppRoot;

// The game's name as the score server knows it.
inline constexpr const char* kScoreGameName = "Tavora";

// base + page + "?" + every name and value percent-encoded.
std::string scoreServerUrl(const std::string& baseUrl, const std::string& page,
                           const tv::UrlVariables& vars);

// A reply body read as URL-encoded variables; nullopt when it is not such a text (empty, or a
// part without "="), which counts as a failed request.
std::optional<tv::UrlVariables> readReplyVariables(const std::string& body);

// Sends the request to `page` under root.strURL. `done` gets the reply's variables; `failed` runs
// when the request fails or its reply cannot be read. Both run only while `owner` lives; nothing is
// sent (and 0 returned) when the platform has no HTTP client.
tv::RequestId callScoreServer(AppRoot& root, const std::string& page, const tv::UrlVariables& vars,
                              tv::Owner owner, std::function<void(const tv::UrlVariables&)> done,
                              std::function<void()> failed);

// The system family of an operating-system description: "iphone" when its first six characters,
// lower-cased, are "iphone", else "android".
std::string systemFamily(const std::string& osDescription);
// The same for the device the game runs on.
std::string systemFamily(AppRoot& root);

}  // namespace tavora
