#pragma once
// The service's message catalogue (AppRoot::MessageXML): empty until a well-formed reply arrives,
// loaded, or missing (nullptr) when the request failed. The account screens take their texts from
// it.
#include <pugixml.hpp>
#include <string>

namespace tavora {

class AppRoot;

inline constexpr const char* kFallbackText =
    "There is no internet connectivity. Please try again later.";

// Catalogue messages the account screens show.
namespace message {
inline constexpr int kNameAndPasswordEmpty = 3;
inline constexpr int kNameEmpty = 4;
inline constexpr int kPasswordEmpty = 5;
inline constexpr int kAddressInvalid = 6;
inline constexpr int kPasswordInvalid = 9;
inline constexpr int kForgotNameEmpty = 84;
inline constexpr int kRegistered = 86;
}  // namespace message

// The MessageText of the record whose MessageID equals `id` as a number; "" when none has it.
std::string lookupMessage(const pugi::xml_document& catalogue, int id);

bool catalogueMissing(const AppRoot& root);
// What a screen shows for a message: the fallback text when the catalogue is missing, otherwise
// the lookup (empty while the catalogue has not arrived).
std::string screenMessage(const AppRoot& root, int id);

}  // namespace tavora
