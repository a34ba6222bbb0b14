#include "app/GameEntry.h"

#include "app/AppRoot.h"
#include "app/Modules.h"
#include "app/Screens.h"
#include "platform/core/Runtime.h"

namespace tavora {

void registerAssets(tv::Runtime&) {
    // The library classes need the root they report to; startGame registers them with it.
}

void startGame(tv::Runtime& runtime) {
    auto root = std::make_shared<AppRoot>(runtime);
    auto& assets = runtime.assets();
    registerShellAssets(root.get(), assets);
    registerExerciseAssets(*root, assets);
    registerSessionAssets(*root, assets);
    registerPanelAssets(*root, assets);
    registerAccountAssets(*root, assets);
    registerReportingAssets(*root, assets);
    registerWebAssets(*root, assets);
    // Joining the stage enters position 1: start-up begins.
    runtime.stage().addChild(root);
}

}  // namespace tavora
