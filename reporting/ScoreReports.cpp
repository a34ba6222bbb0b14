// The round's reports from the result screen.
// Not built yet: the result screen calls these where the round ends, left empty.
#include "reporting/ScoreReports.h"

namespace tavora {

void submitRoundScore(AppRoot&) {}
void sendSessionDetails(AppRoot&) {}

}  // namespace tavora
