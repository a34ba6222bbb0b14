// The library items of the web page overlay and of the ticker.
#include "app/Modules.h"
#include "reporting/ScrollingAnnouncement.h"
#include "web/OverlayPieces.h"

namespace tavora {

void registerWebAssets(AppRoot&, tv::AssetLibrary& assets) {
    overlay::registerOverlayItems(assets);
    registerTickerClip(assets);
}

}  // namespace tavora
