#pragma once
// The login the app remembers: `tUsername` in the local store, the password only in the
// platform's credential storage under "tPassword", never in the plain store.
#include <string>

namespace tavora {

class AppRoot;

inline constexpr const char* kPasswordCredential = "tPassword";

std::string rememberedUserName(const AppRoot& root);
std::string rememberedPassword(const AppRoot& root);
// Writes both and commits the store.
void rememberLogin(AppRoot& root, const std::string& userName, const std::string& password);
// Writes a store key and commits.
void storeAndCommit(AppRoot& root, const std::string& key, const std::string& value);

}  // namespace tavora
