#pragma once
// Where the generated art, sound and fonts live, and where one asset is inside that folder.
#include <string>

namespace tv {

// The asset folder: $TAVORA_ASSET_DIR when set, else the build tree's asset folder when it
// exists, else `assets` next to the executable.
std::string defaultAssetDir();

// "bg_home" -> "<dir>/img/bg_home.png"; a name that already ends in ".png" is taken as a path
// inside the asset folder.
std::string imagePath(const std::string& assetDir, const std::string& image);
// "Velcro" -> "<dir>/snd/Velcro.ogg".
std::string soundPath(const std::string& assetDir, const std::string& sound);

}  // namespace tv
