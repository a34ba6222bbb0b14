// The 30 question screens and the clock face.
// Not built yet: these are the calls the application shell makes, left empty.
#include "app/Modules.h"

namespace tavora {

void registerExerciseAssets(AppRoot&, tv::AssetLibrary&) {}

}  // namespace tavora
