/*
 * Gives the service's user-facing sentences one home, in two groups. Catalogue sentences are tied
 * to a number from message_id and found through catalogue_text, while those in reply_text have no
 * number and are used directly by the code that builds a reply. A new id also needs a row in the
 * table behind message_catalogue, or its lookup comes back empty.
 */
#pragma once
// The message catalogue the app fetches at start-up, and the texts of the
// service's own replies.

#include <span>
#include <string_view>

namespace tavora::server::account {

struct CatalogueMessage {
    int id;
    // A view that does not own its characters, so it must point at text that outlives the entry,
    // such as a literal.
    std::string_view text;
};

// Every message of the catalogue, by id.
std::span<const CatalogueMessage> message_catalogue();
// The catalogue text of an id; empty when the catalogue has no such id.
std::string_view catalogue_text(int id);

namespace message_id {
// The numbers may have gaps, because lookup compares values and does not index by them.
inline constexpr int kNameAndPasswordMissing = 3;
inline constexpr int kNameMissing = 4;
inline constexpr int kPasswordMissing = 5;
inline constexpr int kEmailInvalid = 6;
inline constexpr int kPasswordTooWeak = 9;
inline constexpr int kForgotNameMissing = 84;
inline constexpr int kRegistered = 86;
}  // namespace message_id

namespace reply_text {
inline constexpr std::string_view kWelcome = "Welcome back! Have fun building sentences.";
// Does not say which of the two was wrong, so the reply does not reveal whether the name exists.
inline constexpr std::string_view kLoginFailed =
    "That user name and password do not match. Please check them and try again.";
inline constexpr std::string_view kTooManyTries =
    "There were too many tries with this user name. Please wait a little, then try again.";
inline constexpr std::string_view kTooManyTriesFromHere =
    "There were too many tries from this network. Please wait a little, then try again.";
inline constexpr std::string_view kBusy =
    "The service is very busy just now. Please wait a minute, then try again.";
// The hour here and in kTooManyResets is fixed text; the real windows come from
// RequestLimitPolicy, so change them together.
inline constexpr std::string_view kTooManyRegistrations =
    "Too many new accounts were asked for from this network or with this user name. Please try "
    "again in an hour.";
inline constexpr std::string_view kTooManyResets =
    "Too many password requests came from this network or for this user name. Please try again "
    "in an hour.";
inline constexpr std::string_view kNameTaken =
    "That user name is already taken. Please choose another one.";
// The 64 repeats kMaxUserNameLength, which user_name_allowed checks.
inline constexpr std::string_view kNameNotAllowed =
    "Please choose a user name of up to 64 letters, digits, spaces or signs.";
inline constexpr std::string_view kEmailNotAllowed =
    "That e-mail address does not look right. Please check it.";
inline constexpr std::string_view kForgotReceived =
    "Thank you! If an account with that user name exists, we will help you set a new password.";
inline constexpr std::string_view kRecorded = "Thank you, it is recorded.";
inline constexpr std::string_view kBadRequest = "The request is not complete or not valid.";
inline constexpr std::string_view kUnknownMethod = "This method is not offered by the service.";
inline constexpr std::string_view kServiceTrouble =
    "Sorry, the service has a problem. Please try again later.";
}  // namespace reply_text

}  // namespace tavora::server::account
