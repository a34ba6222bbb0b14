#pragma once
// Which images and sounds the first screens need (loading, intro, login, registration, sum gate,
// home): what the loading screen waits for, on every backend. Question art, reward animations and
// narration come later, in the background.
#include <string>

namespace tv {

enum class AssetKind { Image, Sound };

bool neededByTheFirstScreens(AssetKind kind, const std::string& name);

}  // namespace tv
