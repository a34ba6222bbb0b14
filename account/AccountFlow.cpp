// The account screens and the message catalogue.
// Not built yet: these are the calls the application shell makes, left empty.
#include "app/Modules.h"

namespace tavora {

void fetchMessageCatalogue(AppRoot&) {}
void createScreenBuilder(AppRoot&) {}
void enterLoginScreen(AppRoot&) {}
void enterRegisterScreen(AppRoot&) {}
void wireSignOut(AppRoot&, tv::Container&) {}
void registerAccountAssets(AppRoot&, tv::AssetLibrary&) {}

}  // namespace tavora
