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
// Whether the catalogue's reply has come in and been read (it has records).
bool catalogueLoaded(const AppRoot& root);
// What a screen shows for a message: the fallback text when the catalogue is missing, the
// message's plain text while the catalogue has not arrived (or came unreadable), otherwise the
// lookup.
std::string screenMessage(const AppRoot& root, int id);
// A plain text of the game's own for message `id`, shown until the catalogue's text is in.
std::string plainMessage(int id);

}  // namespace tavora
