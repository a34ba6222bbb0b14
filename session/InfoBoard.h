#pragma once
// The info board of the home screen: a few words about the game and the link to the maker's site.
#include "platform/core/Clip.h"

namespace tv {
class AssetLibrary;
}

namespace tavora {

class AppRoot;

class InfoBoard : public tv::Clip {
  public:
    explicit InfoBoard(const tv::AssetLibrary& assets);
};

// Shows `info_board` above whatever else the home screen shows (the settings panel included).
void showInfoBoard(AppRoot& root);

}  // namespace tavora
