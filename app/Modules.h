#pragma once
// The entry points AppRoot calls into the other subsystems, where its start-up and screen flow
// call them. Each subsystem implements its own in its folder.
#include <optional>
#include <string>

namespace tv {
class AssetLibrary;
class Container;
}  // namespace tv

namespace tavora {

class AppRoot;

// Each subsystem registers its library classes (screens, clips, panels) with the root they use.
void registerExerciseAssets(AppRoot& root, tv::AssetLibrary& assets);
void registerSessionAssets(AppRoot& root, tv::AssetLibrary& assets);
void registerAccountAssets(AppRoot& root, tv::AssetLibrary& assets);
void registerReportingAssets(AppRoot& root, tv::AssetLibrary& assets);
void registerPanelAssets(AppRoot& root,
                         tv::AssetLibrary& assets);  // settings, info board, tutorial

// device/: the identifier (into the loading screen's `ttt`) and the system properties.
void readDeviceIdentifier(AppRoot& root, tv::Container& loadingScreen);
void readDeviceProperties(AppRoot& root, tv::Container& loadingScreen);

// reporting/: reports, the score reporter's hardware address, the ticker, announcements.
void sendDeviceRegistration(AppRoot& root);        // AddAPNSDevice, position 2
void startLocation(AppRoot& root);                 // position 3
void sendLoginHistory(AppRoot& root);              // AddUserLoginHistory, position 9
void sendAnnouncementRequest(AppRoot& root);       // GetAnnouncement, home screen entry
void createScoreReporterAndTicker(AppRoot& root);  // when the preload completes

// account/: the message catalogue, the screen builder, the login and registration screens.
void fetchMessageCatalogue(AppRoot& root);  // GetAllMessageList, position 2
void createScreenBuilder(AppRoot& root);    // start-up step 9
void enterLoginScreen(AppRoot& root);       // position 5
void enterRegisterScreen(AppRoot& root);    // position 7
void wireSignOut(AppRoot& root, tv::Container& home);

// reporting/: the sum gate.
void enterSumGateSetUp(AppRoot& root);  // position 8, "logicalquestion"
void enterSumGate(AppRoot& root);       // position 9

// session/: round order, Play and skip, the score line and play-time clock, settings and info.
void drawQuestionOrder(AppRoot& root);  // rdmQus
void wirePlayAndSkip(AppRoot& root, tv::Container& home);
void enterQuestionPosition(AppRoot& root, int questionNumber);
void wireSettingsAndInfo(AppRoot& root, tv::Container& home);
void enterResultScreen(AppRoot& root);  // position 41, "totalScore"
// The art and sound of the next screens, kept ready by the platform (0: at home).
void prepareRoundAhead(AppRoot& root, int questionOnScreen);

// web/: the home screen's announcement page ends with its stay on the home screen (leaving it,
// or a round starting there): a page still loading is stopped, one that is up is closed.
void endHomeAnnouncement(AppRoot& root);
// web/: the link to the maker's site on the info board.
void wireSiteLink(AppRoot& root, tv::Container& home);
// web/: the overlay pieces and the ticker clip.
void registerWebAssets(AppRoot& root, tv::AssetLibrary& assets);

}  // namespace tavora
