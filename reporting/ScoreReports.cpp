// The round's reports from the result screen.
#include "reporting/ScoreReports.h"

#include <memory>

#include "app/AppRoot.h"
#include "reporting/Score.h"

namespace tavora {

void submitRoundScore(AppRoot& root) {
    root.objScore = std::make_shared<Score>(root.runtime);
    root.objScore->InputScore(1, 1, root.countScore, root.perCategaryScore,
                              root.fl_SecondsToCountDown_datanew, 0, root.ScoreDetails, root);
}

}  // namespace tavora
