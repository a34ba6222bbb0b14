/*
 * Keeps the two halves of the login in separate stores, each handled on its own: where a store is
 * absent, its read gives "" and its write is skipped while the other half goes ahead.
 */
#include "account/RememberedLogin.h"

#include "app/AppRoot.h"
#include "platform/core/Runtime.h"

namespace tavora {

// An unset name and a stored empty one both come back as "".
std::string rememberedUserName(const AppRoot& root) {
    if (!root.ScoreDetails) return {};
    return root.ScoreDetails->readText("tUsername").value_or("");
}

std::string rememberedPassword(const AppRoot& root) {
    tv::Credentials* credentials = root.runtime.services().credentials;
    if (!credentials) return {};
    return credentials->get(kPasswordCredential).value_or("");
}

void rememberLogin(AppRoot& root, const std::string& userName, const std::string& password) {
    if (tv::Credentials* credentials = root.runtime.services().credentials)
        credentials->set(kPasswordCredential, password);
    storeAndCommit(root, "tUsername", userName);
}

void storeAndCommit(AppRoot& root, const std::string& key, const std::string& value) {
    if (!root.ScoreDetails) return;
    root.ScoreDetails->write(key, value);
    root.ScoreDetails->commit();
}

}  // namespace tavora
