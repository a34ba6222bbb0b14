// The account subsystem's entry points: the message catalogue, the screen builder, the login
// and registration screens, sign-out and the library clips they use.
#include "account/AccountArt.h"
#include "account/CreateItems.h"
#include "account/LoginScreen.h"
#include "account/RegisterScreen.h"
#include "account/SignOut.h"
#include "app/AppRoot.h"
#include "app/Modules.h"
#include "reporting/SumGate.h"

namespace tavora {

void createScreenBuilder(AppRoot& root) {
    root.ObjCreateItems = std::make_unique<CreateItems>(root);
}

void enterLoginScreen(AppRoot& root) { LoginScreen::enter(root); }

void enterRegisterScreen(AppRoot& root) { RegisterScreen::enter(root); }

void wireSignOut(AppRoot& root, tv::Container& home) { armSignOut(root, home); }

void registerAccountAssets(AppRoot&, tv::AssetLibrary& assets) {
    registerAccountClips(assets);
    registerSumGateAssets(assets);
}

}  // namespace tavora
