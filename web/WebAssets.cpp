// The library items of the web page overlay.
#include "app/Modules.h"
#include "web/OverlayPieces.h"

namespace tavora {

void registerWebAssets(AppRoot&, tv::AssetLibrary& assets) { overlay::registerOverlayItems(assets); }

}  // namespace tavora
