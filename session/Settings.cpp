// The settings panel and the info board of the home screen.
// Not built yet: these are the calls the application shell makes, left empty.
#include "app/Modules.h"

namespace tavora {

void wireSettingsAndInfo(AppRoot&, tv::Container&) {}
void registerPanelAssets(AppRoot&, tv::AssetLibrary&) {}

}  // namespace tavora
