#pragma once
// The registration screen's local checks of the e-mail address and the password.
#include <string>

namespace tavora {

// A lowercase address: local part [a-z0-9][a-z0-9-._]*, "@", one or more labels
// [a-z0-9][a-z0-9-_]* each followed by ".", and 2 to 6 lowercase letters at the end.
bool isValidEmailAddress(const std::string& address);

// At least 8 characters and no line break, with a lowercase letter, a digit, and a character
// that is neither an ASCII letter nor a digit nor "_" (a sign, a space or a non-ASCII letter).
bool isValidPassword(const std::string& password);

}  // namespace tavora
