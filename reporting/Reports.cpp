// The score reporter and the ticker made when loading ends.
#include <memory>

#include "app/AppRoot.h"
#include "app/Modules.h"
#include "reporting/ReportQueue.h"
#include "reporting/Score.h"
#include "reporting/ScrollingAnnouncement.h"

namespace tavora {

// When the preload completes: a score reporter only to compute the hardware address, then the
// ticker, which is given that address.
void createScoreReporterAndTicker(AppRoot& root) {
    root.objScore = std::make_shared<Score>(root.runtime);
    if (root.ScoreDetails)
        root.strHardwareAddress = root.objScore->getHardwareAddress(*root.ScoreDetails);
    root.objScrollingAnnouncement = ScrollingAnnouncement::start(root, root.strHardwareAddress);
    if (root.reportQueue) root.reportQueue->start();
}

void registerReportingAssets(AppRoot&, tv::AssetLibrary&) {}

}  // namespace tavora
