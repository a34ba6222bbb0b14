#pragma once
// The screens the application shell draws itself.
#include <memory>

#include "platform/core/DisplayObject.h"

namespace tv {
class AssetLibrary;
}

namespace tavora {

class AppRoot;

// Position 1: the backdrop, the logo, the preload bar `bar_mc`, `loader_txt` and `ttt`.
std::shared_ptr<tv::Container> makeLoadingScreen(AppRoot& root);
// Position 10: the home screen with its buttons and panels.
std::shared_ptr<tv::Container> makeHomeScreen(AppRoot& root);
// Over the question screens: `perCategaryScoreTxt` and `timer_txt`.
tv::DisplayPtr makeScoreLine(AppRoot& root);
tv::DisplayPtr makePlayTimeText(AppRoot& root);

// Registers the shell's own library classes: `Tavora_Intro`, `QuitConfirmation`.
void registerShellAssets(AppRoot* root, tv::AssetLibrary& assets);

}  // namespace tavora
