// Reports to the servers, the score reporter and the ticker.
// Not built yet: these are the calls the application shell makes, left empty.
#include "app/Modules.h"

namespace tavora {

void sendDeviceRegistration(AppRoot&) {}
void startLocation(AppRoot&) {}
void sendLoginHistory(AppRoot&) {}
void sendAnnouncementRequest(AppRoot&) {}
void createScoreReporterAndTicker(AppRoot&) {}
void registerReportingAssets(AppRoot&, tv::AssetLibrary&) {}

}  // namespace tavora
