// The round: question order, Play and skip, score line, play-time clock, result.
// Not built yet: these are the calls the application shell makes, left empty.
#include "app/Modules.h"

namespace tavora {

void drawQuestionOrder(AppRoot&) {}
void wirePlayAndSkip(AppRoot&, tv::Container&) {}
void enterQuestionPosition(AppRoot&, int) {}
void enterResultScreen(AppRoot&) {}
void registerSessionAssets(AppRoot&, tv::AssetLibrary&) {}

}  // namespace tavora
