#pragma once
// The result screen's reports of a finished round: the score to the score server (through a new
// score reporter) and the round's details to the account web service.

namespace tavora {

class AppRoot;

// A new score reporter `objScore`, handed the round: level 1, difficulty 1, countScore of
// perCategaryScore, fl_SecondsToCountDown_datanew seconds, no lives used.
void submitRoundScore(AppRoot& root);
// The round report, with countScore and sessionlength.
void sendSessionDetails(AppRoot& root);

}  // namespace tavora
