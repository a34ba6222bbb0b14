/*
 * Keeps the catalogue as one constant table that message_catalogue hands out whole and
 * catalogue_text searches by id, both returning views that stay valid for the whole run.
 */
#include "server/account/Messages.h"

#include <algorithm>
#include <array>

namespace tavora::server::account {

namespace {

// The count 7 must go up with each added row; were it larger than the rows, the rest would be
// entries with id 0 and empty text.
constexpr std::array<CatalogueMessage, 7> kCatalogue{{
    {message_id::kNameAndPasswordMissing, "Please type your user name and your password."},
    {message_id::kNameMissing, "Please type your user name too."},
    {message_id::kPasswordMissing, "Please type your password too."},
    {message_id::kEmailInvalid,
     "That e-mail address does not look right. Please use small letters, like name@example.com."},
    {message_id::kPasswordTooWeak,
     "Your password needs at least 8 characters, with a small letter, a number and a sign such as "
     "! or ?."},
    {message_id::kForgotNameMissing, "Please type your user name, then tap Submit."},
    {message_id::kRegistered,
     "Hooray, your account is ready! Now sign in with your new user name and password."},
}};

}  // namespace

std::span<const CatalogueMessage> message_catalogue() { return kCatalogue; }

std::string_view catalogue_text(int id) {
    // The search stops at the first match, so two rows with the same id would hide the later one.
    const auto it = std::find_if(kCatalogue.begin(), kCatalogue.end(),
                                 [id](const CatalogueMessage& m) { return m.id == id; });
    return it == kCatalogue.end() ? std::string_view() : it->text;
}

}  // namespace tavora::server::account
